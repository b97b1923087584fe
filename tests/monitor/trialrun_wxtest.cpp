// The trial-run window as the main window opens it, through hubvox's
// simulated drive: the direction toggles and stop as they reach the drive,
// a failed send, the bit-0 terminal, no command before the drive answered,
// the zeros every close writes, and a drive that fails, on the simulator's
// connection and on a station's: what the window shows and sends while it
// is not connected, and each way back.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/mdi.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "connectionfile.h"
#include "controls/sevensegdisplay.h"
#include "hubvoxfixture.h"
#include "modalscript.h"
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
#include "textformat.h"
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
  // The code writes hubvox received (command 99, sub-command 17): the
  // window's reads go on meanwhile on its worker, so only writes tell a
  // command that was sent.
  int CodeWrites() const {
    int writes = 0;
    for (const std::vector<uint8_t>& frame : hubvox_.History())
      if (frame.size() >= 4 + 20 && frame[3 + 10] == 99 && frame[3 + 11] == 17) ++writes;
    return writes;
  }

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

// A drive stopped by an alarm shows the alarm's name in the Drive box
// whole, at the main window's first size: "OV2 Overvoltage (decelerating)"
// is wider than the box in its large type and wraps inside it, where it was
// cut at the box's edge.
TEST_F(TrialRunTest, TheDriveBoxShowsALongAlarmNameWhole) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(shelltest::MainFrame()->GetSize(), wxSize(800, 600));
  CTrialDlg* dialog = OpenConnected();
  ASSERT_NE(dialog, nullptr);
  hubvox_.Must("alarm 256 5");
  hubvox_.SetCode(kSim, "M14", 0x0800);  // the status word's alarm bit, of a drive the link never started
  auto* status = dynamic_cast<wxStaticText*>(dialog->FindWindow(monitor::kCtlTrialDriveStatus));
  ASSERT_NE(status, nullptr);
  auto shown = [&] {
    wxString text = status->GetLabel();
    text.Replace("\n", " ");
    return text.utf8_string();
  };
  ASSERT_TRUE(shelltest::PumpUntil([&] { return shown() == "OV2 Overvoltage (decelerating)"; }, 8000)) << shown();
  shelltest::Pump(300);
  wxStaticBox* box = nullptr;
  for (wxWindow* child : dialog->GetChildren())
    if (auto* b = dynamic_cast<wxStaticBox*>(child); b && b->GetLabel() == "Drive") box = b;
  ASSERT_NE(box, nullptr);
  const wxRect label = status->GetScreenRect(), drive = box->GetScreenRect();
  EXPECT_LE(label.GetRight(), drive.GetRight()) << "the text lies in the box";
  for (const wxString& row : wxSplit(status->GetLabel(), '\n'))
    EXPECT_LE(status->GetTextExtent(row).x, label.width) << row << ": every row fits the box";
  shelltest::SaveWindowPicture(shelltest::MainFrame(), testsupport::ArtifactFolder() + "monitor-trialrun-alarm.png");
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
  const int before = CodeWrites();
  dialog->ClickToggle(monitor::kCtlTrialForward);
  dialog->ClickToggle(monitor::kCtlTrialReset);
  EXPECT_EQ(CodeWrites(), before) << "nothing was sent";
  hubvox_.Must("clear");
  EXPECT_EQ(Code("S06"), 0);
  // Once the drive answers, the same click goes out.
  ASSERT_TRUE(shelltest::PumpUntil([&] { return dialog->IsConnected(); }, 8000));
  dialog->ClickToggle(monitor::kCtlTrialForward);
  EXPECT_EQ(CodeWrites(), before + 1);
  EXPECT_EQ(Code("S06"), 1);
}

// ---- a drive that falls silent, and the ways back ------------------------------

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

// How the drive fails: it falls silent, or answers its monitor reads with
// another number of items than asked for.
enum class DriveFault { kMute, kWrongCount };
// How the window comes back after the drive answers again: its own
// Reconnect, Retry to its Reconnect's question, or another window's Retry
// that marks the connection connected.
enum class WayBack { kReconnect, kRetry, kDriveMonitorRetry };

struct ReconnectCase {
  const char* name;
  int station;
  DriveFault fault;
  WayBack way;
  bool running;  // the window runs the drive forward when it fails
};
void PrintTo(const ReconnectCase& c, std::ostream* os) { *os << c.name; }

class TrialReconnectTest : public TrialRunTest, public testing::WithParamInterface<ReconnectCase> {
 protected:
  void SetUp() override {
    TrialRunTest::SetUp();
    const ReconnectCase& c = GetParam();
    hubvox_.SetCode(c.station, "y99", 3);
    hubvox_.SetCode(c.station, "S08", 180);  // the times the boxes must show again
    hubvox_.SetCode(c.station, "S09", 250);
    testsupport::WriteConnectionFile(registry_.settingsFolder(), {{1, 1, c.station, "Car A"}}, 1);
    // Short time-outs: a silent drive is told within a second or two.
    testsupport::WriteSerialSettings(registry_.settingsFolder(), testsupport::FrozenManagerCases()[0].settings);
    hubvox_.Must("timing on");
  }
  int StationCode(const char* name) { return hubvox_.GetCode(GetParam().station, name); }
  static int ListState() {
    CConnectedSetData connections;
    stConnectedSet record{};
    if (connections.readData() != 0 || connections.getInformation(1, &record) != 0) return -1;
    return record.nState;
  }
  static wxString Label(CTrialDlg* dialog, int id) {
    wxWindow* control = dialog->FindWindow(id);
    if (auto* edit = dynamic_cast<wxTextCtrl*>(control)) return edit->GetValue();
    return control ? control->GetLabel() : wxString("(missing)");
  }
  static bool Enabled(CTrialDlg* dialog, int id) {
    wxWindow* control = dialog->FindWindow(id);
    return control && control->IsEnabled();
  }
  static wxString Status(CTrialDlg* dialog) { return Label(dialog, monitor::kCtlTrialStatusText); }
  static std::string SevenSeg(CTrialDlg* dialog) {
    auto* display = dynamic_cast<CSevenSegDisplay*>(dialog->FindWindow(monitor::kCtlTrialSevenSeg));
    return display ? display->GetText() : "(missing)";
  }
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
  // What still shows of the drive, or can still be pressed, while the
  // window is not connected; empty when nothing does but STOP.
  static std::string WhatStillShows(CTrialDlg* dialog) {
    std::string shown;
    auto text = [&](int id, const char* what) {
      if (!Label(dialog, id).empty()) shown += std::string(what) + " \"" + Label(dialog, id).utf8_string() + "\" ";
    };
    auto pressable = [&](int id, const char* what) {
      if (Enabled(dialog, id)) shown += std::string(what) + " enabled ";
    };
    text(monitor::kCtlTrialDriveStatus, "drive status");
    if (!SevenSeg(dialog).empty()) shown += "seven-segment \"" + SevenSeg(dialog) + "\" ";
    for (int id : monitor::kCtlTrialMonitorValue) text(id, "monitor");
    for (int id : {monitor::kCtlTrialSpeed, monitor::kCtlTrialAcceleration, monitor::kCtlTrialDeceleration}) {
      text(id, "box");
      pressable(id, "box");
    }
    for (int n = 0; n < monitor::kTrialItemToggles; ++n) {
      text(monitor::kCtlTrialItemFunction[n], "function");
      text(monitor::kCtlTrialItemContact[n], "contact");
      pressable(monitor::kCtlTrialItemToggle[n], "terminal");
    }
    pressable(monitor::kCtlTrialForward, "FWD");
    pressable(monitor::kCtlTrialReverse, "REV");
    pressable(monitor::kCtlTrialWrite, "Write");
    pressable(monitor::kCtlTrialSwitch, "Set");
    pressable(monitor::kCtlTrialReset, "Reset");
    if (!Enabled(dialog, monitor::kCtlTrialStop)) shown += "STOP disabled ";
    return shown;
  }
  // The drive's values: its status, the operation value, the speed and the
  // times it has, its terminals.
  bool ShowsTheDrive(CTrialDlg* dialog) {
    const std::string acceleration = platform::Format("%.2f", StationCode("S08") / 100.0);
    const std::string deceleration = platform::Format("%.2f", StationCode("S09") / 100.0);
    return Status(dialog) == platform::ui::LoadText(monitor::kTxtStatusRead) &&
           !Label(dialog, monitor::kCtlTrialDriveStatus).empty() && !SevenSeg(dialog).empty() &&
           Label(dialog, monitor::kCtlTrialSpeed) == std::to_string(StationCode("S01")) &&
           Label(dialog, monitor::kCtlTrialAcceleration) == acceleration &&
           Label(dialog, monitor::kCtlTrialDeceleration) == deceleration && TerminalsShown(dialog);
  }
  // Alt and a label's letter in the main window, as a person presses the
  // trial run's buttons (F&WD, &REV, ST&OP, Wr&ite, Rese&t, S&peed).
  static void Press(char letter) { shelltest::PressAltKey(shelltest::MainFrame(), letter); }
  static void ClickReconnect(CTrialDlg* dialog) { shelltest::ClickButton(dialog, monitor::kCtlTrialReconnect); }
  static void TypeSpeed(const char* digits) {
    Press('p');
    shelltest::TypeKeys(shelltest::MainFrame(), digits);
  }
};

// The window runs the drive (or not), and the drive fails. From then on
// the window shows none of the drive's values and offers nothing but STOP;
// Reconnect asks, naming the window, the connection and what the drive
// did; its Cancel marks the connection not connected. Once the drive
// answers again, "Not connected" still holds: FWD, REV, Write and a speed
// typed send nothing, while STOP stops the drive the window ran. The way
// back (Reconnect, Retry, or another window's Retry) brings the whole
// window back with the drive's own speed, times and command word, and
// Write then sends nothing the drive did not have. The simulator's
// connection as any station's.
TEST_P(TrialReconnectTest, NotConnectedShowsAndSendsNothingButStopAndEveryWayBackTakesTheDrivesValues) {
  const ReconnectCase& c = GetParam();
  ASSERT_TRUE(Start());
  ASSERT_EQ(shelltest::MainFrame()->GetSize(), wxSize(800, 600));
  const wxString stopOnly = platform::ui::LoadText(monitor::kTxtTrialStopOnly);
  CTrialDlg* dialog = OpenConnected();
  ASSERT_NE(dialog, nullptr);
  wxWindow* trialFrame = FirstView()->GetFrame();
  auto* trialMdi = dynamic_cast<wxMDIChildFrame*>(trialFrame);
  ASSERT_NE(trialMdi, nullptr);
  const std::string title = trialMdi->GetTitle().utf8_string();
  ASSERT_TRUE(shelltest::PumpUntil([&] { return ShowsTheDrive(dialog); }, 8000)) << WhatStillShows(dialog);
  EXPECT_EQ(ListState(), kConnectionConnected);
  if (c.running) {
    TypeSpeed("5000");
    Press('i');
    ASSERT_EQ(StationCode("S01"), 5000) << "Write takes the speed typed";
    Press('w');
    ASSERT_EQ(StationCode("S06"), 1);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return (StationCode("M14") & 0x3) == 0x1; }));  // it runs
  }

  const std::string target = "station=" + std::to_string(c.station);
  hubvox_.Fault(target, c.fault == DriveFault::kMute ? "mute" : "echo=3");
  ASSERT_TRUE(shelltest::PumpUntil([&] { return Status(dialog) == stopOnly; }, 15000)) << Status(dialog);
  EXPECT_EQ(WhatStillShows(dialog), "") << "the drive's values of before are not shown as current";
  shelltest::SaveWindowPicture(shelltest::MainFrame(), testsupport::ArtifactFolder() + "monitor-trialrun-silent-" +
                                                           std::string(c.name) + ".png");

  monitortest::ScopedService<StepsAtMessages> service;
  StepsAtMessages& messages = *service;
  messages.QueueAnswer(c.way == WayBack::kRetry ? IDRETRY : IDCANCEL);
  if (c.way == WayBack::kRetry) {
    messages.QueueAnswer(IDRETRY);
    messages.steps = {nullptr, [&] { hubvox_.ClearFaults(); }};
  }
  ClickReconnect(dialog);
  ASSERT_FALSE(messages.Messages().empty()) << "Reconnect says that it could not";
  const CScriptedMessageService::Shown& asked = messages.Messages()[0];
  EXPECT_EQ(asked.request.textId, monitor::kTxtTrialReadFailedRetry);
  const std::string station = c.station == kSim ? "SIM" : std::to_string(c.station);
  // A drive that answers its other requests of the read is not told as silent.
  const std::string cause = c.fault == DriveFault::kMute ? "The drive does not answer."
                                                         : "The drive answered with an error or without the values asked for.";
  EXPECT_EQ(asked.request.text, title + " - No.1 \"Car A\", station " + station + ":\n" + cause +
                                    " Retry?\n(Cancel marks the station as not connected.)");

  if (c.way == WayBack::kRetry) {
    // Asked again while the drive still fails; it answers before the
    // second Retry.
    ASSERT_EQ(messages.Messages().size(), 2u);
  } else {
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(ListState(), kConnectionNotConnected);
    // The drive answers again; the window still says not connected.
    hubvox_.ClearFaults();
    const int before = hubvox_.DataMessages(target);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return hubvox_.DataMessages(target) > before + 4; }, 8000));
    shelltest::Pump(300);
    EXPECT_EQ(Status(dialog), stopOnly);
    EXPECT_EQ(WhatStillShows(dialog), "");
    const int speedBefore = StationCode("S01");
    Press('r');
    Press('w');
    TypeSpeed("3000");
    Press('i');
    Press('t');
    EXPECT_EQ(StationCode("S06"), c.running ? 1 : 0) << "no run command while not connected";
    EXPECT_EQ(StationCode("S01"), speedBefore) << "no speed while not connected";
    EXPECT_EQ(StationCode("S08"), 180) << "the failed Reconnect's read gave no times to write";
    EXPECT_EQ(StationCode("S09"), 250);
    Press('o');
    EXPECT_EQ(StationCode("S06") & 0x3, 0) << "STOP reaches the drive the window ran";
    if (c.running) {
      EXPECT_TRUE(shelltest::PumpUntil([&] { return (StationCode("M14") & 0x3) == 0; })) << "the drive stops";
    }
    EXPECT_FALSE(messages.Saw(monitor::kTxtTrialStopNotDelivered));
    EXPECT_EQ(ListState(), kConnectionNotConnected);

    if (c.way == WayBack::kReconnect) {
      ClickReconnect(dialog);
      EXPECT_EQ(messages.Messages().size(), 1u) << "the drive answers: nothing to ask";
    } else {
      // A drive monitor reads the station (its own check finds it); it
      // fails once, and its Retry, which the drive answers, marks the
      // connection connected: the trial run comes back by itself.
      messages.QueueAnswer(IDRETRY);
      messages.steps = {nullptr, [&] { hubvox_.ClearFaults(); }};
      shelltest::PostCommand(shelltest::MainFrame(), shell::kCmdDriveMonitor);
      auto driveMonitorOpen = [] {
        for (wxDocument* doc : shelltest::App().GetDocManager()->GetDocumentsVector())
          if (dynamic_cast<CMnt2Doc*>(doc)) return true;
        return false;
      };
      ASSERT_TRUE(shelltest::PumpUntil(driveMonitorOpen));
      shelltest::Pump(2 * monitor::kUpdatePeriodMs);
      hubvox_.Fault(target, "mute");
      ASSERT_TRUE(shelltest::PumpUntil([&] { return messages.Messages().size() == 2u; }, 15000));
      EXPECT_EQ(messages.Messages()[1].request.textId, monitor::kTxtReadFailedRetry);
      EXPECT_NE(messages.Messages()[1].request.text.find(" - No.1 \"Car A\", station " + station + ":"),
                std::string::npos);
      EXPECT_TRUE(shelltest::PumpUntil([&] { return ListState() == kConnectionConnected; }, 8000))
          << "the Retry the drive answered is the last answer";
      trialMdi->Activate();
    }
  }
  EXPECT_TRUE(shelltest::PumpUntil([&] { return ShowsTheDrive(dialog); }, 8000)) << WhatStillShows(dialog);
  EXPECT_EQ(ListState(), kConnectionConnected);
  EXPECT_FALSE(dialog->Toggle(monitor::kCtlTrialForward)->GetValue()) << "the command word the drive has";
  // Write sends what the boxes show: the drive's own values.
  Press('i');
  EXPECT_EQ(StationCode("S08"), 180);
  EXPECT_EQ(StationCode("S09"), 250);
  // At the first size the terminals lie right of the fold: scrolled to, as a user does.
  if (auto* host = dynamic_cast<wxScrolledWindow*>(dialog->GetParent())) host->Scroll(host->GetVirtualSize().x, 0);
  shelltest::Pump(150);
  shelltest::SaveWindowPicture(shelltest::MainFrame(), testsupport::ArtifactFolder() + "monitor-trialrun-reconnected-" +
                                                           std::string(c.name) + ".png");
}

INSTANTIATE_TEST_SUITE_P(
    Connections, TrialReconnectTest,
    testing::Values(ReconnectCase{"SimulatorRunningReconnect", kSim, DriveFault::kMute, WayBack::kReconnect, true},
                    ReconnectCase{"StationReconnect", 1, DriveFault::kMute, WayBack::kReconnect, false},
                    ReconnectCase{"SimulatorRetry", kSim, DriveFault::kMute, WayBack::kRetry, false},
                    ReconnectCase{"StationWrongCountReconnect", 1, DriveFault::kWrongCount, WayBack::kReconnect, false},
                    ReconnectCase{"StationRunningDriveMonitorRetry", 1, DriveFault::kMute, WayBack::kDriveMonitorRetry,
                                  true},
                    ReconnectCase{"SimulatorDriveMonitorRetry", kSim, DriveFault::kMute, WayBack::kDriveMonitorRetry,
                                  false}),
    [](const testing::TestParamInfo<ReconnectCase>& info) { return std::string(info.param.name); });

}  // namespace
