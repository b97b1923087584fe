// The main window's polling of the configured stations through a hubvox
// of the test's own: the station pane, the alarm question and pane, and how
// polling steps aside for drive writes, trial runs and closing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "connectionfile.h"
#include "hubvoxfixture.h"
#include "profile.h"
#include "shell/core/connectioncheck.h"
#include "shell/doctemplate.h"
#include "shell/mainframe.h"
#include "shell/core/shellids.h"
#include "shell/core/stationpolling.h"
#include "shell/tavrelapp.h"
#include "shelltest.h"
#include "testsupport.h"

namespace {

using testsupport::Connection;
using testsupport::WriteConnectionFile;

int Count(const std::string& stats, const char* key) {
  size_t at = stats.find(key);
  return at == std::string::npos ? -1 : std::atoi(stats.c_str() + at + std::strlen(key));
}

// The main window's polling, driven by its timers.
class PollingFrameTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hubvox_.started());
    WriteSetting("Pelvok", "InitialMenu", "0");
    WriteSetting("Amp", "ConnectionCheck", "1");
  }
  void TearDown() override { ShutDown(); }  // while hubvox still runs

  bool StartWith(const std::vector<Connection>& connections, int intervalMs = 40) {
    platform::Profile::Write(program_.file("Kemrin.INI"), "Amp", "C_CheckInterval",
                             std::to_string(intervalMs).c_str());
    WriteConnectionFile(registry_.settingsFolder(), connections);
    if (!Start()) return false;
    frame_ = shelltest::MainFrame();
    return frame_ != nullptr;
  }
  wxString Pane(int pane) { return frame_->GetStatusBar()->GetStatusText(pane); }
  int AlarmQuestions() {
    int count = 0;
    for (uint32_t id : messages_->TextIds()) count += id == shell::kTxtAlarmQuestion;
    return count;
  }
  // Waits until the station has been probed n more times.
  bool WaitForProbes(int station, int n) {
    std::string target = "station=" + std::to_string(station);
    int goal = hubvox_.DataMessages(target) + n;
    return shelltest::PumpUntil([&] { return hubvox_.DataMessages(target) >= goal; }, 5000);
  }

  testsupport::ProgramFolderCopy program_;
  testsupport::HubvoxProcess hubvox_;
  CMainFrame* frame_ = nullptr;
};

TEST_F(PollingFrameTest, StationPaneShowsTheStateOfTheLastPoll) {
  ASSERT_TRUE(StartWith({{2, 1, 5, "lift"}}));
  EXPECT_TRUE(shelltest::PumpUntil([&] { return Pane(shell::kPaneStation) == "No.2 Connected"; }));
  hubvox_.Fault("station=5", "status=0x0004");
  EXPECT_TRUE(shelltest::PumpUntil([&] { return Pane(shell::kPaneStation) == "No.2 Connected (busy)"; }));
  hubvox_.ClearFaults();
  hubvox_.Fault("station=5", "noreply");
  EXPECT_TRUE(shelltest::PumpUntil([&] { return Pane(shell::kPaneStation) == "No.2 Not connected"; }));
  EXPECT_EQ(AlarmQuestions(), 0);
}

TEST_F(PollingFrameTest, AnAlarmAsksOnceAndBlinksThePane) {
  // A station counts as polled until the next poll, which with one station
  // finds nothing; a period above the alarm timer's lets the alarm timer
  // see every poll of the station.
  ASSERT_TRUE(StartWith({{2, 1, 5, "lift"}}, 2 * shell::kAlarmPeriodMs));
  messages_->QueueAnswer(IDNO);
  hubvox_.Fault("station=5", "status=0x0001");
  ASSERT_TRUE(shelltest::PumpUntil([&] { return AlarmQuestions() == 1; }));
  const auto& asked = messages_->Messages().back().request;
  EXPECT_EQ(asked.text, "The drive of connection 2 reports an alarm.\nDo you want to open the drive monitor?");
  EXPECT_EQ(asked.type, MB_YESNO | MB_ICONWARNING);
  EXPECT_TRUE(shelltest::PumpUntil([&] { return Pane(shell::kPaneAlarm) == "ALARM No.2"; }));
  EXPECT_TRUE(shelltest::PumpUntil([&] { return Pane(shell::kPaneAlarm).empty(); })) << "it blinks";
  ASSERT_TRUE(WaitForProbes(5, 2));
  EXPECT_EQ(AlarmQuestions(), 1) << "the alarm stayed";

  // Gone and back: asked again; Yes opens a drive monitor.
  hubvox_.ClearFaults();
  ASSERT_TRUE(shelltest::PumpUntil([&] { return !frame_->GetPolling().AlarmShown(1); }));
  messages_->QueueAnswer(IDYES);
  hubvox_.Fault("station=5", "status=0x0001");
  ASSERT_TRUE(shelltest::PumpUntil([&] { return AlarmQuestions() == 2; }))
      << testing::PrintToString(messages_->TextIds());
  EXPECT_TRUE(frame_->IsMonitorOpen());

  // With a drive monitor open the next alarm is only told.
  hubvox_.ClearFaults();
  ASSERT_TRUE(shelltest::PumpUntil([&] { return !frame_->GetPolling().AlarmShown(1); }));
  hubvox_.Fault("station=5", "status=0x0001");
  ASSERT_TRUE(shelltest::PumpUntil([&] { return messages_->Saw(shell::kTxtAlarmMonitorOpen); }));
  EXPECT_EQ(AlarmQuestions(), 2);
  EXPECT_EQ(messages_->Messages().back().request.type, MB_OK | MB_ICONWARNING);
}

// A list damaged after some connections is told once as the program
// starts; the connections before the damage are polled: an alarm of one of
// them is asked for and blinks in the pane, and none after the damage is
// probed.
TEST_F(PollingFrameTest, AListDamagedAfterSomeConnectionsIndicatesTheAlarmsOfTheConnectionsKept) {
  platform::Profile::Write(program_.file("Kemrin.INI"), "Amp", "C_CheckInterval",
                           std::to_string(2 * shell::kAlarmPeriodMs).c_str());
  WriteConnectionFile(registry_.settingsFolder(), {{2, 1, 5, "lift"}, {9, 1, 7, "after the damage"}});
  testsupport::DamageConnectionFile(registry_.settingsFolder(), 7, false);  // connection 5's line
  ASSERT_TRUE(Start());
  frame_ = shelltest::MainFrame();
  ASSERT_TRUE(shelltest::PumpUntil([&] { return messages_->Saw(shell::kTxtConnListPartlyRead); }, 10000));
  EXPECT_TRUE(shelltest::PumpUntil([&] { return Pane(shell::kPaneStation) == "No.2 Connected"; }));
  messages_->QueueAnswer(IDNO);
  hubvox_.Fault("station=5", "status=0x0001");
  ASSERT_TRUE(shelltest::PumpUntil([&] { return AlarmQuestions() == 1; }));
  EXPECT_EQ(messages_->Messages().back().request.text,
            "The drive of connection 2 reports an alarm.\nDo you want to open the drive monitor?");
  EXPECT_TRUE(shelltest::PumpUntil([&] { return Pane(shell::kPaneAlarm) == "ALARM No.2"; }));
  ASSERT_TRUE(WaitForProbes(5, 2));
  EXPECT_EQ(hubvox_.DataMessages("station=7"), 0);
  EXPECT_EQ(messages_->TextIds(), (std::vector<uint32_t>{shell::kTxtConnListPartlyRead, shell::kTxtAlarmQuestion}))
      << "the damage is told once";
}

TEST_F(PollingFrameTest, SuspensionWaitsForARunningProbeAndStopsPolling) {
  ASSERT_TRUE(StartWith({{1, 1, 9, "lift"}}));
  ASSERT_TRUE(WaitForProbes(9, 1));
  hubvox_.Fault("station=9", "delay=400");
  // A probe is on its way once hubvox has its request.
  ASSERT_TRUE(WaitForProbes(9, 1));
  EXPECT_FALSE(frame_->SuspendPolling(TRUE));
  std::string stats = hubvox_.Must("stats station=9");
  EXPECT_EQ(Count(stats, "close="), Count(stats, "open=")) << "the probe's link was closed: " << stats;

  int before = hubvox_.DataMessages("station=9");
  shelltest::Pump(300);
  EXPECT_EQ(hubvox_.DataMessages("station=9"), before) << "no probe while suspended";
  hubvox_.ClearFaults();
  EXPECT_TRUE(frame_->SuspendPolling(FALSE));
  EXPECT_TRUE(WaitForProbes(9, 1));
}

TEST_F(PollingFrameTest, ATrialRunStopsTheProbesButNotThePane) {
  // The trial-run window reads the drive itself: as it opens, and then not
  // again within the test.
  platform::Profile::Write(program_.file("Kemrin.INI"), "TrialRun", "Elapse", "60000");
  ASSERT_TRUE(StartWith({{1, 1, 9, "lift"}}));
  ASSERT_TRUE(WaitForProbes(9, 1));
  ASSERT_NE(frame_->OpenNewWindow(shell::kExtTrialRun), nullptr);
  // Its first reads, and a poll that was on its way, end.
  int settled = -1;
  for (int tries = 0; tries < 20 && hubvox_.DataMessages("station=9") != settled; ++tries) {
    settled = hubvox_.DataMessages("station=9");
    shelltest::Pump(150);
  }
  int before = hubvox_.DataMessages("station=9");
  frame_->GetStatusBar()->SetStatusText("", shell::kPaneStation);
  shelltest::Pump(300);
  EXPECT_EQ(hubvox_.DataMessages("station=9"), before);
  EXPECT_EQ(Pane(shell::kPaneStation), "No.1 Connected");
}

TEST_F(PollingFrameTest, ClosingWaitsForARunningProbe) {
  ASSERT_TRUE(StartWith({{1, 1, 9, "lift"}}));
  ASSERT_TRUE(WaitForProbes(9, 1));
  hubvox_.Fault("station=9", "delay=400");
  ASSERT_TRUE(WaitForProbes(9, 1));
  ShutDown();
  std::string stats = hubvox_.Must("stats station=9");
  EXPECT_EQ(Count(stats, "close="), Count(stats, "open=")) << stats;
}

TEST_F(PollingFrameTest, SwitchingTheCheckOffWaitsForTheProbe) {
  ASSERT_TRUE(StartWith({{1, 1, 9, "lift"}}));
  hubvox_.Fault("station=9", "delay=400");
  ASSERT_TRUE(WaitForProbes(9, 1));
  frame_->SetConnectionCheck(false, true);
  std::string stats = hubvox_.Must("stats station=9");
  EXPECT_EQ(Count(stats, "close="), Count(stats, "open=")) << stats;
  EXPECT_TRUE(messages_->Saw(shell::kTxtConnectionCheckOff));
  EXPECT_TRUE(shelltest::PumpUntil([&] { return Pane(shell::kPaneStation) == "No.1 Not checked"; }));
}

}  // namespace
