// The analog trigger level in both trace windows' settings sheets, typed
// with the keyboard into the page of channel 1 in a main window of
// 800 x 600: the level the user typed is the one the drive receives
// (hubvox's drive, its line timing on), the trace file holds and the
// printed page names, however often the page is shown again; and the
// percent box, the level box and the slider agree after a change in any
// of them.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "connectionfile.h"
#include "hubvoxfixture.h"
#include "modalscript.h"
#include "shell/core/shellids.h"
#include "shell/doctemplate.h"
#include "shell/mainframe.h"
#include "shell/tavrelapp.h"
#include "shelltest.h"
#include "testsupport.h"
#include "textfile.h"
#include "trace/core/traceids.h"
#include "trace/core/tracerecords.h"
#include "trace/core/tracestate.h"
#include "trace/core/tracestore.h"
#include "trace/htmdoc.h"
#include "trace/htmview.h"
#include "trace/rtmdoc.h"
#include "trace/rtmview.h"
#include "trace/tracesheet.h"
#include "trace/tracesheetpage.h"
#include "tracewindowtest.h"
#include "tracvel.h"

namespace {

using namespace trace;

constexpr int kStation = 256;
constexpr int kOthersPage = 10;
constexpr int kChannel1Page = 1;
// The speed reference of channel 1 runs from -1,500 to 1,500 r/min with
// F03 = 1,500; the drive counts two steps a r/min (Nmax/3000).
constexpr int kMaximumSpeed = 1500;

// What the page of channel 1 shows of the level.
struct LevelShown {
  std::string percent, level;
  int slider = 0;
  bool operator==(const LevelShown&) const = default;
};
void PrintTo(const LevelShown& l, std::ostream* os) {
  *os << "percent " << l.percent << ", level " << l.level << ", slider " << l.slider;
}

LevelShown ShownOn(wxWindow* page) {
  LevelShown shown;
  shown.percent = shelltest::Control<wxTextCtrl>(page, kCtlLevelPercent)->GetValue().utf8_string();
  shown.level = shelltest::Control<wxTextCtrl>(page, kCtlLevelValue)->GetValue().utf8_string();
  shown.slider = shelltest::Control<wxSlider>(page, kCtlLevelSlider)->GetValue();
  return shown;
}

// A click into a box of the sheet, all of its text taken (Ctrl+A), the
// keys typed and Tab pressed, as a user changes a box.
void TypeInto(wxWindow* sheet, wxWindow* page, int id, const std::string& keys) {
  auto* box = shelltest::Control<wxTextCtrl>(page, id);
  ASSERT_NE(box, nullptr);
  box->SetFocus();
  shelltest::Pump(20);
  shelltest::PressControlKey(sheet, 'a');
  shelltest::TypeKeys(sheet, keys);
  shelltest::PressKey(sheet, WXK_TAB);
}

// The slider dragged to a position, reported by the toolkit's events.
void DragSlider(wxWindow* page, int position) {
  auto* slider = shelltest::Control<wxSlider>(page, kCtlLevelSlider);
  ASSERT_NE(slider, nullptr);
  slider->SetValue(position);
  for (wxEventType type : {wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE}) {
    wxScrollEvent scroll(type, kCtlLevelSlider, position, wxVERTICAL);
    scroll.SetEventObject(slider);
    slider->HandleWindowEvent(scroll);
  }
  wxCommandEvent changed(wxEVT_SLIDER, kCtlLevelSlider);
  changed.SetEventObject(slider);
  changed.SetInt(position);
  slider->HandleWindowEvent(changed);
}

void Click(wxWindow* page, int id) {
  auto* radio = shelltest::Control<wxRadioButton>(page, id);
  ASSERT_NE(radio, nullptr);
  radio->SetValue(true);
  wxCommandEvent event(wxEVT_RADIOBUTTON, id);
  event.SetEventObject(radio);
  event.SetInt(1);
  radio->ProcessWindowEvent(event);
}

// A signal chosen in a list of the page, as the toolkit reports it.
void Pick(wxWindow* page, int id, int position) {
  auto* choice = shelltest::Control<wxChoice>(page, id);
  ASSERT_NE(choice, nullptr);
  choice->SetSelection(position);
  wxCommandEvent event(wxEVT_CHOICE, id);
  event.SetEventObject(choice);
  event.SetInt(position);
  choice->ProcessWindowEvent(event);
}

struct WindowCase {
  const char* name;
  int mode;
};
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class TraceLevelTest : public shelltest::ShellTest, public ::testing::WithParamInterface<WindowCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hubvox_.started());
    testsupport::WriteConnectionFile(registry_.settingsFolder(), {{1, 1, kStation, "simulator"}}, 1);
    WriteSetting("Pelvok", "InitialMenu", "0");
    ASSERT_TRUE(Start());
    shelltest::MainFrame()->SetSize(800, 600);
    hubvox_.SetCode(kStation, "F03", kMaximumSpeed);
    hubvox_.Must("trace 256 prepare=0 length=100 clock=real");
    mode_ = GetParam().mode;
    shelltest::PostCommand(shelltest::MainFrame(), RealTime() ? shell::kCmdRealTrace : shell::kCmdHistTrace);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return Form() != nullptr; }));
    if (RealTime())
      for (int s = 0; s < kSlotCount; ++s) GetWaveSetting(kModeRealTime)->nConnNo[s] = 1;
  }
  void TearDown() override {
    for (int m : {kModeHistorical, kModeRealTime}) {
      TraceRunState(m) = kTraceIdle;
      TraceUnsaved(m) = 0;
    }
  }

  bool RealTime() const { return IsRealTime(mode_); }

  wxWindow* Form() {
    for (wxDocument* doc : shelltest::App().GetDocManager()->GetDocumentsVector()) {
      if (auto* rtm = dynamic_cast<CRtmView*>(doc->GetFirstView()); rtm && RealTime()) return rtm->GetForm();
      if (auto* htm = dynamic_cast<CHtmView*>(doc->GetFirstView()); htm && !RealTime()) return htm->Form();
    }
    return nullptr;
  }

  // The sheet opened with the window's button; step runs on it while it is
  // shown and ends it.
  void WorkTheSheet(const std::function<void(CTraceSheet&)>& step) {
    shelltest::ModalScript script;
    script.Then([&](wxDialog* dialog) {
      auto* sheet = dynamic_cast<CTraceSheet*>(dialog);
      ASSERT_NE(sheet, nullptr);
      step(*sheet);
    });
    shelltest::ClickButton(Form(), RealTime() ? kCtlSettings : kCmdHtmSettings);
    EXPECT_EQ(script.Opened(), 1);
  }

  // The page of channel 1 with channel 1 as the trigger and, in the
  // real-time window, the trigger method on.
  wxWindow* TriggerOnChannel1(CTraceSheet& sheet) {
    if (RealTime()) {
      EXPECT_TRUE(sheet.SelectPage(kOthersPage));
      auto* method = shelltest::Control<wxCheckBox>(sheet.Page(kOthersPage), kCtlTriggerMethod);
      method->SetValue(true);
      wxCommandEvent event(wxEVT_CHECKBOX, kCtlTriggerMethod);
      event.SetEventObject(method);
      event.SetInt(1);
      method->ProcessWindowEvent(event);
    }
    EXPECT_TRUE(sheet.SelectPage(kChannel1Page));
    wxWindow* page = sheet.Page(kChannel1Page);
    Click(page, kCtlTriggerCh1);
    return page;
  }

  // A trace started with the window's own button and ended (the
  // real-time one stopped once it holds samples, the historical read run to
  // its end); the level
  // word of the block the drive received.
  int TraceAndLevelSent() {
    if (RealTime()) {
      shelltest::ClickButton(Form(), kCtlStartStop);
      EXPECT_EQ(nRealTraceState.load(), kTraceRunning) << testing::PrintToString(messages_->TextIds());
      const int sent = tracewin::TriggerLevelSent(hubvox_.Must("trace 256"));
      EXPECT_TRUE(shelltest::PumpUntil([] { return GetTraceSampleCount(kModeRealTime) > 20; }, 15000));
      shelltest::ClickButton(Form(), kCtlStartStop);
      EXPECT_TRUE(shelltest::PumpUntil([&] { return nRealTraceState.load() == kTraceIdle; }, 10000));
      return sent;
    }
    shelltest::ClickButton(Form(), kCmdHtmRead);
    EXPECT_TRUE(shelltest::PumpUntil([&] { return nHistReadState.load() == kTraceIdle; }, 30000));
    return tracewin::TriggerLevelSent(hubvox_.Must("trace 256"));
  }

  int mode_ = kModeHistorical;
  testsupport::TempDir files_;
  testsupport::HubvoxProcess hubvox_{[] {
    testsupport::HubvoxOptions options;
    options.lineTiming = true;
    return options;
  }()};
};

// 500 r/min typed is 33 % of the speed range, which rebuilt would be
// 495 r/min: the drive receives 1,000 steps each time, after the page was
// shown again as often as after it was typed.
TEST_P(TraceLevelTest, TheTypedLevelIsSentAsTypedAfterItsPageIsShownAgain) {
  const LevelShown typed{"33", "500", -33};
  WorkTheSheet([&](CTraceSheet& sheet) {
    wxWindow* page = TriggerOnChannel1(sheet);
    TypeInto(&sheet, page, kCtlLevelValue, "500");
    EXPECT_EQ(ShownOn(page), typed);
    shelltest::ClickButton(&sheet, wxID_OK);
  });
  EXPECT_EQ(TraceAndLevelSent(), 1000) << "500 r/min in the drive's steps";

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "the pages stepped through" : "again");
    WorkTheSheet([&](CTraceSheet& sheet) {
      for (int page = 0; page < sheet.PageCount(); ++page) ASSERT_TRUE(sheet.SelectPage(page));
      ASSERT_TRUE(sheet.SelectPage(kChannel1Page));
      EXPECT_EQ(ShownOn(sheet.Page(kChannel1Page)), typed);
      shelltest::ClickButton(&sheet, wxID_OK);
    });
    EXPECT_FLOAT_EQ(GetWaveSetting(mode_)->fTrgLevelValue[0], 500.0f);
    EXPECT_EQ(TraceAndLevelSent(), 1000);
  }
  shelltest::Pump(100);
  shelltest::SaveWindowPicture(shelltest::MainFrame(), testsupport::ArtifactFolder() + "trace-level-" +
                                                           GetParam().name + ".png");

  // The printed page and the trace file hold the level as typed.
  stWaveInfForPrint printed{};
  getWaveInfForPrint(static_cast<short>(mode_), &printed);
  EXPECT_NE(std::string(printed.triggerLines[0]).find("(500 [r/min])"), std::string::npos) << printed.triggerLines[0];
  const std::string path = files_.file(RealTime() ? "level.RTM" : "level.HIM");
  tracewin::SaveAsFromMenu(path);
  const std::string bytes = platform::ReadWholeFile(path).value_or("");
  ASSERT_GE(bytes.size(), kTraceInfoBytes) << testing::PrintToString(messages_->TextIds());
  float stored = 0;
  std::memcpy(&stored, bytes.data() + kTraceInfoWaveOffset + offsetof(stWaveSetting, fTrgLevelValue), sizeof stored);
  EXPECT_FLOAT_EQ(stored, 500.0f);
}

// Each change of the percent box, the level box or the slider, in turn:
// the other two follow at once. Tabbing through a box without a change
// keeps the level typed last, though its percent is rounded.
TEST_P(TraceLevelTest, PercentLevelAndSliderAgreeAfterAChangeInAnyOfThem) {
  struct Change {
    int box;            // the box typed into, or kCtlLevelSlider
    const char* keys;   // the keys typed (the slider: its position)
    LevelShown shown;
  };
  const std::vector<Change> changes = {
      {kCtlLevelPercent, "30", {"30", "450", -30}},
      {kCtlLevelValue, "600", {"40", "600", -40}},
      {kCtlLevelSlider, "-10", {"10", "150", -10}},
      {kCtlLevelPercent, "-20", {"-20", "-300", 20}},
      {kCtlLevelValue, "510", {"34", "510", -34}},
      {kCtlLevelPercent, "34", {"34", "510", -34}},  // the percent shown: the typed level stays
      {kCtlLevelSlider, "-50", {"50", "750", -50}},
      {kCtlLevelValue, "745", {"50", "745", -50}},
  };
  WorkTheSheet([&](CTraceSheet& sheet) {
    wxWindow* page = TriggerOnChannel1(sheet);
    for (const Change& change : changes) {
      SCOPED_TRACE(testing::Message() << "box " << change.box << ", keys " << change.keys);
      if (change.box == kCtlLevelSlider) DragSlider(page, std::stoi(change.keys));
      else TypeInto(&sheet, page, change.box, change.keys);
      EXPECT_EQ(ShownOn(page), change.shown);
    }
    shelltest::SaveWindowPicture(&sheet, testsupport::ArtifactFolder() + "trace-level-page-" + GetParam().name +
                                             ".png");
    shelltest::ClickButton(&sheet, wxID_OK);
  });
  EXPECT_EQ(+GetWaveSetting(mode_)->nTrgLevel[0], 50);
  EXPECT_FLOAT_EQ(GetWaveSetting(mode_)->fTrgLevelValue[0], 745.0f);
  EXPECT_EQ(TraceAndLevelSent(), 1490);
}

// The level a trace was taken with is what its file's header and its
// printed legend keep, a whole number rounded as the sheet rounds its
// percent: a torque current typed as -37.5 % shows -38 in the percent box,
// and the real-time legend, which printed -37, names -38 too; 333 r/min
// (22 %) is 333 in the header, where 330 stood. A trace triggered only on
// a digital bit keeps no analog level there, nor its unit.
TEST_P(TraceLevelTest, TheHeaderAndTheLegendKeepTheLevelTheTraceWasTakenWith) {
  struct Typed {
    int signal;  // list position: the speed reference, the torque current
    const char* level;
    const char* percent;
    int16_t whole;
    const char* unit;
  };
  // The file's displayed level and its unit.
  auto header = [&](const std::string& name) {
    const std::string path = files_.file(name + (RealTime() ? ".RTM" : ".HIM"));
    tracewin::SaveAsFromMenu(path);
    const std::string bytes = platform::ReadWholeFile(path).value_or("");
    EXPECT_GE(bytes.size(), kTraceInfoBytes) << testing::PrintToString(messages_->TextIds());
    std::pair<int16_t, std::string> level{-1, ""};
    if (bytes.size() < kTraceInfoBytes) return level;
    const char* wave = bytes.data() + kTraceInfoWaveOffset;
    std::memcpy(&level.first, wave + offsetof(stWaveSetting, nTrgLevelDisp), sizeof level.first);
    level.second = std::string(wave + offsetof(stWaveSetting, szTrgLevelUnit));
    return level;
  };
  for (const Typed& t : {Typed{6, "-37.5", "-38", -38, "[%]"}, Typed{0, "333", "22", 333, "[r/min]"}}) {
    SCOPED_TRACE(t.level);
    WorkTheSheet([&](CTraceSheet& sheet) {
      wxWindow* page = TriggerOnChannel1(sheet);
      Pick(page, kCtlAnSignalList, t.signal);
      TypeInto(&sheet, page, kCtlLevelValue, t.level);
      EXPECT_EQ(ShownOn(page).percent, t.percent);
      EXPECT_EQ(ShownOn(page).level, t.level);
      shelltest::ClickButton(&sheet, wxID_OK);
    });
    TraceAndLevelSent();
    stWaveInfForPrint printed{};
    getWaveInfForPrint(static_cast<short>(mode_), &printed);
    const std::string legend = std::string("level ") + (RealTime() ? std::to_string(t.whole) : t.percent) + " (" +
                               t.level + " " + t.unit + ")";
    EXPECT_NE(std::string(printed.triggerLines[0]).find(legend), std::string::npos) << printed.triggerLines[0];
    EXPECT_EQ(header(std::string("level") + t.percent), std::make_pair(t.whole, std::string(t.unit)));
  }

  // The next trace triggers on digital bit 0 of a fourth channel.
  stWaveSetting& w = *GetWaveSetting(mode_);
  ASSERT_EQ(w.nAnalogCh, 3);
  w.nDigitalCh = 1;
  w.nChKind[3] = kSlotDigital;
  w.bySignalSel[3] = w.byFileNo[3] = w.byBitPos[3] = 0;
  w.nTrgOn[0] = 0;
  w.nTrgCond[0] = 0;
  w.nTrgOn[3] = 1;
  w.nTrgCond[3] = 1;
  TraceAndLevelSent();
  EXPECT_EQ(header("digital"), std::make_pair(int16_t{0}, std::string()));
}

INSTANTIATE_TEST_SUITE_P(Windows, TraceLevelTest,
                         ::testing::Values(WindowCase{"Historical", kModeHistorical},
                                           WindowCase{"RealTime", kModeRealTime}),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

}  // namespace
