// Polling of the configured stations through a hubvox of the test's own:
// the order of the visits, the states, and the alarm evaluation.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "connectionfile.h"
#include "hubvoxfixture.h"
#include "profile.h"
#include "shell/core/connectioncheck.h"
#include "shell/core/shellids.h"
#include "shell/core/stationpolling.h"
#include "testsupport.h"

namespace {

using testsupport::Connection;
using testsupport::WriteConnectionFile;

// The polling logic on its own, with the probe of the connection check.
class StationPollingTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(hubvox_.started()); }

  void CheckOn(bool on) {
    platform::Profile::Write(registry_.settingsFolder() + "LoaderSetting.INI", "Amp", "ConnectionCheck", on ? "1" : "0");
    check_ = std::make_unique<CConnectionCheck>();
  }
  // Polls until a station is chosen (a search that found nothing starts
  // again at the first connection).
  shell::PollOutcome PollStation() {
    shell::PollOutcome outcome = Poll();
    return outcome.chosenIndex >= 0 || !(outcome.fileRead || outcome.rowsKept) ? outcome : Poll();
  }
  shell::PollOutcome Poll() {
    shell::PollOutcome outcome = CStationPolling::PollNextStation(
        polling_.StartIndex(), [this](int16_t station, uint8_t* status) { return check_->Probe(station, status); },
        pollingOn_, section_);
    polling_.Apply(outcome);
    return outcome;
  }

  testsupport::TestRegistry registry_;
  testsupport::HubvoxProcess hubvox_;
  std::unique_ptr<CConnectionCheck> check_;
  CStationPolling polling_;
  std::atomic<bool> pollingOn_{true};
  std::mutex section_;
};

TEST_F(StationPollingTest, VisitsTheStationsInUseInTurn) {
  WriteConnectionFile(registry_.settingsFolder(), {{4, 1, 4, "lift A"},
                                                   {6, 0, 6, "not in use"},
                                                   {8, 1, 0, "no station"},
                                                   {11, 1, 11, "lift B"}});
  CheckOn(true);
  struct Step {
    int chosen;
    int startAfter;
  };
  // Indexes 3 and 10, then a search from 11 to 31 that finds nothing, then 3.
  for (Step step : {Step{3, 4}, Step{10, 11}, Step{-1, 0}, Step{3, 4}}) {
    shell::PollOutcome outcome = Poll();
    EXPECT_EQ(outcome.chosenIndex, step.chosen);
    EXPECT_EQ(polling_.StartIndex(), step.startAfter);
    if (step.chosen < 0) {
      for (int i = 0; i < shell::kPolledStations; ++i) EXPECT_FALSE(polling_.PolledNow(i));
      continue;
    }
    EXPECT_EQ(polling_.CurrentIndex(), step.chosen);
    EXPECT_EQ(polling_.ProbeAddress(), step.chosen + 1);
    EXPECT_TRUE(polling_.PolledNow(step.chosen));
    EXPECT_EQ(polling_.State(step.chosen), shell::kPollConnected);
  }
  // At least: a slow reply under load may be asked for again.
  EXPECT_GE(hubvox_.DataMessages("station=4"), 2);
  EXPECT_GE(hubvox_.DataMessages("station=11"), 1);
  EXPECT_EQ(hubvox_.DataMessages("station=6"), 0);
  for (int passed : {0, 5, 7, 31}) EXPECT_EQ(polling_.State(passed), shell::kPollNotProbed) << passed;
}

TEST_F(StationPollingTest, StatesFollowTheProbe) {
  WriteConnectionFile(registry_.settingsFolder(), {{2, 1, 5, "lift"}});
  CheckOn(true);
  hubvox_.Must("fault station=5 status=0x0005");  // alarm and busy
  PollStation();
  EXPECT_EQ(polling_.State(1), shell::kPollBusy);
  EXPECT_EQ(polling_.StatusByte(1), 0x05);

  // A failed probe keeps the last good status byte.
  hubvox_.ClearFaults();
  hubvox_.Fault("station=5", "noreply");
  PollStation();
  EXPECT_EQ(polling_.State(1), shell::kPollFailed);
  EXPECT_EQ(polling_.StatusByte(1), 0x05);

  // With the check off the station is visited but not read.
  hubvox_.ClearFaults();
  hubvox_.Must("reset");
  CheckOn(false);
  shell::PollOutcome outcome = PollStation();
  EXPECT_EQ(outcome.chosenIndex, 1);
  EXPECT_EQ(polling_.State(1), shell::kPollNotProbed);
  EXPECT_EQ(hubvox_.DataMessages(), 0);
  EXPECT_FALSE(polling_.CheckAlarm().raise);
}

TEST_F(StationPollingTest, AProbeThatMeetsASuspensionDoesNotRead) {
  WriteConnectionFile(registry_.settingsFolder(), {{1, 1, 7, "lift"}});
  CheckOn(true);
  shell::PollOutcome outcome;
  {
    std::unique_lock<std::mutex> writer(section_);  // a drive write holds the section
    std::thread worker([&] {
      outcome = CStationPolling::PollNextStation(
          0, [this](int16_t station, uint8_t* status) { return check_->Probe(station, status); }, pollingOn_,
          section_);
    });
    pollingOn_ = false;
    writer.unlock();
    worker.join();
  }
  EXPECT_TRUE(outcome.suspended);
  EXPECT_EQ(hubvox_.DataMessages(), 0);
  polling_.Apply(outcome);
  EXPECT_EQ(polling_.StartIndex(), 0) << "the station is probed at the next turn";
}

TEST_F(StationPollingTest, UnreadableConnectionFileChoosesNothing) {
  CheckOn(true);
  shell::PollOutcome outcome = Poll();
  EXPECT_FALSE(outcome.fileRead);
  EXPECT_EQ(outcome.chosenIndex, -1);
  EXPECT_EQ(polling_.StartIndex(), 0);
}

// A list damaged after some connections (told as the program starts) is
// polled in the connections before the damage, as the connection settings
// and the monitors use them: their states and alarms come from their
// drives. A list damaged at its first connection has none to poll.
TEST_F(StationPollingTest, AListDamagedAfterSomeConnectionsIsPolledInTheConnectionsKept) {
  struct Case {
    const char* what;
    int line;  // the file's line damaged; connection n is on line n + 2
    bool cutShort;
    std::vector<int> polled;  // indexes
  } cases[] = {
      {"binary bytes in connection 5", 7, false, {1, 3}},
      {"cut inside connection 9", 11, true, {1, 3, 6}},
      {"binary bytes in connection 1", 3, false, {}},
  };
  CheckOn(true);
  hubvox_.Must("fault station=5 status=0x0001");  // an alarm on connection 2's drive
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteConnectionFile(registry_.settingsFolder(),
                        {{2, 1, 5, "lift A"}, {4, 1, 6, "lift B"}, {7, 1, 7, "lift C"}, {12, 1, 8, "lift D"}});
    testsupport::DamageConnectionFile(registry_.settingsFolder(), c.line, c.cutShort);
    polling_ = CStationPolling();
    std::vector<int> polled;
    for (int n = 0; n < 6; ++n) {
      const shell::PollOutcome outcome = Poll();
      EXPECT_FALSE(outcome.fileRead);
      EXPECT_TRUE(outcome.fileDamaged);
      EXPECT_EQ(outcome.failingLine, c.line);
      EXPECT_EQ(outcome.rowsKept, !c.polled.empty());
      if (outcome.chosenIndex >= 0 && polled.size() < c.polled.size()) polled.push_back(outcome.chosenIndex);
      if (outcome.chosenIndex == 1) {
        EXPECT_EQ(polling_.State(1), shell::kPollConnected);
        const shell::AlarmCheck alarm = polling_.CheckAlarm();
        EXPECT_TRUE(alarm.raise || polling_.AlarmShown(1));
      }
    }
    EXPECT_EQ(polled, c.polled);
  }
  EXPECT_EQ(hubvox_.DataMessages("station=8"), 0) << "no connection after the damage";
}

// The alarm evaluation of timer 219, fed with polls.
shell::PollOutcome Probed(int index, uint8_t status, int result = 0) {
  shell::PollOutcome outcome;
  outcome.fileRead = true;
  outcome.firstExamined = index;
  outcome.chosenIndex = index;
  outcome.station = static_cast<int16_t>(index + 1);
  outcome.probeResult = result;
  outcome.statusByte = status;
  return outcome;
}

TEST(AlarmIndicationTest, AnAlarmIsRaisedOncePerOccurrence) {
  CStationPolling polling;
  polling.Apply(Probed(2, shell::kStatusAlarm));
  shell::AlarmCheck check = polling.CheckAlarm();
  EXPECT_TRUE(check.raise);
  EXPECT_EQ(check.index, 2);
  EXPECT_FALSE(polling.CheckAlarm().raise) << "not again while its question is open";
  polling.AlarmAnswered(2);
  polling.Apply(Probed(2, shell::kStatusAlarm));
  EXPECT_FALSE(polling.CheckAlarm().raise) << "the alarm stays";
  polling.Apply(Probed(2, 0));
  EXPECT_FALSE(polling.CheckAlarm().raise);
  polling.Apply(Probed(2, shell::kStatusAlarm | shell::kStatusBusy));
  EXPECT_TRUE(polling.CheckAlarm().raise) << "gone and back";
  EXPECT_EQ(polling.State(2), shell::kPollBusy);

  // A failed probe or a probe with the check off evaluates nothing.
  CStationPolling other;
  other.Apply(Probed(4, shell::kStatusAlarm, -1));
  EXPECT_FALSE(other.CheckAlarm().raise);
  other.Apply(Probed(4, shell::kStatusAlarm, 1));
  EXPECT_FALSE(other.CheckAlarm().raise);
}

TEST(AlarmIndicationTest, ThePaneBlinksWhileThePolledStationHasAnAlarm) {
  CStationPolling polling;
  polling.Apply(Probed(0, shell::kStatusAlarm));
  polling.CheckAlarm();
  std::vector<int> codes;
  for (int i = 0; i < 4; ++i) {
    shell::AlarmPane pane = polling.StepAlarmPane();
    EXPECT_TRUE(pane.changed);
    EXPECT_EQ(pane.index, 0);
    codes.push_back(pane.code);
  }
  EXPECT_EQ(codes, (std::vector<int>{shell::kAlarmPaneText, shell::kAlarmPaneBlank, shell::kAlarmPaneText,
                                     shell::kAlarmPaneBlank}));
  // Another station's poll: the pane empties once, then stays as it is.
  polling.Apply(Probed(1, 0));
  polling.CheckAlarm();
  shell::AlarmPane pane = polling.StepAlarmPane();
  EXPECT_TRUE(pane.changed);
  EXPECT_EQ(pane.code, shell::kAlarmPaneEmpty);
  EXPECT_FALSE(polling.StepAlarmPane().changed);
}

}  // namespace
