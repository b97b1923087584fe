// The program's end by every route (Ctrl+Q, File > Exit, the main
// window's close) with the launcher open beside windows with and without
// unsaved work: every question comes before any window closes, and Cancel
// at any of them leaves every window as it was, to be asked again at the
// next end.
#include <gtest/gtest.h>

#include <wx/checkbox.h>

#include <algorithm>
#include <string>
#include <vector>

#include "connectionfile.h"
#include "hubvoxfixture.h"
#include "modalscript.h"
#include "paramedit/core/drivechecks.h"
#include "paramedit/core/paramids.h"
#include "paramedit/prmcharteditpage.h"
#include "paramedit/prmeditdoc.h"
#include "paramedit/prmeditview.h"
#include "monitor/core/monitorids.h"
#include "parvio.h"
#include "shell/core/messages.h"
#include "paths.h"
#include "shell/core/shellids.h"
#include "shell/doctemplate.h"
#include "shell/mainframe.h"
#include "shell/tavrelapp.h"
#include "shelltest.h"
#include "testsupport.h"
#include "trace/core/traceids.h"
#include "trace/core/tracestate.h"
#include "trace/core/tracestore.h"
#include "tracetest.h"
#include "tracewindowtest.h"

namespace {

using namespace trace;
using shelltest::App;

enum class Route { kCtrlQ, kFileExit, kMainWindowClose };

// The windows open beside the launcher.
enum class Windows {
  kUnsavedHistoricalTrace,         // its question: Cancel
  kParameterThenUnsavedRealTime,   // the set's question: not saved; the trace's: Cancel
  kNothingUnsaved,                 // a parameter set as read and a trace window without a trace
};

// QuitCase pairs one way of ending with one set of open windows. Its name is used twice: as the
// test's name by the instantiation at the end of the file, and by PrintTo when a failure prints
// the parameter.
struct QuitCase {
  const char* name;
  Route route;
  Windows windows;
};

// Lets gtest print a QuitCase by its name instead of as raw bytes.
void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }

class QuitFixture : public shelltest::ShellTest {
 protected:
  // Both trace modes are set back to idle with nothing unsaved before ShutDown, so the next test
  // starts from the same state, wherever this one stopped.
  void TearDown() override {
    for (int mode : {kModeHistorical, kModeRealTime}) {
      TraceUnsaved(mode) = 0;
      TraceRunState(mode) = kTraceIdle;
    }
    ShutDown();
  }

  // Copies the document manager's vector into a std::vector of pointers, so two snapshots taken at
  // different moments can be compared with EXPECT_EQ.
  static std::vector<wxDocument*> Documents() {
    const wxDocVector docs = App().GetDocManager()->GetDocumentsVector();
    return {docs.begin(), docs.end()};
  }
  // Lists one frame per view, in document order and then view order. Comparing two lists catches a
  // window that was closed, replaced or reordered.
  static std::vector<wxWindow*> ChildFrames() {
    std::vector<wxWindow*> frames;
    for (wxDocument* doc : Documents())
      for (wxView* view : doc->GetViewsVector()) frames.push_back(view->GetFrame());
    return frames;
  }
  // Records IsShown for each frame, in the same order as ChildFrames. A window that was hidden but
  // not destroyed shows up here even when the frame lists are equal.
  static std::vector<bool> Shown(const std::vector<wxWindow*>& frames) {
    std::vector<bool> shown;
    for (wxWindow* frame : frames) shown.push_back(frame->IsShown());
    return shown;
  }
  // Creates a new, unnamed document from the template registered for the extension, and returns
  // null when that fails.
  wxDocument* Open(const char* ext) {
    return App().OpenNewDocument(App().FindTemplateByExt(ext));
  }
  wxDocument* OpenParameterSet() {
    // The installed sample is copied into this test's temporary folder under a fixed name, so any
    // save during the test goes to that copy.
    const std::string path = files_.file("Lift.FNC2");
    testsupport::WriteFile(path, testsupport::ReadFile(testsupport::InstalledProgramFolder() + "samples/SampleDrive.FNC2"));
    return App().OpenDocumentFile(wxString::FromUTF8(path));
  }
  // Each route reaches the end differently: a Ctrl+Q keystroke sent to the main frame, the
  // wxID_EXIT menu command, or Close called on the main frame.
  static void End(Route route) {
    switch (route) {
      case Route::kCtrlQ: shelltest::PressControlKey(shelltest::MainFrame(), 'q'); break;
      case Route::kFileExit: tracewin::MenuCommand(wxID_EXIT); break;
      case Route::kMainWindowClose: shelltest::MainFrame()->Close(); break;
    }
  }
  // The set's question answered as a user who wants neither the file nor
  // the drive written; counts the questions.
  static void AnswerNotSaved(shelltest::ModalScript& script, int& asked) {
    // The lambda holds asked by reference, so each caller keeps its counter alive in the test's
    // own scope for as long as the script may run.
    script.Then([&asked](wxDialog* question) {
      ++asked;
      // Clearing both boxes before OK makes the answer one that neither saves the file nor writes
      // the drive.
      shelltest::Control<wxCheckBox>(question, paramedit::kIdSaveToFile)->SetValue(false);
      shelltest::Control<wxCheckBox>(question, paramedit::kIdWriteToDrive)->SetValue(false);
      shelltest::ClickButton(question, wxID_OK);
    });
  }
  // Counts how many messages shown since the last Clear used the save question's text id; the
  // trace's question is a message, not a modal dialog.
  int TraceQuestions() {
    const std::vector<uint32_t> ids = messages_->TextIds();
    return static_cast<int>(std::count(ids.begin(), ids.end(), kTextSaveQuestion));
  }

  testsupport::TempDir files_;
};

class QuitTest : public QuitFixture, public ::testing::WithParamInterface<QuitCase> {};
class QuitRouteTest : public QuitFixture, public ::testing::WithParamInterface<Route> {};

TEST_P(QuitTest, EveryQuestionComesBeforeAnyWindowClosesAndCancelKeepsThemAll) {
  const QuitCase& c = GetParam();
  ASSERT_TRUE(Start());
  shelltest::MainFrame()->SetSize(800, 600);
  CTavrelDocTemplate* launcher = App().FindTemplateByExt(shell::kExtLauncher);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return launcher->HasOpenDocument(); })) << "the launcher opens at start";

  // -1 means no trace with unsaved work; the check below opens and fills a trace window only when
  // a mode was chosen.
  int traceMode = -1;
  wxDocument* set = nullptr;
  switch (c.windows) {
    case Windows::kUnsavedHistoricalTrace:
      traceMode = kModeHistorical;
      break;
    case Windows::kParameterThenUnsavedRealTime:
      set = OpenParameterSet();
      ASSERT_NE(set, nullptr);
      // Marking the set as changed makes its own question come first, before the trace's.
      set->Modify(true);
      traceMode = kModeRealTime;
      break;
    case Windows::kNothingUnsaved:
      ASSERT_NE(OpenParameterSet(), nullptr);
      ASSERT_NE(Open(shell::kExtHistTrace), nullptr);
      break;
  }
  if (traceMode >= 0) {
    ASSERT_NE(Open(traceMode == kModeRealTime ? shell::kExtRealTrace : shell::kExtHistTrace), nullptr);
    // A recorded trace in the mode's store, together with the unsaved flag set next, is what makes
    // the trace window ask its save question.
    tracetest::RecordTrace(traceMode, 2, 0, 20);
    TraceUnsaved(traceMode) = 1;
  }
  // Windows are given time to finish opening before the snapshots are taken, so the snapshots hold
  // every window that the end must leave alone.
  shelltest::Pump(200);
  const std::vector<wxDocument*> documents = Documents();
  const std::vector<wxWindow*> frames = ChildFrames();
  const std::vector<bool> shown = Shown(frames);
  // Cleared so that only the messages caused by the end are counted.
  messages_->Clear();

  // With nothing unsaved the end must go through without a single message, by every route.
  if (c.windows == Windows::kNothingUnsaved) {
    End(c.route);
    EXPECT_TRUE(shelltest::PumpUntil([] { return shelltest::MainFrame() == nullptr; })) << "the program ends";
    EXPECT_TRUE(messages_->TextIds().empty()) << testing::PrintToString(messages_->TextIds());
    return;
  }

  // The first end: Cancel at the trace's question.
  int setQuestions = 0;
  {
    // The script answers modal dialogs in order, and the queued IDCANCEL answers the trace's
    // message. The block ends the script before the checks that follow.
    shelltest::ModalScript script;
    if (set) AnswerNotSaved(script, setQuestions);
    messages_->QueueAnswer(IDCANCEL);
    End(c.route);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return TraceQuestions() == 1; }));
    // The extra pump gives any window that would wrongly close after Cancel a chance to do so
    // before the checks.
    shelltest::Pump(300);
  }
  ASSERT_NE(shelltest::MainFrame(), nullptr) << "the program goes on";
  // The set was asked once and answered "not saved", and it must still be open with its changes,
  // because the trace's Cancel stops the whole end.
  EXPECT_EQ(setQuestions, set ? 1 : 0);
  EXPECT_EQ(Documents(), documents) << "every window's document stays";
  EXPECT_EQ(ChildFrames(), frames) << "every window stays";
  EXPECT_EQ(Shown(frames), shown);
  EXPECT_TRUE(launcher->HasOpenDocument()) << "the launcher stays";
  EXPECT_EQ(TraceUnsaved(traceMode), 1) << "the trace is still unsaved";
  if (set) {
    EXPECT_TRUE(set->IsModified()) << "the set still has its changes";
  }

  // The next end asks every question again; answered, the program ends.
  messages_->Clear();
  // Counters and messages start over, so this end's questions are counted on their own.
  setQuestions = 0;
  shelltest::ModalScript script;
  if (set) AnswerNotSaved(script, setQuestions);
  // No at the trace's question lets the end go on without saving the trace.
  messages_->QueueAnswer(IDNO);
  End(c.route);
  EXPECT_TRUE(shelltest::PumpUntil([] { return shelltest::MainFrame() == nullptr; })) << "the program ends";
  EXPECT_EQ(setQuestions, set ? 1 : 0);
  // Exactly one save question means the trace was asked once on this end and not twice.
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{kTextSaveQuestion}) << "each question once";
}

// Windows that cannot close now (a trace that records, in both trace
// windows; a value typed into the set's table without Return that the
// table refuses; a trial run) are named in one message before any
// question, each with why: the set is neither asked, written nor saved,
// its code keeps its value, and every window stays, by every route. Once
// nothing keeps it, the end asks and goes.
TEST_P(QuitRouteTest, EveryWindowThatCannotCloseIsNamedInOneMessageBeforeAnyQuestion) {
  const Route route = GetParam();
  testsupport::HubvoxProcess hubvox;
  ASSERT_TRUE(hubvox.started());
  // Written before Start, so it is in place when the program starts.
  testsupport::WriteConnectionFile(registry_.settingsFolder(), {{1, 1, 256, "Lift"}}, 1);
  ASSERT_TRUE(Start());
  shelltest::MainFrame()->SetSize(800, 600);
  // The cast is needed for GetEntry and GetPrmDataSet, which the test uses to read F07.
  auto* set = dynamic_cast<CPrmEditDoc*>(OpenParameterSet());
  ASSERT_NE(set, nullptr);
  set->Modify(true);
  ASSERT_NE(Open(shell::kExtRealTrace), nullptr);
  ASSERT_NE(Open(shell::kExtHistTrace), nullptr);
  wxDocument* trial = Open(shell::kExtTrialRun);
  ASSERT_NE(trial, nullptr);
  shelltest::Pump(200);
  const std::vector<wxDocument*> documents = Documents();
  const std::vector<wxWindow*> frames = ChildFrames();
  // F07's value before typing, to show later that the refused text was not taken.
  const double f07 = set->GetEntry(srvPrd_Func_Get(&set->GetPrmDataSet()->Set(), "F07"))->value;

  // "7zz" typed into F07's cell, without Return, with the set's window in front.
  set->GetFirstView()->GetFrame()->Raise();
  auto* view = dynamic_cast<CPrmEditView*>(set->GetFirstView());
  ASSERT_NE(view, nullptr);
  dynamic_cast<wxMDIChildFrame*>(view->GetFrame())->Activate();
  CPrmChartEditPage* chart = view->GetChartPage();
  ASSERT_NE(chart, nullptr);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return !chart->ShownRows().empty(); }));
  platform::ui::FlexGrid* grid = chart->GetGrid();
  // The grid counts rows and columns from 0, hence the -1 on both the function's number and the
  // column constant.
  grid->SetGridCursor(srvPrd_Func_Get(&set->GetPrmDataSet()->Set(), "F07") - 1, paramedit::kChartValueColumn - 1);
  grid->EnableCellEditControl();  // as F2 does
  ASSERT_TRUE(chart->EditOpen());
  shelltest::TypeKeys(shelltest::MainFrame(), "7zz");
  {
    // The smart pointer releases the editor reference that GetCellEditor returns when the block
    // ends.
    const wxGridCellEditorPtr editor(grid->GetCellEditor(grid->GetGridCursorRow(), grid->GetGridCursorCol()));
    ASSERT_EQ(editor->GetValue(), "7zz") << "typed into the cell's editor";
  }
  messages_->Clear();

  int setQuestions = 0;
  {
    // Both modes are marked running, so that both trace windows refuse to close.
    TraceRunState(kModeRealTime) = kTraceRunning;
    TraceRunState(kModeHistorical) = kTraceRunning;
    shelltest::ModalScript script;  // no step: a question would be cancelled, and counted
    End(route);
    shelltest::Pump(500);
    // Set back to idle right after the end was tried, so the later end in this test finds both
    // traces still.
    TraceRunState(kModeRealTime) = kTraceIdle;
    TraceRunState(kModeHistorical) = kTraceIdle;
    // Opened counts the modal dialogs the script saw; any question at all would make it nonzero.
    EXPECT_EQ(script.Opened(), 0) << "no question for an end that cannot come";
  }
  ASSERT_NE(shelltest::MainFrame(), nullptr) << "the program goes on";
  // A single message with the refusal text must hold every reason, for every window, at once.
  ASSERT_EQ(messages_->TextIds(), std::vector<uint32_t>{shell::kTxtEndRefused}) << "told once, all in one";
  const std::string told = messages_->Messages()[0].request.text;
  // Returns a document's line of the message, from "title: " up to the next newline. For a message
  // holding "A: x\nB: y", the title B gives "B: y"; when the last line has no newline, find
  // returns npos and substr runs to the end. A missing title gives an empty string, so the
  // EXPECT_NE checks on it fail.
  auto lineOf = [&](wxDocument* doc) {
    const std::string title = dynamic_cast<CTavrelDoc*>(doc)->GetFrameTitle().utf8_string() + ": ";
    const size_t at = told.find(title);
    return at == std::string::npos ? std::string() : told.substr(at, told.find('\n', at) - at);
  };
  const std::string running = LangText(kTextCloseRunning);
  for (const char* ext : {shell::kExtRealTrace, shell::kExtHistTrace})
    EXPECT_NE(lineOf(App().FindTemplateByExt(ext)->FirstDocument()).find(running), std::string::npos) << told;
  EXPECT_NE(lineOf(set).find("The value 7zz typed for F07 is outside"), std::string::npos) << told;
  EXPECT_NE(lineOf(trial).find(LangText(monitor::kTxtTrialKeepsEnd)), std::string::npos) << told;
  EXPECT_EQ(Documents(), documents);
  EXPECT_EQ(ChildFrames(), frames);
  EXPECT_TRUE(set->IsModified()) << "nothing was saved";
  // The refusal closed the cell's editor without taking its text.
  EXPECT_FALSE(chart->EditOpen());
  EXPECT_DOUBLE_EQ(set->GetEntry(srvPrd_Func_Get(&set->GetPrmDataSet()->Set(), "F07"))->value, f07)
      << "the refused value is not taken";

  // Once the traces stand still and the trial run is closed, the end asks
  // and goes.
  trial->GetFirstView()->GetFrame()->Close();
  ASSERT_TRUE(shelltest::PumpUntil([&] { return !App().FindTemplateByExt(shell::kExtTrialRun)->HasOpenDocument(); }));
  messages_->Clear();
  shelltest::ModalScript script;
  // setQuestions is still 0 here, because no question came at the refused end.
  AnswerNotSaved(script, setQuestions);
  End(route);
  EXPECT_TRUE(shelltest::PumpUntil([] { return shelltest::MainFrame() == nullptr; })) << "the program ends";
  EXPECT_EQ(setQuestions, 1);
}

// The set's question answered to write and save while the drive's manager
// is gone: the message says that nothing was written and the file not
// saved, and the end stops with every window as it was.
TEST_P(QuitRouteTest, AWriteTheEndCannotMakeIsToldAsSuchAndTheEndStops) {
  const Route route = GetParam();
  testsupport::HubvoxProcess hubvox;
  ASSERT_TRUE(hubvox.started());
  testsupport::WriteConnectionFile(registry_.settingsFolder(), {{1, 1, 256, "Lift"}}, 1);
  ASSERT_TRUE(Start());
  shelltest::MainFrame()->SetSize(800, 600);
  auto* set = dynamic_cast<CPrmEditDoc*>(OpenParameterSet());
  ASSERT_NE(set, nullptr);
  // The file's contents before the end, to show byte for byte that nothing was saved.
  const std::string path = set->GetFilename().utf8_string();
  const std::string before = testsupport::ReadFile(path);
  // The test requires a return of 0 from the change. The changed value leaves the set modified,
  // which is checked again after the failed end.
  ASSERT_EQ(set->ChangeValue(srvPrd_Func_Get(&set->GetPrmDataSet()->Set(), "F05"), 395.0), 0);
  ASSERT_NE(Open(shell::kExtRealTrace), nullptr);
  shelltest::Pump(200);
  const std::vector<wxDocument*> documents = Documents();
  const std::vector<wxWindow*> frames = ChildFrames();
  // The hubvox process is killed only after the windows are open, so the write that the end tries
  // fails.
  hubvox.Kill();
  messages_->Clear();

  int asked = 0;
  {
    shelltest::ModalScript script;
    // The question must come with both boxes ticked, and the answer keeps them ticked and presses
    // OK, asking for both the write and the save.
    script.Then([&asked](wxDialog* question) {
      ++asked;
      EXPECT_TRUE(shelltest::Control<wxCheckBox>(question, paramedit::kIdWriteToDrive)->GetValue());
      EXPECT_TRUE(shelltest::Control<wxCheckBox>(question, paramedit::kIdSaveToFile)->GetValue());
      shelltest::ClickButton(question, wxID_OK);
    });
    End(route);
    // This waits longer than elsewhere for the message that reports the failed write.
    ASSERT_TRUE(shelltest::PumpUntil([&] { return !messages_->Messages().empty(); }, 30000));
    shelltest::Pump(300);
  }
  EXPECT_EQ(asked, 1);
  // One message must report both results: nothing written and not saved.
  ASSERT_EQ(messages_->Messages().size(), 1u) << testing::PrintToString(messages_->TextIds());
  const std::string& told = messages_->Messages().back().request.text;
  EXPECT_NE(told.find(LangText(paramedit::kTxtCloseNothingWritten)), std::string::npos) << told;
  EXPECT_NE(told.find(LangText(paramedit::kTxtCloseNotSaved)), std::string::npos) << told;
  ASSERT_NE(shelltest::MainFrame(), nullptr) << "the program goes on";
  EXPECT_EQ(Documents(), documents);
  EXPECT_EQ(ChildFrames(), frames);
  EXPECT_TRUE(set->IsModified());
  EXPECT_TRUE(testsupport::ReadFile(path) == before) << "nothing saved";

  // The next end asks again.
  shelltest::ModalScript script;
  // asked is reused, so it reads 2 once the second end has asked again.
  AnswerNotSaved(script, asked);
  End(route);
  EXPECT_TRUE(shelltest::PumpUntil([] { return shelltest::MainFrame() == nullptr; })) << "the program ends";
  EXPECT_EQ(asked, 2);
}

// The name generator gives each route a readable test name; the default branch covers
// MainWindowClose.
INSTANTIATE_TEST_SUITE_P(Routes, QuitRouteTest,
                         ::testing::Values(Route::kCtrlQ, Route::kFileExit, Route::kMainWindowClose),
                         [](const ::testing::TestParamInfo<Route>& info) {
                           switch (info.param) {
                             case Route::kCtrlQ: return std::string("CtrlQ");
                             case Route::kFileExit: return std::string("FileExit");
                             default: return std::string("MainWindowClose");
                           }
                         });

// The nine cases cover every route with every set of windows, each named after its QuitCase.
INSTANTIATE_TEST_SUITE_P(
    RoutesAndWindows, QuitTest,
    ::testing::Values(
        QuitCase{"CtrlQ_UnsavedHistoricalTrace", Route::kCtrlQ, Windows::kUnsavedHistoricalTrace},
        QuitCase{"FileExit_UnsavedHistoricalTrace", Route::kFileExit, Windows::kUnsavedHistoricalTrace},
        QuitCase{"MainWindowClose_UnsavedHistoricalTrace", Route::kMainWindowClose, Windows::kUnsavedHistoricalTrace},
        QuitCase{"CtrlQ_ParameterThenUnsavedRealTime", Route::kCtrlQ, Windows::kParameterThenUnsavedRealTime},
        QuitCase{"FileExit_ParameterThenUnsavedRealTime", Route::kFileExit, Windows::kParameterThenUnsavedRealTime},
        QuitCase{"MainWindowClose_ParameterThenUnsavedRealTime", Route::kMainWindowClose,
                 Windows::kParameterThenUnsavedRealTime},
        QuitCase{"CtrlQ_NothingUnsaved", Route::kCtrlQ, Windows::kNothingUnsaved},
        QuitCase{"FileExit_NothingUnsaved", Route::kFileExit, Windows::kNothingUnsaved},
        QuitCase{"MainWindowClose_NothingUnsaved", Route::kMainWindowClose, Windows::kNothingUnsaved}),
    [](const ::testing::TestParamInfo<QuitCase>& info) { return std::string(info.param.name); });

}  // namespace
