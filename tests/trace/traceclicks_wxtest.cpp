// Both trace windows at the main window's first size of 800 x 600, driven
// by the mouse against hubvox's simulated drive with its line timing on:
// their commands and status are in view as they open, every control of
// their forms is reached through the window's own scroll bars and lies
// under the pointer there; an analog trigger (a speed at either maximum
// speed F03, a frequency, a current) fires where each window shows its
// level, in the drive's received level word, the figures, the graph's
// scale, the CSV export, the printed legend and the trace saved and opened
// again.
#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/scrolbar.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "connectionfile.h"
#include "controls/readoutfield.h"
#include "hubvoxfixture.h"
#include "modalscript.h"
#include "shell/core/shellids.h"
#include "shell/doctemplate.h"
#include "shell/mainframe.h"
#include "shell/tavrelapp.h"
#include "shelltest.h"
#include "shownonscreen.h"
#include "testsupport.h"
#include "textfile.h"
#include "trace/core/traceids.h"
#include "trace/core/tracestate.h"
#include "trace/core/tracestore.h"
#include "trace/graphfamily.h"
#include "trace/htmdoc.h"
#include "trace/htmview.h"
#include "trace/rtmdoc.h"
#include "trace/rtmview.h"
#include "trace/tracemeasuredlg.h"
#include "trace/tracesheet.h"
#include "tracewindowtest.h"
#include "tracvel.h"

namespace {

using namespace trace;
using shelltest::App;
using shelltest::MainFrame;
using shelltest::PumpUntil;

constexpr int kSim = 256;

using tracewin::Describe;

// The deepest shown window under a point of the screen, in root.
wxWindow* WindowAt(wxWindow* root, const wxPoint& at) {
  const wxWindowList& children = root->GetChildren();
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    if ((*child)->IsTopLevel() || !(*child)->IsShown() || !(*child)->GetScreenRect().Contains(at)) continue;
    wxWindow* deeper = WindowAt(*child, at);
    return deeper ? deeper : *child;
  }
  return nullptr;
}

// The control under the pointer at the middle of what the user sees of it
// (followed while the window settles under the moved pointer).
bool UnderThePointer(wxWindow* control) {
  const std::vector<wxWindow*> scrollers = tracewin::ScrollingAncestors(control);
  if (scrollers.empty()) return false;
  wxPoint middle(-1, -1);
  for (int settle = 0; settle < 5; ++settle) {
    wxRect seen = control->GetScreenRect();
    for (wxWindow* scroller : scrollers) seen.Intersect(tracewin::ViewOf(scroller));
    if (seen.IsEmpty()) return false;
    const wxPoint now = seen.GetPosition() + seen.GetSize() / 2;
    if (now == middle) break;
    middle = now;
    if (!tracewin::MoveMouseTo(middle)) return false;
    shelltest::Pump(50);
  }
  wxWindow* found = WindowAt(scrollers.back(), middle);
  return found == control || (found && control->IsDescendant(found));
}

// A control the user works with (a button, a box, a choice, a bar).
bool IsWorkedWith(wxWindow* w) {
  return dynamic_cast<wxAnyButton*>(w) || dynamic_cast<wxTextCtrl*>(w) || dynamic_cast<CReadoutField*>(w) ||
         dynamic_cast<wxChoice*>(w) ||
         dynamic_cast<wxComboBox*>(w) || dynamic_cast<wxRadioButton*>(w) || dynamic_cast<wxCheckBox*>(w) ||
         dynamic_cast<wxSpinButton*>(w) || dynamic_cast<wxSpinCtrl*>(w) || dynamic_cast<wxScrollBar*>(w);
}

void CollectWorkedWith(wxWindow* window, std::vector<wxWindow*>& found) {
  for (wxWindow* child : window->GetChildren()) {
    if (child->IsTopLevel() || !child->IsShownOnScreen()) continue;
    if (IsWorkedWith(child)) found.push_back(child);
    else CollectWorkedWith(child, found);
  }
}


// The clipboard's text; "(no text)" when it holds none.
std::string ClipboardText() {
  wxClipboardLocker open;
  if (!open || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) return "(no text)";
  wxTextDataObject data;
  if (!wxTheClipboard->GetData(data)) return "(no text)";
  return data.GetText().utf8_string();
}

void PutOnClipboard(const std::string& text) {
  wxClipboardLocker open;
  if (!open) return;
  wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
}

// A right click on the control, its context menu answered, when it opens,
// with keys: Down and Return choose its first item. True when it opened.
bool ChooseFirstOfContextMenu(wxWindow* control) {
  bool opened = false;
  wxTimer keys;
  keys.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
    wxUIActionSimulator simulator;
    simulator.Char(WXK_DOWN);
    simulator.Char(WXK_RETURN);
  });
  auto onOpen = [&](wxMenuEvent& event) {
    event.Skip();
    if (!opened) keys.StartOnce(300);
    opened = true;
  };
  control->Bind(wxEVT_MENU_OPEN, onOpen);
  if (tracewin::MoveMouseTo(control->GetScreenRect().GetPosition() + control->GetSize() / 2)) {
    wxUIActionSimulator simulator;
    simulator.MouseClick(wxMOUSE_BTN_RIGHT);
    shelltest::Pump(800);
  }
  control->Unbind(wxEVT_MENU_OPEN, onOpen);
  return opened;
}

class TraceClickTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    if (!std::getenv("TAVREL_OWN_DISPLAY")) GTEST_SKIP() << "needs a display of its own";
    ASSERT_TRUE(hubvox_.started());
    // The copied program folder holds no libraries; the graph control is the installed one.
    std::filesystem::create_symlink(testsupport::InstalledProgramFolder() + "libgrafel.so", program_.file("libgrafel.so"));
    WriteSetting("Pelvok", "InitialMenu", "0");
    testsupport::WriteConnectionFile(registry_.settingsFolder(), {{1, 1, kSim, "simulator"}}, 1);
    ASSERT_TRUE(Start());
    ASSERT_EQ(MainFrame()->GetSize(), wxSize(800, 600));
    hubvox_.Must("timing on");
  }
  void TearDown() override {
    if (!started_) return;
    if (CRtmView* view = RealTime(); view && nRealTraceState != kTraceIdle) view->OnTraceStartStop();
    if (CHtmView* view = Historical(); view && view->IsReading()) view->StartHistoricalTrace(false);
    bRealTraceUnsaved = 0;
    bHistTraceUnsaved = 0;
    ShutDown();
    nRealTraceState = kTraceIdle;
    nHistReadState = kTraceIdle;
  }

  template <class View>
  View* OpenView() {
    for (wxDocument* doc : App().GetDocManager()->GetDocumentsVector())
      if (auto* view = dynamic_cast<View*>(doc->GetFirstView())) return view;
    return nullptr;
  }
  CRtmView* RealTime() { return started_ ? OpenView<CRtmView>() : nullptr; }
  CHtmView* Historical() { return started_ ? OpenView<CHtmView>() : nullptr; }

  // The window opened by the main window's command, in front.
  wxWindow* OpenWindow(int command) {
    shelltest::PostCommand(MainFrame(), command);
    wxWindow* frame = nullptr;
    PumpUntil([&] {
      wxView* view = command == shell::kCmdRealTrace ? static_cast<wxView*>(RealTime()) : Historical();
      frame = view ? view->GetFrame() : nullptr;
      return frame && MainFrame()->GetActiveChild() == frame;
    }, 8000);
    shelltest::Pump(300);
    return frame;
  }

  // Scrolls the control into view with the mouse and clicks it.
  void Click(wxWindow* control) {
    ASSERT_NE(control, nullptr);
    std::string why;
    ASSERT_TRUE(tracewin::ScrollIntoViewWithMouse(control, &why)) << why;
    ASSERT_TRUE(tracewin::ClickWithMouse(control)) << Describe(control);
  }

  // The window's commands and its status are in view as it opens, with
  // nothing scrolled: each whole, or of a box that stretches to the form's
  // edge, its start (where its text is).
  static void ExpectInViewAtOnce(wxWindow* form, const std::vector<int>& ids, const std::string& name) {
    for (const int id : ids) {
      wxWindow* control = form->FindWindow(id);
      ASSERT_NE(control, nullptr) << name << " " << id;
      wxRect start = control->GetScreenRect();
      start.width = std::min(start.width, 100);
      wxRect view = start;
      for (wxWindow* scroller : tracewin::ScrollingAncestors(control)) view.Intersect(tracewin::ViewOf(scroller));
      EXPECT_EQ(view, start) << name << ": " << Describe(control) << " is not in view at 800 x 600";
    }
  }

  // Every control of the window's form on each page of its tab control is
  // brought into view by the window's scroll bars and is then under the
  // pointer; the settings button, so reached, opens the settings sheet.
  void ExpectEveryControlReached(wxWindow* form, wxBookCtrlBase* tabs, int settings, const std::string& name) {
    for (size_t page = 0; page < tabs->GetPageCount(); ++page) {
      tabs->SetSelection(page);
      shelltest::Pump(200);
      std::vector<wxWindow*> controls;
      CollectWorkedWith(form, controls);
      ASSERT_GT(controls.size(), 10u) << name;
      for (wxWindow* control : controls) {
        std::string why;
        EXPECT_TRUE(tracewin::ScrollIntoViewWithMouse(control, &why)) << name << " page " << page << ": " << why;
        EXPECT_TRUE(UnderThePointer(control)) << name << " page " << page << ": " << Describe(control)
                                              << " is not under the pointer in view";
      }
    }
    tabs->SetSelection(0);
    shelltest::Pump(200);
    wxWindow* button = form->FindWindow(settings);
    ASSERT_NE(button, nullptr);
    std::string why;
    ASSERT_TRUE(tracewin::ScrollIntoViewWithMouse(button, &why)) << why;
    shelltest::Pump(200);
    EXPECT_TRUE(shelltest::SaveWindowPicture(MainFrame(), testsupport::ArtifactFolder() + "trace-" + name +
                                                              "-settings-reached-800.png"));
    shelltest::ModalScript script;
    script.Then([&](wxDialog* dialog) {
      EXPECT_NE(dynamic_cast<CTraceSheet*>(dialog), nullptr);
      shelltest::ClickButton(dialog, wxID_CANCEL);
    });
    ASSERT_TRUE(tracewin::ClickWithMouse(button));
    EXPECT_TRUE(PumpUntil([&] { return script.Done(); }, 10000)) << name << ": the settings did not open";
    EXPECT_EQ(script.Opened(), 1) << name;
  }

  std::string SaveAs(const std::string& name) {
    const std::string path = files_.file(name);
    tracewin::SaveAsFromMenu(path);
    EXPECT_TRUE(std::filesystem::exists(path)) << name << "; messages " << testing::PrintToString(messages_->TextIds());
    return path;
  }

  testsupport::HubvoxProcess hubvox_;
  testsupport::ProgramFolderCopy program_;
  testsupport::TempDir files_;
};

TEST_F(TraceClickTest, EveryControlOfBothWindowsIsReachedWithTheMouse) {
  wxWindow* frame = OpenWindow(shell::kCmdRealTrace);
  ASSERT_NE(frame, nullptr) << testing::PrintToString(messages_->TextIds());
  CRtmView* realTime = RealTime();
  EXPECT_TRUE(shelltest::SaveWindowPicture(MainFrame(), testsupport::ArtifactFolder() + "trace-realtime-800.png"));
  ExpectInViewAtOnce(realTime->GetForm(),
                     {kCtlStationList, kCtlStartStop, kCtlSettings, kCtlRecordLamp, kCtlTraceStatus}, "realtime");
  ExpectEveryControlReached(realTime->GetForm(), dynamic_cast<wxBookCtrlBase*>(realTime->GetForm()->FindWindow(kCtlTabs)),
                            kCtlSettings, "realtime");
  frame->Close();
  ASSERT_TRUE(PumpUntil([&] { return RealTime() == nullptr; }, 8000));

  frame = OpenWindow(shell::kCmdHistTrace);
  ASSERT_NE(frame, nullptr) << testing::PrintToString(messages_->TextIds());
  CHtmView* historical = Historical();
  EXPECT_TRUE(shelltest::SaveWindowPicture(MainFrame(), testsupport::ArtifactFolder() + "trace-historical-800.png"));
  ExpectInViewAtOnce(historical->Form(),
                     {kCtlStationList, kCmdHtmRead, kCmdHtmSettings, kCmdHtmSave, kCtlHtmLamp, kCtlHtmStatus},
                     "historical");
  ExpectEveryControlReached(historical->Form(), dynamic_cast<wxBookCtrlBase*>(historical->Control(kCtlHtmTabs)),
                            kCmdHtmSettings, "historical");
}

// Channel 1 triggers rising on the drive's ramp, in both windows: the
// speed reference (Nmax/3000: the drive's 3000 steps are its maximum speed
// F03) at F03 1500 and 1800, the output frequency (two decimals) and the
// output current (one). The drive receives the level in its own steps; the
// trigger sample shows the level reached and the sample before it not, on
// the measurement page and alike in the CSV export; the graph's scale is
// the signal's maximum (for the speed F03); the printed legend gives the
// level; the trace saved and opened again, with the drive now at another
// maximum speed, shows what it showed.
TEST_F(TraceClickTest, AnAnalogTriggerFiresWhereBothWindowsShowItsLevel) {
  struct Case {
    const char* name;
    bool realTime;
    int signal;  // list position
    int f03;
    double level;
    const char* levelText;
    int word;     // the level in the drive's steps
    float scale;  // the graph's top of the channel
  };
  const Case cases[] = {
      {"real-time speed, F03 1500", true, 0, 1500, 450, "450", 900, 1500},
      {"real-time speed, F03 1800", true, 0, 1800, 450, "450", 750, 1800},
      {"real-time frequency, F03 1800", true, 2, 1800, 12.34, "12.34", 1234, 100},
      {"real-time current", true, 3, 1500, 120.5, "120.5", 1205, 300},
      {"historical speed, F03 1500", false, 0, 1500, 450, "450", 900, 1500},
      {"historical speed, F03 1800", false, 0, 1800, 450, "450", 750, 1800},
      {"historical frequency, F03 1800", false, 2, 1800, 12.34, "12.34", 1234, 100},
      {"historical current", false, 3, 1500, 120.5, "120.5", 1205, 300},
  };
  constexpr int kPre = 20;
  hubvox_.Must("trace 256 clock=real prepare=0 length=512");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int mode = c.realTime ? kModeRealTime : kModeHistorical;
    wxWindow* frame = OpenWindow(c.realTime ? shell::kCmdRealTrace : shell::kCmdHistTrace);
    ASSERT_NE(frame, nullptr) << testing::PrintToString(messages_->TextIds());
    wxWindow* form = c.realTime ? RealTime()->GetForm() : static_cast<wxWindow*>(Historical()->Form());
    stWaveSetting& w = *GetWaveSetting(mode);
    w.nAnalogCh = 2;
    w.nDigitalCh = 0;
    for (int s = 0; s < kSlotCount; ++s) {
      w.nChKind[s] = s < 2 ? kSlotAnalog : kSlotEmpty;
      w.nConnNo[s] = 1;
      w.nTrgOn[s] = s == 0 ? 1 : 0;
    }
    w.bySignalSel[0] = static_cast<uint8_t>(c.signal);
    w.bySignalSel[1] = 1;  // motor speed
    w.nTrgCond[0] = 1;
    w.nTrgLevel[0] = static_cast<int16_t>(std::lround(c.level * 100 / c.scale));
    w.fTrgLevelValue[0] = static_cast<float>(c.level);
    w.nPreTrigger = kPre;
    w.nSamplingIdx = c.realTime ? 3 : 0;  // 10 ms, 1 ms
    w.nSpanIdx = 3;
    w.nRealMethod = 1;
    w.nRecMode = 0;
    hubvox_.SetCode(kSim, "F03", c.f03);

    Click(form->FindWindow(c.realTime ? kCtlStartStop : kCmdHtmRead));
    if (c.realTime) {
      ASSERT_TRUE(PumpUntil([&] { return nRealTraceState == kTraceRunning; }, 10000))
          << testing::PrintToString(messages_->TextIds());
      ASSERT_TRUE(PumpUntil(
          [&] { return GetTraceInfo(mode)->nTrgFound == 1 && GetTraceSampleCount(mode) > kPre + 30; }, 15000));
      Click(form->FindWindow(kCtlStartStop));
      ASSERT_TRUE(PumpUntil([&] { return nRealTraceState == kTraceIdle; }, 10000));
    } else {
      ASSERT_TRUE(PumpUntil([&] { return !Historical()->IsReading(); }, 30000))
          << testing::PrintToString(messages_->TextIds());
    }
    EXPECT_EQ(tracewin::TriggerLevelSent(hubvox_.Must("trace 256")), c.word) << "the level in the drive's steps";
    const stTraceInfo& info = *GetTraceInfo(mode);
    ASSERT_EQ(+info.nTrgFound, 1);
    const int trigger = static_cast<int>(info.nTrgPos);
    EXPECT_EQ(trigger, kPre);

    // The measurement page, its cursor moved by its bar.
    CTraceMeasureDlg* measure = c.realTime ? RealTime()->GetMeasureDlg() : Historical()->MeasureDialog();
    ASSERT_NE(measure, nullptr);
    measure->ChooseCursors(kCtlMeasureTimeA);
    wxScrollBar* cursorBar = tracewin::Bar(form, c.realTime ? kCtlCursorBar : kCtlHtmCursorBar);
    auto shownAt = [&](int position) {
      tracewin::Drag(cursorBar, position);
      shelltest::Pump(50);
      return tracewin::ValuesA(*measure, 1)[0];
    };
    const std::string at = shownAt(trigger);
    const std::string before = shownAt(trigger - 1);
    EXPECT_GE(std::strtod(at.c_str(), nullptr), c.level) << at << " at the trigger";
    EXPECT_LT(std::strtod(before.c_str(), nullptr), c.level) << before << " before it";
    CGrafel& graph = c.realTime ? RealTime()->GetGraph() : Historical()->GetGraph();
    EXPECT_EQ(GetGraphFloat(graph, "AxisYPScale", 1), c.scale) << "the channel's scale";

    const std::vector<std::string> rows =
        tracewin::CsvRows(platform::ReadWholeFile(SaveAs(c.realTime ? "level.csv" : "levelh.csv")).value_or(""));
    ASSERT_GT(rows.size(), static_cast<size_t>(trigger));
    EXPECT_EQ(tracewin::CsvColumn(rows[trigger], 1), at);
    EXPECT_EQ(tracewin::CsvColumn(rows[trigger - 1], 1), before);
    stWaveInfForPrint printed{};
    getWaveInfForPrint(static_cast<short>(mode), &printed);
    EXPECT_NE(std::string(printed.triggerLines[0]).find(std::string("(") + c.levelText + " ["), std::string::npos)
        << printed.triggerLines[0];
    shelltest::Pump(100);
    EXPECT_TRUE(shelltest::SaveWindowPicture(
        MainFrame(), testsupport::ArtifactFolder() + "trace-" + (c.realTime ? "realtime" : "historical") + "-signal" +
                         std::to_string(c.signal) + "-f03-" + std::to_string(c.f03) + ".png"));

    // Saved and opened again, with the drive at another maximum now.
    const std::string file = SaveAs(c.realTime ? "level.RTM" : "level.HIM");
    frame->Close();
    ASSERT_TRUE(PumpUntil([&] { return (c.realTime ? RealTime() == nullptr : Historical() == nullptr); }, 8000));
    hubvox_.SetCode(kSim, "F03", c.f03 == 1500 ? 1800 : 1500);
    ASSERT_NE(tracewin::OpenKeepingStations(file), nullptr);
    shelltest::Pump(300);
    form = c.realTime ? RealTime()->GetForm() : static_cast<wxWindow*>(Historical()->Form());
    measure = c.realTime ? RealTime()->GetMeasureDlg() : Historical()->MeasureDialog();
    cursorBar = tracewin::Bar(form, c.realTime ? kCtlCursorBar : kCtlHtmCursorBar);
    measure->ChooseCursors(kCtlMeasureTimeA);
    EXPECT_EQ(shownAt(trigger), at) << "opened again";
    EXPECT_EQ(shownAt(trigger - 1), before) << "opened again";
    c.realTime ? RealTime()->GetFrame()->Close() : Historical()->GetFrame()->Close();
    ASSERT_TRUE(PumpUntil([&] { return (c.realTime ? RealTime() == nullptr : Historical() == nullptr); }, 8000));
  }
}

// The readouts of both windows, which a following trace changes on every
// poll, and the record lamp, which it blinks, change on the screen without
// a repaint: the screen shows each text and each lamp as a repaint shows
// it. A readout clicked gives its whole text to the clipboard by Ctrl+C, by
// Ctrl+Insert and by its context menu's Copy; Tab then takes the focus on
// to the next control.
TEST_F(TraceClickTest, TheReadoutsAndTheLampShowWhatARepaintShowsAndEveryReadoutCopies) {
  wxWindow* frame = OpenWindow(shell::kCmdRealTrace);
  ASSERT_NE(frame, nullptr) << testing::PrintToString(messages_->TextIds());
  ASSERT_TRUE(shelltest::KeepContentsWhole(MainFrame()));
  wxWindow* form = RealTime()->GetForm();
  stWaveSetting& w = *GetWaveSetting(kModeRealTime);
  w.nAnalogCh = 2;
  w.nDigitalCh = 0;
  for (int s = 0; s < kSlotCount; ++s) {
    w.nChKind[s] = s < 2 ? kSlotAnalog : kSlotEmpty;
    w.nConnNo[s] = 1;
    w.nTrgOn[s] = 0;
    w.bySignalSel[s] = static_cast<uint8_t>(s < 2 ? s : 0);
  }
  w.nSamplingIdx = 3;  // 10 ms
  w.nRealMethod = 1;
  RealTime()->GetMeasureDlg()->ChooseCursors(kCtlMeasureTimeA);
  auto* box = dynamic_cast<CReadoutField*>(form->FindWindow(kCtlCursorPosition));
  ASSERT_NE(box, nullptr);
  int paints = 0;
  box->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
    ++paints;
    event.Skip();
  });

  Click(form->FindWindow(kCtlStartStop));
  ASSERT_TRUE(PumpUntil([&] { return nRealTraceState == kTraceRunning; }, 10000))
      << testing::PrintToString(messages_->TextIds());
  wxWindow* lamp = form->FindWindow(kCtlRecordLamp);
  ASSERT_NE(lamp, nullptr);
  std::vector<std::pair<wxString, wxImage>> shown;  // each text of the box with the screen's picture of it
  std::vector<wxImage> lampShown[2];                 // the lamp on the screen, out and lit
  ASSERT_TRUE(PumpUntil(
      [&] {
        lampShown[RealTime()->LampLit() ? 1 : 0].push_back(shelltest::ShownOnScreen(lamp));
        const wxString text = box->GetValue();
        if (text.empty() || text == "0" || (!shown.empty() && shown.back().first == text)) return false;
        shown.emplace_back(text, shelltest::ShownOnScreen(box));
        return shown.size() >= 4 && !lampShown[0].empty() && !lampShown[1].empty();
      },
      20000));
  Click(form->FindWindow(kCtlStartStop));
  ASSERT_TRUE(PumpUntil([&] { return nRealTraceState == kTraceIdle; }, 10000));
  EXPECT_GT(shelltest::DifferingPixels(shown.front().second, shown.back().second), 0u)
      << "the screen did not follow the box";
  auto repainted = [&](wxWindow* window) {
    window->Refresh();
    window->Update();
    shelltest::Pump(100);
    return shelltest::ShownOnScreen(window);
  };
  for (const auto& [text, picture] : shown) {
    SCOPED_TRACE(text.utf8_string());
    box->ChangeValue(text);
    paints = 0;
    const wxImage repaint = repainted(box);
    EXPECT_GT(paints, 0);
    EXPECT_EQ(shelltest::DifferingPixels(picture, repaint), 0u);
  }
  EXPECT_FALSE(RealTime()->LampLit()) << "the lamp goes out with the trace";
  const wxImage lampOut = repainted(lamp);
  EXPECT_EQ(shelltest::DifferingPixels(lampShown[0].back(), lampOut), 0u);
  EXPECT_GT(shelltest::DifferingPixels(lampShown[1].back(), lampOut), 0u) << "the lit lamp did not reach the screen";
  EXPECT_TRUE(shelltest::SaveWindowPicture(MainFrame(), testsupport::ArtifactFolder() + "trace-realtime-readouts-800.png"));

  struct Route {
    const char* name;
    std::function<bool(wxWindow*)> copy;
  };
  auto keys = [](int key) {
    return [key](wxWindow*) {
      wxUIActionSimulator keyboard;
      keyboard.Char(key, wxMOD_CONTROL);
      shelltest::Pump(200);
      return true;
    };
  };
  const Route routes[] = {{"Ctrl+C", keys('c')}, {"Ctrl+Insert", keys(WXK_INSERT)},
                          {"context menu Copy", ChooseFirstOfContextMenu}};
  auto expectEveryRouteCopies = [&](wxWindow* windowForm, const std::vector<int>& ids, const std::string& name) {
    for (const int id : ids) {
      auto* field = dynamic_cast<CReadoutField*>(windowForm->FindWindow(id));
      ASSERT_NE(field, nullptr) << name << " " << id;
      for (const Route& route : routes) {
        SCOPED_TRACE(name + " " + std::to_string(id) + ", " + route.name);
        PutOnClipboard("(before)");
        Click(field);
        ASSERT_TRUE(PumpUntil([&] { return field->HasFocus(); }, 3000)) << "the click gave the field no focus";
        ASSERT_TRUE(route.copy(field)) << "the route did not open";
        wxString shown = field->GetValue();
        EXPECT_EQ(ClipboardText(), shown.Trim(true).Trim(false).utf8_string()) << "the figure without its blanks";
      }
      wxUIActionSimulator keyboard;
      keyboard.Char(WXK_TAB);
      EXPECT_TRUE(PumpUntil([&] { return !field->HasFocus(); }, 3000)) << name << " " << id << ": Tab kept the focus";
    }
  };
  const std::vector<int> realTimeFields{kCtlCursorPosition, kCtlViewStartMs, kCtlViewRange, kCtlMeasurePositionA,
                                        kCtlMeasureValueA[0]};
  expectEveryRouteCopies(form, realTimeFields, "realtime");
  // Scrolled to the measurement page by the clicks.
  EXPECT_TRUE(
      shelltest::SaveWindowPicture(MainFrame(), testsupport::ArtifactFolder() + "trace-realtime-measurement-800.png"));
  EXPECT_FALSE(tracewin::FieldText(form, kCtlMeasureValueA[0]).empty());

  frame = OpenWindow(shell::kCmdHistTrace);
  ASSERT_NE(frame, nullptr) << testing::PrintToString(messages_->TextIds());
  expectEveryRouteCopies(Historical()->Form(), {kCtlHtmCursorValue, kCtlViewRange}, "historical");
}

}  // namespace
