// The trace windows as a user meets them: cursor, level and view bars
// stepped by their own events after the toolkit has moved the thumb (line,
// page, thumb, the ends; cursor A, B and both; the window following the
// cursor), trace files the program wrote opened into empty windows from the
// command line and by File > Open, the Save command after Save As and
// after an empty file, one save question when a window closes, and the
// channels that a file without samples brings, and the printed page's
// trigger mark and lanes.
#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/mdi.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/scrolbar.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>

#include "controls/readoutfield.h"
#include "filefilter.h"
#include "paths.h"
#include "shell/core/messages.h"
#include "shell/core/shellids.h"
#include "shell/doctemplate.h"
#include "shell/mainframe.h"
#include "shell/tavrelapp.h"
#include "shell/wxmessageservice.h"
#include "modalscript.h"
#include "printdialog.h"
#include "testsupport.h"
#include "shelltest.h"
#include "textfile.h"
#include "trace/core/chcomposition.h"
#include "trace/core/cursormeasure.h"
#include "trace/core/traceids.h"
#include "trace/core/tracefile.h"
#include "trace/core/tracestate.h"
#include "trace/core/tracestore.h"
#include "trace/graphfamily.h"
#include "trace/htmdoc.h"
#include "trace/htmview.h"
#include "trace/rtmdoc.h"
#include "trace/rtmview.h"
#include "trace/tracechcomposition.h"
#include "trace/tracesheet.h"
#include "trace/tracemeasuredlg.h"
#include "tracetest.h"
#include "tracewindowtest.h"

namespace {

using namespace trace;
using shelltest::App;
using tracewin::Bar;
using tracewin::Drag;
using tracewin::MenuCommand;
using tracewin::Scroll;

constexpr uint32_t kSamples = 100;
constexpr int kSampleMs = 5;
constexpr int16_t kSamplingIndex5Ms = 2;
constexpr int16_t kShortestSpan = 0;  // 100 ms on a historical trace: 20 samples to the window

// Level cursors shown, A stepped to 11 and B dragged to 30, then both to
// be moved: the bar stands at the lower cursor, A.
void PlaceLevelCursors(CTraceMeasureDlg& measure, wxScrollBar* levelBar, CGrafel& graph) {
  ASSERT_NE(levelBar, nullptr);
  measure.ChooseCursors(kCtlMeasureLevelBoth);
  ASSERT_GT(levelBar->GetRange(), 50);
  measure.ChooseRadio(kChoiceA);
  Drag(levelBar, 10);
  Scroll(levelBar, wxEVT_SCROLL_LINEDOWN);
  EXPECT_EQ(graph.GetYkCursolYDat(), 11.0f);
  measure.ChooseRadio(kChoiceB);
  Drag(levelBar, 30);
  EXPECT_EQ(graph.GetYkCursolYDatB(), 30.0f);
  measure.ChooseRadio(kChoiceBoth);
}

std::string ViewRange(wxWindow* form) {
  auto* text = form ? dynamic_cast<CReadoutField*>(form->FindWindow(kCtlViewRange)) : nullptr;
  return text ? text->GetValue().utf8_string() : std::string();
}

class TraceWindowTest : public shelltest::ShellTest {
 protected:
  void SetUp() override { WriteSetting("Pelvok", "InitialMenu", "0"); }
  void TearDown() override {
    for (int mode : {kModeHistorical, kModeRealTime}) {
      TraceRunState(mode) = kTraceIdle;
      TraceUnsaved(mode) = 0;
    }
  }

  // A trace of kSamples samples of 5 ms with two analog channels (and
  // digital ones), written by the program and then gone from memory, as at
  // a fresh start.
  std::string WriteTraceFile(int mode, const std::string& name, int digital = 0) {
    tracetest::RecordTrace(mode, 2, digital, kSamples);
    stWaveSetting& w = GetTraceInfo(mode)->stWave;
    w.nSamplingIdx = kSamplingIndex5Ms;
    w.nSpanIdx = kShortestSpan;
    const std::string path = files_.file(name);
    EXPECT_EQ(SaveTraceFile(mode, path), SaveOutcome::Saved);
    DeleteModeTraceArea(mode);
    ClearTraceInfo(mode);
    return path;
  }

  bool StartWith(const std::string& file) {
    std::string program = "tavrel";
    char* args[] = {program.data(), const_cast<char*>(file.c_str()), nullptr};
    App().argv.Init(2, args);
    App().argc = 2;
    const bool ok = Start();
    char* plain[] = {program.data(), nullptr};
    App().argv.Init(1, plain);
    App().argc = 1;
    return ok;
  }

  // Opens a file as the user does, keeping the file's own station texts.
  template <class View>
  View* OpenKeepingStations(const std::string& path) {
    wxDocument* doc = tracewin::OpenKeepingStations(path);
    return doc ? dynamic_cast<View*>(doc->GetFirstView()) : nullptr;
  }

  // The Save command's state in the main window's menu, as the menu gets it.
  static bool SaveOffered() {
    CMainFrame* frame = shelltest::MainFrame();
    frame->UpdateWindowUI();
    wxMenuItem* item = frame->GetMenuBar() ? frame->GetMenuBar()->FindItem(wxID_SAVE) : nullptr;
    wxUpdateUIEvent update(wxID_SAVE);
    update.SetEventObject(frame);
    frame->ProcessWindowEvent(update);
    const bool handler = !update.GetSetEnabled() || update.GetEnabled();
    EXPECT_EQ(item != nullptr && item->IsEnabled(), handler) << "the menu and its handler agree";
    return handler;
  }

  testsupport::TempDir files_;
};

// The time cursor steps from where the bar stood before the toolkit moved
// its thumb; the window follows a cursor that leaves it; "A + B" moves both
// cursors at their distance and stops them at the last sample.
TEST_F(TraceWindowTest, HistoricalTimeCursorStepsFromTheBarsOldPosition) {
  const std::string path = WriteTraceFile(kModeHistorical, "steps.HIM");
  ASSERT_TRUE(Start());
  CHtmView* view = OpenKeepingStations<CHtmView>(path);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(GetTraceSampleCount(kModeHistorical), kSamples);
  ASSERT_EQ(GetSamplingMs(kModeHistorical), kSampleMs);
  wxScrollBar* bar = Bar(view->Form(), kCtlHtmCursorBar);
  ASSERT_NE(bar, nullptr);
  CGrafel& graph = view->GetGraph();
  CTraceMeasureDlg& measure = *view->MeasureDialog();
  measure.ChooseCursors(kCtlMeasureTimeA + kChoiceBoth);  // both time cursors shown

  struct Step {
    int radio;
    wxEventType type;
    int thumb;      // -1: as the toolkit moves it
    int32_t a, b;   // cursor times in ms; -1 not looked at
    const char* shown;  // the graph's window; null not looked at
  };
  const Step steps[] = {
      {kChoiceA, wxEVT_SCROLL_THUMBTRACK, 10, 50, -1, "0 ms - 100 ms"},
      {kChoiceA, wxEVT_SCROLL_LINEDOWN, -1, 55, -1, "0 ms - 100 ms"},
      // Leaving the window on the right: the window follows.
      {kChoiceA, wxEVT_SCROLL_PAGEDOWN, -1, 105, -1, "10 ms - 110 ms"},
      {kChoiceA, wxEVT_SCROLL_LINEUP, -1, 100, -1, "10 ms - 110 ms"},
      {kChoiceA, wxEVT_SCROLL_PAGEUP, -1, 50, -1, "10 ms - 110 ms"},
      // Leaving it on the left.
      {kChoiceA, wxEVT_SCROLL_PAGEUP, -1, 0, -1, "0 ms - 100 ms"},
      {kChoiceA, wxEVT_SCROLL_BOTTOM, -1, 495, -1, "400 ms - 500 ms"},
      {kChoiceA, wxEVT_SCROLL_TOP, -1, 0, -1, "0 ms - 100 ms"},
      {kChoiceA, wxEVT_SCROLL_THUMBTRACK, 20, 100, -1, nullptr},
      {kChoiceB, wxEVT_SCROLL_THUMBTRACK, 60, 100, 300, nullptr},
      // Both: the bar stands at the earlier cursor (A, 20).
      {kChoiceBoth, wxEVT_SCROLL_LINEDOWN, -1, 105, 305, nullptr},
      {kChoiceBoth, wxEVT_SCROLL_PAGEUP, -1, 55, 255, nullptr},
      // +50 samples would take B past the end: B stops at the last sample.
      {kChoiceBoth, wxEVT_SCROLL_THUMBTRACK, 61, 295, 495, nullptr},
      {kChoiceBoth, wxEVT_SCROLL_TOP, -1, 0, 200, nullptr},
  };
  int radio = -1;
  for (const Step& step : steps) {
    SCOPED_TRACE(::testing::Message() << "radio " << step.radio << ", event " << step.type << ", to A " << step.a);
    if (step.radio != radio) measure.ChooseRadio(radio = step.radio);
    Scroll(bar, step.type, step.thumb);
    if (step.type == wxEVT_SCROLL_THUMBTRACK) Scroll(bar, wxEVT_SCROLL_THUMBRELEASE, step.thumb);
    EXPECT_EQ(graph.GetCursolXdat(), step.a);
    if (step.b >= 0) {
      EXPECT_EQ(graph.GetCursolXdatB(), step.b);
    }
    if (step.shown) {
      EXPECT_EQ(ViewRange(view->Form()), step.shown);
    }
  }
}

// The view bar and the level bar take the same care.
TEST_F(TraceWindowTest, HistoricalViewAndLevelBarsStepFromTheirOldPositions) {
  const std::string path = WriteTraceFile(kModeHistorical, "levels.HIM");
  ASSERT_TRUE(Start());
  CHtmView* view = OpenKeepingStations<CHtmView>(path);
  ASSERT_NE(view, nullptr);
  wxScrollBar* viewBar = Bar(view->Form(), kCtlHtmViewBar);
  ASSERT_NE(viewBar, nullptr);
  Scroll(viewBar, wxEVT_SCROLL_LINEDOWN);
  EXPECT_EQ(ViewRange(view->Form()), "5 ms - 105 ms");
  Scroll(viewBar, wxEVT_SCROLL_PAGEDOWN);
  EXPECT_EQ(ViewRange(view->Form()), "55 ms - 155 ms");
  EXPECT_EQ(viewBar->GetThumbPosition(), 11) << "the thumb stays with the window";
  Drag(viewBar, 40);
  EXPECT_EQ(ViewRange(view->Form()), "200 ms - 300 ms");
  Scroll(viewBar, wxEVT_SCROLL_LINEUP);
  EXPECT_EQ(viewBar->GetThumbPosition(), 39);
  EXPECT_EQ(ViewRange(view->Form()), "195 ms - 295 ms");

  wxScrollBar* levelBar = Bar(view->Form(), kCtlHtmLevelBar);
  CGrafel& graph = view->GetGraph();
  PlaceLevelCursors(*view->MeasureDialog(), levelBar, graph);
  Scroll(levelBar, wxEVT_SCROLL_PAGEDOWN);
  EXPECT_EQ(graph.GetYkCursolYDat(), 21.0f);
  EXPECT_EQ(graph.GetYkCursolYDatB(), 40.0f);
  Drag(levelBar, 25);
  EXPECT_EQ(graph.GetYkCursolYDat(), 25.0f) << "a drag moves both by what the thumb moved";
  EXPECT_EQ(graph.GetYkCursolYDatB(), 44.0f);
}

// A real-time trace file given on the command line opens with its samples,
// and its cursor and level bars step from where they stood.
// A trace scrolled to the middle stays drawn where its view bar and boxes
// say when it is saved (File > Save As) and when the settings sheet is
// opened and cancelled, in both windows: the sheet's redraw drew it from
// 0 ms beside boxes that named the window scrolled to.
TEST_F(TraceWindowTest, SavingOrCancellingTheSettingsKeepsTheWindowShown) {
  ASSERT_TRUE(Start());
  for (int mode : {kModeHistorical, kModeRealTime}) {
    SCOPED_TRACE(IsRealTime(mode) ? "real-time window" : "historical window");
    const bool real = IsRealTime(mode);
    wxDocument* doc = tracewin::OpenKeepingStations(WriteTraceFile(mode, real ? "shown.RTM" : "shown.HIM"));
    ASSERT_NE(doc, nullptr);
    auto* rtm = dynamic_cast<CRtmView*>(doc->GetFirstView());
    auto* htm = dynamic_cast<CHtmView*>(doc->GetFirstView());
    wxWindow* form = real ? rtm->GetForm() : static_cast<wxWindow*>(htm->Form());
    CGrafel& graph = real ? rtm->GetGraph() : htm->GetGraph();
    wxScrollBar* viewBar = Bar(form, real ? kCtlViewBar : kCtlHtmViewBar);
    Drag(viewBar, 40);
    const std::string shown = ViewRange(form);
    ASSERT_EQ(shown.rfind("200 ms - ", 0), 0u) << shown;
    auto expectShownFrom200 = [&](const char* after) {
      shelltest::Pump(100);
      EXPECT_EQ(graph.GetAxisXOffset(), 40 * kSampleMs) << after;
      EXPECT_EQ(ViewRange(form), shown) << after;
      EXPECT_EQ(viewBar->GetThumbPosition(), 40) << after;
    };
    tracewin::SaveAsFromMenu(files_.file(real ? "saved.RTM" : "saved.HIM"));
    expectShownFrom200("Save As");
    {
      shelltest::ModalScript script;
      script.Then([](wxDialog* sheet) { shelltest::ClickButton(sheet, wxID_CANCEL); });
      shelltest::ClickButton(form, real ? kCtlSettings : kCmdHtmSettings);
      EXPECT_EQ(script.Opened(), 1);
    }
    expectShownFrom200("the settings cancelled");
    doc->GetFirstView()->GetFrame()->Close();
    ASSERT_TRUE(shelltest::PumpUntil([&] { return !App().FindTemplateByExt(real ? shell::kExtRealTrace : shell::kExtHistTrace)->HasOpenDocument(); }));
  }
}

TEST_F(TraceWindowTest, RealTimeFileFromTheCommandLineOpensWithItsSamples) {
  const std::string path = WriteTraceFile(kModeRealTime, "lift.RTM");
  messages_->QueueAnswer(IDCANCEL);  // keep the file's own station texts
  ASSERT_TRUE(StartWith(path));
  shelltest::Pump(100);
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{kTextWithoutStations}) << "asked about the file's stations";
  CTavrelDocTemplate* kind = App().FindTemplateByExt(shell::kExtRealTrace);
  ASSERT_TRUE(kind->HasOpenDocument());
  auto* view = dynamic_cast<CRtmView*>(kind->FirstDocument()->GetFirstView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(GetTraceSampleCount(kModeRealTime), kSamples);
  EXPECT_EQ(kind->FirstDocument()->GetFilename(), wxString::FromUTF8(path));

  CGrafel& graph = view->GetGraph();
  CTraceMeasureDlg& measure = *view->GetMeasureDlg();
  measure.ChooseCursors(kCtlMeasureTimeA);
  wxScrollBar* cursorBar = Bar(view->GetForm(), kCtlCursorBar);
  Drag(cursorBar, 10);
  Scroll(cursorBar, wxEVT_SCROLL_LINEDOWN);
  EXPECT_EQ(graph.GetCursolXdat(), 11 * kSampleMs);
  Scroll(cursorBar, wxEVT_SCROLL_PAGEDOWN);
  EXPECT_EQ(graph.GetCursolXdat(), 21 * kSampleMs);

  wxScrollBar* levelBar = Bar(view->GetForm(), kCtlLevelBar);
  PlaceLevelCursors(measure, levelBar, graph);
  Scroll(levelBar, wxEVT_SCROLL_LINEDOWN);
  EXPECT_EQ(graph.GetYkCursolYDat(), 12.0f);
  EXPECT_EQ(graph.GetYkCursolYDatB(), 31.0f);
  shelltest::Pump(100);
  shelltest::SaveWindowPicture(view->GetFrame(), testsupport::ArtifactFolder() + "trace-rtm-opened-file.png");
}

// File > Open into the empty real-time window loads the file there.
TEST_F(TraceWindowTest, RealTimeFileOpensIntoTheEmptyWindow) {
  const std::string path = WriteTraceFile(kModeRealTime, "door.RTM");
  ASSERT_TRUE(Start());
  wxDocument* doc = App().OpenNewDocument(App().FindTemplateByExt(shell::kExtRealTrace));
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(GetTraceSampleCount(kModeRealTime), 0u);
  messages_->Clear();
  messages_->QueueFile(path);
  messages_->QueueAnswer(IDCANCEL);
  App().PromptOpenFile(shell::kExtRealTrace);
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{kTextWithoutStations});
  EXPECT_EQ(GetTraceSampleCount(kModeRealTime), kSamples);
  EXPECT_EQ(doc->GetFilename(), wxString::FromUTF8(path));
  auto* view = dynamic_cast<CRtmView*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  view->GetMeasureDlg()->ChooseCursors(kCtlMeasureTimeA);
  Scroll(Bar(view->GetForm(), kCtlCursorBar), wxEVT_SCROLL_LINEDOWN);
  EXPECT_EQ(view->GetGraph().GetCursolXdat(), kSampleMs) << "the window holds the file's trace";
}

// Every Open and Save As dialog of the parameter and trace windows lists
// the files of its kind whatever the case of their extension (the program
// itself saves "h1.HIM"), starts on the entry of the window's own kind, and
// names every entry in the language module's words; its last entry lists
// every file.
TEST_F(TraceWindowTest, FileDialogsListTheirKindInEveryCaseAndStartOnIt) {
  const std::string folder = files_.file("listed");
  std::filesystem::create_directories(folder);
  for (const char* name : {"h1.HIM", "h1copy.him", "Real-time trace1.RTM", "rt2.rtm", "Mixed.Rtm", "drive.FNC2",
                           "drive2.fnc2", "Old.FNC", "older.fnc", "notes.txt"})
    testsupport::WriteFile(platform::JoinPath(folder, name), "x");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());

  const std::string real = WriteTraceFile(kModeRealTime, "real.RTM");
  const std::string historical = WriteTraceFile(kModeHistorical, "day.HIM");
  const std::string parameters = files_.file("set.fnc2");
  testsupport::WriteFile(parameters,
                         testsupport::ReadFile(testsupport::InstalledProgramFolder() + "samples/SampleDrive.FNC2"));
  ASSERT_TRUE(Start());

  using Names = std::vector<std::string>;
  const Names parameterFiles{"Old.FNC", "drive.FNC2", "drive2.fnc2", "older.fnc"};
  const Names realFiles{"Mixed.Rtm", "Real-time trace1.RTM", "rt2.rtm"};
  const Names historicalFiles{"h1.HIM", "h1copy.him"};
  // Each window is opened in front for its two dialogs.
  struct Dialog {
    const char* what;
    std::string file;
    int command;
    const char* startsOn;
    Names listed;
  };
  const Dialog dialogs[] = {
      {"parameter window, Open", parameters, wxID_OPEN, "Function-code files (*.fnc2;*.fnc)", parameterFiles},
      {"parameter window, Save As", parameters, wxID_SAVEAS, "Function-code files (*.fnc2)",
       {"drive.FNC2", "drive2.fnc2"}},
      {"real-time trace, Open", real, wxID_OPEN, "Real-time trace files (*.rtm)", realFiles},
      {"real-time trace, Save As", real, wxID_SAVEAS, "Real-time trace files (*.rtm)", realFiles},
      {"historical trace, Open", historical, wxID_OPEN, "Historical trace files (*.him)", historicalFiles},
      {"historical trace, Save As", historical, wxID_SAVEAS, "Historical trace files (*.him)", historicalFiles},
  };
  wxDocument* open = nullptr;
  for (const Dialog& dialog : dialogs) {
    SCOPED_TRACE(dialog.what);
    if (!open || open->GetFilename() != wxString::FromUTF8(dialog.file)) {
      if (open) open->GetFirstView()->GetFrame()->Close(true);
      shelltest::Pump(100);
      open = dialog.file == parameters ? App().OpenDocumentFile(wxString::FromUTF8(parameters))
                                       : tracewin::OpenKeepingStations(dialog.file);
      ASSERT_NE(open, nullptr);
      ASSERT_TRUE(shelltest::PumpUntil([&] { return App().GetDocManager()->GetCurrentDocument() == open; }))
          << "the window in front";
    }
    messages_->Clear();
    wxMenuItem* item = shelltest::MainFrame()->GetMenuBar()->FindItem(dialog.command);
    ASSERT_NE(item, nullptr);
    item->GetMenu()->UpdateUI();
    EXPECT_TRUE(item->IsEnabled());
    if (dialog.command == wxID_OPEN) shelltest::PressControlKey(shelltest::MainFrame(), 'o');
    else MenuCommand(dialog.command);
    shelltest::Pump(100);
    ASSERT_EQ(messages_->FileRequests().size(), 1u) << testing::PrintToString(messages_->TextIds());
    const FileRequest request = messages_->FileRequests()[0];
    const std::vector<platform::FileFilterEntry> entries = platform::ParseFileFilter(request.filter);
    for (const platform::FileFilterEntry& entry : entries)
      EXPECT_TRUE(std::all_of(entry.label.begin(), entry.label.end(), [](char c) { return c > 0; }))
          << "the language module's words: " << entry.label;
    ASSERT_FALSE(entries.empty());

    std::unique_ptr<wxFileDialog> shown = CWxMessageService::MakeFileDialog(request);
    std::string label;
    EXPECT_EQ(shelltest::FileDialogListing(*shown, names, &label), dialog.listed);
    EXPECT_EQ(label, dialog.startsOn);
    shown->SetFilterIndex(static_cast<int>(entries.size()) - 1);
    if (dialog.command == wxID_OPEN) {
      EXPECT_EQ(shelltest::FileDialogListing(*shown, names, &label), names);
      EXPECT_EQ(label, "All files (*)");
    }
  }
}

// File Save writes under the document's own name whether or not the trace
// changed, for example after Save As of a file's trace.
TEST_F(TraceWindowTest, SaveStaysOfferedUnderTheDocumentsOwnName) {
  const std::string path = WriteTraceFile(kModeHistorical, "day.HIM");
  ASSERT_TRUE(Start());
  CHtmView* view = OpenKeepingStations<CHtmView>(path);
  ASSERT_NE(view, nullptr);
  wxDocument* doc = view->GetDocument();
  const std::string other = files_.file("copy.HIM");
  messages_->QueueFile(other);
  MenuCommand(wxID_SAVEAS);
  ASSERT_TRUE(platform::FileExists(other));
  EXPECT_EQ(doc->GetFilename(), wxString::FromUTF8(other));
  EXPECT_TRUE(SaveOffered()) << "after Save As";
  std::filesystem::remove(other);
  MenuCommand(wxID_SAVE);
  EXPECT_EQ(platform::FileSize(other), platform::FileSize(path)) << "File Save writes it again";
}

// Ctrl+S of a trace that has no file yet asks for a name, in both windows.
TEST_F(TraceWindowTest, CtrlSOfANeverSavedTraceAsksForAName) {
  ASSERT_TRUE(Start());
  for (const char* ext : {shell::kExtHistTrace, shell::kExtRealTrace}) {
    SCOPED_TRACE(ext);
    CTavrelDocTemplate* kind = App().FindTemplateByExt(ext);
    wxDocument* doc = App().OpenNewDocument(kind);
    ASSERT_NE(doc, nullptr);
    const int mode = doc->IsKindOf(CLASSINFO(CRtmDoc)) ? kModeRealTime : kModeHistorical;
    tracetest::RecordTrace(mode, 2, 0, 20);
    messages_->Clear();
    const std::string title = doc->GetTitle().utf8_string();
    const std::string path = files_.file(std::string("named") + ext);
    messages_->QueueFile(path);
    shelltest::PressControlKey(shelltest::MainFrame(), 's');
    ASSERT_EQ(messages_->FileRequests().size(), 1u) << "the save dialog; messages "
                                                    << testing::PrintToString(messages_->TextIds());
    EXPECT_EQ(messages_->FileRequests()[0].fileName, title) << "the window's title as the name offered";
    EXPECT_TRUE(messages_->TextIds().empty()) << testing::PrintToString(messages_->TextIds());
    EXPECT_GE(platform::FileSize(path), static_cast<long long>(TraceFileBytes(*GetTraceInfo(mode), false)));
    EXPECT_EQ(doc->GetFilename(), wxString::FromUTF8(path));
    doc->GetFirstView()->GetFrame()->Close();
    ASSERT_TRUE(shelltest::PumpUntil([&] { return !kind->HasOpenDocument(); }));
  }
}

// A trace file given on the command line that opens no window (missing,
// empty, cut, or with a field that refuses it) is told once, and the
// program goes on with its main window, as after a plain start.
TEST_F(TraceWindowTest, ATraceFileRefusedOnTheCommandLineLeavesTheMainWindow) {
  struct Case {
    const char* what;
    const char* name;
    int cut;  // bytes cut from the end of a good file; -1: no file, -2: empty
    uint32_t told;
  };
  const Case cases[] = {
      {"missing historical", "gone.HIM", -1, shell::kTxtFileNotFound},
      {"missing real-time", "gone.RTM", -1, shell::kTxtFileNotFound},
      {"empty real-time", "empty.RTM", -2, kTextFileDamaged},
      {"empty historical", "empty.HIM", -2, kTextFileDamaged},
      {"cut historical", "cut.HIM", 3, kTextFileDamaged},
      {"cut real-time", "cut.RTM", 5, kTextFileDamaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = files_.file(c.name);
    const bool real = std::string(c.name).ends_with(".RTM");
    if (c.cut == -2) testsupport::WriteFile(path, "");
    if (c.cut >= 0) {
      const std::string good = WriteTraceFile(real ? kModeRealTime : kModeHistorical, c.name);
      const std::string bytes = testsupport::ReadFile(good);
      testsupport::WriteFile(path, bytes.substr(0, bytes.size() - static_cast<size_t>(c.cut)));
    }
    EXPECT_TRUE(StartWith(path));
    EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{c.told});
    shelltest::Pump(100);
    ASSERT_NE(shelltest::MainFrame(), nullptr) << "the program goes on";
    EXPECT_TRUE(shelltest::MainFrame()->IsShown());
    EXPECT_TRUE(App().GetDocManager()->GetDocumentsVector().empty()) << "no window";
    ShutDown();
    messages_->Clear();
  }
}

// Opened into a window, it leaves the window its trace and its name.
TEST_F(TraceWindowTest, AnEmptyTraceFileIsRefusedAndTheOpenTraceStays) {
  const std::string path = WriteTraceFile(kModeHistorical, "day.HIM");
  ASSERT_TRUE(Start());
  CHtmView* view = OpenKeepingStations<CHtmView>(path);
  ASSERT_NE(view, nullptr);
  const std::string empty = files_.file("empty.HIM");
  testsupport::WriteFile(empty, "");
  messages_->Clear();
  EXPECT_EQ(App().OpenDocumentFile(wxString::FromUTF8(empty)), nullptr);
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{kTextFileDamaged});
  EXPECT_EQ(view->GetDocument()->GetFilename(), wxString::FromUTF8(path));
  EXPECT_EQ(GetTraceSampleCount(kModeHistorical), kSamples);
}

// A window opened after a file's window closed holds no file's trace: it
// says what a new window says.
TEST_F(TraceWindowTest, AFreshWindowAfterAFilesWindowSaysStopped) {
  ASSERT_TRUE(Start());
  for (int mode : {kModeHistorical, kModeRealTime}) {
    SCOPED_TRACE(IsRealTime(mode) ? "real-time window" : "historical window");
    const std::string path = WriteTraceFile(mode, IsRealTime(mode) ? "shown.RTM" : "shown.HIM");
    auto status = [&](wxDocument* doc) {
      wxView* view = doc->GetFirstView();
      if (auto* rtm = dynamic_cast<CRtmView*>(view)) return rtm->StatusText().utf8_string();
      return dynamic_cast<CHtmView*>(view)->StatusText();
    };
    messages_->QueueAnswer(IDCANCEL);
    wxDocument* doc = App().OpenDocumentFile(wxString::FromUTF8(path));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(status(doc), LangText(kTextFromFile));
    CTavrelDocTemplate* kind = dynamic_cast<CTavrelDocTemplate*>(doc->GetDocumentTemplate());
    doc->GetFirstView()->GetFrame()->Close();
    ASSERT_TRUE(shelltest::PumpUntil([&] { return !kind->HasOpenDocument(); }));
    wxDocument* fresh = App().OpenNewDocument(kind);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(status(fresh), LangText(kTextStopped));
    fresh->GetFirstView()->GetFrame()->Close();
    ASSERT_TRUE(shelltest::PumpUntil([&] { return !kind->HasOpenDocument(); }));
  }
}

// Closing a real-time window with an unsaved trace asks once.
TEST_F(TraceWindowTest, ClosingAnUnsavedRealTimeWindowAsksOnce) {
  ASSERT_TRUE(Start());
  CTavrelDocTemplate* kind = App().FindTemplateByExt(shell::kExtRealTrace);
  wxDocument* doc = App().OpenNewDocument(kind);
  ASSERT_NE(doc, nullptr);
  tracetest::RecordTrace(kModeRealTime, 2, 0, 20);
  messages_->Clear();
  messages_->QueueAnswer(IDNO);
  doc->GetFirstView()->GetFrame()->Close();
  EXPECT_TRUE(shelltest::PumpUntil([&] { return !kind->HasOpenDocument(); }));
  shelltest::Pump(100);
  EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{kTextSaveQuestion});
}

// A file without samples still brings its channels: the window lists the
// file's one channel, not the three it showed before.
TEST_F(TraceWindowTest, AFileWithoutSamplesShowsItsOwnChannels) {
  ASSERT_TRUE(Start());
  auto* doc = wxDynamicCast(App().OpenNewDocument(App().FindTemplateByExt(shell::kExtHistTrace)), CHtmDoc);
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<CHtmView*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  auto name = [&](int slot) {
    wxWindow* label = view->MeasureDialog()->FindWindow(kCtlMeasureName[slot]);
    return label ? label->GetLabel().utf8_string() : std::string("(none)");
  };

  stTraceInfo header{};
  header.stWave = *GetWaveSetting(kModeHistorical);
  stWaveSetting& w = header.stWave;
  w.nAnalogCh = 1;
  w.nDigitalCh = 0;
  for (int s = 0; s < kSlotCount; ++s) w.nChKind[s] = s == 0 ? kSlotAnalog : kSlotEmpty;
  w.bySignalSel[0] = 2;
  header.nSampleCount = 0;
  std::string bytes(sizeof header, '\0');
  std::memcpy(bytes.data(), &header, sizeof header);
  const std::string path = files_.file("none.HIM");
  testsupport::WriteFile(path, bytes);

  std::string expected;
  view->Tables().setting.GetSignalByListIndex(view->Tables().AnalogTable(std::max<int>(w.nInvType[0], 0)), 2, &expected);
  ASSERT_FALSE(expected.empty());
  ASSERT_EQ(App().OpenDocumentFile(wxString::FromUTF8(path)), doc);
  EXPECT_EQ(name(0), expected);
  EXPECT_EQ(name(1), "");
  EXPECT_EQ(name(2), "");
}

// Each digital channel's row of the measurement page shows that channel's
// own bit at the cursor, as the CSV export has it, in both windows.
TEST_F(TraceWindowTest, TheMeasurementPageShowsEachDigitalChannelsOwnBit) {
  ASSERT_TRUE(Start());
  const std::string on = LangText(kTextDigitalOn), off = LangText(kTextDigitalOff);
  for (int mode : {kModeRealTime, kModeHistorical}) {
    SCOPED_TRACE(IsRealTime(mode) ? "real-time window" : "historical window");
    const std::string path = WriteTraceFile(mode, IsRealTime(mode) ? "bits.RTM" : "bits.HIM", 2);
    wxWindow* form = nullptr;
    CTraceMeasureDlg* measure = nullptr;
    int cursorBar = 0;
    if (IsRealTime(mode)) {
      CRtmView* view = OpenKeepingStations<CRtmView>(path);
      ASSERT_NE(view, nullptr);
      form = view->GetForm();
      measure = view->GetMeasureDlg();
      cursorBar = kCtlCursorBar;
    } else {
      CHtmView* view = OpenKeepingStations<CHtmView>(path);
      ASSERT_NE(view, nullptr);
      form = view->Form();
      measure = view->MeasureDialog();
      cursorBar = kCtlHtmCursorBar;
    }
    const std::string csv = files_.file("bits.csv");
    tracewin::SaveAsFromMenu(csv);
    const std::vector<std::string> rows = tracewin::CsvRows(platform::ReadWholeFile(csv).value_or(""));
    ASSERT_EQ(rows.size(), kSamples);
    measure->ChooseCursors(kCtlMeasureTimeA);
    for (int position : {2, 5, 14, 27, 99}) {
      Drag(Bar(form, cursorBar), position);
      for (int j = 0; j < 2; ++j) {
        const std::string bit = tracewin::CsvColumn(rows[static_cast<size_t>(position)], 3 + j);
        EXPECT_EQ(tracewin::FieldText(measure, kCtlMeasureValueA[2 + j]), bit == "1" ? on : off)
            << "digital channel " << j + 1 << " at sample " << position;
      }
    }
    TraceUnsaved(mode) = 0;
  }
}

// A new window's graph fills its area from the start, larger than its
// smallest size: the plot reaches the right edge, and its level lines (one
// each 60 pixels) reach down to the line of text at the bottom, in both
// windows.
TEST_F(TraceWindowTest, ANewWindowsGraphFillsItsArea) {
  ASSERT_TRUE(Start());
  shelltest::MainFrame()->SetSize(1280, 1000);
  for (const char* ext : {shell::kExtHistTrace, shell::kExtRealTrace}) {
    SCOPED_TRACE(ext);
    wxDocument* doc = App().OpenNewDocument(App().FindTemplateByExt(ext));
    ASSERT_NE(doc, nullptr);
    shelltest::Pump(200);
    wxWindow* graph = nullptr;
    if (auto* rtm = dynamic_cast<CRtmView*>(doc->GetFirstView())) graph = rtm->GetGraph().GetWindow();
    else graph = dynamic_cast<CHtmView*>(doc->GetFirstView())->GetGraph().GetWindow();
    const wxSize size = graph->GetClientSize();
    ASSERT_GT(size.x, kMinGraphWidth + 40) << "room to grow";
    ASSERT_GT(size.y, kMinGraphHeight + 40);
    const std::vector<int> lines = tracewin::GridColumns(graph);
    ASSERT_EQ(lines.size(), 9u);
    const double spacing = (lines[8] - lines[0]) / 8.0;
    EXPECT_NEAR(lines[8] + spacing, size.x, 3) << "the tenth division ends at the right edge";
    constexpr int kTextLine = 12;  // the axis text's height under the plot
    constexpr int kLevelLines = 60;
    EXPECT_GT(tracewin::LowestGridRow(graph, lines[0], lines[8]), size.y - kTextLine - kLevelLines);
    shelltest::SaveWindowPicture(shelltest::MainFrame(), testsupport::ArtifactFolder() + "trace-new-window-" +
                                                             std::string(ext + 1) + ".png");
    doc->GetFirstView()->GetFrame()->Close();
    shelltest::Pump(200);
  }
}

// Two digital channels chosen in the settings sheet (the three analog ones
// kept): every graph gets its place inside the plot, the digital ones
// too, in both windows.
TEST_F(TraceWindowTest, DigitalChannelsChosenInTheSheetGetTheirPlaceInTheGraph) {
  ASSERT_TRUE(Start());
  for (const char* ext : {shell::kExtHistTrace, shell::kExtRealTrace}) {
    SCOPED_TRACE(ext);
    wxDocument* doc = App().OpenNewDocument(App().FindTemplateByExt(ext));
    ASSERT_NE(doc, nullptr);
    const int mode = doc->IsKindOf(CLASSINFO(CRtmDoc)) ? kModeRealTime : kModeHistorical;
    ASSERT_EQ(+GetWaveSetting(mode)->nAnalogCh, 3);
    ASSERT_EQ(+GetWaveSetting(mode)->nDigitalCh, 0);
    shelltest::ModalScript script;
    script.Then([](wxDialog* dialog) {
      auto* sheet = dynamic_cast<CTraceSheet*>(dialog);
      ASSERT_NE(sheet, nullptr);
      auto* composition = dynamic_cast<CTraceChComposition*>(sheet->Page(0));
      ASSERT_NE(composition, nullptr);
      shelltest::Control<wxRadioButton>(composition, DigitalButton(3, 2))->SetValue(true);
      shelltest::ClickButton(sheet, wxID_OK);
    });
    CGrafel* graph = nullptr;
    if (auto* rtm = dynamic_cast<CRtmView*>(doc->GetFirstView())) {
      graph = &rtm->GetGraph();
      rtm->OnSettings();
    } else {
      auto* htm = dynamic_cast<CHtmView*>(doc->GetFirstView());
      graph = &htm->GetGraph();
      htm->OnTraceSettings();
    }
    ASSERT_EQ(script.Opened(), 1);
    ASSERT_EQ(+GetWaveSetting(mode)->nDigitalCh, 2) << "the sheet's channels were applied";
    const int height = graph->GetTakasa();
    for (int n = 1; n <= 5; ++n) {
      const int32_t y = GetGraphLong(*graph, "YBias", n);
      EXPECT_GT(y, 20) << "graph " << n << " stands below the top, its label whole";
      EXPECT_LT(y, height) << "graph " << n;
      EXPECT_EQ(GetWaveSetting(mode)->nYPos[n - 1], y) << "graph " << n << " keeps the place";
    }
    EXPECT_LT(GetGraphLong(*graph, "YBias", 4), GetGraphLong(*graph, "YBias", 5)) << "one under the other";
    shelltest::Pump(100);
    shelltest::SaveWindowPicture(shelltest::MainFrame(),
                                 testsupport::ArtifactFolder() + "trace-digital-lanes-" + std::string(ext + 1) + ".png");
    doc->GetFirstView()->GetFrame()->Close();
    shelltest::Pump(200);
  }
}


// A window that holds no trace has nothing to save: neither its close nor
// the program's end asks about it, also after an earlier window of its kind
// was closed with its trace unsaved (answered No).
struct EmptyWindowEnd {
  const char* name;
  const char* ext;
  int route;  // 0 the window's close, 1 File > Close, 2 Ctrl+Q
};

void PrintTo(const EmptyWindowEnd& c, std::ostream* os) { *os << c.name; }

class EmptyWindowEndTest : public TraceWindowTest, public ::testing::WithParamInterface<EmptyWindowEnd> {};

TEST_P(EmptyWindowEndTest, NothingAsksToSaveAWindowWithoutATrace) {
  const EmptyWindowEnd& c = GetParam();
  ASSERT_TRUE(Start());
  shelltest::MainFrame()->SetSize(800, 600);
  CTavrelDocTemplate* kind = App().FindTemplateByExt(c.ext);
  wxDocument* first = App().OpenNewDocument(kind);
  ASSERT_NE(first, nullptr);
  const int mode = first->IsKindOf(CLASSINFO(CRtmDoc)) ? kModeRealTime : kModeHistorical;
  tracetest::RecordTrace(mode, 2, 0, 20);
  TraceUnsaved(mode) = 1;
  messages_->Clear();
  messages_->QueueAnswer(IDNO);
  first->GetFirstView()->GetFrame()->Close();
  ASSERT_TRUE(shelltest::PumpUntil([&] { return !kind->HasOpenDocument(); }));
  ASSERT_EQ(messages_->TextIds(), std::vector<uint32_t>{kTextSaveQuestion}) << "the trace held was unsaved";

  wxDocument* fresh = App().OpenNewDocument(kind);
  ASSERT_NE(fresh, nullptr);
  shelltest::Pump(100);
  EXPECT_FALSE(fresh->IsModified());
  messages_->Clear();
  switch (c.route) {
    case 0: fresh->GetFirstView()->GetFrame()->Close(); break;
    case 1: MenuCommand(wxID_CLOSE); break;
    default: shelltest::PressControlKey(shelltest::MainFrame(), 'q'); break;
  }
  if (c.route == 2) EXPECT_TRUE(shelltest::PumpUntil([] { return shelltest::MainFrame() == nullptr; }))
      << "the program ends at once; messages " << testing::PrintToString(messages_->TextIds());
  else EXPECT_TRUE(shelltest::PumpUntil([&] { return !kind->HasOpenDocument(); }));
  EXPECT_TRUE(messages_->TextIds().empty()) << testing::PrintToString(messages_->TextIds());
}

INSTANTIATE_TEST_SUITE_P(
    Routes, EmptyWindowEndTest,
    ::testing::Values(EmptyWindowEnd{"HistoricalClosed", shell::kExtHistTrace, 0},
                      EmptyWindowEnd{"HistoricalFileClose", shell::kExtHistTrace, 1},
                      EmptyWindowEnd{"HistoricalQuit", shell::kExtHistTrace, 2},
                      EmptyWindowEnd{"RealTimeClosed", shell::kExtRealTrace, 0},
                      EmptyWindowEnd{"RealTimeFileClose", shell::kExtRealTrace, 1},
                      EmptyWindowEnd{"RealTimeQuit", shell::kExtRealTrace, 2}),
    [](const ::testing::TestParamInfo<EmptyWindowEnd>& info) { return std::string(info.param.name); });

// The window in front keeps its file commands when the framework has heard
// of its deactivation and another window is open beside it: Ctrl+S and
// File > Save write the trace under its name (its trace file, not the CSV
// export taken since), as the window's own Save button always could.
TEST_F(TraceWindowTest, SaveReachesTheWindowInFrontAfterItsDeactivation) {
  ASSERT_TRUE(Start());
  shelltest::MainFrame()->SetSize(800, 600);
  ASSERT_NE(App().OpenNewDocument(App().FindTemplateByExt(shell::kExtHistTrace)), nullptr);
  wxDocument* doc = App().OpenNewDocument(App().FindTemplateByExt(shell::kExtRealTrace));
  ASSERT_NE(doc, nullptr);
  shelltest::Pump(100);
  tracetest::RecordTrace(kModeRealTime, 2, 0, 20);
  const std::string file = files_.file("front.RTM");
  tracewin::SaveAsFromMenu(file);
  ASSERT_TRUE(platform::FileExists(file));
  const std::string csv = files_.file("front.csv");
  tracewin::SaveAsFromMenu(csv);
  ASSERT_TRUE(platform::FileExists(csv));
  wxWindow* frame = doc->GetFirstView()->GetFrame();
  for (const auto& [route, save] : std::vector<std::pair<const char*, std::function<void()>>>{
           {"Ctrl+S", [] { shelltest::PressControlKey(shelltest::MainFrame(), 's'); }},
           {"File > Save", [] { MenuCommand(wxID_SAVE); }}}) {
    // A message box, for example, takes the activation from the window.
    wxActivateEvent deactivated(wxEVT_ACTIVATE, false, frame->GetId());
    deactivated.SetEventObject(frame);
    frame->HandleWindowEvent(deactivated);
    std::filesystem::remove(csv);
    std::filesystem::remove(file);
    messages_->Clear();
    save();
    EXPECT_TRUE(messages_->TextIds().empty()) << route << ": " << testing::PrintToString(messages_->TextIds());
    EXPECT_TRUE(messages_->FileRequests().empty()) << route;
    EXPECT_TRUE(platform::FileExists(file)) << route;
    EXPECT_FALSE(platform::FileExists(csv)) << route;
  }
  TraceUnsaved(kModeRealTime) = 0;
}

// A trace opened, saved under a new name and printed through the print
// dialog's file printer, in both windows: every page names the file the
// trace was saved to, its marks inside the printable area.
TEST_F(TraceWindowTest, APrintedPageNamesTheFileTheTraceWasSavedTo) {
  if (std::system("command -v gs >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs Ghostscript";
  ASSERT_TRUE(Start());
  for (const char* ext : {shell::kExtHistTrace, shell::kExtRealTrace}) {
    SCOPED_TRACE(ext);
    const int mode = std::string(ext) == shell::kExtRealTrace ? kModeRealTime : kModeHistorical;
    const std::string first = WriteTraceFile(mode, std::string("t1") + ext);
    wxDocument* doc = tracewin::OpenKeepingStations(first);
    ASSERT_NE(doc, nullptr);
    const std::string saved = files_.file(std::string("t3") + ext);
    tracewin::SaveAsFromMenu(saved);
    ASSERT_TRUE(platform::FileExists(saved));

    std::unique_ptr<wxPrintout> printout(doc->GetFirstView()->OnCreatePrintout());
    ASSERT_NE(printout, nullptr);
    const std::string pdf = files_.file(std::string("t3") + (ext + 1) + ".pdf");
    const shelltest::PrintedSheet sheet = shelltest::PrintThroughPrintDialog(shelltest::MainFrame(), *printout, pdf);
    ASSERT_TRUE(sheet.printed);
    const testsupport::InkBox area = shelltest::PrintableAreaInPoints(sheet);
    const std::vector<testsupport::InkBox> inks = testsupport::PostScriptInkBoxes(pdf);
    const std::vector<testsupport::PrintedText> texts = testsupport::PdfTexts(pdf);
    ASSERT_FALSE(inks.empty()) << "Ghostscript reads the pages";
    for (int page = 1; page <= static_cast<int>(inks.size()); ++page) {
      SCOPED_TRACE("page " + std::to_string(page));
      EXPECT_TRUE(testsupport::Inside(inks[page - 1], area));
      std::vector<std::string> files;
      for (const testsupport::PrintedText& t : texts)
        if (t.page == page && t.text.rfind("File:", 0) == 0) files.push_back(t.text);
      EXPECT_EQ(files, std::vector<std::string>{std::string("File: t3") + ext});
    }
    doc->GetFirstView()->GetFrame()->Close();
    shelltest::Pump(200);
  }
}

// The trigger on a page as Ghostscript draws it (rows and columns of the
// picture): the trigger's line is the column with most red in it, its mark
// the first run of red across that column from the top. The graph's
// background is dark and the page around it white: beside the line, the
// graph area runs from the first dark row above the mark to the first
// white one below it (the time labels' row), and its plot from the first
// white column left of the line to the first right of it.
struct PrintedTrigger {
  int lineX = -1;
  int markTop = -1, markLeft = -1, markRight = -1;
  int areaTop = -1, areaBottom = -1;
  int lowestRed = -1;  // the lowest red of the plot away from the line: channel 5's lane
};

PrintedTrigger FindPrintedTrigger(const wxImage& page) {
  const auto red = [&](int x, int y) {
    return page.GetRed(x, y) > 180 && page.GetGreen(x, y) < 90 && page.GetBlue(x, y) < 90;
  };
  const auto white = [&](int x, int y) {
    return page.GetRed(x, y) > 240 && page.GetGreen(x, y) > 240 && page.GetBlue(x, y) > 240;
  };
  PrintedTrigger t;
  const int w = page.GetWidth(), h = page.GetHeight();
  for (int x = 0, most = 0; x < w; ++x) {
    int count = 0;
    for (int y = 0; y < h; ++y) count += red(x, y) ? 1 : 0;
    if (count > most) most = count, t.lineX = x;
  }
  if (t.lineX < 0) return t;
  for (int y = 0; y < h && t.markTop < 0; ++y) {
    if (!red(t.lineX, y)) continue;
    int left = t.lineX, right = t.lineX;
    while (left > 0 && red(left - 1, y)) --left;
    while (right + 1 < w && red(right + 1, y)) ++right;
    if (right - left >= 4) t.markTop = y, t.markLeft = left, t.markRight = right;
  }
  if (t.markTop < 0) return t;
  const int beside = t.lineX + 20 < w ? t.lineX + 20 : t.lineX - 20;
  t.areaTop = t.markTop + 4;
  while (t.areaTop > 0 && !white(beside, t.areaTop - 1)) --t.areaTop;
  t.areaBottom = t.markTop + 4;
  while (t.areaBottom < h && !white(beside, t.areaBottom)) ++t.areaBottom;
  const int row = t.areaTop + 2;
  int plotLeft = t.lineX, plotRight = t.lineX;
  while (plotLeft > 0 && !white(plotLeft - 1, row)) --plotLeft;
  while (plotRight + 1 < w && !white(plotRight + 1, row)) ++plotRight;
  for (int y = t.areaTop; y < h; ++y)
    for (int x = plotLeft; x <= plotRight; ++x)
      if (std::abs(x - t.lineX) > 8 && red(x, y)) t.lowestRed = y;
  return t;
}

// A trace with its trigger on page 1, saved, opened and printed through the
// print dialog's file printer, in both windows: the page's marks lie inside
// the printable area and the trigger's mark hangs over its line from the
// top of its channel's graph, or from the graph area's top where that
// graph reaches above it (the settings' first places), as the window draws
// it. Three analog and two digital channels placed by the window at a
// large size: the last lane (red, as the trigger) and its label "Ch5 0"
// print whole above the time labels.
struct PrintedTriggerCase {
  const char* name;
  const char* ext;
  bool placedByLargeWindow;  // else the settings' first places, three analog channels
};

void PrintTo(const PrintedTriggerCase& c, std::ostream* os) { *os << c.name; }

class PrintedTriggerTest : public TraceWindowTest, public ::testing::WithParamInterface<PrintedTriggerCase> {};

TEST_P(PrintedTriggerTest, APrintedPageShowsTheTriggerMarkOnItsLineAndEveryLaneWhole) {
  const PrintedTriggerCase& c = GetParam();
  if (std::system("command -v gs >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs Ghostscript";
  ASSERT_TRUE(Start());
  shelltest::MainFrame()->SetSize(1280, 1000);
  constexpr double kDpi = 110;
  const int mode = std::string(c.ext) == shell::kExtRealTrace ? kModeRealTime : kModeHistorical;
  stWaveSetting placed{};
  SetDefaultWaveSetting(&placed);
  if (c.placedByLargeWindow) {
    wxDocument* doc = App().OpenNewDocument(App().FindTemplateByExt(c.ext));
    ASSERT_NE(doc, nullptr);
    shelltest::Pump(200);
    shelltest::ModalScript script;
    script.Then([](wxDialog* dialog) {
      auto* sheet = dynamic_cast<CTraceSheet*>(dialog);
      ASSERT_NE(sheet, nullptr);
      shelltest::Control<wxRadioButton>(sheet->Page(0), DigitalButton(3, 2))->SetValue(true);
      shelltest::ClickButton(sheet, wxID_OK);
    });
    if (auto* rtm = dynamic_cast<CRtmView*>(doc->GetFirstView())) rtm->OnSettings();
    else dynamic_cast<CHtmView*>(doc->GetFirstView())->OnTraceSettings();
    ASSERT_EQ(script.Opened(), 1);
    placed = *GetWaveSetting(mode);
    ASSERT_GT(placed.nYPos[4], 450) << "the last lane lies lower than a page's graph of the usual height holds";
    doc->GetFirstView()->GetFrame()->Close();
    shelltest::Pump(200);
  }

  // 300 samples of 5 ms, the trigger on channel 1 at three fifths of page 1.
  tracetest::RecordTrace(mode, placed.nAnalogCh, placed.nDigitalCh, 300);
  stTraceInfo& info = *GetTraceInfo(mode);
  info.stWave = placed;
  info.stWave.nSamplingIdx = kSamplingIndex5Ms;
  info.nSampleMs = kSampleMs;  // a polled trace's period is its header's
  info.stWave.nSpanIdx = static_cast<int16_t>(mode == kModeRealTime ? 0 : 2);  // 1000 and 500 ms
  info.nTrgFound = 1;
  info.nTrgPos = static_cast<uint32_t>(GetTraceSpanMs(mode) / 5 * 3 / 5);
  info.nTrgAnCh = 1;
  const std::string path = files_.file(std::string("t1") + c.ext);
  ASSERT_EQ(SaveTraceFile(mode, path), SaveOutcome::Saved);
  DeleteModeTraceArea(mode);
  ClearTraceInfo(mode);
  TraceUnsaved(mode) = 0;
  wxDocument* doc = tracewin::OpenKeepingStations(path);
  ASSERT_NE(doc, nullptr);
  shelltest::Pump(200);

  std::unique_ptr<wxPrintout> printout(doc->GetFirstView()->OnCreatePrintout());
  ASSERT_NE(printout, nullptr);
  const std::string pdf = files_.file("t1.pdf");
  const shelltest::PrintedSheet sheet = shelltest::PrintThroughPrintDialog(shelltest::MainFrame(), *printout, pdf);
  ASSERT_TRUE(sheet.printed);
  const testsupport::InkBox area = shelltest::PrintableAreaInPoints(sheet);
  const std::vector<testsupport::InkBox> inks = testsupport::PostScriptInkBoxes(pdf);
  ASSERT_FALSE(inks.empty()) << "Ghostscript reads the pages";
  for (size_t page = 0; page < inks.size(); ++page) EXPECT_TRUE(testsupport::Inside(inks[page], area)) << page + 1;

  const std::string png = testsupport::ArtifactFolder() + "trace-printed-trigger-" + c.name + ".png";
  ASSERT_TRUE(testsupport::PostScriptPageToPng(pdf, 1, png, static_cast<int>(kDpi)));
  const PrintedTrigger t = FindPrintedTrigger(wxImage(png));
  ASSERT_GE(t.markTop, 0) << "the trigger's line and mark are on page 1";
  EXPECT_NEAR((t.markLeft + t.markRight) / 2.0, t.lineX, 1.5) << "the mark sits over its line";
  if (c.placedByLargeWindow) {
    // Channel 1's graph begins half a division above its line, inside the area.
    EXPECT_GT(t.markTop, t.areaTop + 20);
    EXPECT_LT(t.markTop, t.areaBottom);
  } else {
    EXPECT_NEAR(t.markTop, t.areaTop, 2) << "the mark hangs from the graph's top";
  }
  doc->GetFirstView()->GetFrame()->Close();
  shelltest::Pump(200);
  if (!c.placedByLargeWindow) return;

  EXPECT_GT(t.lowestRed, t.markTop);
  EXPECT_LT(t.lowestRed, t.areaBottom) << "the last lane lies above the time labels";
  // Points from the sheet's foot, as the texts are read.
  const auto points = [&](int row) { return sheet.height - row * 72.0 / kDpi; };
  const std::vector<testsupport::PrintedText> texts = testsupport::PdfTexts(pdf);
  const testsupport::PrintedText* label = nullptr;
  for (const testsupport::PrintedText& text : texts)
    if (text.page == 1 && text.text.rfind("Ch5", 0) == 0) label = &text;
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "Ch5 0");
  EXPECT_LE(label->top, points(t.areaTop));
  EXPECT_GE(label->bottom, points(t.areaBottom) - 0.5) << "the label lies above the time labels' row";
  const std::regex timeLabel(R"(\d+m?s)");
  for (const testsupport::PrintedText& text : texts)
    if (text.page == 1 && std::regex_match(text.text, timeLabel)) {
      EXPECT_FALSE(testsupport::Overlap(*label, text)) << text.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Placements, PrintedTriggerTest,
    ::testing::Values(PrintedTriggerCase{"HistoricalFirstPlaces", shell::kExtHistTrace, false},
                      PrintedTriggerCase{"HistoricalPlacedLarge", shell::kExtHistTrace, true},
                      PrintedTriggerCase{"RealTimeFirstPlaces", shell::kExtRealTrace, false},
                      PrintedTriggerCase{"RealTimePlacedLarge", shell::kExtRealTrace, true}),
    [](const ::testing::TestParamInfo<PrintedTriggerCase>& info) { return std::string(info.param.name); });

}  // namespace
