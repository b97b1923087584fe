// The trial-run window as the main window opens it, through hubvox's
// simulated drive: the direction toggles and stop as they reach the drive,
// a failed send, the bit-0 terminal, no command before the drive answered,
// and the zeros every close writes.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <algorithm>
#include <string>
#include <vector>

#include "connectionfile.h"
#include "hubvoxfixture.h"
#include "monitor/core/monitorids.h"
#include "monitor/trialdlg.h"
#include "monitor/trialdoc.h"
#include "monitor/trialview.h"
#include "shell/core/shellids.h"
#include "shell/doctemplate.h"
#include "shell/mainframe.h"
#include "shell/tavrelapp.h"
#include "shelltest.h"
#include "testsupport.h"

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

}  // namespace
