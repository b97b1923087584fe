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
#include "trace/htmdoc.h"
#include "trace/htmview.h"
#include "trace/rtmdoc.h"
#include "trace/rtmview.h"
#include "trace/tracesheet.h"
#include "trace/tracesheetpage.h"

namespace {

using namespace trace;

constexpr int kCompositionPage = 0;
constexpr int kSummaryPage = 9;
constexpr int kOthersPage = 10;
constexpr int kStation = 256;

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

class TraceSignalsTest : public shelltest::ShellTest, public ::testing::WithParamInterface<ChannelSetUp> {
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

  void ExpectBlockCarriesTheShownSignals(const ChannelSetUp& c, const std::vector<std::string>& shown) {
    EXPECT_EQ(shown, std::vector<std::string>(c.shown.begin(), c.shown.end())) << "what the sheet shows";
    const std::string state = hubvox_.Must("trace 256");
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

  testsupport::HubvoxProcess hubvox_{LineTimed()};
};

TEST_P(TraceSignalsTest, HistoricalReadSendsTheSignalsTheSheetShows) {
  const ChannelSetUp& c = GetParam();
  shelltest::PostCommand(shelltest::MainFrame(), shell::kCmdHistTrace);
  CHtmView* view = nullptr;
  ASSERT_TRUE(shelltest::PumpUntil([&] {
    for (wxDocument* doc : shelltest::App().GetDocManager()->GetDocumentsVector())
      if (dynamic_cast<CHtmDoc*>(doc)) view = dynamic_cast<CHtmView*>(doc->GetFirstView());
    return view != nullptr;
  }));
  const std::vector<std::string> shown = WorkTheSheet(view->Form(), kCmdHtmSettings, false, c);
  shelltest::ClickButton(view->Form(), kCmdHtmRead);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return !view->IsReading(); }, 30000));
  ExpectBlockCarriesTheShownSignals(c, shown);
}

TEST_P(TraceSignalsTest, RealTimeTraceWithItsTriggerMethodSendsTheSignalsTheSheetShows) {
  const ChannelSetUp& c = GetParam();
  shelltest::PostCommand(shelltest::MainFrame(), shell::kCmdRealTrace);
  CRtmView* view = nullptr;
  ASSERT_TRUE(shelltest::PumpUntil([&] {
    for (wxDocument* doc : shelltest::App().GetDocManager()->GetDocumentsVector())
      if (dynamic_cast<CRtmDoc*>(doc)) view = dynamic_cast<CRtmView*>(doc->GetFirstView());
    return view != nullptr;
  }));
  for (int s = 0; s < kSlotCount; ++s) GetWaveSetting(kModeRealTime)->nConnNo[s] = 1;
  const std::vector<std::string> shown = WorkTheSheet(view->GetForm(), kCtlSettings, true, c);
  ASSERT_EQ(int{GetWaveSetting(kModeRealTime)->nRealMethod}, 1);
  shelltest::ClickButton(view->GetForm(), kCtlStartStop);
  ASSERT_EQ(nRealTraceState.load(), kTraceRunning) << testing::PrintToString(messages_->TextIds());
  ExpectBlockCarriesTheShownSignals(c, shown);
  shelltest::ClickButton(view->GetForm(), kCtlStartStop);
  EXPECT_TRUE(shelltest::PumpUntil([&] { return nRealTraceState.load() == kTraceIdle; }, 10000));
}

INSTANTIATE_TEST_SUITE_P(SetUps, TraceSignalsTest, ::testing::ValuesIn(SetUps()),
                         [](const ::testing::TestParamInfo<ChannelSetUp>& info) { return std::string(info.param.name); });

}  // namespace
