// The meter page's data: items from "Kemrin.INI", the user's choices in
// "LoaderSetting.INI", the one monitor request for both meters and the
// conversion of its reply.
#include "monitor/core/metermntdata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "parvio/attributes.h"
#include "profile.h"
#include "immutablefolder.h"
#include "testsupport.h"

namespace {

using namespace monitor;

// Answers monitor reads with fixed words and remembers the request.
class FixedMonitor : public DriveAccess {
 public:
  // Both reads return 1 and leave their outputs untouched, so the data object can learn values
  // only through ReadMonitor.
  int ReadOne(int16_t, BYTE, BYTE, int16_t*, int16_t*) override { return 1; }
  int ReadMany(int16_t, BYTE, BYTE, BYTE, int16_t*, int16_t*) override { return 1; }
  // Records the station, codes and groups asked for; reply value i is words[i] with status 0x80.
  // The reply count is count less shortBy when shortBy is positive, and failWith is both the reply
  // status and the return value.
  int ReadMonitor(int16_t station, int count, const BYTE* codes, const BYTE* groups, int* replyCount,
                  int16_t* status, int16_t* values, int16_t* statuses) override {
    lastStation = station;
    asked.assign(codes, codes + count);
    askedGroups.assign(groups, groups + count);
    *replyCount = shortBy > 0 ? count - shortBy : count;
    *status = failWith;
    for (int i = 0; i < count; ++i) {
      values[i] = words[i];
      statuses[i] = 0x80;
    }
    return failWith;
  }
  int WriteOne(int16_t, const stParaEntry*, int16_t*) override { return 1; }
  int ModelText(int16_t, char*) override { return 1; }

  // Reply word for position i of the request, so a test sets words[i] for the i-th code the data
  // object asks for.
  int16_t words[6] = {};
  int16_t failWith = 0;
  // A positive value shortens the reported reply count, which RepliesBecomeDisplayValues expects
  // ConvertValues to refuse with -1.
  int shortBy = 0;
  // Stays -1 until ReadMonitor is called, which lets NoItemsReadsNothing prove that no request was
  // sent.
  int16_t lastStation = -1;
  std::vector<BYTE> asked;
  std::vector<BYTE> askedGroups;
};

// Each test gets its own copy of the program folder, which holds Kemrin.INI, and its own settings
// folder for LoaderSetting.INI, both read by every CMeterMntData it builds.
class MeterData : public ::testing::Test {
 protected:
  // Three items; the third, W05 with format 37 and range -1800..1800, is the one the clamping
  // cases hold user values to.
  void WriteItems() {
    const std::string ini = program_.file("Kemrin.INI");
    auto put = [&ini](const char* key, const char* value) {
      platform::Profile::Write(ini, kMeterSection, key, value);
    };
    put("Elapse", "500");
    put("NumOfItem", "3");
    put("No1", "M09");
    put("No1_Name", "Output frequency");
    put("No1_Format", "5");
    put("No1_Unit", "Hz");
    put("No1_MinVal", "0");
    put("No1_MaxVal", "60");
    put("No2", "M11");
    put("No2_Name", "Output current");
    put("No2_Format", "6");
    put("No2_Unit", "A");
    put("No2_MinVal", "0");
    put("No2_MaxVal", "100");
    put("No3", "W05");
    put("No3_Name", "Detected speed");
    put("No3_Format", "37");
    put("No3_Unit", "r/min");
    put("No3_MinVal", "-1800");
    put("No3_MaxVal", "1800");
  }
  std::string SettingsFile() const { return registry_.settingsFolder() + "LoaderSetting.INI"; }
  void WriteUser(const char* key, const char* value) {
    platform::Profile::Write(SettingsFile(), kMeterSection, key, value);
  }

  testsupport::ProgramFolderCopy program_;
  testsupport::TestRegistry registry_;
  FixedMonitor drive_;
};

// Right choice 7 is past the three items and falls back to 0, and an alert percent that is not
// written reads as 100.
TEST_F(MeterData, ItemsAndChoicesFromTheSettingsFiles) {
  WriteItems();
  WriteUser("CurSelectCmbItemLeft", "2");
  WriteUser("CurSelectCmbItemRight", "7");  // no such item
  WriteUser("CurMinValLeft", "-500.5");
  WriteUser("CurNumSyosuLeft", "9");
  CMeterMntData data(&drive_);
  EXPECT_EQ(data.Period(), 500);
  ASSERT_EQ(data.ItemCount(), 3);
  EXPECT_EQ(data.Items()[2].code, "W05");
  EXPECT_EQ(data.Items()[2].unit, "r/min");
  EXPECT_EQ(data.Items()[2].minimum, -1800);
  EXPECT_EQ(data.User(kMeterLeft).selectedItem, 2);
  EXPECT_EQ(data.User(kMeterRight).selectedItem, 0);
  EXPECT_EQ(data.User(kMeterLeft).shownMinimum, -500.5);
  EXPECT_EQ(data.User(kMeterLeft).alertPercent, 100);
  EXPECT_EQ(data.User(kMeterLeft).valueDecimals, 9);  // held to the item's when shown
}

TEST_F(MeterData, SettingsTextWrittenBySave) {
  WriteItems();
  {
    CMeterMntData data(&drive_);
    // Field order, as the expected text shows: shown minimum, shown maximum, value decimals, scale
    // decimals, alert percent, peak needle, selected item.
    data.User(kMeterLeft) = {5.25, 55.5, 1, 2, 90, 1, 0};
    data.User(kMeterRight) = {-1800, 1800, 0, 0, 100, 0, 2};
    EXPECT_TRUE(data.SaveSettings());
  }
  // Doubles are written with three decimals, every line ends in CRLF, and each key is followed at
  // once by its right-hand twin.
  const std::string expected =
      "[AnalogMeter]\r\n"
      "CurMinValLeft=5.250\r\nCurMinValRight=-1800.000\r\n"
      "CurMaxValLeft=55.500\r\nCurMaxValRight=1800.000\r\n"
      "CurNumSyosuLeft=1\r\nCurNumSyosuRight=0\r\n"
      "CurRangeNumSyosuLeft=2\r\nCurRangeNumSyosuRight=0\r\n"
      "CurAlertPerLeft=90\r\nCurAlertPerRight=100\r\n"
      "CurMaxNeedleLeft=1\r\nCurMaxNeedleRight=0\r\n"
      "CurSelectCmbItemLeft=0\r\nCurSelectCmbItemRight=2\r\n";
  EXPECT_EQ(testsupport::ReadFile(SettingsFile()), expected);

  CMeterMntData again(&drive_);
  EXPECT_EQ(again.User(kMeterLeft).shownMaximum, 55.5);
  EXPECT_EQ(again.User(kMeterRight).selectedItem, 2);
}

// Only the data object's owner writes, at the window's close: the object
// going writes nothing.
TEST_F(MeterData, TheDataGoingWritesNothing) {
  WriteItems();
  {
    CMeterMntData data(&drive_);
    data.User(kMeterLeft).alertPercent = 70;
  }
  // The object was changed and then destroyed without SaveSettings, and no file appeared.
  EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
}

// On a settings folder that takes no file, Save reports a loss only when
// the file does not already give every value as the next opening reads it
// (a missing key gives its default); the file stays as it was.
TEST_F(MeterData, SaveOnAFolderThatTakesNoFileReportsOnlyALoss) {
  WriteItems();
  CMeterMntData data(&drive_);
  {
    testsupport::ImmutableFolder readOnly(registry_.settingsFolder());
    ASSERT_TRUE(readOnly.ok()) << "the settings folder cannot be made read-only";
    // Every value still equals what a missing file gives, for example alert percent 100, so
    // nothing is lost and Save reports success.
    EXPECT_TRUE(data.SaveSettings()) << "no file, and nothing chosen but what no file gives";
    data.User(kMeterLeft).alertPercent = 90;
    // Alert percent 90 differs from the default 100 that a missing key gives, so this choice would
    // be lost.
    EXPECT_FALSE(data.SaveSettings());
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
  }
  data.User(kMeterLeft) = {5.25, 55.5, 1, 2, 90, 1, 1};
  ASSERT_TRUE(data.SaveSettings());
  const std::string held = testsupport::ReadFile(SettingsFile());
  testsupport::ImmutableFolder readOnly(registry_.settingsFolder());
  ASSERT_TRUE(readOnly.ok());
  // The read-only file already holds every value written just before, so Save succeeds without
  // writing.
  EXPECT_TRUE(data.SaveSettings()) << "the file already holds the choice";
  data.User(kMeterLeft).shownMaximum = 55.25;
  EXPECT_FALSE(data.SaveSettings());
  data.User(kMeterLeft).shownMaximum = 55.5;
  data.User(kMeterRight).selectedItem = 2;
  // The right choice moves from item 0 to item 2, which differs from the held file, so a loss is
  // reported again.
  EXPECT_FALSE(data.SaveSettings());
  EXPECT_EQ(testsupport::ReadFile(SettingsFile()), held);
}

TEST_F(MeterData, BadSettingsAreHeldToWhatWorks) {
  WriteItems();
  platform::Profile::Write(program_.file("Kemrin.INI"), kMeterSection, "Elapse", "0");
  CMeterMntData data(&drive_);
  // A period of 0 is raised to the minimum period.
  EXPECT_EQ(data.Period(), kMeterMinPeriodMs);

  const MeterItem& speed = data.Items()[2];
  struct Case {
    MeterUserValues user;
    double shownMinimum, shownMaximum;
    int valueDecimals, scaleDecimals, alertPercent;
  };
  // Worked rows for W05: decimals 9 are lowered to the item's 2, alert percent 0 is raised to 1, a
  // turned-round range or a NaN bound takes the item's limit, and alert percent 250 is lowered to
  // 100.
  const Case cases[] = {
      {{-5000, 5000, 9, 9, 100}, -1800, 1800, 2, 2, 100},  // beyond the item: its limits
      {{0, 900, 1, 0, 0}, 0, 900, 1, 0, 1},
      {{600, 200, 0, 0, 250}, -1800, 1800, 0, 0, 100},  // turned round: the item's range
      {{NAN, 300, -2, 0, 50}, -1800, 300, 0, 0, 50},
  };
  for (const Case& c : cases) {
    const MeterSideState side = SideStateOf(speed, c.user);
    EXPECT_EQ(side.shownMinimum, c.shownMinimum);
    EXPECT_EQ(side.shownMaximum, c.shownMaximum);
    EXPECT_EQ(side.valueDecimals, c.valueDecimals);
    EXPECT_EQ(side.scaleDecimals, c.scaleDecimals);
    EXPECT_EQ(side.alertPercent, c.alertPercent);
    EXPECT_EQ(side.alertValue, AlertValueOf(side.shownMinimum, side.shownMaximum, side.alertPercent));
  }
  // Format 37 gives two decimals and so a resolution of 0.01.
  EXPECT_EQ(SideStateOf(speed, {0, 1800, 0, 0, 100}).resolution, 0.01);
}

TEST(MeterFormats, DecimalsAndResolution) {
  // Pairs of format and decimals; formats 14 and 0 have no entry and give 0 decimals.
  const std::pair<int, int> table[] = {{1, 0}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {12, 2}, {13, 2}, {22, 2},
                                       {24, 2}, {37, 2}, {7, 3}, {8, 3}, {14, 0}, {0, 0}};
  for (const auto& [format, decimals] : table) EXPECT_EQ(DecimalsOfFormat(format), decimals) << format;
  EXPECT_EQ(ResolutionOfFormat(1), 1.0);
  EXPECT_DOUBLE_EQ(ResolutionOfFormat(7), 0.001);
}

TEST_F(MeterData, OneRequestForBothMetersWithF03First) {
  WriteItems();
  CMeterMntData data(&drive_);
  data.SetStation(256);
  data.SelectItem(kMeterLeft, 1);
  data.SelectItem(kMeterRight, 1);
  ASSERT_EQ(data.ReadFromDrive(), 0);
  EXPECT_EQ(drive_.lastStation, 256);
  // Both sides on M11 ask for code 11 in group 8 once per side, with no F03 added.
  EXPECT_EQ(drive_.asked, (std::vector<BYTE>{11, 11}));  // the same item twice
  EXPECT_EQ(drive_.askedGroups, (std::vector<BYTE>{8, 8}));

  data.SelectItem(kMeterRight, 2);
  ASSERT_EQ(data.ReadFromDrive(), 0);
  // Choosing W05 puts F03 (code 3, group 0) first, then the left M11 and then W05's code 5.
  EXPECT_EQ(drive_.asked, (std::vector<BYTE>{3, 11, 5}));
  EXPECT_EQ(drive_.askedGroups[0], 0);  // F
  EXPECT_EQ(data.Request().f03Requested, 1);

  drive_.failWith = 0x0100;
  // A nonzero reply status turns ReadFromDrive's result into -1.
  EXPECT_EQ(data.ReadFromDrive(), -1);
}

TEST_F(MeterData, RepliesBecomeDisplayValues) {
  WriteItems();
  CMeterMntData data(&drive_);
  data.SelectItem(kMeterLeft, 1);   // M11, 0.01 A
  data.SelectItem(kMeterRight, 2);  // W05, by F03
  // Position 0 holds F03 because W05 on the right puts it at the head of the request.
  drive_.words[0] = 15000;          // F03 1500.0 r/min
  // M11 at 0.01 A per count: 4250 × 0.01 = 42.5.
  drive_.words[1] = 4250;
  drive_.words[2] = 0x1234;
  ASSERT_EQ(data.ReadFromDrive(), 0);
  double left = -1, right = -1;
  ASSERT_EQ(data.ConvertValues(&left, &right), 0);
  EXPECT_DOUBLE_EQ(left, 42.5);
  double expected = 0;
  // The right value is checked against srvPrd_wZokusei_XRd called with format 37, the raw word and
  // the F03 value 1500.0.
  srvPrd_wZokusei_XRd(37, 0x1234, &expected, 0, nullptr, nullptr, nullptr, nullptr, 1500.0, 0, 0, 0);
  EXPECT_DOUBLE_EQ(right, expected);

  // A short reply changes nothing.
  drive_.shortBy = 1;
  ASSERT_EQ(data.ReadFromDrive(), 0);
  left = right = -7;
  EXPECT_EQ(data.ConvertValues(&left, &right), -1);
  EXPECT_EQ(left, -7);
  EXPECT_EQ(right, -7);
}

TEST_F(MeterData, NoItemsReadsNothing) {
  // A negative item count leaves no items, so there is nothing to select and no request is sent.
  platform::Profile::Write(program_.file("Kemrin.INI"), kMeterSection, "NumOfItem", "-4");
  CMeterMntData data(&drive_);
  EXPECT_EQ(data.ItemCount(), 0);
  EXPECT_EQ(data.SelectedItem(kMeterLeft), nullptr);
  EXPECT_EQ(data.ReadFromDrive(), 0);
  EXPECT_TRUE(drive_.asked.empty());
  EXPECT_EQ(drive_.lastStation, -1);
}

}  // namespace
