// The auto-tuning pages' tables and decisions without a window.
#include "paramedit/core/autotuning.h"

#include <gtest/gtest.h>

#include "paramtesthost.h"

namespace paramedit {
namespace {

// Every expected value here is read from the sample tables with set type 4, which names two motors
// and three mode choices; each check pins one field, so a change to the tables or the loader fails
// at that field.
TEST(AutoTuningTest, TheSampleInstallationsTables) {
  testsupport::TestRegistry registry;
  const TuningSettings autoTuning = LoadTuningSettings(kTuningKindAuto, 4);
  EXPECT_EQ(autoTuning.elapseMs, 500);
  EXPECT_EQ(autoTuning.status.code, "W71");
  EXPECT_EQ(autoTuning.motorNames.size(), 2u);
  EXPECT_EQ(autoTuning.modeChoices.size(), 3u);
  EXPECT_EQ(autoTuning.statusNames[1], "Measuring the resistance");
  const MotorSettings motor = LoadMotorSettings(kTuningKindAuto, 0);
  EXPECT_EQ(motor.section, "AutoTun_Motor1");
  EXPECT_EQ(motor.commandCode, "P04");
  ASSERT_EQ(motor.tuningCodes.size(), 4u);
  EXPECT_EQ(motor.tuningCodes[3].code, "P12");
  ASSERT_EQ(motor.items.size(), 4u);
  EXPECT_TRUE(motor.items[3].listed);
  EXPECT_EQ(ItemListText(motor.section, 4, 2), "V/f control");
  EXPECT_EQ(LoadMotorSettings(kTuningKindMagneticPole, 0).commandCode, "L03");
  // Another set type has no motor count of its own: the default 4.
  EXPECT_EQ(LoadTuningSettings(kTuningKindAuto, 1).motorNames.size(), 4u);
}

TEST(AutoTuningTest, CountsAreClampedToWhatThePageShows) {
  testsupport::TestRegistry registry;
  testsupport::ProgramFolderCopy program;
  // Each count written here is out of range: 9 items, 500 status names, a motor count of -3, and
  // 100 codes and 12 items for motor 1. No elapse key is written, so the elapse falls back to its
  // default.
  testsupport::WriteFile(program.file("Kemrin.INI"),
                         "[AutoTun]\nTuningItem_NumOfItem=9\nPresent_NumOfItem=500\nTuning4_MotorNum=-3\n"
                         "[AutoTun_Motor1]\nTuning_NumOfItem=100\nTuningItem_NumOfItem=12\n");
  const TuningSettings s = LoadTuningSettings(kTuningKindAuto, 4);
  EXPECT_EQ(s.itemCount, kTuningItemsMax);
  EXPECT_EQ(s.statusNames.size(), static_cast<size_t>(kTuningStatusNamesMax));
  // A negative motor count yields no motor names at all, not the default of 4.
  EXPECT_TRUE(s.motorNames.empty());
  EXPECT_EQ(s.elapseMs, kTuningElapseDefault);
  const MotorSettings m = LoadMotorSettings(kTuningKindAuto, 0);
  EXPECT_EQ(m.tuningCodes.size(), static_cast<size_t>(kTuningCodesMax));
  EXPECT_EQ(m.items.size(), static_cast<size_t>(kTuningItemsMax));
}

TEST(AutoTuningTest, CommandWordsRequestsAndColumns) {
  // The expected word 0x102 is 256 + 2.
  EXPECT_EQ(CommandWord(2, kRadioLinkKept1), 0x102);
  uint8_t number = 0, group = 0;
  // The letter P gives group 3 and the digits give number 6.
  ASSERT_TRUE(CodeToRequest("P06", &number, &group));
  EXPECT_EQ(number, 6);
  EXPECT_EQ(group, 3);
  // A code with no digits, or an empty code, is refused.
  EXPECT_FALSE(CodeToRequest("P", &number, &group));
  EXPECT_FALSE(CodeToRequest("", &number, &group));
  // A window 400 pixels wide: 224, 88 and 88 pixels.
  EXPECT_EQ(TuningColumnWidths(400), (std::vector<int>{224, 88, 88}));
  // One extra pixel of width goes to the last column only.
  EXPECT_EQ(TuningColumnWidths(401), (std::vector<int>{224, 88, 89}));
  struct Case {
    int radio, y99;
    uint32_t text;
  };
  // With radio 0, y99 values 2 and 3 give the held-link text and 0 and 1 give none. With radio 256
  // or 512 it is the other way round: 0 and 1 give the refused text and 2 and 3 give none.
  for (const Case& c : {Case{0, 0, 0}, Case{0, 1, 0}, Case{0, 2, kTxtTuningLinkHeld}, Case{0, 3, kTxtTuningLinkHeld},
                        Case{256, 0, kTxtTuningLinkRefused}, Case{512, 1, kTxtTuningLinkRefused}, Case{256, 2, 0},
                        Case{512, 3, 0}})
    EXPECT_EQ(CheckLinkChoice(c.radio, c.y99), c.text) << c.radio << " " << c.y99;
}

TEST(AutoTuningTest, ListsAreReadInBlocksOf21AndAShortAnswerFails) {
  RequestList list;
  // The list takes 25 codes at indices 0 to 24. A 26th is refused with -1.
  for (int i = 0; i < 25; ++i) EXPECT_EQ(list.Add("P" + std::to_string(i)), i);
  EXPECT_EQ(list.Add("x"), -1);
  std::vector<int> blocks;
  int answerShort = -1;
  // The fake reader records each block size and answers each code byte times ten. It reports one
  // value short on the block whose number equals answerShort.
  auto reader = [&](int, int n, const uint8_t* codes, const uint8_t*, int* count, int16_t*, int16_t* values, int16_t*) {
    blocks.push_back(n);
    for (int i = 0; i < n; ++i) values[i] = static_cast<int16_t>(codes[i] * 10);
    *count = static_cast<int>(blocks.size()) == answerShort ? n - 1 : n;
    return 0;
  };
  ASSERT_TRUE(ReadRequestList(list, 256, reader));
  // The 25 requests go out as a block of 21 and then a block of 4. P24 has code byte 24, so its
  // value is 240.
  EXPECT_EQ(blocks, (std::vector<int>{21, 4}));
  EXPECT_EQ(list.Value(24), 240);
  blocks.clear();
  answerShort = 1;
  // A short answer to the first block fails the read before the second block is sent.
  EXPECT_FALSE(ReadRequestList(list, 256, reader));
  EXPECT_EQ(blocks.size(), 1u);
}

TEST(AutoTuningTest, OnlyChangedCodesWithAnEntryAreTaken) {
  MotorSettings motor;
  for (int i = 0; i < 3; ++i) {
    TuningCode code;
    code.code = "P0" + std::to_string(i);
    code.attribute = 1;
    // The third code gets entry index 0, which counts as having no entry.
    code.entryIndex = i == 2 ? 0 : 10 + i;
    motor.tuningCodes.push_back(code);
  }
  // Code P00 changed from 5 to 6 and is taken with entry 10. P01 stayed at 7. P02 changed from 9
  // to 10 but has no entry, so it is dropped.
  const std::vector<TakenValue> taken = ChangedTuningValues(motor, {5, 7, 9}, {6, 7, 10});
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].entryIndex, 10);
  EXPECT_DOUBLE_EQ(taken[0].value, 6.0);
  // The code without an entry is the one the data cannot take, changed by
  // the tuning or not.
  EXPECT_EQ(TunedCodesTheSetLacks(motor), std::vector<std::string>{"P02"});
  motor.tuningCodes[2].entryIndex = 12;
  EXPECT_TRUE(TunedCodesTheSetLacks(motor).empty());
}

// A drive's word reads by the drive's capacity, in the set's form: the
// motor's capacity (format 19: 0.01 kW at u98 13 and below, 0.1 above).
TEST(AutoTuningTest, ADrivesFigureIsDecodedByItsCapacityAndShownInTheSets) {
  struct Case {
    uint8_t attribute;
    uint16_t raw;
    double driveU98, setU98;
    const char* text;
    double value;
  };
  // For attribute 19, raw 186 at drive u98 16 reads 18.6, and shown at set u98 13 it gets two
  // decimals. Raw 750 at u98 13 reads 7.5. Attribute 5 ignores capacity, and attribute 0 gives hex
  // text with the raw value.
  const Case cases[] = {
      {19, 186, 16, 16, "18.6", 18.6},   {19, 186, 16, 13, "18.60", 18.6}, {19, 750, 13, 16, "7.5", 7.5},
      {19, 750, 13, 13, "7.50", 7.5},    {5, 1622, 16, 13, "16.22", 16.22}, {0, 1234, 16, 16, "0x4D2", 1234},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.raw) + " at " + std::to_string(c.driveU98) + " shown at " + std::to_string(c.setU98));
    ScaleBasis drive, set;
    drive.u98 = c.driveU98;
    set.u98 = c.setU98;
    double value = 0;
    EXPECT_EQ(DriveFigureText(c.attribute, c.raw, drive, set, &value), c.text);
    EXPECT_NEAR(value, c.value, 1e-9);
  }
}

}  // namespace
}  // namespace paramedit
