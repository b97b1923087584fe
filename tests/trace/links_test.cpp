// The trace windows' drive links against hubvox: links opened once per
// station, the drive maxima read from the maximum-frequency code, failures
// reported with the connection, and a window's links and trace lock given
// back when its holder goes.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "connectionfile.h"
#include "hubvoxfixture.h"
#include "parvio/tracelock.h"
#include "trace/core/traceids.h"
#include "trace/core/tracesetting.h"
#include "tracetest.h"
#include "tracvel.h"

namespace {

using namespace trace;
using tracetest::TraceFixture;

// Connections 1 and 2 at stations 5 and 7.
class TraceLinks : public ::testing::Test {
 protected:
  // The connection file lists two enabled connections and makes connection 1 current.
  TraceLinks() : fixture_(tracetest::SampleKemrin()) {
    testsupport::WriteConnectionFile(fixture_.registry.settingsFolder(), {{1, 1, 5, "Lift A"}, {2, 1, 7, "Lift B"}}, 1);
  }
  void SetUp() override {
    ASSERT_TRUE(hubvox_.started());
    // TrgInit runs again before every test, after hubvox is confirmed started.
    TrgInit();
  }

  // Three analog slots on connections 1, 2 and 1.
  static stWaveSetting ThreeChannels() {
    stWaveSetting s{};
    s.nAnalogCh = 3;
    for (int i = 0; i < 3; ++i) s.nChKind[i] = kSlotAnalog;
    s.nConnNo[0] = 1;
    s.nConnNo[1] = 2;
    s.nConnNo[2] = 1;
    return s;
  }
  // Scans hubvox's stats reply for a "name=value" word whose name matches what, such as "open=4"
  // giving 4, and returns -1 when no word matches. The rfind at position 0 is a prefix test.
  int Count(const char* what) {
    std::istringstream in(hubvox_.Must("stats"));
    for (std::string word; in >> word;)
      if (word.rfind(std::string(what) + "=", 0) == 0) return std::stoi(word.substr(word.find('=') + 1));
    return -1;
  }

  TraceFixture fixture_;
  testsupport::HubvoxProcess hubvox_;
};

TEST_F(TraceLinks, EachStationIsOpenedOnceAndItsMaximumReadOnce) {
  // Both stations get maximum-frequency code F03: 1800 for station 5 and 1200 for station 7.
  hubvox_.SetCode(5, "F03", 1800);
  hubvox_.SetCode(7, "F03", 1200);
  CTraceSetting setting;
  stMultiInvTraceCommand command{};
  command.nAnalogCount = 3;
  setting.ReadMaxFrequencySetting(command);
  const stWaveSetting s = ThreeChannels();
  const int opensBefore = Count("open");
  ASSERT_EQ(setting.OpenTraceLink(command, s, true), 1);
  EXPECT_EQ(command.nStationNo[0], 5);
  EXPECT_EQ(command.nStationNo[1], 7);
  EXPECT_EQ(command.nStationNo[2], 5);
  // Slots 0 and 2 share connection 1, so only two links open, one per station.
  EXPECT_EQ(Count("open") - opensBefore, 2);

  ASSERT_EQ(setting.ReadDriveMaximums(command, s, true), 0);
  EXPECT_DOUBLE_EQ(command.dDriveMax[0], 1800);
  EXPECT_DOUBLE_EQ(command.dDriveMax[1], 1200);
  EXPECT_DOUBLE_EQ(command.dDriveMax[2], 1800);  // taken from slot 0, not read again

  const int closesBefore = Count("close");
  setting.CloseTraceLink(command, true);
  // One close per opened link.
  EXPECT_EQ(Count("close") - closesBefore, 2);
  EXPECT_TRUE(fixture_.services.shownTexts.empty());
}

TEST_F(TraceLinks, ADriveThatDoesNotAnswerIsNamedByItsConnection) {
  CTraceSetting setting;
  stMultiInvTraceCommand command{};
  command.nAnalogCount = 3;
  setting.ReadMaxFrequencySetting(command);
  const stWaveSetting s = ThreeChannels();
  ASSERT_EQ(setting.OpenTraceLink(command, s, true), 1);
  // Station 7 stops answering after its link opened, so the read of the maximum fails.
  hubvox_.Fault("station=7", "noreply");
  EXPECT_EQ(setting.ReadDriveMaximums(command, s, true), -1);
  // The message names connection 2, not station 7.
  EXPECT_EQ(fixture_.services.shownTexts,
            std::vector<std::string>{"Connection 2: the maximum frequency of the drive cannot be read."});
  // Faults are cleared first so that closing the links is not disturbed.
  hubvox_.ClearFaults();
  setting.CloseTraceLink(command, true);
}

TEST_F(TraceLinks, AHolderGivesBackItsLinksAndTheLockWhenItGoes) {
  CTraceSetting setting;
  stMultiInvTraceCommand command{};
  command.nAnalogCount = 3;
  const int closesBefore = Count("close");
  {
    // Leaving this scope destroys the holder. The checks after it show that both links closed,
    // that no trace lock of kinds 0 to 2 stays held, and that every link handle went back to 0.
    TraceLinkHold hold(setting, command);
    ASSERT_EQ(hold.Open(ThreeChannels(), true), 1);
    ASSERT_EQ(hold.TakeLock(), 0);
    EXPECT_TRUE(hold.LinksOpen());
    EXPECT_TRUE(hold.LockHeld());
  }
  EXPECT_EQ(Count("close") - closesBefore, 2);
  for (int kind : {0, 1, 2}) EXPECT_EQ(srvPrd_TraceLockHeld(kind), 0) << kind;
  for (int handle : command.hLink) EXPECT_EQ(handle, 0);
}

}  // namespace
