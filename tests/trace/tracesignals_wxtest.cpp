// What the drive is told to record, in both trace windows: every analog
// channel in use goes out with the function-code number and group of the
// signal the settings sheet shows for it, whether the user picked it or
// left the slot as the sheet offered it. The sheet is worked through its
// controls in a main window of 800 x 600, the trace is started with the
// window's own button, and the block is the one hubvox's drive received.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <regex>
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
#include "trace/core/chcomposition.h"
#include "trace/core/traceids.h"
#include "trace/core/tracestate.h"
#include "trace/core/tracestore.h"
#include "trace/htmdoc.h"
#include "trace/htmview.h"
#include "trace/rtmdoc.h"
#include "trace/rtmview.h"
#include "trace/tracesheet.h"
#include "trace/tracesheetpage.h"
#include "trace/tracemeasuredlg.h"
#include "textformat.h"
#include "tracewindowtest.h"

namespace {

using namespace trace;

constexpr int kCompositionPage = 0;
constexpr int kSummaryPage = 9;
constexpr int kOthersPage = 10;
constexpr int kStation = 256;
constexpr int16_t kTracedType = 4;  // the only inverter type the sample installation traces

// Code number and group of every analog signal of the sample Kemrin.INI,
// by name, read here from the file itself.
std::map<std::string, std::pair<int, int>> KemrinAnalogCodes() {
  const std::string text =
      platform::ReadWholeFile(testsupport::SourceFolder() + "data/program/Kemrin.INI").value_or("");
  std::map<int, std::string> names;
  std::map<int, int> groups, numbers;
  const std::regex line(R"(Analog_(Name|FncKind|FncNo)(\d+)=([^\r\n]*))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it) {
    const int n = std::stoi((*it)[2]);
    if ((*it)[1] == "Name") names[n] = (*it)[3];
    else if ((*it)[1] == "FncKind") groups[n] = std::stoi((*it)[3]);
    else numbers[n] = std::stoi((*it)[3]);
  }
  std::map<std::string, std::pair<int, int>> codes;
  for (const auto& [n, name] : names) codes[name] = {numbers[n], groups[n]};
  return codes;
}

// The bytes of the last parameter block the drive received, from hubvox's
// "trace" answer.
std::vector<int> BlockSent(const std::string& traceState) {
  std::vector<int> bytes;
  const size_t at = traceState.find("block=");
  if (at == std::string::npos) return bytes;
  for (size_t k = at + 6; k + 1 < traceState.size() && std::isxdigit(traceState[k]) && std::isxdigit(traceState[k + 1]);
       k += 2)
    bytes.push_back(std::stoi(traceState.substr(k, 2), nullptr, 16));
  return bytes;
}

// A choice or radio button worked as the toolkit reports it.
void Pick(wxWindow* page, int id, int position) {
  auto* choice = shelltest::Control<wxChoice>(page, id);
  ASSERT_NE(choice, nullptr);
  choice->SetSelection(position);
  wxCommandEvent event(wxEVT_CHOICE, id);
  event.SetEventObject(choice);
  event.SetInt(position);
  choice->ProcessWindowEvent(event);
}
void Check(wxWindow* page, int id) {
  auto* radio = shelltest::Control<wxRadioButton>(page, id);
  ASSERT_NE(radio, nullptr);
  radio->SetValue(true);
  wxCommandEvent event(wxEVT_RADIOBUTTON, id);
  event.SetEventObject(radio);
  event.SetInt(1);
  radio->ProcessWindowEvent(event);
}

struct ChannelSetUp {
  const char* name;
  int analog, digital;                   // -1: the counts the sheet offers
  std::vector<std::pair<int, int>> picks;  // slot, list position chosen
  std::vector<const char*> shown;        // the signal of each analog slot
};

void PrintTo(const ChannelSetUp& c, std::ostream* os) { *os << c.name; }

// Fresh settings offer 3 analog channels: Speed reference, Torque current
// and Load factor.
const std::vector<ChannelSetUp>& SetUps() {
  static const std::vector<ChannelSetUp> cases = {
      {"DefaultsNeverTouched", -1, -1, {}, {"Speed reference", "Torque current", "Load factor"}},
      {"DefaultsWithTwoDigital", 3, 2, {}, {"Speed reference", "Torque current", "Load factor"}},
      {"OnePickedTheOthersLeft", -1, -1, {{2, 3}}, {"Speed reference", "Torque current", "Output current"}},
      {"FourthChannelAddedAndSecondPicked", 4, 0, {{1, 5}}, {"Speed reference", "DC link voltage", "Load factor",
                                                               "Speed reference"}},
      {"TwoAnalogTheFirstPicked", 2, 1, {{0, 1}}, {"Motor speed", "Torque current"}},
  };
  return cases;
}

testsupport::HubvoxOptions LineTimed() {
  testsupport::HubvoxOptions options;
  options.lineTiming = true;
  return options;
}

class TraceSignalsWindow : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hubvox_.started());
    testsupport::WriteConnectionFile(registry_.settingsFolder(), {{1, 1, kStation, "simulator"}}, 1);
    WriteSetting("Pelvok", "InitialMenu", "0");
    ASSERT_TRUE(Start());
    shelltest::MainFrame()->SetSize(800, 600);
    hubvox_.Must("trace 256 prepare=0 length=100 clock=real");
  }
  void TearDown() override {
    for (int mode : {kModeHistorical, kModeRealTime}) {
      TraceRunState(mode) = kTraceIdle;
      TraceUnsaved(mode) = 0;
    }
  }

  // The sheet as the user works it: the channel counts, the signals picked,
  // channel 1 as the trigger (rising edge) and, in the real-time window,
  // the trigger method on. What the summary page shows of each analog
  // channel is returned.
  std::vector<std::string> WorkTheSheet(wxWindow* form, int settingsButton, bool realTime, const ChannelSetUp& c) {
    std::vector<std::string> shown;
    shelltest::ModalScript script;
    script.Then([&](wxDialog* dialog) {
      auto* sheet = dynamic_cast<CTraceSheet*>(dialog);
      ASSERT_NE(sheet, nullptr);
      if (realTime) {
        ASSERT_TRUE(sheet->SelectPage(kOthersPage));
        auto* method = shelltest::Control<wxCheckBox>(sheet->Page(kOthersPage), kCtlTriggerMethod);
        ASSERT_NE(method, nullptr);
        method->SetValue(true);
        wxCommandEvent event(wxEVT_CHECKBOX, kCtlTriggerMethod);
        event.SetEventObject(method);
        event.SetInt(1);
        method->ProcessWindowEvent(event);
      }
      if (c.analog >= 0) {
        ASSERT_TRUE(sheet->SelectPage(kCompositionPage));
        Check(sheet->Page(kCompositionPage), AnalogButton(c.analog));
        if (c.analog < kAnalogCount) Check(sheet->Page(kCompositionPage), DigitalButton(c.analog, c.digital));
      }
      for (const auto& [slot, position] : c.picks) {
        ASSERT_TRUE(sheet->SelectPage(1 + slot));
        Pick(sheet->Page(1 + slot), kCtlAnSignalList, position);
      }
      ASSERT_TRUE(sheet->SelectPage(1));
      Check(sheet->Page(1), kCtlTriggerCh1);
      ASSERT_TRUE(sheet->SelectPage(kSummaryPage));
      for (size_t s = 0; s < c.shown.size(); ++s)
        shown.push_back(shelltest::Control<wxStaticText>(sheet->Page(kSummaryPage), kCtlSumSignal[s])
                            ->GetLabel()
                            .utf8_string());
      shelltest::ClickButton(sheet, wxID_OK);
    });
    shelltest::ClickButton(form, settingsButton);
    EXPECT_EQ(script.Opened(), 1);
    return shown;
  }

  void ExpectBlockCarriesTheShownSignals(const ChannelSetUp& c, const std::vector<std::string>& shown,
                                         std::string state = {}) {
    EXPECT_EQ(shown, std::vector<std::string>(c.shown.begin(), c.shown.end())) << "what the sheet shows";
    if (state.empty()) state = hubvox_.Must("trace 256");
    const std::vector<int> block = BlockSent(state);
    SCOPED_TRACE(state);
    ASSERT_EQ(block.size(), 30u) << "a block reached the drive; messages "
                                 << testing::PrintToString(messages_->TextIds());
    const auto codes = KemrinAnalogCodes();
    for (size_t s = 0; s < c.shown.size(); ++s) {
      ASSERT_EQ(codes.count(c.shown[s]), 1u) << c.shown[s];
      const auto [number, group] = codes.at(c.shown[s]);
      EXPECT_EQ(block[10 + 2 * s], number) << "channel " << s + 1 << ", " << c.shown[s];
      EXPECT_EQ(block[11 + 2 * s], group) << "channel " << s + 1 << ", " << c.shown[s];
    }
  }

  // The trace window of a mode, opened by the main window's command.
  CHtmView* OpenHistorical() {
    shelltest::PostCommand(shelltest::MainFrame(), shell::kCmdHistTrace);
    CHtmView* view = nullptr;
    EXPECT_TRUE(shelltest::PumpUntil([&] {
      for (wxDocument* doc : shelltest::App().GetDocManager()->GetDocumentsVector())
        if (dynamic_cast<CHtmDoc*>(doc)) view = dynamic_cast<CHtmView*>(doc->GetFirstView());
      return view != nullptr;
    }));
    return view;
  }
  CRtmView* OpenRealTime() {
    shelltest::PostCommand(shelltest::MainFrame(), shell::kCmdRealTrace);
    CRtmView* view = nullptr;
    EXPECT_TRUE(shelltest::PumpUntil([&] {
      for (wxDocument* doc : shelltest::App().GetDocManager()->GetDocumentsVector())
        if (dynamic_cast<CRtmDoc*>(doc)) view = dynamic_cast<CRtmView*>(doc->GetFirstView());
      return view != nullptr;
    }));
    return view;
  }

  // A historical read run to its end with the window's own button.
  void Read(CHtmView* view) {
    shelltest::ClickButton(view->Form(), kCmdHtmRead);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return !view->IsReading(); }, 30000));
  }
  // A real-time trace started with the window's own button, its block
  // looked at while it runs, and stopped.
  std::string StartAndStop(CRtmView* view) {
    shelltest::ClickButton(view->GetForm(), kCtlStartStop);
    EXPECT_EQ(nRealTraceState.load(), kTraceRunning) << testing::PrintToString(messages_->TextIds());
    const std::string state = hubvox_.Must("trace 256");
    shelltest::ClickButton(view->GetForm(), kCtlStartStop);
    EXPECT_TRUE(shelltest::PumpUntil([&] { return nRealTraceState.load() == kTraceIdle; }, 10000));
    return state;
  }

  testsupport::HubvoxProcess hubvox_{LineTimed()};
};

class TraceSignalsTest : public TraceSignalsWindow, public ::testing::WithParamInterface<ChannelSetUp> {};

TEST_P(TraceSignalsTest, HistoricalReadSendsTheSignalsTheSheetShows) {
  const ChannelSetUp& c = GetParam();
  CHtmView* view = OpenHistorical();
  ASSERT_NE(view, nullptr);
  const std::vector<std::string> shown = WorkTheSheet(view->Form(), kCmdHtmSettings, false, c);
  Read(view);
  ExpectBlockCarriesTheShownSignals(c, shown);
}

TEST_P(TraceSignalsTest, RealTimeTraceWithItsTriggerMethodSendsTheSignalsTheSheetShows) {
  const ChannelSetUp& c = GetParam();
  CRtmView* view = OpenRealTime();
  ASSERT_NE(view, nullptr);
  for (int s = 0; s < kSlotCount; ++s) GetWaveSetting(kModeRealTime)->nConnNo[s] = 1;
  const std::vector<std::string> shown = WorkTheSheet(view->GetForm(), kCtlSettings, true, c);
  ASSERT_EQ(int{GetWaveSetting(kModeRealTime)->nRealMethod}, 1);
  const std::string state = StartAndStop(view);
  ExpectBlockCarriesTheShownSignals(c, shown, state);
}

// The worked example of the block: channels 1 and 2 analog at list
// positions 0 and 6 with the codes given (group and number; 0 and 0: none
// stored), channels 3 and 4 digital (file 1 bit 4 triggering on its rising
// edge, file 2 bit 7), sampling index 2, 100 samples before the trigger.
stWaveSetting WorkedExample(std::pair<int, int> codes1, std::pair<int, int> codes2, bool realTime) {
  stWaveSetting w{};
  w.nAnalogCh = 2;
  w.nDigitalCh = 2;
  const int16_t kinds[kSlotCount] = {kSlotAnalog, kSlotAnalog, kSlotDigital, kSlotDigital};
  std::memcpy(w.nChKind, kinds, sizeof kinds);
  w.bySignalSel[0] = 0;
  w.bySignalSel[1] = 6;
  w.byFncKind[0] = static_cast<uint8_t>(codes1.first);
  w.byFncNo[0] = static_cast<uint8_t>(codes1.second);
  w.byFncKind[1] = static_cast<uint8_t>(codes2.first);
  w.byFncNo[1] = static_cast<uint8_t>(codes2.second);
  w.nFilter[0] = w.nFilter[1] = 5;
  w.byFileNo[2] = 1;
  w.bySignalSel[2] = w.byBitPos[2] = 4;
  w.nTrgOn[2] = 1;
  w.nTrgCond[2] = 1;
  w.byFileNo[3] = 2;
  w.bySignalSel[3] = w.byBitPos[3] = 7;
  w.nSamplingIdx = 2;
  w.nPreTrigger = 100;
  w.nRealMethod = realTime ? 1 : 0;
  for (int s = 0; s < kSlotCount; ++s) {
    w.nConnNo[s] = 1;
    w.nInvType[s] = kTracedType;
  }
  return w;
}

// The block's bytes as hubvox shows them, in hex.
std::string BlockHex(const std::string& traceState) {
  std::string hex;
  for (int byte : BlockSent(traceState)) hex += platform::Format("%02x", byte);
  return hex;
}

class StoredCodesTest : public TraceSignalsWindow {
 protected:
  void WriteSettings(int mode, const stWaveSetting& w) {
    testsupport::WriteFile(GetWaveSettingPath(mode), std::string(reinterpret_cast<const char*>(&w), sizeof w));
  }
};

// The drive is sent the codes the settings hold for a channel, whatever
// signal its list position names (the worked example byte for byte); a
// channel the settings hold no codes for goes out with those of the signal
// its position names (speed reference 8/1, torque current 8/15).
TEST_F(StoredCodesTest, TheReadSendsTheStoredCodesAndTheShownSignalsWhereNoneAreStored) {
  struct Case {
    const char* name;
    std::pair<int, int> codes1, codes2;  // group, number
    const char* block;
  };
  const Case cases[] = {
      {"codes stored", {3, 5}, {3, 8}, "024200000101505000000503080300000000271400000000000064000000"},
      {"none stored", {0, 0}, {0, 0}, "024200000101505000000108" "0f0800000000271400000000000064000000"},
  };
  CHtmView* view = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSettings(kModeHistorical, WorkedExample(c.codes1, c.codes2, false));
    if (view == nullptr) {
      view = OpenHistorical();
      ASSERT_NE(view, nullptr);
    } else {
      ReadWaveSetting(kModeHistorical);  // as the window finds the file when it opens
    }
    Read(view);
    EXPECT_EQ(BlockHex(hubvox_.Must("trace 256")), c.block) << testing::PrintToString(messages_->TextIds());
  }
  shelltest::Pump(100);
  shelltest::SaveWindowPicture(shelltest::MainFrame(), testsupport::ArtifactFolder() + "trace-worked-example.png");
}

// The real-time window sends the stored codes alike.
TEST_F(StoredCodesTest, TheRealTimeTraceSendsTheStoredCodes) {
  WriteSettings(kModeRealTime, WorkedExample({3, 5}, {3, 8}, true));
  CRtmView* view = OpenRealTime();
  ASSERT_NE(view, nullptr);
  const std::vector<int> block = BlockSent(StartAndStop(view));
  ASSERT_EQ(block.size(), 30u) << testing::PrintToString(messages_->TextIds());
  EXPECT_EQ(std::vector<int>(block.begin() + 10, block.begin() + 14), (std::vector<int>{5, 3, 8, 3}));
}

// An installation whose signal table names no signal at its third place:
// the page lists the named signals only, and the signal of a list
// position, its name on the summary and the measurement page and the codes
// the drive is sent are all those of the signal the list shows there.
class UnnamedSignalTest : public TraceSignalsWindow {
 protected:
  void SetUp() override {
    std::filesystem::create_symlink(testsupport::InstalledProgramFolder() + "libgrafel.so",
                                    program_.file("libgrafel.so"));
    const std::string kemrin = program_.file("Kemrin.INI");
    std::string text = platform::ReadWholeFile(kemrin).value_or("");
    const std::string named = "Analog_Name3=Output frequency";
    ASSERT_NE(text.find(named), std::string::npos);
    text.replace(text.find(named), named.size(), "Analog_Name3=");
    testsupport::WriteFile(kemrin, text);
    TraceSignalsWindow::SetUp();
  }
  testsupport::ProgramFolderCopy program_;
};

TEST_F(UnnamedSignalTest, TheListTheNamesAndTheCodesAgree) {
  // Positions 2 and 6 of the list: the table's fourth and seventh signals.
  const ChannelSetUp c{"UnnamedThirdSignal", 2, 0, {{0, 2}, {1, 6}}, {"Output current", "Torque reference"}};
  CHtmView* view = OpenHistorical();
  ASSERT_NE(view, nullptr);
  const std::vector<std::string> shown = WorkTheSheet(view->Form(), kCmdHtmSettings, false, c);
  Read(view);
  ExpectBlockCarriesTheShownSignals(c, shown);
  EXPECT_EQ(tracewin::FieldText(view->MeasureDialog(), kCtlMeasureName[0]), "Output current");
  EXPECT_EQ(tracewin::FieldText(view->MeasureDialog(), kCtlMeasureName[1]), "Torque reference");
}

INSTANTIATE_TEST_SUITE_P(SetUps, TraceSignalsTest, ::testing::ValuesIn(SetUps()),
                         [](const ::testing::TestParamInfo<ChannelSetUp>& info) { return std::string(info.param.name); });

}  // namespace
