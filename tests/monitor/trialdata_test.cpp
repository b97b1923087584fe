// The trial-run data and the multi-monitor rows against hubvox's simulated
// drive: the status texts, the monitor and terminal reads, the command
// writes (seen in the drive's state) and the rows of several stations.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "hubvoxfixture.h"
#include "monitor/core/multimonitordata.h"
#include "monitor/core/trialdata.h"
#include "testsupport.h"

namespace {

// Station 256 is the one the station list shows as SIM; every hubvox code in the fixture tests is
// set and read under it.
constexpr int16_t kSim = 256;

// Members are built in declaration order, so the test registry exists before hubvox starts and
// before the CTrialData is made; SetUp then fails the test at once if hubvox did not start.
class TrialDataTest : public ::testing::Test {
 protected:
  testsupport::TestRegistry registry;
  testsupport::HubvoxProcess hubvox;
  CTrialData data;

  // Points the data at the simulator's station before any test body runs, so each read and write
  // goes to kSim.
  TrialDataTest() { data.SetStation(kSim); }
  void SetUp() override { ASSERT_TRUE(hubvox.started()); }
};

// Brief text names the direction, or the alarm when the status word's alarm bit 0x0800 is set;
// detailed text adds the flag words and shows "ALM" in place of the alarm's name. For 0x01C1, bit
// 0 gives FWD and bits 0x40, 0x80 and 0x100 give IL, VL and TL.
TEST(TrialStatusText, StatusWordsAsTheWindowsShowThem) {
  testsupport::TestRegistry registry;
  // The names come from the test registry's settings, so this test needs no drive.
  const monitor::StatusNames names = monitor::LoadStatusNames();
  struct Case {
    uint16_t status, alarm;
    const char* brief;
    const char* detailed;
  } cases[] = {
      {0x0001, 0, "FWD", "FWD"},
      {0x0003, 0, "FWD", "FWD"},  // both directions pass: forward comes first
      {0x0002, 0, "REV", "REV"},
      {0x0000, 0, "STOP", "STOP"},
      {0x0020, 0, "STOP", "STOP LU"},
      {0x01C1, 0, "FWD", "FWD IL VL TL"},
      {0x0800, 0x0107, "LV Undervoltage", "ALM"},
      {0x0800, 0x0120, "Unknown alarm", "ALM"},  // 0x20 is beyond the table's 16 names
      {0x0820, 0x0301, "OC1 Overcurrent (accelerating)", "ALM LU"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(monitor::FormatDriveStatus(names, c.status, c.alarm, false), c.brief) << std::hex << c.status;
    EXPECT_EQ(monitor::FormatDriveStatus(names, c.status, c.alarm, true), c.detailed) << std::hex << c.status;
  }
}

// The read asks for the operation monitor, three watched monitors and the drive settings, then
// turns the raw codes into display texts.
TEST_F(TrialDataTest, MonitorReadShowsTheChosenValuesAndTheSettings) {
  data.LoadDriveTables();
  EXPECT_TRUE(data.AccDecWritable());
  hubvox.SetCode(kSim, "M09", 2500);
  hubvox.SetCode(kSim, "S01", 10000);
  hubvox.SetCode(kSim, "S08", 250);
  hubvox.SetCode(kSim, "y99", 3);
  data.SetOperationMonitor(2);     // M09
  data.SetWatchedMonitor(0, 3);    // M11
  data.SetWatchedMonitor(1, 15);   // the drive status
  data.SetWatchedMonitor(2, 0);    // W05
  // Positions in the reply: the alarm is item 0, the status item 1 and the maximum frequency item
  // 2; f03 is only checked to be present, because the watched W05 is shown relative to it.
  monitor::TrialMonitorRequest request = data.BuildMonitorRequest();
  EXPECT_EQ(request.alarm, 0);
  EXPECT_EQ(request.status, 1);
  EXPECT_EQ(request.frequencyMax, 2);
  EXPECT_GE(request.f03, 0);  // W05 is shown relative to F03
  // ApplyReading returns 0 when the reply fits the request; IsReadOk and Display are only
  // meaningful after that.
  ASSERT_EQ(data.ApplyReading(data.ReadMonitors(request)), 0);
  EXPECT_TRUE(data.IsReadOk());
  monitor::TrialDisplay shown = data.Display();
  EXPECT_EQ(shown.status, "STOP");
  // M09 = 2500 is shown with two decimals and its unit: 2500 / 100 gives "25.00" Hz.
  EXPECT_EQ(shown.operationText, "25.00");
  EXPECT_EQ(shown.operationUnit, "Hz");
  EXPECT_EQ(shown.monitorTexts[0], "0.00 A");
  EXPECT_EQ(shown.monitorTexts[1], "STOP");
  EXPECT_DOUBLE_EQ(shown.frequencyMax, monitor::kTrialPerUnitMax);  // S01 is per unit
  EXPECT_EQ(shown.speedText, "10000");
  // S08 = 250 is shown as "2.50"; S01 is shown as the raw 10000.
  EXPECT_EQ(shown.accelerationText, "2.50");
  EXPECT_EQ(shown.replyStatus & 0x18, 0x18);  // y99 = 3: run command and speed from the link
}

// Every write goes through hubvox, so the codes read back from it show what the drive really
// received.
TEST_F(TrialDataTest, CommandsReachTheDriveAndAFailedWriteKeepsTheLastWord) {
  ASSERT_EQ(data.WriteSwitch(1), 0);
  EXPECT_EQ(hubvox.GetCode(kSim, "y99"), 1);
  ASSERT_EQ(data.WriteSwitch(3), 0);
  ASSERT_EQ(data.WriteSetting(monitor::kSettingSpeed, 10000), 0);
  // The acceleration is written in hundredths: 0.5 becomes S08 = 50.
  ASSERT_EQ(data.WriteSetting(monitor::kSettingAcceleration, 0.5), 0);
  ASSERT_EQ(data.WriteCommandWord(0x0001), 0);
  EXPECT_EQ(hubvox.GetCode(kSim, "S01"), 10000);
  EXPECT_EQ(hubvox.GetCode(kSim, "S08"), 50);
  EXPECT_EQ(hubvox.GetCode(kSim, "S06"), 1);
  EXPECT_EQ(hubvox.GetCode(kSim, "M14") & 0x3, 1);  // the drive runs forward
  EXPECT_EQ(data.OperationWord(), 1);

  // With hubvox not replying, the write returns -1 and OperationWord keeps 1; S06 still being 1
  // after the fault is cleared shows that 0x0002 never arrived.
  hubvox.Fault("all", "noreply");
  EXPECT_EQ(data.WriteCommandWord(0x0002), -1);
  EXPECT_EQ(data.OperationWord(), 1);  // the last word the drive has
  hubvox.Must("clear");
  EXPECT_EQ(hubvox.GetCode(kSim, "S06"), 1);

  // An alarm code is put in M16's low byte; WriteReset clears it and leaves the data neither busy
  // nor with its gate closed.
  hubvox.SetCode(kSim, "M16", 0x0107);
  ASSERT_EQ(data.WriteReset(1.0), 0);
  EXPECT_EQ(hubvox.GetCode(kSim, "M16") & 0xFF, 0);
  EXPECT_FALSE(data.IsBusy());
  EXPECT_TRUE(data.IsGateOpen());
}

// ReadIO(TRUE) loads six operation items; items 1 to 4 sit at bit n + 1, so item 2 sets 0x0008.
TEST_F(TrialDataTest, TerminalItemsOfTheTableAndTheBitZeroItem) {
  data.LoadDriveTables();
  ASSERT_EQ(data.ReadIO(TRUE), 0);
  ASSERT_EQ(data.OperationItemCount(), 6);
  for (int n = 1; n <= 4; ++n) {
    EXPECT_TRUE(data.OperationItem(n).Operable()) << n;
    EXPECT_EQ(data.OperationItem(n).bitPosition, n + 1);
  }
  // FWD and REV have no bit of their own: bit 0 is the forward command.
  for (int n = 5; n <= 6; ++n) {
    EXPECT_TRUE(data.OperationItem(n).shown);
    EXPECT_FALSE(data.OperationItem(n).Operable());
    // Items 5 and 6 have no bit of their own: even an all-ones word does not count as set, and
    // setting them leaves the word at 0.
    EXPECT_FALSE(data.IsOperationBitSet(n, 0xFFFF));
    short word = 0;
    data.SetOperationBit(n, &word, TRUE);
    EXPECT_EQ(word, 0);
  }
  short word = 0;
  data.SetOperationBit(2, &word, TRUE);
  EXPECT_EQ(word, 0x0008);
  EXPECT_TRUE(data.IsOperationBitSet(2, 0x0008));
  // An item number beyond the count is refused with -1, and the word is left as it was.
  EXPECT_EQ(data.SetOperationBit(14, &word, TRUE), -1);
  uint16_t function = 0;
  ASSERT_TRUE(data.OperationItemValue(1, function));
  EXPECT_EQ(data.GetValueName(monitor::kIoSideX, function), "Multistep speed SS1");
}

// With this M23 value no item is shown, and SetOperationBit on every item leaves the word at its
// starting 0x0001.
TEST_F(TrialDataTest, ADriveOfAnotherKindOperatesNoItem) {
  hubvox.SetCode(kSim, "M23", 0x3034);
  ASSERT_EQ(data.ReadIO(TRUE), 0);
  for (int n = 1; n <= data.OperationItemCount(); ++n) EXPECT_FALSE(data.OperationItem(n).shown);
  short word = 0x0001;
  for (int n = 1; n <= data.OperationItemCount(); ++n) data.SetOperationBit(n, &word, TRUE);
  EXPECT_EQ(word, 0x0001);
}

// A program folder whose Kemrin.INI holds only Elapse gives CTrialData no command codes; each
// write returns -1 without a single data message reaching hubvox.
TEST_F(TrialDataTest, AMissingCommandCodeWritesNothing) {
  testsupport::ProgramFolderCopy program;
  testsupport::WriteFile(program.file("Kemrin.INI"), "[TrialRun]\r\nElapse=300\r\n");
  CTrialData bare;
  bare.SetStation(kSim);
  const int before = hubvox.DataMessages();
  EXPECT_EQ(bare.WriteSetting(monitor::kSettingSpeed, 1), -1);
  EXPECT_EQ(bare.WriteReset(1), -1);
  EXPECT_EQ(bare.WriteSwitch(0), -1);
  EXPECT_EQ(hubvox.DataMessages(), before);
  EXPECT_EQ(bare.Elapse(), 300);
}

// ---- multi-monitor rows ------------------------------------------------------

TEST(MultiMonitorRows, RunStateAndColumns) {
  // The pair's first text is the direction, with forward taking precedence when both bits are set,
  // and its second is the brake; 0x00 gives "STOP" and an empty second text.
  EXPECT_EQ(monitor::FormatRunState(0x03).first, "FWD");
  EXPECT_EQ(monitor::FormatRunState(0x12).first, "REV");
  EXPECT_EQ(monitor::FormatRunState(0x12).second, "BRK");
  EXPECT_EQ(monitor::FormatRunState(0x00).first, "STOP");
  EXPECT_EQ(monitor::FormatRunState(0x00).second, "");
  std::vector<monitor::MultiMonitorItem> items(4);
  for (auto& item : items) item.shown = 1;
  items[3].name = std::string(20, 'x');
  items[3].mode = monitor::kModeAlignLeft;
  // Widths are in twips at 14 per unit; a left-aligned item with a 20-character name gets 7 units
  // per character, which is 7 * 20 * 14.
  std::vector<monitor::MultiColumn> columns = monitor::SetupColumns(items);
  ASSERT_EQ(columns.size(), 4u);
  EXPECT_EQ(columns[0].widthTwips, 195 * 14);
  EXPECT_EQ(columns[1].widthTwips, 40 * 14);
  EXPECT_EQ(columns[2].widthTwips, 60 * 14);
  EXPECT_EQ(columns[3].widthTwips, 7 * 20 * 14);
  EXPECT_TRUE(columns[3].alignLeft);
}

// Items with an empty func are not read. The four read items take places 0 to 3, the extra codes
// they need follow at 4 to 7, and 8 items are read in all.
TEST(MultiMonitorRows, ExtraCodesFollowTheItemsThatNeedThem) {
  auto item = [](const char* func, uint16_t mode = 0) {
    monitor::MultiMonitorItem i;
    i.func = func;
    i.mode = mode;
    i.shown = 1;
    i.group = monitor::ParseCodeName(func).group;
    return i;
  };
  std::vector<monitor::MultiMonitorItem> items = {item(""), item(""), item("M23"), item("u98"), item("W09"),
                                                 item("M14", monitor::kModeDriveStatus)};
  monitor::RowRequest request = monitor::BuildRowRequest(items);
  EXPECT_EQ(request.monitorItems, 4);
  EXPECT_EQ(request.k69, 4);
  EXPECT_EQ(request.u97, 5);
  EXPECT_EQ(request.f03, 6);
  EXPECT_EQ(request.m16, 7);
  EXPECT_EQ(request.list.count, 8);
  items.resize(2);
  // With only the two unread items left there is nothing to read, and the list count of 0 means no
  // request is sent.
  EXPECT_EQ(monitor::BuildRowRequest(items).list.count, 0);  // nothing to read: no request
}

class MultiMonitorStations : public ::testing::Test {
 protected:
  testsupport::TestRegistry registry;
  testsupport::HubvoxProcess hubvox;
  void SetUp() override { ASSERT_TRUE(hubvox.started()); }
};

// RefreshRows gives one row for each of the 32 connections, whether it is in use or not.
TEST_F(MultiMonitorStations, EveryStationShowsItsOwnValues) {
  monitor::MultiMonitorRefresh refresh;
  refresh.items = monitor::LoadMultiMonitorItems();
  ASSERT_EQ(refresh.items.size(), 11u);
  for (int n : {1, 2}) {
    stConnectedSet& record = refresh.records[n - 1];
    record.enabled = 1;
    record.stationNo = n;
    record.nState = kConnectionConnected;
    snprintf(record.name, sizeof record.name, "Car %d", n);
    refresh.stationTexts[n - 1] = std::to_string(n);
  }
  // Connection 3 is in use but not connected, so its row shows the name and station text without a
  // read.
  refresh.records[2] = {1, 3, 0, 0, kConnectionNotConnected, "Car 3"};
  refresh.stationTexts[2] = "3";
  hubvox.SetCode(2, "y99", 3);
  hubvox.SetCode(2, "S01", 20000);
  hubvox.SetCode(2, "S06", 1);  // station 2 runs forward
  CDMInterface gate;
  struct NoStop {
    bool StopRequested() const { return false; }
  };
  // NoStop never asks the refresh to stop, so the refresh runs to its own end.
  std::vector<monitor::RowUpdate> rows = monitor::RefreshRows(gate, refresh, NoStop{});
  ASSERT_EQ(rows.size(), 32u);
  const monitor::RowUpdate& one = rows[0];
  const monitor::RowUpdate& two = rows[1];
  ASSERT_TRUE(one.inUse);
  ASSERT_FALSE(one.readFailed);
  ASSERT_EQ(one.cells.size(), 11u);
  EXPECT_EQ(one.cells[0], "Car 1");
  EXPECT_EQ(one.cells[1], "1");
  EXPECT_EQ(one.cells[2], "STOP");
  EXPECT_EQ(two.cells[2], "FWD");
  EXPECT_EQ(two.cells[3], "FWD");
  EXPECT_NE(one.cells[8], two.cells[8]);  // heat sinks of their own
  EXPECT_EQ(one.cells[9], "LM 400V class");
  // A station not connected shows its name and station, without a read.
  EXPECT_EQ(rows[2].cells[0], "Car 3");
  EXPECT_EQ(rows[2].cells[3], "");
  EXPECT_FALSE(rows[3].inUse);
  EXPECT_EQ(rows[3].number, "4");
}

// A refresh ends at the first row whose read fails, so that the window can
// ask about it at once; the next one starts there again after Retry and
// goes on after it otherwise.
TEST_F(MultiMonitorStations, ARefreshEndsAtTheFirstFailedRowAndGoesOnFromThere) {
  monitor::MultiMonitorRefresh refresh;
  refresh.items = monitor::LoadMultiMonitorItems();
  for (int n : {1, 2, 3}) {
    refresh.records[n - 1] = {1, n, 0, 0, kConnectionConnected, ""};
    snprintf(refresh.records[n - 1].name, sizeof refresh.records[n - 1].name, "Car %d", n);
    refresh.stationTexts[n - 1] = std::to_string(n);
  }
  hubvox.Fault("station=2", "noreply");
  CDMInterface gate;
  struct NoStop {
    bool StopRequested() const { return false; }
  };
  std::vector<monitor::RowUpdate> rows = monitor::RefreshRows(gate, refresh, NoStop{});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_FALSE(rows[0].readFailed);
  EXPECT_EQ(rows[0].cells[2], "STOP");
  const monitor::RowUpdate& failed = rows[1];
  EXPECT_TRUE(failed.readFailed);
  EXPECT_EQ(failed.connection, 2);
  EXPECT_EQ(failed.name, "Car 2");
  EXPECT_EQ(failed.stationText, "2");
  EXPECT_EQ(failed.cells[0], "Car 2");
  EXPECT_EQ(failed.cells[2], "");  // emptied with the failure
  // After Retry the next refresh starts again at the failed connection, 2; otherwise it starts at
  // the one after it, 3.
  EXPECT_EQ(monitor::NextFirstRow(rows, true), 2);
  EXPECT_EQ(monitor::NextFirstRow(rows, false), 3);

  refresh.first = monitor::NextFirstRow(rows, false);
  rows = monitor::RefreshRows(gate, refresh, NoStop{});
  ASSERT_EQ(rows.size(), 30u);  // connections 3 to 32
  EXPECT_EQ(rows.front().connection, 3);
  EXPECT_EQ(rows.front().cells[2], "STOP");
  // A refresh that runs through connection 32 wraps around, and the next one starts at 1.
  EXPECT_EQ(monitor::NextFirstRow(rows, false), 1);
}

}  // namespace
