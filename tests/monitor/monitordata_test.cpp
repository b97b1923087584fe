// The monitor data of the drive-monitor pages against hubvox's simulated
// drive: what the alarm, I/O and system data read, how they turn the
// drive's words into what the pages show, and the alarm page's commands.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "hubvoxfixture.h"
#include "monitor/core/alarmlisting.h"
#include "monitor/core/drivebreakdownmntdata.h"
#include "monitor/core/driveiomntdata.h"
#include "monitor/core/drivesystemmntdata.h"
#include "testsupport.h"
#include "textfile.h"

namespace {

// Tests three drive-monitor data objects against a drive that the hubvox process simulates at
// station 256: the alarm history, the I/O terminals and the system data. It also tests how the
// alarm page is written out as CSV and as print lines. Each test sets words on the simulated
// drive, calls ReadFromDrive, and then checks Codes(), which lists the codes asked for, and
// Display(), which holds the texts the page shows. ShortDrive and OneCodeFails are passed to the
// data constructors in place of the real drive access, to cut replies short or to end one code's
// read with a chosen result. Several tests rewrite Ravo.ini or Kemrin.INI in a copied program
// folder to change what is read.
constexpr int16_t kSim = 256;

// Each test gets its own registry and its own hubvox process, so drive words set by one test do
// not carry over into the next.
class MonitorDataTest : public ::testing::Test {
 protected:
  testsupport::TestRegistry registry;
  testsupport::HubvoxProcess hubvox;

  // The assertion stops the test before any read is made against a simulator that never started.
  void SetUp() override { ASSERT_TRUE(hubvox.started()); }
  // The number of data messages hubvox received so far.
  int DataMessages() { return hubvox.DataMessages(); }
};

// ---- alarm history ---------------------------------------------------------

class AlarmDataTest : public MonitorDataTest {
 protected:
  CDriveBreakDownMntData data;
  // Every alarm test reads station kSim, the simulated drive.
  AlarmDataTest() { data.SetStation(kSim); }

  // Three alarms, each recording the drive's live values of the moment.
  void RaiseThreeAlarms() {
    // Each alarm keeps the live values from the moment it is raised, so the order of SetCode and
    // alarm matters. The first alarm keeps 50.00 Hz and 32.10 A, and the last one keeps 12.34 Hz,
    // 380.0 V and 41.
    hubvox.SetCode(kSim, "M09", 5000);  // 50.00 Hz
    hubvox.SetCode(kSim, "M11", 3210);  // 32.10 A
    hubvox.Must("alarm 256 8");         // OH1
    hubvox.SetCode(kSim, "M09", 1234);
    hubvox.Must("alarm 256 1");  // OC1
    hubvox.SetCode(kSim, "M12", 3800);  // 380.0 V
    hubvox.SetCode(kSim, "M37", 41);
    // One command raises two codes: 5 becomes the current alarm and 7 the second one.
    hubvox.Must("alarm 256 5 7");  // OV2 with LV
  }
};

// The count is 5 + 8 + 3 = 16. The history lists the newest alarm first, so the alarms appear in
// the reverse of the order they were raised, with the last row at index 2.
TEST_F(AlarmDataTest, ReadsCurrentAlarmsCountItemsAndHistoryInOneList) {
  RaiseThreeAlarms();
  ASSERT_EQ(data.ReadFromDrive(), 0);
  // u96, F03, M16, M17, S06, eight items, X10 to X12.
  EXPECT_EQ(data.Codes().count, 16);
  monitor::AlarmDisplay shown = data.Display();
  EXPECT_EQ(shown.driveKind, 14);
  EXPECT_EQ(shown.current[0].value, "OV2 Overvoltage (decelerating)");
  EXPECT_EQ(shown.current[1].value, "LV Undervoltage");
  EXPECT_EQ(shown.current[2].value, "---");  // S06's low byte
  EXPECT_FALSE(shown.current[3].shown);
  EXPECT_EQ(shown.alarmCount, "3");
  ASSERT_EQ(shown.items.size(), 8u);
  EXPECT_EQ(shown.items[0].name, "Output frequency");
  EXPECT_EQ(shown.items[0].value, "12.34");
  EXPECT_EQ(shown.items[0].unit, "Hz");
  EXPECT_EQ(shown.items[2].value, "380.0");
  EXPECT_EQ(shown.items[6].value, "41");
  EXPECT_EQ(shown.history[0].value, "OV2 Overvoltage (decelerating)");
  EXPECT_EQ(shown.history[1].value, "OC1 Overcurrent (accelerating)");
  EXPECT_EQ(shown.history[2].value, "OH1 Heat sink overheat");
  EXPECT_EQ(shown.lastHistoryRow, 2);

  // The position list chooses the alarm whose data are read: the third last.
  data.SetFunctionPosition(2);
  // Position 2 selects the third newest alarm, OH1, which was raised first. Its items therefore
  // show the values set before it, not the live ones.
  ASSERT_EQ(data.ReadFromDrive(), 0);
  shown = data.Display();
  EXPECT_EQ(shown.items[0].value, "50.00");
  EXPECT_EQ(shown.items[1].value, "32.10");
}

TEST_F(AlarmDataTest, ADriveOfAnotherKindListsTheItemNamesOnly) {
  RaiseThreeAlarms();
  // With u96 at 0x1034 the drive is of another kind. The page then hides the current and history
  // rows and clears their texts, but it still lists the eight item names, with empty values and
  // units.
  hubvox.SetCode(kSim, "u96", 0x1034);
  ASSERT_EQ(data.ReadFromDrive(), 0);
  monitor::AlarmDisplay shown = data.Display();
  EXPECT_EQ(shown.shownCurrentRows, 0);
  EXPECT_EQ(shown.shownHistoryRows, 0);
  for (const auto& row : shown.current) EXPECT_EQ(row.value, "");
  ASSERT_EQ(shown.items.size(), 8u);
  EXPECT_EQ(shown.items[3].name, "Detected speed");
  EXPECT_EQ(shown.items[3].value, "");
  EXPECT_EQ(shown.items[3].unit, "");
}

TEST_F(AlarmDataTest, AnAlarmBeyondTheNamesShowsItemOverNowAndErrInTheHistory) {
  // An alarm code with no name gives two different texts: "Unknown alarm" in the current rows and
  // "Err" in the history.
  hubvox.Must("alarm 256 16");  // ItemCount is 16
  ASSERT_EQ(data.ReadFromDrive(), 0);
  monitor::AlarmDisplay shown = data.Display();
  EXPECT_EQ(shown.current[0].value, "Unknown alarm");
  EXPECT_EQ(shown.history[0].value, "Err");
}

TEST_F(AlarmDataTest, AWrongItemCountOrASilentDriveFailsTheRead) {
  // A reply with the wrong echo and no reply at all both fail the read with -1.
  hubvox.Fault("all", "echo=3");  // the drive link already refuses such a reply
  EXPECT_EQ(data.ReadFromDrive(), -1);
  hubvox.ClearFaults();
  hubvox.Fault("all", "noreply");
  EXPECT_EQ(data.ReadFromDrive(), -1);
  // A drive that never answers is not counted as a short reply.
  EXPECT_FALSE(data.ShortReply());
}

// A drive whose monitor replies carry one item too few, as a link that let
// such a reply through would hand it on.
class ShortDrive : public monitor::DriveAccess {
 public:
  // Code 23 answers 0xE034 and every other code answers 0, each with status 0, so the reads before
  // the monitor read succeed.
  int ReadOne(int16_t, BYTE code, BYTE, int16_t* value, int16_t* status) override {
    *value = code == 23 ? static_cast<int16_t>(0xE034) : 0;
    *status = 0;
    return 0;
  }
  int ReadMany(int16_t, BYTE, BYTE, BYTE, int16_t*, int16_t*) override { return 0; }
  // The reply claims one item fewer than was asked for and fills no values. Each data object has
  // to see this itself and report it through ShortReply.
  int ReadMonitor(int16_t, int count, const BYTE*, const BYTE*, int* replyCount, int16_t*, int16_t*,
                  int16_t*) override {
    *replyCount = count - 1;
    return 0;
  }
  int WriteOne(int16_t, const stParaEntry*, int16_t*) override { return 0; }
  int ModelText(int16_t, char*) override { return 0; }
};

// No fixture runs here, so the test makes its own registry. The objects read whichever station
// they start with, since no station is set.
TEST(MonitorDataShortReply, EveryDataObjectTellsAShortReplyApart) {
  testsupport::TestRegistry registry;
  ShortDrive drive;
  CDriveBreakDownMntData alarm(&drive);
  EXPECT_EQ(alarm.ReadFromDrive(), -1);
  EXPECT_TRUE(alarm.ShortReply());
  CDriveIOMntData io(&drive);
  EXPECT_EQ(io.ReadFromDrive(), -1);
  EXPECT_TRUE(io.ShortReply());
  CDriveSystemMntData system(&drive);
  EXPECT_EQ(system.ReadFromDrive(), -1);
  EXPECT_TRUE(system.ShortReply());
}

// The drive behind hubvox, except that the read of one code ends with a
// given result: 1 as a link that stopped, -74 as a drive that refuses the
// code. Counts the drive calls made after it.
class OneCodeFails : public monitor::DriveAccess {
 public:
  // Calls are passed on to the real drive access. Only the read that matches both the code's
  // number and its group ends with the given result. Calls made after that failure are counted,
  // but the failing call itself is not.
  OneCodeFails(monitor::DriveCode code, int result) : code_(code), result_(result) {}
  int ReadOne(int16_t station, BYTE code, BYTE group, int16_t* value, int16_t* status) override {
    // Group and code must both match, because the same code number can occur in another group.
    if (code == code_.code && group == code_.group) {
      failed_ = true;
      return result_;
    }
    Count();
    return inner_.ReadOne(station, code, group, value, status);
  }
  int ReadMany(int16_t station, BYTE firstCode, BYTE group, BYTE count, int16_t* values, int16_t* status) override {
    Count();
    return inner_.ReadMany(station, firstCode, group, count, values, status);
  }
  int ReadMonitor(int16_t station, int count, const BYTE* codes, const BYTE* groups, int* replyCount,
                  int16_t* status, int16_t* values, int16_t* statuses) override {
    Count();
    return inner_.ReadMonitor(station, count, codes, groups, replyCount, status, values, statuses);
  }
  int WriteOne(int16_t station, const stParaEntry* entry, int16_t* status) override {
    Count();
    return inner_.WriteOne(station, entry, status);
  }
  // ModelText is passed on without being counted, so it never adds to CallsAfter.
  int ModelText(int16_t station, char* modelText) override { return inner_.ModelText(station, modelText); }
  bool Failed() const { return failed_; }
  int CallsAfter() const { return after_; }

 private:
  // Counting starts only once the failing read has happened. Calls made before it add nothing, so
  // CallsAfter is 0 exactly when the update stopped at that read.
  void Count() { after_ += failed_ ? 1 : 0; }
  // Every instance passes its calls to the reference that ParvioDriveAccess returns.
  monitor::DriveAccess& inner_ = monitor::ParvioDriveAccess();
  monitor::DriveCode code_;
  int result_;
  bool failed_ = false;
  int after_ = 0;
};

// K69 and K68 only choose the tables: a drive that refuses them is read
// on with 0, a link that stopped at them ends the update there instead of
// waiting out every further read of the page.
TEST_F(MonitorDataTest, ATableCodeTheDriveRefusesReadsOnAStoppedLinkEndsTheUpdate) {
  // When the link stops at K69 or K68, the alarm and system pages return -1 but the I/O page
  // returns 1. When the drive refuses the code, all three pages return 0. The K68 cases first set
  // K69 to 1 on the drive.
  constexpr int kLinkStopped = 1, kRefused = -74;
  struct Case {
    const char* name;
    monitor::DriveCode code;
    int result;
    int k69;       // on the drive
    int expected;  // ReadFromDrive
  } cases[] = {
      {"alarm, K69, link", monitor::kCodeK69, kLinkStopped, 0, -1},
      {"alarm, K69, refused", monitor::kCodeK69, kRefused, 0, 0},
      {"I/O, K69, link", monitor::kCodeK69, kLinkStopped, 0, 1},
      {"I/O, K69, refused", monitor::kCodeK69, kRefused, 0, 0},
      {"I/O, K68, link", monitor::kCodeK68, kLinkStopped, 1, 1},
      {"I/O, K68, refused", monitor::kCodeK68, kRefused, 1, 0},
      {"system, K69, link", monitor::kCodeK69, kLinkStopped, 0, -1},
      {"system, K69, refused", monitor::kCodeK69, kRefused, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // K69 is set again in each case, because hubvox keeps the value from the previous case.
    hubvox.SetCode(kSim, "K69", c.k69);
    OneCodeFails drive(c.code, c.result);
    int result = 0;
    const std::string page = c.name;
    // rfind with position 0 only matches at the start of the string, so this tests whether the
    // case name begins with the page's name.
    if (page.rfind("alarm", 0) == 0) {
      CDriveBreakDownMntData data(&drive);
      data.SetStation(kSim);
      result = data.ReadFromDrive();
    } else if (page.rfind("I/O", 0) == 0) {
      CDriveIOMntData data(&drive);
      data.SetStation(kSim);
      result = data.ReadFromDrive();
    } else {
      CDriveSystemMntData data(&drive);
      data.SetStation(kSim);
      result = data.ReadFromDrive();
    }
    // Without this check a case could pass without the chosen code ever having been asked for.
    EXPECT_TRUE(drive.Failed());
    EXPECT_EQ(result, c.expected);
    // After a stopped link nothing more is read. After a refusal the update goes on with further
    // calls.
    if (c.result == kLinkStopped) EXPECT_EQ(drive.CallsAfter(), 0) << "nothing is read after the link stopped";
    else EXPECT_GT(drive.CallsAfter(), 0);
  }
}

// The code count is the number of items plus 8, with the items capped at 64. The blocks are that
// count divided by 21, rounded up. For example, 20 items give 28 codes and 2 blocks, and 99 items
// are cut to 64, giving 72 codes and 4 blocks.
TEST_F(AlarmDataTest, ListsAreReadInBlocksOf21) {
  // Ravo.ini is rewritten inside this copy of the program folder on every pass.
  testsupport::ProgramFolderCopy program;
  struct Case {
    int items;
    int codes;
    int blocks;
  } cases[] = {{0, 8, 1}, {8, 16, 1}, {20, 28, 2}, {64, 72, 4}, {99, 72, 4}};  // at most 64 items
  for (const Case& c : cases) {
    std::string table = "[AlarmMonitor]\r\nNumOfItem=" + std::to_string(c.items) + "\r\n";
    // Item i reads X2 followed by i % 8, so the names repeat X21 to X27 and then X20.
    for (int i = 1; i <= c.items; ++i) table += "DataNo" + std::to_string(i) + "_Func0=X2" + std::to_string(i % 8) + "\r\n";
    testsupport::WriteFile(program.file("IniFile/Ravo.ini"), table);
    int before = DataMessages();
    ASSERT_EQ(data.ReadFromDrive(), 0) << c.items;
    EXPECT_EQ(data.Codes().count, c.codes) << c.items;
    // One message for K69, then one message for each block.
    EXPECT_EQ(DataMessages() - before, 1 + c.blocks) << c.items;  // K69, then the blocks
  }
}

TEST_F(AlarmDataTest, ResetWritesTheCommandBitAndTheCurrentAlarmGoes) {
  hubvox.Must("alarm 256 4");
  // "alarm 256" with no code only reports the alarm state; it raises nothing.
  EXPECT_EQ(hubvox.Must("alarm 256"), "current=4 second=0 count=1 history=4,0,0,0");
  monitor::AlarmCommand reset = CDriveBreakDownMntData::ResetCommand();
  ASSERT_TRUE(reset.known);
  // The reset command writes bit 15 of S06, which is group 7, code 6.
  EXPECT_EQ(reset.group, 7);  // S06
  EXPECT_EQ(reset.code, 6);
  // The cast lets the comparison with 0x8000 hold whatever the sign of the stored value.
  EXPECT_EQ(static_cast<uint16_t>(reset.value), 0x8000);
  // Each write is wrapped between Lock(TRUE) and Lock(FALSE).
  data.Lock(TRUE);
  short status = -1;
  EXPECT_EQ(data.WriteCommand(kSim, reset, &status), 0);
  data.Lock(FALSE);
  // No bit of the mask 0xE004 may be set in the status that comes back.
  EXPECT_EQ(status & 0xE004, 0);
  EXPECT_EQ(hubvox.GetCode(kSim, "S06"), 0x8000);
  // Reset clears only the current alarm; the count and the history stay as they were.
  EXPECT_EQ(hubvox.Must("alarm 256"), "current=0 second=0 count=1 history=4,0,0,0");
}

// Clearing sets the count to 0 and empties the history and X20, but alarm 9 stays current. A new
// read then shows "---" in the first history row.
TEST_F(AlarmDataTest, ClearingTheHistoryEmptiesItOnTheDrive) {
  hubvox.Must("alarm 256 4");
  hubvox.Must("alarm 256 9");
  monitor::AlarmCommand clear = CDriveBreakDownMntData::HistoryClearCommand();
  ASSERT_TRUE(clear.known);
  EXPECT_EQ(clear.value, 1);
  short status = -1;
  data.Lock(TRUE);
  EXPECT_EQ(data.WriteCommand(kSim, clear, &status), 0);
  data.Lock(FALSE);
  EXPECT_EQ(hubvox.Must("alarm 256"), "current=9 second=0 count=0 history=0,0,0,0");
  EXPECT_EQ(hubvox.GetCode(kSim, "X20"), 0);
  ASSERT_EQ(data.ReadFromDrive(), 0);
  EXPECT_EQ(data.Display().history[0].value, "---");
}

// ---- the alarm page as text ------------------------------------------------

monitor::AlarmTexts FixtureTexts() {
  // Labels are numbered from 1 ("Alarm 1"), while row indexes start at 0.
  monitor::AlarmTexts texts;
  for (int r = 0; r < monitor::kAlarmCurrentRows; ++r) texts.currentLabels[r] = "Alarm " + std::to_string(r + 1);
  for (int r = 0; r < monitor::kAlarmHistoryRows; ++r) texts.historyLabels[r] = "History " + std::to_string(r + 1);
  texts.currentHeading = "Current alarms";
  texts.itemsHeading = "Alarm data";
  texts.historyHeading = "Alarm history";
  return texts;
}

// A display built by hand rather than read from a drive: three rows in each alarm section and two
// data items.
monitor::AlarmDisplay FixtureDisplay() {
  monitor::AlarmDisplay d;
  d.driveKind = 14;
  d.shownCurrentRows = d.shownHistoryRows = 3;
  d.lastCurrentRow = d.lastHistoryRow = 2;
  d.current[0] = {true, "OC1 Overcurrent"};
  d.current[1] = {true, "---"};
  d.current[2] = {true, "---"};
  d.items = {{"Output frequency", "50.00", "Hz"}, {"Output current", "32.10", "A"}};
  d.history[0] = {true, "OC1 Overcurrent"};
  d.history[1] = {true, "LV Undervoltage"};
  d.history[2] = {true, "---"};
  d.read = true;
  return d;
}

// Each section is a heading, then its rows as comma-separated fields, then a blank line before the
// next section. Every line ends in CRLF, and item rows carry a unit field.
TEST(AlarmListing, CsvFileHoldsThreeSectionsLineForLine) {
  testsupport::TempDir dir;
  std::string path = dir.file("alarm.csv");
  ASSERT_TRUE(monitor::WriteAlarmCsv(path, FixtureDisplay(), FixtureTexts()));
  EXPECT_EQ(testsupport::ReadFile(path),
            "Current alarms\r\n"
            "Alarm 1,OC1 Overcurrent\r\n"
            "Alarm 2,---\r\n"
            "Alarm 3,---\r\n"
            "\r\n"
            "Alarm data\r\n"
            "Output frequency,50.00,Hz\r\n"
            "Output current,32.10,A\r\n"
            "\r\n"
            "Alarm history\r\n"
            "History 1,OC1 Overcurrent\r\n"
            "History 2,LV Undervoltage\r\n"
            "History 3,---\r\n");
}

TEST(AlarmListing, ACsvFileThatCannotBeWrittenFailsAndKeepsTheOldOne) {
  testsupport::TempDir dir;
  // The file cannot be written into a folder that does not exist, so the call returns false.
  EXPECT_FALSE(monitor::WriteAlarmCsv(dir.file("missing/alarm.csv"), FixtureDisplay(), FixtureTexts()));
  std::string path = dir.file("alarm.csv");
  testsupport::WriteFile(path, "old");
  // With the folder's write permission removed, nothing new can be created in it. The old file's
  // content must still be there afterwards.
  ASSERT_EQ(chmod(dir.path().c_str(), 0500), 0);
  bool written = monitor::WriteAlarmCsv(path, FixtureDisplay(), FixtureTexts());
  // Write permission is restored before the checks, so that TempDir can still remove the folder
  // whichever check fails.
  chmod(dir.path().c_str(), 0700);
  if (geteuid() != 0) {  // root writes anywhere
    EXPECT_FALSE(written);
    EXPECT_EQ(testsupport::ReadFile(path), "old");
  }
}

TEST(AlarmListing, PrintLinesBySection) {
  monitor::AlarmDisplay d = FixtureDisplay();
  monitor::AlarmTexts t = FixtureTexts();
  // A label is padded to 40 columns, then comes one space, then the value right-aligned in 20
  // columns: 7 + 33 = 40, and 5 + 15 = 20.
  EXPECT_EQ(*monitor::AlarmPrintLine(d, t, 0, 0), std::string("Alarm 1") + std::string(33, ' ') + " " +
                                                      std::string(5, ' ') + "OC1 Overcurrent");
  // Row 3 lies past the three shown rows, so no line comes back.
  EXPECT_FALSE(monitor::AlarmPrintLine(d, t, 0, 3));
  EXPECT_EQ(*monitor::AlarmPrintLine(d, t, 1, 1),
            "Output current" + std::string(26, ' ') + " " + std::string(15, ' ') + "32.10   A");
  EXPECT_FALSE(monitor::AlarmPrintLine(d, t, 1, 2));
  EXPECT_TRUE(monitor::AlarmPrintLine(d, t, 2, 2));
  // Section 3 does not exist, so no line comes back.
  EXPECT_FALSE(monitor::AlarmPrintLine(d, t, 3, 0));
  std::vector<std::string> headings = monitor::AlarmPrintHeadings(d, t);
  ASSERT_EQ(headings.size(), 3u);
  // The item heading ends "Data" in the value column and starts "Unit" where the units start.
  EXPECT_EQ(headings[1], "Data Name" + std::string(31, ' ') + " " + std::string(16, ' ') + "Data   Unit");
}

// Names longer than their column's 20 characters, in the current alarms or
// in the history alone, and a data item's name longer than 40: every row of
// a section and its heading end their values in one column (a value never
// runs past it) and start their units in one; the two alarm sections share
// their columns.
TEST(AlarmListing, EveryValueEndsInItsHeadingsColumnWhateverItsLength) {
  // Normally the alarm value ends at column 40 + 1 + 20 = 61. A 32-character name widens the value
  // column by 12, to 73, and both alarm sections widen together. A long item name does not move
  // the alarm columns.
  const std::string longName = "OC3 Overcurrent (constant speed)";  // 32 characters
  struct Case {
    const char* name;
    bool longCurrent, longHistory, longItem;
    int valueEnd;  // the column after a value of the alarm sections
  } cases[] = {{"short", false, false, false, 61},
               {"current", true, false, false, 73},
               {"history", false, true, false, 73},
               {"item name", false, false, true, 61}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    monitor::AlarmDisplay d = FixtureDisplay();
    monitor::AlarmTexts t = FixtureTexts();
    if (c.longCurrent) d.current[1].value = longName;
    if (c.longHistory) d.history[2].value = longName;
    if (c.longItem) d.items[1].name = "Output current of the inverter at the alarm";  // 44
    const std::vector<std::string> headings = monitor::AlarmPrintHeadings(d, t);
    ASSERT_EQ(headings.size(), 3u);
    // The column just past the last occurrence of the value in the line.
    auto valueEnd = [](const std::string& line, const std::string& value) { return line.rfind(value) + value.size(); };
    for (int section : {monitor::kAlarmSectionCurrent, monitor::kAlarmSectionHistory}) {
      EXPECT_EQ(valueEnd(headings[section], "Code"), static_cast<size_t>(c.valueEnd)) << headings[section];
      const monitor::AlarmRow* rows = section == monitor::kAlarmSectionCurrent ? d.current : d.history;
      for (int r = 0; r < 3; ++r) {
        const std::string line = monitor::AlarmPrintLine(d, t, section, r).value_or("");
        // Nothing follows the value in an alarm row, so the line's length equals that column.
        EXPECT_EQ(line.size(), static_cast<size_t>(c.valueEnd)) << line;
        EXPECT_EQ(valueEnd(line, rows[r].value), static_cast<size_t>(c.valueEnd)) << line;
      }
    }
    const std::string& itemHeading = headings[monitor::kAlarmSectionItems];
    for (int r = 0; r < 2; ++r) {
      const std::string line = monitor::AlarmPrintLine(d, t, monitor::kAlarmSectionItems, r).value_or("");
      EXPECT_EQ(valueEnd(line, d.items[r].value), valueEnd(itemHeading, "Data")) << line << " under " << itemHeading;
      // Even with a 44-character name, the unit starts exactly where "Unit" starts in the heading.
      EXPECT_EQ(line.rfind(d.items[r].unit), itemHeading.rfind("Unit")) << line << " under " << itemHeading;
    }
  }
}

// ---- I/O terminals ---------------------------------------------------------

class IoDataTest : public MonitorDataTest {
 protected:
  CDriveIOMntData data;
  // Every I/O test reads station kSim, the simulated drive.
  IoDataTest() { data.SetStation(kSim); }
};

TEST_F(IoDataTest, LampsFollowTheTerminalsAndFunctionsShowTheirNames) {
  // Bits 0 and 2 of W40 light the lamps of X1 and X3.
  hubvox.SetCode(kSim, "W40", 0x0005);  // X1 and X3
  hubvox.SetCode(kSim, "M15", 0x0004);  // 30A/B/C
  // A value of 1000 or more shows as Close, and the function number is the value minus 1000, so
  // 1005 gives function 5.
  hubvox.SetCode(kSim, "E02", 1005);    // X2: function 5, normally closed
  hubvox.SetCode(kSim, "E03", 1200);    // X3: function (1200 - 1000) & 0x7F = 72, which has no name
  ASSERT_EQ(data.ReadFromDrive(), 0);
  // The count is 1 + 6 + 1 + 3 = 11.
  EXPECT_EQ(data.Codes().count, 1 + 6 + 1 + 3);  // W40 once, the six E codes, M15 once, the three Y codes
  monitor::IoDisplay shown = data.Display();
  ASSERT_EQ(shown.x.size(), 6u);
  ASSERT_EQ(shown.y.size(), 3u);
  EXPECT_TRUE(shown.x[0].lampLit);
  EXPECT_FALSE(shown.x[1].lampLit);
  EXPECT_TRUE(shown.x[2].lampLit);
  EXPECT_EQ(shown.x[0].caption, "X1");
  EXPECT_EQ(shown.x[0].function, "Multistep speed SS1");
  EXPECT_EQ(shown.x[0].contact, "Open");
  EXPECT_EQ(shown.x[1].function, "Coast to stop BX");
  EXPECT_EQ(shown.x[1].contact, "Close");
  EXPECT_EQ(shown.x[2].function, "");
  EXPECT_EQ(shown.x[2].contact, "Close");
  EXPECT_EQ(shown.x[4].function, "Run forward FWD");
  EXPECT_TRUE(shown.y[2].lampLit);
  EXPECT_EQ(shown.y[2].caption, "30A/B/C");
  EXPECT_EQ(shown.y[2].function, "Alarm output ALM");

  // Only bit 1 is now set, so X1 goes dark and X2 lights.
  hubvox.SetCode(kSim, "W40", 0x0002);
  ASSERT_EQ(data.ReadFromDrive(), 0);
  shown = data.Display();
  EXPECT_FALSE(shown.x[0].lampLit);
  EXPECT_TRUE(shown.x[1].lampLit);
}

// The table points the X1 lamp at M15 bit 10, yet the lamp follows bit 10 of W40. It stays dark
// until W40 is set to 0x0400.
TEST_F(IoDataTest, W40Bit10LightsEveryXLampOfBit10) {
  testsupport::ProgramFolderCopy program;
  testsupport::WriteFile(program.file("IniFile/Ravo.ini"),
                         "[IOMonitorListItem]\r\nXControls=1\r\nYControls=0\r\nLEDX1=M15\r\nLEDBitPosiX1=10\r\n"
                         "LEDEnableTypeX1=47\r\nFuncEnableTypeX1=0\r\n");
  ASSERT_EQ(data.ReadFromDrive(), 0);
  EXPECT_FALSE(data.Display().x[0].lampLit);
  hubvox.SetCode(kSim, "W40", 0x0400);
  ASSERT_EQ(data.ReadFromDrive(), 0);
  EXPECT_TRUE(data.Display().x[0].lampLit);
}

// E05 has no valid status, so the function and contact texts are cleared. The lamp still follows
// W40 bit 0, and the function stays marked as shown but is not known.
TEST_F(IoDataTest, AFunctionWithoutAValidItemStatusIsEmptiedWhileItsLampUpdates) {
  testsupport::ProgramFolderCopy program;
  testsupport::WriteFile(program.file("IniFile/Ravo.ini"),
                         "[IOMonitorListItem]\r\nXControls=1\r\nYControls=0\r\nLEDX1=W40\r\nLEDEnableTypeX1=47\r\n"
                         "FuncX1=E05\r\nFuncEnableTypeX1=47\r\n");  // the drive has no E05
  hubvox.SetCode(kSim, "W40", 1);
  ASSERT_EQ(data.ReadFromDrive(), 0);
  monitor::IoItemDisplay x1 = data.Display().x[0];
  EXPECT_TRUE(x1.lampLit);
  EXPECT_TRUE(x1.funcShown);
  EXPECT_FALSE(x1.funcKnown);
  EXPECT_EQ(x1.function, "");
  EXPECT_EQ(x1.contact, "");
}

// With K69 at 1 the table offers seven X terminals. The lamp of X7 shows only once K68 is set to
// 2.
TEST_F(IoDataTest, OptionTerminalShowsOnlyWithK69AndK68) {
  hubvox.SetCode(kSim, "K69", 1);  // RavoR.ini, with the option terminal X7
  ASSERT_EQ(data.ReadFromDrive(), 0);
  EXPECT_EQ(data.ItemCountX(), 7);
  EXPECT_FALSE(data.Display().x[6].lampShown);
  hubvox.SetCode(kSim, "K68", 2);
  ASSERT_EQ(data.ReadFromDrive(), 0);
  monitor::IoDisplay shown = data.Display();
  EXPECT_TRUE(shown.x[6].lampShown);
  EXPECT_EQ(shown.x[6].function, "Coast to stop BX");  // E10 = 5
}

TEST_F(IoDataTest, NothingToReadOrAnUnreadableDriveAnswersOne) {
  testsupport::ProgramFolderCopy program;
  // An empty table leaves nothing to read, so ReadFromDrive answers 1 with the default item
  // counts.
  testsupport::WriteFile(program.file("IniFile/Ravo.ini"), "");  // defaults: 11 X, 6 Y items, enable types 15
  EXPECT_EQ(data.ReadFromDrive(), 1);
  EXPECT_EQ(data.ItemCountX(), 11);
  EXPECT_EQ(data.ItemCountY(), 6);
  EXPECT_EQ(data.Codes().count, 0);
  // The control counts are clamped: 500 becomes kIoItemsX and -3 becomes 0.
  testsupport::WriteFile(program.file("IniFile/Ravo.ini"), "[IOMonitorListItem]\r\nXControls=500\r\nYControls=-3\r\n");
  EXPECT_EQ(data.GetItemCount(monitor::kIoSideX), monitor::kIoItemsX);
  EXPECT_EQ(data.GetItemCount(monitor::kIoSideY), 0);
  hubvox.SetCode(kSim, "u96", 0x1034);
  hubvox.Fault("all", "noreply");
  EXPECT_EQ(data.ReadFromDrive(), 1);  // M23 cannot be read
}

TEST(IoValueNames, NamesAndContactTexts) {
  testsupport::ProgramFolderCopy program;
  // XNumVal 2 keeps the two names listed first, for values 3 and 9, and drops 12. The count does
  // not cap the value numbers, since 9 is found. A count of 999999 on Y still finds the name for
  // 126.
  testsupport::WriteFile(program.file("Kemrin.INI"),
                         "[IOMonitorListItem]\r\nXNumVal=2\r\nXValName3=three\r\nXValName9=nine\r\nXValName12=twelve\r\n"
                         "YNumVal=999999\r\nYValName126=last\r\n");
  CDriveIOMntData data;
  EXPECT_EQ(data.GetValueName(monitor::kIoSideX, 9), "nine");
  EXPECT_EQ(data.GetValueName(monitor::kIoSideX, 12), "") << "the table holds two names";
  EXPECT_EQ(data.GetValueName(monitor::kIoSideY, 126), "last");
  EXPECT_EQ(data.GetValueName(monitor::kIoSideY, 5), "");
  std::string text;
  // Only 0 and 1 have a text. Any other value returns -1 and leaves the text empty.
  EXPECT_EQ(CDriveIOMntData::OpenCloseText(0, text), 0);
  EXPECT_EQ(text, "Open");
  EXPECT_EQ(CDriveIOMntData::OpenCloseText(1, text), 0);
  EXPECT_EQ(text, "Close");
  EXPECT_EQ(CDriveIOMntData::OpenCloseText(2, text), -1);
  EXPECT_EQ(text, "");
}

// ---- system data -----------------------------------------------------------

class SystemDataTest : public MonitorDataTest {
 protected:
  CDriveSystemMntData data;
  // Every system test reads station kSim, the simulated drive.
  SystemDataTest() { data.SetStation(kSim); }
};

// The texts are taken in three steps in this order: ReadFromDrive, then StoreValues, then Display.
// M37 set to 52 appears in row 13.
TEST_F(SystemDataTest, EntriesShowTheDrivesValuesAsTheTableConvertsThem) {
  hubvox.SetCode(kSim, "M37", 52);
  ASSERT_EQ(data.ReadFromDrive(), 0);
  // One code for u97 plus one for each of the 15 shown entries.
  EXPECT_EQ(data.Codes().count, 1 + 15);  // u97 and the shown entries
  data.StoreValues();
  monitor::SystemDisplay shown = data.Display();
  ASSERT_TRUE(shown.read);
  ASSERT_EQ(shown.rows.size(), 19u);
  struct Case {
    int row;
    const char* text;
  } cases[] = {
      {0, "3100"},          {1, "1200"},           {2, "CANopen card"},  {3, "ZVR18.5LM-4C"},
      {4, "Terminals FWD/REV"}, {5, "Multistep speed"}, {6, "1234"},      {8, "0"},
      {9, "5678"},          {10, "1234.5"},        {11, "98.7"},         {12, "42.50"},
      {13, "52"},           {14, "45"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(shown.rows[c.row].shown) << c.row;
    EXPECT_EQ(shown.rows[c.row].text, c.text) << c.row;
  }
  // Rows 15 to 18 are outside the shown entries, so they stay hidden and empty.
  for (int row = 15; row < 19; ++row) {
    EXPECT_FALSE(shown.rows[row].shown) << row;
    EXPECT_EQ(shown.rows[row].text, "") << row;
  }
}

TEST_F(SystemDataTest, InstructionWithoutATextShowsDashesAndOptionWithoutListTheNumber) {
  testsupport::ProgramFolderCopy program;
  // With Option1_ItemList set to 0, row 2 shows its number instead of a name. M28 at 3 has no
  // instruction text, so row 4 shows dashes.
  testsupport::WriteFile(program.file("Kemrin.INI"), "[SystemMonitor]\r\nOption1_ItemList=0\r\n");
  hubvox.SetCode(kSim, "M28", 3);
  ASSERT_EQ(data.ReadFromDrive(), 0);
  data.StoreValues();
  monitor::SystemDisplay shown = data.Display();
  EXPECT_EQ(shown.rows[2].text, "2");
  EXPECT_EQ(shown.rows[4].text, "---");
}

TEST_F(SystemDataTest, ADriveOfAnotherKindIsAskedForU97Only) {
  // With M23 at 0x1034 only u97 is asked for and every row stays hidden.
  hubvox.SetCode(kSim, "M23", 0x1034);
  ASSERT_EQ(data.ReadFromDrive(), 0);
  EXPECT_EQ(data.Codes().count, 1);
  data.StoreValues();
  for (const auto& row : data.Display().rows) EXPECT_FALSE(row.shown);
}

TEST_F(SystemDataTest, NumOfFuncLimitsTheRowsInUse) {
  testsupport::ProgramFolderCopy program;
  std::string table = *platform::ReadWholeFile(program.file("IniFile/Ravo.ini"));
  // The replace covers 12 characters, the length of "NumOfFunc=19". Five items then mean 5 + 1
  // codes, counting u97.
  table.replace(table.find("NumOfFunc=19"), 12, "NumOfFunc=5");
  testsupport::WriteFile(program.file("IniFile/Ravo.ini"), table);
  ASSERT_EQ(data.ReadFromDrive(), 0);
  EXPECT_EQ(data.ItemCount(), 5);
  EXPECT_EQ(data.Codes().count, 6);
  // A count above 19 is capped at 19, even though the rest of the table is gone.
  testsupport::WriteFile(program.file("IniFile/Ravo.ini"), "[SystemMonitor]\r\nNumOfFunc=400\r\n");
  ASSERT_EQ(data.ReadFromDrive(), 0);
  EXPECT_EQ(data.ItemCount(), 19);
}

TEST_F(SystemDataTest, AnUnreadableDriveFails) {
  // Without any reply, the system read fails with -1.
  hubvox.Fault("all", "noreply");
  EXPECT_EQ(data.ReadFromDrive(), -1);
}

}  // namespace
