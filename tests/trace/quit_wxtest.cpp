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

#include "modalscript.h"
#include "paramedit/core/paramids.h"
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

struct QuitCase {
  const char* name;
  Route route;
  Windows windows;
};

void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }

class QuitTest : public shelltest::ShellTest, public ::testing::WithParamInterface<QuitCase> {
 protected:
  void TearDown() override {
    for (int mode : {kModeHistorical, kModeRealTime}) TraceUnsaved(mode) = 0;
    ShutDown();
  }

  static std::vector<wxDocument*> Documents() {
    const wxDocVector docs = App().GetDocManager()->GetDocumentsVector();
    return {docs.begin(), docs.end()};
  }
  static std::vector<wxWindow*> ChildFrames() {
    std::vector<wxWindow*> frames;
    for (wxDocument* doc : Documents())
      for (wxView* view : doc->GetViewsVector()) frames.push_back(view->GetFrame());
    return frames;
  }
  static std::vector<bool> Shown(const std::vector<wxWindow*>& frames) {
    std::vector<bool> shown;
    for (wxWindow* frame : frames) shown.push_back(frame->IsShown());
    return shown;
  }
  wxDocument* Open(const char* ext) {
    return App().OpenNewDocument(App().FindTemplateByExt(ext));
  }
  wxDocument* OpenParameterSet() {
    const std::string path = files_.file("Lift.FNC2");
    testsupport::WriteFile(path, testsupport::ReadFile(testsupport::InstalledProgramFolder() + "samples/SampleDrive.FNC2"));
    return App().OpenDocumentFile(wxString::FromUTF8(path));
  }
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
    script.Then([&asked](wxDialog* question) {
      ++asked;
      shelltest::Control<wxCheckBox>(question, paramedit::kIdSaveToFile)->SetValue(false);
      shelltest::Control<wxCheckBox>(question, paramedit::kIdWriteToDrive)->SetValue(false);
      shelltest::ClickButton(question, wxID_OK);
    });
  }
  int TraceQuestions() {
    const std::vector<uint32_t> ids = messages_->TextIds();
    return static_cast<int>(std::count(ids.begin(), ids.end(), kTextSaveQuestion));
  }

  testsupport::TempDir files_;
};

TEST_P(QuitTest, EveryQuestionComesBeforeAnyWindowClosesAndCancelKeepsThemAll) {
  const QuitCase& c = GetParam();
  ASSERT_TRUE(Start());
  shelltest::MainFrame()->SetSize(800, 600);
  CTavrelDocTemplate* launcher = App().FindTemplateByExt(shell::kExtLauncher);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return launcher->HasOpenDocument(); })) << "the launcher opens at start";

  int traceMode = -1;
  wxDocument* set = nullptr;
  switch (c.windows) {
    case Windows::kUnsavedHistoricalTrace:
      traceMode = kModeHistorical;
      break;
    case Windows::kParameterThenUnsavedRealTime:
      set = OpenParameterSet();
      ASSERT_NE(set, nullptr);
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
    tracetest::RecordTrace(traceMode, 2, 0, 20);
    TraceUnsaved(traceMode) = 1;
  }
  shelltest::Pump(200);
  const std::vector<wxDocument*> documents = Documents();
  const std::vector<wxWindow*> frames = ChildFrames();
  const std::vector<bool> shown = Shown(frames);
  messages_->Clear();

  if (c.windows == Windows::kNothingUnsaved) {
    End(c.route);
    EXPECT_TRUE(shelltest::PumpUntil([] { return shelltest::MainFrame() == nullptr; })) << "the program ends";
    EXPECT_TRUE(messages_->TextIds().empty()) << testing::PrintToString(messages_->TextIds());
    return;
  }

  // The first end: Cancel at the trace's question.
  int setQuestions = 0;
  {
    shelltest::ModalScript script;
    if (set) AnswerNotSaved(script, setQuestions);
    messages_->QueueAnswer(IDCANCEL);
    End(c.route);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return TraceQuestions() == 1; }));
    shelltest::Pump(300);
  }
  ASSERT_NE(shelltest::MainFrame(), nullptr) << "the program goes on";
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
  setQuestions = 0;
  shelltest::ModalScript script;
  if (set) AnswerNotSaved(script, setQuestions);
  messages_->QueueAnswer(IDNO);
  End(c.route);
  EXPECT_TRUE(shelltest::PumpUntil([] { return shelltest::MainFrame() == nullptr; })) << "the program ends";
  EXPECT_EQ(setQuestions, set ? 1 : 0);
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{kTextSaveQuestion}) << "each question once";
}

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
