// Both trace windows after a CSV export, which the program cannot open
// again: the window's own file stays its trace file (or none). Save by
// each of its routes writes that file or asks for one, never the export
// again; closing the window or ending the program asks about the trace,
// and a CSV name given to that question only exports and asks once more;
// the printed page names the trace file, not the export.
#include <gtest/gtest.h>
#include <wx/toolbar.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "paths.h"
#include "shell/core/shellids.h"
#include "shell/doctemplate.h"
#include "shell/mainframe.h"
#include "shell/tavrelapp.h"
#include "shelltest.h"
#include "textfile.h"
#include "trace/core/tracefile.h"
#include "trace/core/traceids.h"
#include "trace/core/tracestate.h"
#include "trace/core/tracestore.h"
#include "tracetest.h"
#include "trace/tracedoc.h"
#include "tracewindowtest.h"
#include "tracvel.h"

namespace {

using namespace trace;
using shelltest::App;

constexpr uint32_t kSamples = 20;

struct Window {
  const char* name;
  const char* ext;  // the trace file's extension
  int mode;
};
void PrintTo(const Window& w, std::ostream* os) { *os << w.name; }
const Window kWindows[] = {{"Historical", shell::kExtHistTrace, kModeHistorical},
                           {"RealTime", shell::kExtRealTrace, kModeRealTime}};

// The Save tool of the main window's tool bar, clicked.
void ClickSaveTool() {
  wxToolBar* tools = shelltest::MainFrame()->GetToolBar();
  ASSERT_NE(tools, nullptr);
  ASSERT_NE(tools->FindById(wxID_SAVE), nullptr);
  ASSERT_TRUE(tools->GetToolEnabled(wxID_SAVE));
  tools->OnLeftClick(wxID_SAVE, false);
}

const std::vector<std::pair<const char*, std::function<void()>>>& SaveRoutes() {
  static const std::vector<std::pair<const char*, std::function<void()>>> routes = {
      {"Ctrl+S", [] { shelltest::PressControlKey(shelltest::MainFrame(), 's'); }},
      {"File > Save", [] { tracewin::MenuCommand(wxID_SAVE); }},
      {"the tool bar's Save", [] { ClickSaveTool(); }},
  };
  return routes;
}

// The file the printed page names.
std::string PrintedFile(int mode) {
  stWaveInfForPrint print{};
  getWaveInfForPrint(static_cast<short>(mode), &print);
  return std::string(print.fileName, strnlen(print.fileName, sizeof print.fileName));
}


class TraceExportTest : public shelltest::ShellTest {
 protected:
  void SetUp() override { WriteSetting("Pelvok", "InitialMenu", "0"); }
  void TearDown() override {
    for (const Window& w : kWindows) TraceUnsaved(w.mode) = 0;
  }

  // The window of the kind with a trace of its own, never saved.
  wxDocument* OpenWithTrace(const Window& w) {
    if (!Start()) return nullptr;
    shelltest::MainFrame()->SetSize(800, 600);
    auto* doc = dynamic_cast<CTraceDoc*>(App().OpenNewDocument(App().FindTemplateByExt(w.ext)));
    if (!doc) return nullptr;
    channelBytes_ = doc->Setting().GetRealMaxTraceByteSize();
    shelltest::Pump(100);
    tracetest::RecordTrace(w.mode, 2, 1, kSamples);
    TraceUnsaved(w.mode) = 1;
    return doc;
  }

  // The Save As dialog asked for a trace file of the window's kind and
  // offered name.
  static void ExpectTraceFileAsked(const FileRequest& request, const Window& w, const wxString& name) {
    EXPECT_EQ("." + request.defaultExt, w.ext);
    EXPECT_EQ(request.filter.substr(request.filter.find('|') + 1).rfind(std::string("*") + w.ext + "|", 0), 0u)
        << "first in the list: " << request.filter;
    EXPECT_EQ(request.fileName, name.utf8_string());
  }

  // The sample count of the trace file at path, -1 when it does not load.
  int64_t TraceFileSamples(int mode, const std::string& path) const {
    const std::optional<std::string> bytes = platform::ReadWholeFile(path);
    if (!bytes) return -1;
    stTraceInfo header{};
    if (CheckTraceImage(mode, *bytes, channelBytes_, &header) != LoadOutcome::Loaded) return -1;
    return header.nSampleCount;
  }

  testsupport::TempDir files_;
  int32_t channelBytes_ = 0;
};

class TraceExportSaveTest : public TraceExportTest, public testing::WithParamInterface<Window> {};

// A trace never kept as a trace file, exported: each route of Save asks
// for a trace file and leaves the export alone. Kept as a trace file and
// exported again: each route writes the trace file without asking.
TEST_P(TraceExportSaveTest, SaveAfterACsvExportWritesTheTraceFile) {
  const Window& w = GetParam();
  wxDocument* doc = OpenWithTrace(w);
  ASSERT_NE(doc, nullptr);
  const wxString untitled = doc->GetTitle();
  const std::string printed = PrintedFile(w.mode);
  const std::string csv = files_.file("t1.csv");
  tracewin::SaveAsFromMenu(csv);
  ASSERT_TRUE(std::filesystem::exists(csv)) << testing::PrintToString(messages_->TextIds());
  EXPECT_EQ(TraceUnsaved(w.mode), 1) << "an export is no save of the trace";
  EXPECT_EQ(PrintedFile(w.mode), printed);
  EXPECT_EQ(doc->GetTitle(), untitled);
  for (const auto& [route, save] : SaveRoutes()) {
    SCOPED_TRACE(route);
    std::filesystem::remove(csv);
    messages_->Clear();
    save();  // the file dialog is cancelled
    shelltest::Pump(50);
    ASSERT_EQ(messages_->FileRequests().size(), 1u) << testing::PrintToString(messages_->TextIds());
    ExpectTraceFileAsked(messages_->FileRequests()[0], w, untitled);
    EXPECT_FALSE(std::filesystem::exists(csv));
  }

  const std::string kept = files_.file(std::string("t2") + w.ext);
  tracewin::SaveAsFromMenu(kept);
  ASSERT_EQ(TraceFileSamples(w.mode, kept), kSamples);
  const std::string printedKept = PrintedFile(w.mode);
  EXPECT_EQ(printedKept, std::string("t2") + w.ext);
  const std::string csv2 = files_.file("t2.csv");
  tracewin::SaveAsFromMenu(csv2);
  ASSERT_TRUE(std::filesystem::exists(csv2));
  EXPECT_EQ(PrintedFile(w.mode), printedKept);
  for (const auto& [route, save] : SaveRoutes()) {
    SCOPED_TRACE(route);
    std::filesystem::remove(csv2);
    std::filesystem::remove(kept);
    messages_->Clear();
    save();
    shelltest::Pump(50);
    EXPECT_TRUE(messages_->FileRequests().empty());
    EXPECT_TRUE(messages_->TextIds().empty()) << testing::PrintToString(messages_->TextIds());
    EXPECT_EQ(TraceFileSamples(w.mode, kept), kSamples);
    EXPECT_FALSE(std::filesystem::exists(csv2));
  }
}

// A save or export to a folder that is not there names the file it could
// not write, as the parameter window's failed saves do; the window keeps
// its name.
TEST_P(TraceExportSaveTest, AFailedSaveOrExportNamesTheFile) {
  const Window& w = GetParam();
  wxDocument* doc = OpenWithTrace(w);
  ASSERT_NE(doc, nullptr);
  const wxString title = doc->GetTitle();
  for (const auto& [name, id] : {std::pair{std::string("t") + w.ext, kTextSaveFailed},
                                 std::pair{std::string("t.csv"), kTextCsvNotCreated}}) {
    SCOPED_TRACE(name);
    const std::string path = files_.file("missing/" + name);
    messages_->Clear();
    tracewin::SaveAsFromMenu(path);
    EXPECT_FALSE(std::filesystem::exists(path));
    std::vector<uint32_t> told = messages_->TextIds();
    std::erase(told, shell::kTxtCsvQuestion);
    ASSERT_EQ(told, std::vector<uint32_t>{id});
    const std::string& text = messages_->Messages().back().request.text;
    EXPECT_NE(text.find(path), std::string::npos) << text;
    EXPECT_EQ(doc->GetTitle(), title);
    EXPECT_TRUE(doc->GetFilename().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, TraceExportSaveTest, testing::ValuesIn(kWindows),
                         [](const testing::TestParamInfo<Window>& info) { return std::string(info.param.name); });

// Closing the window or ending the program with the exported trace: the
// question names the window's trace, Yes asks for a trace file, a CSV name
// given there exports and the question comes again; its second answer
// keeps the trace in a trace file (the window goes, or the program ends),
// or cancels (the window stays with its trace unsaved).
enum class End { WindowClose, CtrlW, FileClose, CtrlQ, FileExit };
struct CloseCase {
  std::string name;
  Window window;
  End end;
  bool keep;  // the second answer: Yes and a trace file; else Cancel
};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class TraceExportCloseTest : public TraceExportTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(TraceExportCloseTest, ACsvAnswerAsksAgain) {
  const CloseCase& c = GetParam();
  const Window& w = c.window;
  wxDocument* doc = OpenWithTrace(w);
  ASSERT_NE(doc, nullptr);
  const wxString untitled = doc->GetTitle();
  tracewin::SaveAsFromMenu(files_.file("t1.csv"));
  ASSERT_TRUE(std::filesystem::exists(files_.file("t1.csv")));
  CTavrelDocTemplate* kind = App().FindTemplateByExt(w.ext);
  const std::string csv = files_.file("t2.csv");
  const std::string kept = files_.file(std::string("t3") + w.ext);
  messages_->Clear();
  messages_->QueueAnswer(IDYES);
  messages_->QueueFile(csv);
  messages_->QueueAnswer(IDOK);  // yes, a CSV file
  messages_->QueueAnswer(c.keep ? IDYES : IDCANCEL);
  messages_->QueueFile(kept);
  switch (c.end) {
    case End::WindowClose: doc->GetFirstView()->GetFrame()->Close(); break;
    case End::CtrlW: shelltest::PressControlKey(shelltest::MainFrame(), 'w'); break;
    case End::FileClose: tracewin::MenuCommand(wxID_CLOSE); break;
    case End::CtrlQ: shelltest::PressControlKey(shelltest::MainFrame(), 'q'); break;
    case End::FileExit: tracewin::MenuCommand(wxID_EXIT); break;
  }
  const bool quit = c.end == End::CtrlQ || c.end == End::FileExit;
  if (c.keep && quit) {
    EXPECT_TRUE(shelltest::PumpUntil([] { return shelltest::MainFrame() == nullptr; })) << "the program ends";
  } else if (c.keep) {
    EXPECT_TRUE(shelltest::PumpUntil([&] { return !kind->HasOpenDocument(); })) << "the window goes";
  } else {
    shelltest::Pump(200);
    EXPECT_TRUE(kind->HasOpenDocument()) << "the window stays";
    EXPECT_NE(shelltest::MainFrame(), nullptr);
    EXPECT_EQ(TraceUnsaved(w.mode), 1);
  }
  const std::vector<uint32_t> asked{kTextSaveQuestion, shell::kTxtCsvQuestion, kTextSaveQuestion};
  EXPECT_EQ(messages_->TextIds(), asked);
  for (const auto& shown : messages_->Messages()) {
    if (shown.request.textId != kTextSaveQuestion) continue;
    EXPECT_NE(shown.request.text.find(untitled.utf8_string()), std::string::npos) << shown.request.text;
    EXPECT_EQ(shown.request.text.find(".csv"), std::string::npos) << shown.request.text;
  }
  ASSERT_EQ(messages_->FileRequests().size(), c.keep ? 2u : 1u);
  for (const FileRequest& request : messages_->FileRequests()) ExpectTraceFileAsked(request, w, untitled);
  EXPECT_TRUE(std::filesystem::exists(csv));
  if (c.keep) EXPECT_EQ(TraceFileSamples(w.mode, kept), kSamples);
  else EXPECT_FALSE(std::filesystem::exists(kept));
}

std::vector<CloseCase> CloseCases() {
  const std::pair<const char*, End> ends[] = {{"WindowClose", End::WindowClose}, {"CtrlW", End::CtrlW},
                                              {"FileClose", End::FileClose},     {"CtrlQ", End::CtrlQ},
                                              {"FileExit", End::FileExit}};
  std::vector<CloseCase> cases;
  for (const Window& w : kWindows) {
    for (const auto& [name, end] : ends) cases.push_back({std::string(w.name) + name, w, end, true});
    cases.push_back({std::string(w.name) + "WindowCloseCancelled", w, End::WindowClose, false});
    cases.push_back({std::string(w.name) + "CtrlQCancelled", w, End::CtrlQ, false});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Routes, TraceExportCloseTest, testing::ValuesIn(CloseCases()),
                         [](const testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

}  // namespace
