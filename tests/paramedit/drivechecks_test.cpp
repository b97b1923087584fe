#include "paramedit/core/drivechecks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "paramedit/core/paramids.h"
#include "parvio.h"
#include "shell/core/messages.h"

namespace paramedit {
namespace {

TEST(DecideVoltageMode, TheTableOfCapacitiesAndVoltageCodes) {
  struct Case {
    WORD setCapacity, driveCapacity;
    int setVoltage, driveVoltage;
    int mode;
    uint32_t question;
  };
  const Case cases[] = {
      {16, 16, 4, 4, 0, 0},                          // all equal
      {16, 16, 4, 5, 0, 0},                          // same family 4 to 5
      {16, 16, 1, 3, 0, 0},                          // same family 1 to 3
      {16, 16, 3, 4, 4, kTxtVoltageDiffers},         // 200 V set, 400 V drive
      {16, 16, 0, 4, 4, kTxtVoltageDiffers},         // 0 belongs to no family
      {16, 17, 4, 4, 1, kTxtCapacityDiffers},
      {16, 17, 4, 5, 0, 0},
      {16, 17, 2, 1, 0, 0},
      {16, 17, 1, 4, 3, kTxtCapacityVoltageDiffer},
      {16, 17, 5, 6, 3, kTxtCapacityVoltageDiffer},  // 6 is outside both families
  };
  for (const Case& c : cases) {
    VoltageDecision d = DecideVoltageMode(c.setCapacity, c.driveCapacity, c.setVoltage, c.driveVoltage);
    EXPECT_EQ(d.mode, c.mode) << c.setCapacity << "/" << c.driveCapacity << " " << c.setVoltage << "/" << c.driveVoltage;
    EXPECT_EQ(d.questionId, c.question) << c.setCapacity << "/" << c.driveCapacity << " " << c.setVoltage << "/"
                                        << c.driveVoltage;
  }
}

TEST(TuningBlocks, EachCommandLooksAtTheTuningPagesItMust) {
  EXPECT_TRUE(TuningBlocks(kCmdWriteChanged, 4, 2, 0));
  EXPECT_TRUE(TuningBlocks(kCmdWriteChanged, 4, 0, 1));
  EXPECT_FALSE(TuningBlocks(kCmdWriteChanged, 4, 3, 0));  // only states 1 and 2 tune
  EXPECT_FALSE(TuningBlocks(kCmdWriteChanged, 0, 2, 2));  // a set without a type
  EXPECT_FALSE(TuningBlocks(kCmdWriteChanged, 3, 0, 2));  // page 2 counts for type 4 only
  EXPECT_TRUE(TuningBlocks(kCmdWriteDifferFromFactory, 4, 1, 0));
  EXPECT_FALSE(TuningBlocks(kCmdWriteDifferFromFactory, 4, 0, 2));
  EXPECT_TRUE(TuningBlocks(kCmdReadDrive, 4, 0, 2));
}

// A drive of codes in a table, and an initial-data file found by version.
struct FakeDrive {
  static inline std::map<int, int16_t> codes;
  static inline std::map<int, int> statuses;
  static inline std::string found;
  static int Read(int, unsigned char code, unsigned char group, int16_t* value) {
    const int key = group * 1000 + code;
    if (statuses.count(key)) return statuses[key];
    *value = codes[key];
    return 0;
  }
  static int Find(int, int, char* out) {
    if (found.empty()) return -5;
    std::snprintf(out, MAX_PATH, "%s", found.c_str());
    return 0;
  }
  static std::string Folder() { return "/opt/tavrel/"; }
  static DriveReader Reader() { return DriveReader{Read, Find, Folder}; }
};

class DriveCheckTest : public ::testing::Test {
 protected:
  std::unique_ptr<stParaSet, void (*)(stParaSet*)> set{NewParaSet(), DeleteParaSet};
  void SetUp() override {
    FakeDrive::codes = {{15 * 1000 + 87, 1203}, {250 * 1000 + 96, static_cast<int16_t>(0xE034)}, {250 * 1000 + 98, 16}};
    FakeDrive::statuses.clear();
    FakeDrive::found = "/opt/tavrel/fnc_vx3t_1203a.csv";
    set->setType = 4;
    std::strcpy(set->definitionPath, "/opt/tavrel/fnc_vx3t_1203a.csv");
  }
};

TEST_F(DriveCheckTest, InitialDataComparesTheVersionInBothPaths) {
  EXPECT_TRUE(CheckInitialData(1, *set, FakeDrive::Reader()).passed);
  FakeDrive::found = "/opt/tavrel/fnc_vx3t_1301a.csv";
  EXPECT_EQ(CheckInitialData(1, *set, FakeDrive::Reader()).textId, kTxtInitialDataDiffers);
  FakeDrive::found = "";
  EXPECT_EQ(CheckInitialData(1, *set, FakeDrive::Reader()).textId, kTxtInitialDataDiffers);
  // A kept path too short for the version is refused, never read past.
  FakeDrive::found = "/opt/tavrel/fnc_vx3t_1203a.csv";
  std::strcpy(set->definitionPath, "/opt/x");
  EXPECT_EQ(CheckInitialData(1, *set, FakeDrive::Reader()).textId, kTxtInitialDataDiffers);
  FakeDrive::statuses[15 * 1000 + 87] = -78;
  EXPECT_EQ(CheckInitialData(1, *set, FakeDrive::Reader()).textId, kTxtReadIncomplete);
  FakeDrive::statuses[15 * 1000 + 87] = 1;
  EXPECT_EQ(CheckInitialData(1, *set, FakeDrive::Reader()).textId, kTxtDriveReadFailed);
}

TEST_F(DriveCheckTest, DriveKindPassesTheSimulatorAndElevatorDrives) {
  EXPECT_TRUE(CheckDriveKind(5, *set, FakeDrive::Reader()).passed);
  FakeDrive::codes[250 * 1000 + 96] = 0x3034;  // kind 3
  EXPECT_EQ(CheckDriveKind(5, *set, FakeDrive::Reader()).textId, kTxtDriveKindDiffers);
  EXPECT_TRUE(CheckDriveKind(256, *set, FakeDrive::Reader()).passed);
  set->setType = 0;
  EXPECT_EQ(CheckDriveKind(5, *set, FakeDrive::Reader()).textId, kTxtDriveKindDiffers);
  FakeDrive::statuses[250 * 1000 + 96] = 1;
  EXPECT_EQ(CheckDriveKind(256, *set, FakeDrive::Reader()).textId, kTxtDriveReadFailed);
}

// A set whose model codes hold values no word holds (from a computation
// or an odd drive) is compared without fault and never taken as the drive's
// match; the set of the drive's own model matches.
TEST_F(DriveCheckTest, ModelCodesOfAnySizeAreComparedAsWords) {
  const char* const kNames[] = {"u96", "u97", "u98"};
  for (const char* name : kNames) {
    stParaEntry& e = set->entries[set->entryCount++];
    std::snprintf(e.name, sizeof e.name, "%s", name);
    e.attribute = std::strcmp(name, "u98") == 0 ? 28 : 0;
  }
  auto setValues = [&](double u96, double u97, double u98) {
    set->entries[0].value = u96;
    set->entries[1].value = u97;
    set->entries[2].value = u98;
  };
  VoltageDecision d;
  setValues(0xE034, 0, 16);
  ASSERT_TRUE(CheckDriveMatch(256, *set, &d, FakeDrive::Reader()).passed);
  EXPECT_EQ(d.mode, 0);
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  for (double odd : {nan, inf, -inf, 1e308, -1e308}) {
    SCOPED_TRACE(odd);
    setValues(odd, odd, odd);
    d = VoltageDecision{};
    EXPECT_TRUE(CheckDriveMatch(256, *set, &d, FakeDrive::Reader()).passed);
    EXPECT_NE(d.mode, 0);
  }
}

TEST(FirstRefusedEntry, OnlyDriveRefusalsAndForModes1And2OnlyWriteClass0OutsideGroup7) {
  std::unique_ptr<stParaSet, void (*)(stParaSet*)> set{NewParaSet(), DeleteParaSet};
  set->entryCount = 4;
  set->entries[0].status = -41;  // not a drive refusal
  set->entries[1].status = -74;
  set->entries[1].writeClass = 1;
  set->entries[2].status = -79;
  set->entries[2].groupNo = 7;
  set->entries[3].status = -71;
  EXPECT_EQ(FirstRefusedEntry(*set, 0), 2);
  EXPECT_EQ(FirstRefusedEntry(*set, 1), 4);
  EXPECT_EQ(FirstRefusedEntry(*set, 2), 4);
  set->entries[3].status = 0;
  EXPECT_EQ(FirstRefusedEntry(*set, 1), 0);
}

// What a write tells: nothing for a success; without a read-back the
// first refused code's name; after a read-back every refused code with the
// value typed and the drive's; after a failed read-back that the codes
// were written, with the failure and the refused codes' names; after a
// stop, that it was stopped and the codes refused so far; after a failure
// part-way, that it ended part-way, how many codes of how many reached the
// drive and the last of them, and the codes refused so far.
TEST(WriteOutcome, NamesTheCodesTheDriveDidNotTakeAndHowFarItCame) {
  std::unique_ptr<stParaSet, void (*)(stParaSet*)> set{NewParaSet(), DeleteParaSet};
  set->entryCount = 4;
  const char* names[] = {"F05", "F07", "F08", "F09"};
  const double values[] = {395, 2.22, 2.2, 1.0};
  for (int i = 0; i < 4; ++i) {
    std::strcpy(set->entries[i].name, names[i]);
    set->entries[i].attribute = i == 0 ? 1 : 5;  // whole volts; seconds to 0.01
    set->entries[i].displayWord = i == 0 ? 1 : 0x0201;
    set->entries[i].value = values[i];
  }
  set->entries[1].status = kPrdDriveRefused;
  set->entries[2].status = kPrdDriveRefused;
  const std::map<std::string, std::string> typed = {{"F05", "395"}, {"F07", "9.00"}, {"F08", "1.50"}};
  const std::string refused = shell::ErrorText(kPrdDriveRefused);
  const WriteReport whole{false, 4, 4, 4, 2}, partWay{false, 4, 3, 3, 1}, readBackFailed{true, 4, 4, 4, 2};

  EXPECT_EQ(WriteOutcome(*set, 0, kPrdOk, true, whole, typed).status, 0);
  for (const bool readBack : {false, true}) {
    const WriteMessage stopped = WriteOutcome(*set, 0, kPrdStopped, readBack, partWay, typed);
    EXPECT_EQ(stopped.status, kPrdStopped);
    EXPECT_EQ(stopped.textId, kTxtWriteStopped);
    EXPECT_NE(stopped.text.find("was stopped before it ended"), std::string::npos) << stopped.text;
    EXPECT_NE(stopped.text.find("did not take these codes: F07, F08."), std::string::npos) << stopped.text;

    const WriteMessage broken = WriteOutcome(*set, 0, kPrdTransportError, readBack, partWay, typed);
    EXPECT_EQ(broken.status, kPrdTransportError);
    EXPECT_EQ(broken.textId, kTxtWritePartWay);
    EXPECT_EQ(broken.text.rfind(shell::ErrorText(kPrdTransportError), 0), 0u) << broken.text;
    EXPECT_NE(broken.text.find("ended part-way: 3 of the 4 codes to be written reached the drive, up to and "
                               "including F08."),
              std::string::npos)
        << broken.text;
    EXPECT_NE(broken.text.find("The drive did not take these codes: F07, F08."), std::string::npos) << broken.text;
  }
  // Without refusals it tells how far it came all the same; a write that
  // broke off before any code reached the drive tells the failure alone.
  for (stParaEntry& e : set->entries) e.status = 0;
  const WriteMessage broken = WriteOutcome(*set, 1, kPrdTransportError, true, WriteReport{false, 4, 1, 1}, typed);
  EXPECT_EQ(broken.textId, kTxtWritePartWay);
  EXPECT_NE(broken.text.find("1 of the 4 codes to be written reached the drive, up to and including F05."),
            std::string::npos)
      << broken.text;
  EXPECT_EQ(broken.text.find("did not take"), std::string::npos) << broken.text;
  const WriteMessage none = WriteOutcome(*set, 1, kPrdTransportError, true, WriteReport{false, 4, 0, 0}, typed);
  EXPECT_EQ(none.textId, 0u);
  EXPECT_EQ(none.text, shell::ErrorText(kPrdTransportError));
  set->entries[1].status = kPrdDriveRefused;
  set->entries[2].status = kPrdDriveRefused;

  const WriteMessage plain = WriteOutcome(*set, 0, kPrdDriveRefused, false, whole, typed);
  EXPECT_EQ(plain.status, kPrdDriveRefused);
  EXPECT_EQ(plain.textId, 0u);
  EXPECT_EQ(plain.text, shell::ErrorDetailMessage(refused, "F07"));

  const WriteMessage readBack = WriteOutcome(*set, 0, kPrdDriveRefused, true, whole, typed);
  EXPECT_EQ(readBack.status, kPrdDriveRefused);
  EXPECT_EQ(readBack.textId, kTxtWriteKeptByDrive);
  EXPECT_EQ(readBack.text.rfind(refused, 0), 0u) << readBack.text;
  EXPECT_NE(readBack.text.find("F07 (typed 9.00, the drive holds 2.22), F08 (typed 1.50, the drive holds 2.20)"),
            std::string::npos)
      << readBack.text;
  EXPECT_EQ(readBack.text.find("F05"), std::string::npos);

  // The refused codes were not written: they are named with what was
  // typed, the drive's own value unread.
  const int transmission = kPrdTransportError;
  const WriteMessage failed = WriteOutcome(*set, 0, transmission, true, readBackFailed, typed);
  EXPECT_EQ(failed.status, transmission);
  EXPECT_EQ(failed.textId, kTxtWriteReadBackFailedRefused);
  EXPECT_NE(failed.text.find("were written to the drive except those it refused"), std::string::npos) << failed.text;
  EXPECT_NE(failed.text.find(shell::ErrorText(transmission)), std::string::npos) << failed.text;
  EXPECT_NE(failed.text.find(": F07 (typed 9.00, the drive's own value not read), F08 (typed 1.50, the drive's own "
                             "value not read)."),
            std::string::npos)
      << failed.text;
  EXPECT_EQ(failed.text.find("F05"), std::string::npos) << failed.text;
  // Every code sent refused: nothing was written, and the message never
  // says otherwise.
  const WriteMessage noneTaken = WriteOutcome(*set, 0, transmission, true, WriteReport{true, 2, 2, 3, 0}, typed);
  EXPECT_EQ(noneTaken.textId, kTxtWriteNothingWrittenUnread);
  EXPECT_EQ(noneTaken.text.rfind("No function code was written to the drive", 0), 0u) << noneTaken.text;
  EXPECT_EQ(noneTaken.text.find("were written"), std::string::npos) << noneTaken.text;
  EXPECT_NE(noneTaken.text.find(": F07 (typed 9.00, the drive's own value not read), F08 (typed 1.50, the drive's "
                                "own value not read)."),
            std::string::npos)
      << noneTaken.text;
  EXPECT_NE(noneTaken.text.find(shell::ErrorText(transmission)), std::string::npos) << noneTaken.text;
  for (stParaEntry& e : set->entries) e.status = 0;
  const WriteMessage allWritten = WriteOutcome(*set, 0, transmission, true, readBackFailed, typed);
  EXPECT_EQ(allWritten.textId, kTxtWriteReadBackFailed);
  EXPECT_NE(allWritten.text.find("were written to the drive, but reading them back failed"), std::string::npos)
      << allWritten.text;
}

// An initialization the drive took whose read failed says so, with the
// code written and the failure; a read stopped by the user alike.
TEST(InitMode, AnInitializationWhoseReadFailsSaysTheDriveWasInitialized) {
  for (const int status : {kPrdTransportError, kPrdStopped}) {
    const WriteMessage told = InitializedButNotRead("H03", status, shell::ErrorText(status));
    EXPECT_EQ(told.status, status);
    EXPECT_EQ(told.textId, kTxtInitReadBackFailed);
    EXPECT_EQ(told.text.rfind("The drive was initialized (H03), but reading it back did not come through", 0), 0u)
        << told.text;
    EXPECT_NE(told.text.find("\n\n" + shell::ErrorText(status)), std::string::npos) << told.text;
  }
}

// An initialization the drive refused names the code with the value sent
// and says that the drive was not initialized; a failure of the link, which
// says nothing of the drive, is told as it is.
TEST(InitMode, AnInitializationTheDriveRefusedSaysItWasNotInitialized) {
  std::unique_ptr<stParaSet, void (*)(stParaSet*)> set{NewParaSet(), DeleteParaSet};
  stParaEntry h03{};
  std::strcpy(h03.name, "H03");
  h03.attribute = 1;
  h03.value = 2;
  for (const int status : {static_cast<int>(kPrdDriveRefused), DriveStatusCode(2)}) {
    const WriteMessage told = InitializationRefused(h03, *set, status);
    EXPECT_EQ(told.status, status);
    EXPECT_EQ(told.textId, kTxtInitRefused);
    EXPECT_EQ(told.text.rfind(shell::ErrorText(status) + "\n\nThe drive refused H03 = 2: the drive was not initialized",
                              0),
              0u)
        << told.text;
  }
  EXPECT_EQ(InitializationRefused(h03, *set, kPrdTransportError).textId, 0u);
}

TEST(InitMode, CodesAndConfirmations) {
  EXPECT_EQ(InitModeCodeName(4), "H03");
  EXPECT_EQ(InitModeCodeName(250), "u99");
  EXPECT_EQ(InitModeCodeName(251), "n00");
  EXPECT_EQ(InitModeCodeName(9), "");
  EXPECT_EQ(WriteConfirmText(0), kTxtConfirmWriteChanged);
  EXPECT_EQ(WriteConfirmText(1), kTxtConfirmWriteAll);
  EXPECT_EQ(WriteConfirmText(2), kTxtConfirmWriteDiffer);
}

}  // namespace
}  // namespace paramedit
