/*
 * Sends trace commands to simulated drives in hubvox and reads back each station's trace state
 * through DriveTrace, whose counters show how often each request reached a drive. A multi-drive
 * command carries station and link entries, a mode kind, a settings folder and the parameter
 * block. The single-drive calls take a link opened with TrgNetOpen.
 */
#include <gtest/gtest.h>

#include "tracelink.h"

namespace {

using tracvel_test::Block;
using tracvel_test::TraceLinkTest;

class TraceCommandTest : public TraceLinkTest {
 protected:
  stMultiInvTraceCommand cmd{};
  // Sampling index 2, trigger source 1, level 300, pre-trigger count 40.
  stTraceParam block = Block(2, 1, 300, 40);
  // Held as a member so that the pointer stored in cmd.pszFolder stays valid while cmd is in use.
  std::string folder;

  // Entries for stations 5, 5 and 7: three analog channels.
  void ThreeEntries() {
    const int h5 = Open(5);
    const int h7 = Open(7);
    // Station 5 appears twice, sharing one link.
    const int stations[3] = {5, 5, 7};
    const int handles[3] = {h5, h5, h7};
    for (int e = 0; e < 3; ++e) {
      cmd.nStationNo[e] = stations[e];
      cmd.hLink[e] = handles[e];
    }
    cmd.nAnalogCount = 3;
    // Kind 1 starts the real-time trace and kind 0 the historical one, as the drive's reported
    // mode shows.
    cmd.nKind = 1;
    folder = testsupport::InstalledProgramFolder();
    cmd.pszFolder = folder.c_str();
    cmd.pParam = &block;
  }
};

TEST_F(TraceCommandTest, EachStationOfARequestIsServedOnce) {
  ThreeEntries();
  cmd.nCommand = tracvel::kCmdWriteParameters;
  ASSERT_TRUE(MultiInvTraceCommand(&cmd));
  cmd.nCommand = tracvel::kCmdStart;
  ASSERT_TRUE(MultiInvTraceCommand(&cmd));
  for (int station : {5, 7}) {
    auto drive = DriveTrace(station);
    // Station 5 counts one parameter write and one start, although two entries name it.
    EXPECT_EQ(drive["param"], "1") << station;
    EXPECT_EQ(drive["rton"], "1") << station;
    EXPECT_EQ(drive["start"], "1") << station;
    EXPECT_EQ(drive["running"], "1") << station;
    EXPECT_EQ(drive["mode"], "realtime") << station;
    // The block goes to the drive byte for byte.
    EXPECT_EQ(drive["block"].substr(0, 4), "1162") << station;
  }
  EXPECT_EQ(DriveTrace(6)["param"], "0");

  cmd.nCommand = tracvel::kCmdStopControl;
  ASSERT_TRUE(MultiInvTraceCommand(&cmd));
  cmd.nCommand = tracvel::kCmdStop;
  ASSERT_TRUE(MultiInvTraceCommand(&cmd));
  for (int station : {5, 7}) {
    auto drive = DriveTrace(station);
    // One stop control and one stop make a count of 2.
    EXPECT_EQ(drive["stop"], "2") << station;
    EXPECT_EQ(drive["running"], "0") << station;
  }
  cmd.nCommand = tracvel::kCmdNothing;
  ASSERT_TRUE(MultiInvTraceCommand(&cmd));
}

TEST_F(TraceCommandTest, HistoricalModeAndStopsThatSendNothing) {
  ThreeEntries();
  cmd.nKind = 0;
  cmd.nCommand = tracvel::kCmdStart;
  ASSERT_TRUE(MultiInvTraceCommand(&cmd));
  EXPECT_EQ(DriveTrace(7)["mode"], "historical");
  EXPECT_EQ(DriveTrace(7)["histon"], "1");
  // Stopping through the trace control in mode 2 succeeds without a
  // request.
  cmd.nKind = 2;
  cmd.nCommand = tracvel::kCmdStopControl;
  ASSERT_TRUE(MultiInvTraceCommand(&cmd));
  EXPECT_EQ(DriveTrace(5)["stop"], "0");
  EXPECT_EQ(DriveTrace(7)["stop"], "0");
}

TEST_F(TraceCommandTest, AFailingStationEndsTheRequest) {
  ThreeEntries();
  hubvox.Fault("station=5", "noreply");
  cmd.nCommand = tracvel::kCmdStart;
  EXPECT_FALSE(MultiInvTraceCommand(&cmd));
  hubvox.ClearFaults();
  EXPECT_EQ(DriveTrace(7)["rton"], "0");  // served after the failing station: never
}

TEST_F(TraceCommandTest, SingleDriveCommands) {
  const int h = Open(tracvel_test::kSimulator);
  short status = -1;
  EXPECT_EQ(TrgTraceCtrl(h, tracvel_test::kSimulator, 1, 0, &status), 0);
  EXPECT_EQ(status, 0);
  auto drive = DriveTrace(tracvel_test::kSimulator);
  EXPECT_EQ(drive["histon"], "1");
  EXPECT_EQ(drive["running"], "1");
  EXPECT_TRUE(TraceStop(h, tracvel_test::kSimulator));
  EXPECT_EQ(DriveTrace(tracvel_test::kSimulator)["running"], "0");
  EXPECT_TRUE(WriteTraceParameter(h, tracvel_test::kSimulator, 1, "", &block));
  EXPECT_EQ(DriveTrace(tracvel_test::kSimulator)["param"], "1");
  // Off in another mode than 0 and 1 sends nothing.
  EXPECT_EQ(TrgTraceCtrl(h, tracvel_test::kSimulator, 0, 2, &status), 0);
  // Still 1, from the TraceStop above.
  EXPECT_EQ(DriveTrace(tracvel_test::kSimulator)["stop"], "1");
}

TEST_F(TraceCommandTest, NegativeStationMeansTheCurrentConnection) {
  // Connection 1 with station 7 is current.
  std::string file = "INV:RQ-NET FLAG:CONNECTED SETTING:0001,1,0,0,0\r\nheading\r\n";
  for (int n = 1; n <= 32; ++n)
    file += std::to_string(n) + (n == 1 ? ",1,7,0,0,Lift 7,0\r\n" : ",0,0,0,0,Spare,0\r\n");
  testsupport::WriteFile(registry.settingsFolder() + "QINV.CON", file);
  const int h = Open(7);
  // Station -1 resolves to station 7 through connection 1 of the settings file.
  EXPECT_TRUE(WriteTraceParameter(h, -1, 1, "", &block));
  EXPECT_EQ(DriveTrace(7)["param"], "1");
  EXPECT_TRUE(TraceStop(h, -1));
  EXPECT_EQ(DriveTrace(7)["stop"], "1");
}

TEST_F(TraceCommandTest, ParameterWritesNeedAnOpenLink) {
  // Handle 0 was never opened, so the write fails before anything reaches station 5.
  EXPECT_FALSE(WriteTraceParameter(0, 5, 1, "", &block));
  EXPECT_EQ(DriveTrace(5)["param"], "0");
  EXPECT_FALSE(TrgNetClose(12345));  // never opened: nothing is closed
}

TEST_F(TraceCommandTest, EveryOpenLinkIsClosed) {
  const int a = Open(5);
  const int b = Open(7);
  // Emptied so that TearDown does not close these links a second time.
  links.clear();
  EXPECT_TRUE(TrgNetClose(a));
  // A second close of the same handle fails.
  EXPECT_FALSE(TrgNetClose(a));
  EXPECT_TRUE(TrgNetClose(b));  // the second link is still known after the first close
  EXPECT_FALSE(WriteTraceParameter(b, 7, 1, "", &block));  // no link left open
}

}  // namespace
