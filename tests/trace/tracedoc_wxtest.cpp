// The trace documents in the running application: saving as CSV or as a
// trace file by the name, refusals while the trace records, the save
// question, Save As cancelled, and files that load or are refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "paths.h"
#include "shell/core/shellids.h"
#include "shell/doctemplate.h"
#include "shell/tavrelapp.h"
#include "shelltest.h"
#include "textfile.h"
#include "trace/core/traceids.h"
#include "trace/core/tracefile.h"
#include "trace/core/tracestate.h"
#include "trace/core/tracestore.h"
#include "trace/rtmdoc.h"
#include "tracetest.h"

namespace {

using namespace trace;
using shelltest::App;

// Each test starts the shell without its initial menu and opens a new real-time document titled
// trace1. It then records into it the trace the tests expect back: 20 samples with 3 digital
// channels.
class TraceDocument : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    WriteSetting("Pelvok", "InitialMenu", "0");
    ASSERT_TRUE(Start());
    doc_ = dynamic_cast<CRtmDoc*>(App().OpenNewDocument(App().FindTemplateByExt(shell::kExtRealTrace)));
    ASSERT_NE(doc_, nullptr);
    doc_->SetTitle("trace1");
    tracetest::RecordTrace(kModeRealTime, 2, 3, 20);
  }
  // The run state and the unsaved flag are kept per mode outside the document. Resetting them
  // keeps a test that sets Running or leaves the trace unsaved from affecting the next one.
  void TearDown() override {
    TraceRunState(kModeRealTime) = kTraceIdle;
    TraceUnsaved(kModeRealTime) = 0;
  }
  // An unreadable or missing file reads as the empty string, so a check on its text fails rather
  // than throws.
  std::string Text(const std::string& path) { return platform::ReadWholeFile(path).value_or(""); }
  // Save As to path, answering the shell's CSV question with OK.
  bool SaveAs(const std::string& path) {
    // The queued path answers the file dialog and IDOK answers the question that a CSV name
    // raises; with neither queued, the dialog is cancelled.
    messages_->QueueFile(path);
    messages_->QueueAnswer(IDOK);
    return doc_->SaveAs();
  }

  CRtmDoc* doc_ = nullptr;
  testsupport::TempDir files_;
};

TEST_F(TraceDocument, CsvByTheNameExportsAndKeepsTheTraceUnsaved) {
  const std::string csv = files_.file("trace.csv");
  EXPECT_TRUE(SaveAs(csv));
  // rfind from position 0 matches only at the start, so this checks that the export begins with
  // the header line.
  EXPECT_EQ(Text(csv).rfind("Real-time trace\r\n", 0), 0u);
  EXPECT_EQ(doc_->GetFilename(), wxString()) << "the export is not the document's file";
  EXPECT_EQ(doc_->GetTitle(), "trace1");
  EXPECT_EQ(TraceUnsaved(kModeRealTime), 1) << "a CSV export is no save of the trace";

  std::filesystem::remove(csv);
  messages_->Clear();
  // With no file name, Save opens a file dialog that defaults to RTM. Nothing is queued, so the
  // dialog is cancelled, Save returns false and no CSV is written again.
  EXPECT_FALSE(doc_->Save()) << "File Save asks for a trace file (cancelled)";
  ASSERT_EQ(messages_->FileRequests().size(), 1u);
  EXPECT_EQ(messages_->FileRequests()[0].defaultExt, "RTM");
  EXPECT_FALSE(std::filesystem::exists(csv));

  messages_->Clear();
  // Answering No to the save question lets the window close unsaved; the question's text names the
  // document's title.
  messages_->QueueAnswer(IDNO);
  EXPECT_TRUE(doc_->OnSaveModified());
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{kTextSaveQuestion});
  EXPECT_NE(messages_->Messages()[0].request.text.find("trace1"), std::string::npos);
}

TEST_F(TraceDocument, ATraceFileIsWrittenWholeAndLoadsBack) {
  const std::string path = files_.file("trace.RTM");
  // A copy is taken before saving, because the expected file size is computed from the recorded
  // trace info.
  const stTraceInfo recorded = *GetTraceInfo(kModeRealTime);
  EXPECT_TRUE(SaveAs(path));
  EXPECT_EQ(platform::FileSize(path), static_cast<long long>(TraceFileBytes(recorded, false)));
  EXPECT_EQ(TraceUnsaved(kModeRealTime), 0);
  EXPECT_EQ(doc_->SavedSampleCount(), 20);
  EXPECT_TRUE(doc_->OnSaveModified()) << "nothing unsaved: no question";
  EXPECT_FALSE(messages_->Saw(kTextSaveQuestion));

  // A different, smaller trace is recorded and marked saved so that opening asks nothing. The
  // checks below can then pass only if the file restored the 20-sample trace.
  tracetest::RecordTrace(kModeRealTime, 1, 0, 3);
  TraceUnsaved(kModeRealTime) = 0;
  ASSERT_EQ(App().OpenDocumentFile(wxString::FromUTF8(path)), doc_) << "the open window of the kind takes the file";
  EXPECT_EQ(GetTraceInfo(kModeRealTime)->nSampleCount, 20u);
  EXPECT_EQ(GetTraceInfo(kModeRealTime)->stWave.nDigitalCh, 3);
  EXPECT_EQ(GetModeTraceArea(kModeRealTime)->data[1][4], -2004);
}

TEST_F(TraceDocument, ARecordingTraceIsNeitherSavedNorClosed) {
  TraceRunState(kModeRealTime) = kTraceRunning;
  EXPECT_FALSE(doc_->Save());
  // Save As returns true even though it is refused. Each of the four calls reports its own
  // message, and none of them reaches a file dialog.
  EXPECT_TRUE(doc_->SaveAs());  // refused, as the menu command reports it
  EXPECT_FALSE(doc_->CanCloseFrame());
  EXPECT_FALSE(doc_->OnSaveModified());
  EXPECT_EQ(messages_->TextIds(),
            (std::vector<uint32_t>{kTextSaveRunning, kTextSaveRunning, kTextCloseRunning, kTextCloseRunning}));
  EXPECT_TRUE(messages_->FileRequests().empty());
}

TEST_F(TraceDocument, AnotherExtensionIsSaidAndTheTraceFileWritten) {
  // Only the lowercase csv name exports, as the first test shows; a name ending in Csv is reported
  // as another extension and gets a full trace file.
  const std::string path = files_.file("trace.Csv");
  EXPECT_TRUE(SaveAs(path));
  EXPECT_TRUE(messages_->Saw(kTextOtherExtension));
  EXPECT_EQ(Text(path).size(), TraceFileBytes(*GetTraceInfo(kModeRealTime), false));
}

TEST_F(TraceDocument, CancelledSaveAsKeepsTheNameAndTheWindow) {
  // The automatic-save file is offered, and is no file of the trace's
  // before the trace is saved there.
  const std::string automatic = files_.file("auto.RTM");
  doc_->SetPathName(wxString::FromUTF8(automatic));
  // The empty name leaves the proposal at the earlier path, yet the document still has no file of
  // its own.
  doc_->SetPathName("");
  EXPECT_EQ(doc_->SaveAsProposal(), wxString::FromUTF8(automatic)) << "an empty name is ignored";
  EXPECT_TRUE(doc_->GetFilename().empty());

  // Yes to the question, then the file dialog is cancelled (nothing is queued for it): the close
  // is refused and no file is created.
  messages_->QueueAnswer(IDYES);  // save the trace? yes, then the file dialog is cancelled
  EXPECT_FALSE(doc_->OnSaveModified());
  ASSERT_EQ(messages_->FileRequests().size(), 1u);
  EXPECT_EQ(messages_->FileRequests()[0].fileName, "auto.RTM");
  EXPECT_EQ(doc_->SaveAsProposal(), wxString::FromUTF8(automatic));
  EXPECT_TRUE(doc_->GetFilename().empty());
  EXPECT_FALSE(platform::FileExists(automatic));

  // With zero samples, Save is refused with a message before any file dialog opens.
  GetTraceInfo(kModeRealTime)->nSampleCount = 0;
  messages_->Clear();
  EXPECT_FALSE(doc_->Save());
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{kTextNothingToSave});
}

TEST_F(TraceDocument, ADamagedFileIsRefusedAndTheOpenTraceStays) {
  const std::string path = files_.file("damaged.RTM");
  // The file is filled with one repeated byte. Opening it fails, and the open window keeps its
  // recorded trace and name.
  testsupport::WriteFile(path, std::string(1600, '\x7F'));
  TraceUnsaved(kModeRealTime) = 0;  // no save question first
  EXPECT_EQ(App().OpenDocumentFile(wxString::FromUTF8(path)), nullptr) << "nothing opened";
  EXPECT_TRUE(App().FindTemplateByExt(shell::kExtRealTrace)->HasOpenDocument()) << "the window stays";
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{kTextFileDamaged});
  EXPECT_NE(doc_->GetFilename(), wxString::FromUTF8(path)) << "the document does not take the name";
  EXPECT_EQ(GetTraceInfo(kModeRealTime)->nSampleCount, 20u);
  EXPECT_EQ(GetModeTraceArea(kModeRealTime)->data[0][19], 1019);
}

}  // namespace
