// Window titles, opening files by their kind, and the shared file dialogs.
#include <gtest/gtest.h>

#include "shell/childframe.h"
#include "shell/doctemplate.h"
#include "shell/mainframe.h"
#include "shell/core/shellids.h"
#include "shell/tavrelapp.h"
#include "shelltest.h"
#include "trace/rtmdoc.h"

namespace {

using shelltest::App;

// Returns null both for a null view and for a frame that is not a CChildFrame, which is why the
// tests check the result before using it.
CChildFrame* FrameOf(wxView* view) { return view ? dynamic_cast<CChildFrame*>(view->GetFrame()) : nullptr; }

// The setting is written before Start() so that the application reads it as it starts. A failed
// start aborts the test. files_ is a temporary folder for the files each test writes, and
// messages_ comes from ShellTest.
class DocumentTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    WriteSetting("Pelvok", "InitialMenu", "0");
    ASSERT_TRUE(Start());
  }
  // Opens a new, unnamed document through the template registered for the extension. The result
  // may be null, so callers assert on it.
  wxDocument* NewOf(const char* ext) { return App().OpenNewDocument(App().FindTemplateByExt(ext)); }
  testsupport::TempDir files_;
};

TEST_F(DocumentTest, SecondWindowOnADocumentIsNumbered) {
  wxDocument* doc = NewOf(".MN2");
  ASSERT_NE(doc, nullptr);
  CChildFrame* first = FrameOf(doc->GetFirstView());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetTitle(), "Monitor1");

  wxView* second = doc->GetDocumentTemplate()->CreateView(doc);
  ASSERT_NE(second, nullptr);
  // Once a second view exists, both frames carry a number after the document title.
  EXPECT_EQ(first->GetTitle(), "Monitor1:1");
  EXPECT_EQ(FrameOf(second)->GetTitle(), "Monitor1:2");

  FrameOf(second)->Close(true);
  // Close(true) completes through the event loop, so the test pumps until the document is down to
  // one view before it checks the title again.
  shelltest::PumpUntil([&] { return doc->GetViewsVector().size() == 1; });
  EXPECT_EQ(first->GetTitle(), "Monitor1") << "a single window has no number";
  EXPECT_EQ(App().GetDocManager()->GetDocumentsVector().size(), 1u) << "closing one window keeps the document";
}

TEST_F(DocumentTest, TraceWindowShowsTheTraceTitle) {
  wxDocument* doc = NewOf(".RTM");
  ASSERT_NE(doc, nullptr);
  doc->SetTitle("some-file.RTM");
  doc->SetFilename(files_.file("some-file.RTM"), true);
  // The trace window's title comes from the static CRtmDoc::GetDocTitle(), not from the file name
  // just set. The main frame appends the same text after the program name.
  EXPECT_EQ(CRtmDoc::GetDocTitle(), "Real-time trace");
  EXPECT_EQ(FrameOf(doc->GetFirstView())->GetTitle(), "Real-time trace");
  EXPECT_EQ(shelltest::MainFrame()->GetTitle(), "Zelvar Loader for Ravo - Real-time trace");
}

TEST_F(DocumentTest, MissingFileIsReported) {
  // A missing file gives no document and exactly one kTxtFileNotFound report, and the text of that
  // report contains the full path.
  EXPECT_EQ(App().OpenDocumentFile(files_.file("nothing.RTM")), nullptr);
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{shell::kTxtFileNotFound});
  EXPECT_NE(messages_->Messages()[0].request.text.find(files_.file("nothing.RTM")), std::string::npos)
      << "the file is named";
}

TEST_F(DocumentTest, TraceFileGoesIntoTheOpenWindowOfItsKind) {
  testsupport::WriteFile(files_.file("first.rtm"), shelltest::EmptyTraceFile());
  testsupport::WriteFile(files_.file("Second.RTM"), shelltest::EmptyTraceFile());
  // Both opens ask for a name whose case differs from the file on disk. The document's file name
  // is the on-disk spelling.
  wxDocument* first = App().OpenDocumentFile(wxString::FromUTF8(files_.file("FIRST.RTM")));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetFilename(), wxString::FromUTF8(files_.file("first.rtm"))) << "the name as the file system has it";

  // A second trace file does not open a new document. It replaces the file of the open trace
  // document, so there is still one document, and the new file is at the top of the history.
  wxDocument* second = App().OpenDocumentFile(wxString::FromUTF8(files_.file("second.rtm")));
  EXPECT_EQ(second, first);
  EXPECT_EQ(App().GetDocManager()->GetDocumentsVector().size(), 1u);
  EXPECT_EQ(first->GetFilename(), wxString::FromUTF8(files_.file("Second.RTM")));
  EXPECT_EQ(App().GetDocManager()->GetHistoryFile(0), wxString::FromUTF8(files_.file("Second.RTM")));
}

TEST_F(DocumentTest, ParameterFileSetsTheFileType) {
  // The sample drive's file, and an older kind of file for the same
  // definition (its definition name is the 23rd field, no values yet).
  const std::string sample = testsupport::InstalledProgramFolder() + "samples/SampleDrive.FNC2";
  testsupport::WriteFile(files_.file("drive.fnc2"), testsupport::ReadFile(sample));
  std::string older = "INVERTER,RAVO, SIM";
  // Appends 21 zero fields after the three leading ones, then the definition file name and a
  // header line with no values.
  for (int field = 0; field < 21; ++field) older += ",0";
  testsupport::WriteFile(files_.file("old.fnc"), older + ",fnc_vx3t_1203a.csv\r\nFNo., Value\r\n");
  // The file type is reset to 0 before each open, so reading 4 afterwards shows that the open set
  // it. Both the .fnc2 file and the older .fnc file land on the .FNC2 template.
  App().SetFileType(0);
  wxDocument* doc = App().OpenDocumentFile(wxString::FromUTF8(files_.file("drive.fnc2")));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(App().GetFileType(), 4);
  EXPECT_EQ(doc->GetDocumentTemplate(), App().FindTemplateByExt(".FNC2"));
  // The older kind of parameter file opens as a parameter document too.
  App().SetFileType(0);
  wxDocument* old = App().OpenDocumentFile(wxString::FromUTF8(files_.file("old.fnc")));
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->GetDocumentTemplate(), App().FindTemplateByExt(".FNC2"));
  EXPECT_EQ(App().GetFileType(), 4);
}

TEST_F(DocumentTest, OpenDialogOpensTheChosenFileOrSaysWhyNot) {
  testsupport::WriteFile(files_.file("a.him"), shelltest::EmptyTraceFile());
  // The queued file answers the next file request, so the open dialog returns a.him without any
  // user input.
  messages_->QueueFile(files_.file("a.him"));
  App().PromptOpenFile(".HIM");
  ASSERT_EQ(messages_->FileRequests().size(), 1u);
  const FileRequest& request = messages_->FileRequests()[0];
  EXPECT_EQ(request.fileName, "*.HIM");
  EXPECT_EQ(request.filter, "All files (*)|*");
  EXPECT_FALSE(request.save);
  EXPECT_TRUE(App().FindTemplateByExt(".HIM")->HasOpenDocument());

  messages_->QueueFile(files_.file("b.txt"));
  testsupport::WriteFile(files_.file("b.txt"), "x");
  // b.txt exists but is not a file of the kind being opened, so opening it fails with one
  // kTxtOpenFailed report. The count of 1 also shows that the first open made no report.
  App().PromptOpenFile(".FNC2");
  EXPECT_EQ(messages_->FileRequests()[1].filter, "Function-code files (*.fnc2)|*.fnc2|All files (*)|*");
  ASSERT_EQ(messages_->Messages().size(), 1u);
  EXPECT_EQ(messages_->Messages()[0].request.textId, shell::kTxtOpenFailed);
  EXPECT_EQ(messages_->Messages()[0].request.caption, "The file cannot be found.");
}

TEST_F(DocumentTest, SaveAsNameAsksBeforeCsv) {
  wxDocument* doc = NewOf(".RTM");
  ASSERT_NE(doc, nullptr);
  doc->SetTitle("trace1");

  messages_->QueueFile(files_.file("trace1.RTM"));
  // A name with the document's own extension is returned as chosen, without any question. The
  // request shows the save flags, the default extension and the document title as the proposed
  // name.
  EXPECT_EQ(App().PromptSaveAsName(doc), wxString::FromUTF8(files_.file("trace1.RTM")));
  const FileRequest& request = messages_->FileRequests()[0];
  EXPECT_TRUE(request.save);
  EXPECT_TRUE(request.overwritePrompt);
  EXPECT_EQ(request.filter, "Real-time trace files (*.rtm)|*.RTM|CSV files (*.csv)|*.csv");
  EXPECT_EQ(request.defaultExt, "RTM");
  EXPECT_EQ(request.fileName, "trace1");
  EXPECT_TRUE(messages_->Messages().empty());

  messages_->QueueFile(files_.file("trace.Csv"));
  // Choosing a CSV name asks a question first. Answering Cancel gives an empty name, and answering
  // OK gives the chosen path. Both ".Csv" and ".csv" raise the question, so the extension test
  // ignores case.
  messages_->QueueAnswer(IDCANCEL);
  EXPECT_EQ(App().PromptSaveAsName(doc), "");
  messages_->QueueFile(files_.file("trace.csv"));
  messages_->QueueAnswer(IDOK);
  EXPECT_EQ(App().PromptSaveAsName(doc), wxString::FromUTF8(files_.file("trace.csv")));
  EXPECT_EQ(messages_->TextIds(), (std::vector<uint32_t>{shell::kTxtCsvQuestion, shell::kTxtCsvQuestion}));
  EXPECT_EQ(messages_->Messages()[0].request.caption, "Save as CSV");

  // Nothing is queued for this request, and the prompt returns an empty name as it does for a
  // cancelled dialog.
  EXPECT_EQ(App().PromptSaveAsName(doc), "") << "a cancelled dialog";
}

}  // namespace
