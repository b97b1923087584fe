// The trial-run window as the main window opens it, through hubvox's
// simulated drive: the direction toggles and stop as they reach the drive,
// a failed send, the bit-0 terminal, no command before the drive answered,
// the zeros every close writes, and Reconnect after a silent drive on the
// simulator's connection and on a station's.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "connectionfile.h"
#include "hubvoxfixture.h"
#include "monitor/core/monitorids.h"
#include "monitor/trialdlg.h"
#include "monitorwindows.h"
#include "monitor/trialdoc.h"
#include "monitor/trialview.h"
#include "shell/core/shellids.h"
#include "shell/doctemplate.h"
#include "shell/mainframe.h"
#include "shell/tavrelapp.h"
#include "shelltest.h"
#include "testsupport.h"
#include "wxresources.h"

namespace {

constexpr int kSim = 256;

class TrialRunTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hubvox_.started());
    WriteSetting("Pelvok", "InitialMenu", "0");
    hubvox_.SetCode(kSim, "y99", 3);  // run and speed through the link
    testsupport::WriteConnectionFile(registry_.settingsFolder(), {{1, 1, kSim, "Simulator"}}, 1);
  }
  void TearDown() override { ShutDown(); }

  static CTrialView* FirstView() {
    for (wxDocument* doc : shelltest::App().GetDocManager()->GetDocumentsVector())
      if (dynamic_cast<CTrialDoc*>(doc)) return dynamic_cast<CTrialView*>(doc->GetFirstView());
    return nullptr;
  }
  CTrialDlg* Open() {
    shelltest::PostCommand(shelltest::MainFrame(), shell::kCmdTrialRun);
    if (!shelltest::PumpUntil([&] { return FirstView() != nullptr; })) return nullptr;
    return FirstView()->GetDialog();
  }
  CTrialDlg* OpenConnected() {
    CTrialDlg* dialog = Open();
    if (dialog && !shelltest::PumpUntil([&] { return dialog->IsConnected(); }, 8000)) return nullptr;
    return dialog;
  }
  static bool Pressed(CTrialDlg* dialog, int id) { return dialog->Toggle(id)->GetValue(); }
  int Code(const char* name) { return hubvox_.GetCode(kSim, name); }

  testsupport::HubvoxProcess hubvox_;
};

TEST_F(TrialRunTest, ForwardWhileReversePressedSendsForwardOnlyAndStopClearsBoth) {
  hubvox_.SetCode(kSim, "S01", 10000);
  ASSERT_TRUE(Start());
  CTrialDlg* dialog = OpenConnected();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(shelltest::MainFrame()->IsTrialOpen());
  dialog->ClickToggle(monitor::kCtlTrialReverse);
  EXPECT_EQ(Code("S06"), 0x0002);
  dialog->ClickToggle(monitor::kCtlTrialReverse);  // locked: a click does not release it
  EXPECT_TRUE(Pressed(dialog, monitor::kCtlTrialReverse));
  dialog->ClickToggle(monitor::kCtlTrialForward);
  EXPECT_EQ(Code("S06"), 0x0001);
  EXPECT_TRUE(Pressed(dialog, monitor::kCtlTrialForward));
  EXPECT_FALSE(Pressed(dialog, monitor::kCtlTrialReverse));
  EXPECT_TRUE(shelltest::PumpUntil([&] { return (Code("M14") & 0x3) == 0x1; }));  // the drive runs forward

  dialog->ClickToggle(monitor::kCtlTrialStop);
  EXPECT_EQ(Code("S06") & 0x3, 0);
  EXPECT_FALSE(Pressed(dialog, monitor::kCtlTrialForward));
  EXPECT_FALSE(Pressed(dialog, monitor::kCtlTrialStop));

  // The drive runs on a word the toggles do not show: stop still sends.
  hubvox_.SetCode(kSim, "S06", 0x0005);
  dialog->ClickToggle(monitor::kCtlTrialStop);
  EXPECT_EQ(Code("S06") & 0x3, 0);
}

TEST_F(TrialRunTest, AFailedSendLeavesTheTogglesAtTheDrivesWordAndBitZeroIsNotOperable) {
  ASSERT_TRUE(Start());
  CTrialDlg* dialog = OpenConnected();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return dialog->Toggle(monitor::kCtlTrialItemToggle[0])->IsEnabled(); }));
  dialog->ClickToggle(monitor::kCtlTrialItemToggle[0]);  // X1: bit 2
  EXPECT_EQ(Code("S06"), 0x0004);
  hubvox_.Fault("all", "noreply");
  dialog->ClickToggle(monitor::kCtlTrialItemToggle[1]);  // X2: bit 3, not delivered
  hubvox_.Must("clear");
  EXPECT_TRUE(Pressed(dialog, monitor::kCtlTrialItemToggle[0]));
  EXPECT_FALSE(Pressed(dialog, monitor::kCtlTrialItemToggle[1]));
  EXPECT_EQ(dialog->CommandWord(), 0x0004);
  EXPECT_EQ(Code("S06"), 0x0004);

  // FWD's terminal item sits at bit 0: shown, never operated.
  wxToggleButton* fwdItem = dialog->Toggle(monitor::kCtlTrialItemToggle[4]);
  EXPECT_FALSE(fwdItem->IsEnabled());
  dialog->ClickToggle(monitor::kCtlTrialItemToggle[4]);
  EXPECT_EQ(Code("S06"), 0x0004);
}

TEST_F(TrialRunTest, ClosingWritesTheZerosAndTheScreenshotShowsARunningDrive) {
  hubvox_.SetCode(kSim, "S08", 50);
  hubvox_.SetCode(kSim, "y99", 0);  // the window's operation switch hands the drive to the link
  // A main window of a common screen's size, large enough for the whole window.
  for (auto [key, value] : {std::pair{"MainWndX", "0"}, {"MainWndY", "0"}, {"MainWndW", "1200"}, {"MainWndH", "900"}})
    WriteSetting("Display", key, value);
  // The values a user watches while the drive runs up.
  for (auto [key, value] : {std::pair{"Monitor_Index1", "2"}, {"Monitor_Index2", "3"}, {"Monitor_Index3", "4"}})
    WriteSetting("TrialRun", key, value);
  ASSERT_TRUE(Start());
  CTrialDlg* dialog = OpenConnected();
  ASSERT_NE(dialog, nullptr);
  // Speed and run command stay with the terminals until the switch hands them to the link.
  EXPECT_FALSE(dialog->Toggle(monitor::kCtlTrialWrite)->IsEnabled());
  EXPECT_FALSE(dialog->Toggle(monitor::kCtlTrialForward)->IsEnabled());
  auto* switchList = dynamic_cast<wxChoice*>(dialog->FindWindow(monitor::kCtlTrialSwitchList));
  ASSERT_NE(switchList, nullptr);
  switchList->SetSelection(3);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return dialog->Toggle(monitor::kCtlTrialSwitch)->IsEnabled(); }));
  dialog->ClickToggle(monitor::kCtlTrialSwitch);
  EXPECT_EQ(Code("y99"), 3);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return dialog->Toggle(monitor::kCtlTrialWrite)->IsEnabled(); }));
  auto* speed = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(monitor::kCtlTrialSpeed));
  ASSERT_NE(speed, nullptr);
  speed->SetValue("10000");
  dialog->ClickToggle(monitor::kCtlTrialWrite);
  EXPECT_EQ(Code("S01"), 10000);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return dialog->Toggle(monitor::kCtlTrialForward)->IsEnabled(); }));
  dialog->ClickToggle(monitor::kCtlTrialForward);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return Code("W05") == (0x4000 | 7500); }, 8000));
  shelltest::Pump(1200);  // the window shows the drive at speed
  const wxSize best = dialog->GetBestSize();
  const wxSize shown = dialog->GetSize();
  EXPECT_TRUE(shown.x >= best.x && shown.y >= best.y) << "the frame cuts the window";
  shelltest::SaveWindowPicture(FirstView()->GetFrame(), testsupport::ArtifactFolder() + "monitor-trialrun.png");

  wxCommandEvent close(wxEVT_BUTTON, monitor::kCtlTrialClose);
  dialog->GetEventHandler()->ProcessEvent(close);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return FirstView() == nullptr; }, 15000));
  EXPECT_EQ(Code("S06"), 0);
  EXPECT_EQ(Code("S01"), 0);
  EXPECT_EQ(Code("S08"), 0);
  EXPECT_EQ(Code("S09"), 0);
  EXPECT_EQ(Code("y99"), 0);
  EXPECT_FALSE(shelltest::MainFrame()->IsTrialOpen());
}

TEST_F(TrialRunTest, TheMainWindowClosingStopsTheDriveToo) {
  ASSERT_TRUE(Start());
  CTrialDlg* dialog = OpenConnected();
  ASSERT_NE(dialog, nullptr);
  dialog->ClickToggle(monitor::kCtlTrialForward);
  ASSERT_EQ(Code("S06"), 1);
  // The main window refuses while the trial run is open; the window's own
  // frame going with the document writes the zeros.
  EXPECT_FALSE(shelltest::MainFrame()->Close(false));
  FirstView()->GetDocument()->GetDocumentManager()->CloseDocuments(true);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return FirstView() == nullptr; }, 15000));
  EXPECT_EQ(Code("S06"), 0);
  EXPECT_EQ(Code("y99"), 0);
}

// Speed 5000 written, the drive runs forward; the message manager stops
// answering. Neither STOP nor the close can reach the drive: each tells the
// user at once, the window keeps showing what the drive still has (the
// direction, the speed a switch position would have zeroed), the close goes
// on, and the drive, once the manager answers again, runs as it was told.
TEST_F(TrialRunTest, AStopOrACloseThatDoesNotReachTheDriveIsToldAndTheWindowShowsWhatTheDriveHas) {
  testsupport::WriteSerialSettings(registry_.settingsFolder(), testsupport::FrozenManagerCases()[0].settings);
  ASSERT_TRUE(Start());
  CTrialDlg* dialog = OpenConnected();
  ASSERT_NE(dialog, nullptr);
  auto* speed = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(monitor::kCtlTrialSpeed));
  ASSERT_NE(speed, nullptr);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return dialog->Toggle(monitor::kCtlTrialWrite)->IsEnabled(); }));
  speed->SetValue("5000");
  dialog->ClickToggle(monitor::kCtlTrialWrite);
  ASSERT_EQ(Code("S01"), 5000);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return dialog->Toggle(monitor::kCtlTrialForward)->IsEnabled(); }));
  dialog->ClickToggle(monitor::kCtlTrialForward);
  ASSERT_EQ(Code("S06"), 1);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return (Code("M14") & 0x3) == 0x1; }));  // the drive runs forward
  auto stopsTold = [&] {
    const std::vector<uint32_t> ids = messages_->TextIds();
    return std::count(ids.begin(), ids.end(), monitor::kTxtTrialStopNotDelivered);
  };
  {
    testsupport::FrozenHubvox frozen(hubvox_);
    dialog->ClickToggle(monitor::kCtlTrialStop);
    EXPECT_EQ(stopsTold(), 1) << "STOP tells at once that the drive may still run";
    EXPECT_TRUE(Pressed(dialog, monitor::kCtlTrialForward)) << "the drive still has the forward command";
    EXPECT_FALSE(Pressed(dialog, monitor::kCtlTrialStop));
    EXPECT_EQ(dialog->CommandWord(), 0x0001);
    shelltest::SaveWindowPicture(shelltest::MainFrame(),
                                 testsupport::ArtifactFolder() + "monitor-trialrun-stop-not-delivered.png");

    // Switch position 0 first takes the speed away; the drive does not get the 0.
    ASSERT_TRUE(dialog->Toggle(monitor::kCtlTrialSwitch)->IsEnabled());
    dialog->ClickToggle(monitor::kCtlTrialSwitch);
    EXPECT_EQ(speed->GetValue(), "5000") << "the speed the drive still has";

    wxCommandEvent close(wxEVT_BUTTON, monitor::kCtlTrialClose);
    dialog->GetEventHandler()->ProcessEvent(close);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return FirstView() == nullptr; }, 60000)) << "the close goes on";
    EXPECT_EQ(stopsTold(), 2) << "the close tells too";
  }
  EXPECT_FALSE(shelltest::MainFrame()->IsTrialOpen());
  EXPECT_EQ(Code("S06"), 0x0001) << "the drive still runs, as the window said";
  EXPECT_EQ(Code("S01"), 5000);
  EXPECT_EQ(Code("y99"), 3);
}

// Write takes the speed, the acceleration and the deceleration in turn and
// refuses only a value outside the drive's range: the values written stay
// written, and each refused one is named as not written.
TEST_F(TrialRunTest, AWriteWithARefusedValueWritesTheOthersAndNamesTheOneNotWritten) {
  ASSERT_TRUE(Start());
  CTrialDlg* dialog = OpenConnected();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return dialog->Toggle(monitor::kCtlTrialWrite)->IsEnabled(); }));
  auto edit = [&](int id) { return dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id)); };
  struct Case {
    const char *speed, *acceleration, *deceleration;
    int s01, s08, s09;  // on the drive afterwards
    std::vector<std::string> told;  // the texts of the messages
  } cases[] = {
      {"10000", "abc", "1.5", 10000, 180, 150,
       {"The acceleration time \"abc\" is not a value from 0 to 99.99, the range the drive takes, so it was not written."}},
      {"30000", "2.5", "100", 10000, 250, 150,
       {"The speed instruction \"30000\" is not a value from 0 to 20000, the range the drive takes, so it was not written.",
        "The deceleration time \"100\" is not a value from 0 to 99.99, the range the drive takes, so it was not written."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    messages_->Clear();
    edit(monitor::kCtlTrialSpeed)->SetValue(c.speed);
    edit(monitor::kCtlTrialAcceleration)->SetValue(c.acceleration);
    edit(monitor::kCtlTrialDeceleration)->SetValue(c.deceleration);
    dialog->ClickToggle(monitor::kCtlTrialWrite);
    EXPECT_EQ(Code("S01"), c.s01);
    EXPECT_EQ(Code("S08"), c.s08);
    EXPECT_EQ(Code("S09"), c.s09);
    std::vector<std::string> told;
    for (const auto& shown : messages_->Messages()) {
      EXPECT_EQ(shown.request.textId, monitor::kTxtTrialValueOutOfRange);
      told.push_back(shown.request.text);
    }
    EXPECT_EQ(told, c.told);
  }
}

TEST_F(TrialRunTest, NoCommandGoesToADriveThatHasNotAnswered) {
  hubvox_.Fault("all", "noreply");
  ASSERT_TRUE(Start());
  CTrialDlg* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  shelltest::Pump(300);
  EXPECT_FALSE(dialog->IsConnected());
  const int before = hubvox_.DataMessages();
  dialog->ClickToggle(monitor::kCtlTrialForward);
  dialog->ClickToggle(monitor::kCtlTrialReset);
  EXPECT_EQ(hubvox_.DataMessages(), before) << "nothing was sent";
  hubvox_.Must("clear");
  EXPECT_EQ(Code("S06"), 0);
}

// ---- Reconnect after a silent drive ------------------------------------------

// Runs the test's step for a message, if any, before it is answered from
// the queue.
class StepsAtMessages : public CScriptedMessageService {
 public:
  int ShowMessage(const MessageRequest& request) override {
    const size_t index = Messages().size();
    if (index < steps.size() && steps[index]) steps[index]();
    return CScriptedMessageService::ShowMessage(request);
  }
  std::vector<std::function<void()>> steps;  // by message, from 0
};

struct ReconnectCase {
  const char* name;
  int station;
  int answer;  // to the question of the Reconnect made while the drive is silent
};
void PrintTo(const ReconnectCase& c, std::ostream* os) { *os << c.name; }

class TrialReconnectTest : public TrialRunTest, public testing::WithParamInterface<ReconnectCase> {
 protected:
  void SetUp() override {
    TrialRunTest::SetUp();
    const ReconnectCase& c = GetParam();
    hubvox_.SetCode(c.station, "y99", 3);
    testsupport::WriteConnectionFile(registry_.settingsFolder(), {{1, 1, c.station, "Car A"}}, 1);
    // Short time-outs: a silent drive is told within a second or two.
    testsupport::WriteSerialSettings(registry_.settingsFolder(), testsupport::FrozenManagerCases()[0].settings);
    hubvox_.Must("timing on");
  }
  static int ListState() {
    CConnectedSetData connections;
    stConnectedSet record{};
    if (connections.readData() != 0 || connections.getInformation(1, &record) != 0) return -1;
    return record.nState;
  }
  static wxString Label(CTrialDlg* dialog, int id) {
    auto* label = dynamic_cast<wxStaticText*>(dialog->FindWindow(id));
    return label ? label->GetLabel() : wxString("(missing)");
  }
  static wxString Status(CTrialDlg* dialog) { return Label(dialog, monitor::kCtlTrialStatusText); }
  // The terminals X1 to X6 as the drive has them: a function name and
  // "Open" or "Close" each, X1's toggle operable.
  static bool TerminalsShown(CTrialDlg* dialog) {
    for (int n = 0; n < 6; ++n)
      if (Label(dialog, monitor::kCtlTrialItemFunction[n]).empty() ||
          (Label(dialog, monitor::kCtlTrialItemContact[n]) != "Open" &&
           Label(dialog, monitor::kCtlTrialItemContact[n]) != "Close"))
        return false;
    return dialog->Toggle(monitor::kCtlTrialItemToggle[0])->IsEnabled();
  }
  static std::string Dump(CTrialDlg* dialog) {
    std::string out = Status(dialog).utf8_string() + "|";
    for (int n = 0; n < monitor::kTrialItemToggles; ++n)
      out += Label(dialog, monitor::kCtlTrialItemFunction[n]).utf8_string() + "/" +
             Label(dialog, monitor::kCtlTrialItemContact[n]).utf8_string() + "/" +
             (dialog->Toggle(monitor::kCtlTrialItemToggle[n])->IsEnabled() ? "on" : "off") + " ";
    return out;
  }
  static bool NoTerminalsShown(CTrialDlg* dialog) {
    for (int n = 0; n < monitor::kTrialItemToggles; ++n)
      if (!Label(dialog, monitor::kCtlTrialItemFunction[n]).empty() ||
          !Label(dialog, monitor::kCtlTrialItemContact[n]).empty() ||
          dialog->Toggle(monitor::kCtlTrialItemToggle[n])->IsEnabled())
        return false;
    return true;
  }
  static void ClickReconnect(CTrialDlg* dialog) {
    wxWindow* button = dialog->FindWindow(monitor::kCtlTrialReconnect);
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
  }
};

// The drive falls silent; Reconnect cannot reach it and asks. Cancel marks
// the connection not connected: no terminals and no "Connected", also once
// the drive answers again, until Reconnect brings the whole window back and
// the list says connected. Retry, with the drive answering by then, does
// the same at once. The simulator's connection as any station's.
TEST_P(TrialReconnectTest, ReconnectBringsTheWholeWindowBackOrSaysItCouldNot) {
  const ReconnectCase& c = GetParam();
  ASSERT_TRUE(Start());
  ASSERT_EQ(shelltest::MainFrame()->GetSize(), wxSize(800, 600));
  const wxString connected = platform::ui::LoadText(monitor::kTxtStatusRead);
  const wxString notConnected = platform::ui::LoadText(monitor::kTxtStatusFailed);
  CTrialDlg* dialog = OpenConnected();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return TerminalsShown(dialog) && Status(dialog) == connected; }, 8000)) << Dump(dialog);
  EXPECT_EQ(ListState(), kConnectionConnected);

  const std::string silent = "station=" + std::to_string(c.station);
  hubvox_.Fault(silent, "mute");
  monitortest::ScopedService<StepsAtMessages> service;
  StepsAtMessages& messages = *service;
  messages.QueueAnswer(c.answer);
  if (c.answer == IDRETRY) {
    messages.QueueAnswer(IDRETRY);
    messages.steps = {nullptr, [&] { hubvox_.ClearFaults(); }};
  }
  ClickReconnect(dialog);
  ASSERT_FALSE(messages.Messages().empty()) << "Reconnect says that it could not";
  const CScriptedMessageService::Shown& asked = messages.Messages()[0];
  EXPECT_EQ(asked.request.textId, monitor::kTxtTrialReadFailedRetry);
  EXPECT_NE(asked.request.text.find("No.1 \"Car A\""), std::string::npos) << asked.request.text;

  if (c.answer == IDCANCEL) {
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(ListState(), kConnectionNotConnected);
    EXPECT_EQ(Status(dialog), notConnected);
    EXPECT_TRUE(NoTerminalsShown(dialog));
    // The drive answers again: the reads go on, yet the window is not
    // called connected while its terminals are not read.
    hubvox_.ClearFaults();
    const int before = hubvox_.DataMessages(silent);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return hubvox_.DataMessages(silent) > before + 4; }, 8000));
    shelltest::Pump(300);
    EXPECT_EQ(Status(dialog), notConnected);
    EXPECT_TRUE(NoTerminalsShown(dialog));
    EXPECT_EQ(ListState(), kConnectionNotConnected);
    ClickReconnect(dialog);
    EXPECT_EQ(messages.Messages().size(), 1u) << "the drive answers: nothing to ask";
  } else {
    // Asked again while the drive is still silent; it answers before the
    // second Retry.
    ASSERT_EQ(messages.Messages().size(), 2u);
    EXPECT_EQ(messages.Messages()[1].request.textId, monitor::kTxtTrialReadFailedRetry);
  }
  EXPECT_EQ(ListState(), kConnectionConnected);
  EXPECT_TRUE(dialog->TerminalsLive());
  EXPECT_TRUE(TerminalsShown(dialog));
  EXPECT_TRUE(shelltest::PumpUntil([&] { return Status(dialog) == connected; }, 8000));
  EXPECT_TRUE(TerminalsShown(dialog));
  // At the first size the terminals lie right of the fold: scrolled to, as a user does.
  if (auto* host = dynamic_cast<wxScrolledWindow*>(dialog->GetParent())) host->Scroll(host->GetVirtualSize().x, 0);
  shelltest::Pump(150);
  shelltest::SaveWindowPicture(shelltest::MainFrame(), testsupport::ArtifactFolder() + "monitor-trialrun-reconnected-" +
                                                           std::string(c.name) + ".png");
}

INSTANTIATE_TEST_SUITE_P(Connections, TrialReconnectTest,
                         testing::Values(ReconnectCase{"SimulatorCancel", kSim, IDCANCEL},
                                         ReconnectCase{"StationCancel", 1, IDCANCEL},
                                         ReconnectCase{"SimulatorRetry", kSim, IDRETRY}),
                         [](const testing::TestParamInfo<ReconnectCase>& info) { return std::string(info.param.name); });

}  // namespace
