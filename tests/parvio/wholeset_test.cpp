// Whole-set transfers against the simulated drive of a hubvox of the test's
// own: the drive read into a set, the three write modes, refused codes, the
// run check, cancelling from another thread, and the file side.
#include "parvio/wholeset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "hubvoxfixture.h"
#include "linqor.h"
#include "paramtestutil.h"
#include "parvio.h"
#include "testsupport.h"

namespace {

// Fields of the packed records are compared as copies (+field): the
// comparisons take references, and one to a misaligned field is undefined.

using paramtest::Entry;
using paramtest::SetPtr;
using Bytes = std::vector<uint8_t>;

constexpr int kSim = 256;

// One code of the simulated drive as its "codes" control command lists it.
struct DriveCode {
  unsigned value, factory, upper, lower, format, unit, flags;
};
using DriveCodes = std::map<std::string, DriveCode>;

// A drive request as hubvox received it (without its RS-232C frame).
struct Request {
  int command, sub, count, code, group;
  std::vector<uint16_t> words;  // the data words of a write
};

// The connection list of the tests: 1 the simulator (current), 2 a record
// marked unusable, 3 a record without a station, 4 station 300.
void WriteConnectionFile(const std::string& settingsFolder) {
  std::string text = "INV:RQ-NET FLAG:CONNECTED SETTING:0001,1,0,0,0\r\nNo,Use,Station,Station 2,Flag,Name,State\r\n"
                     "1,1,256,0,0,SIM,0\r\n2,1,999,0,0,Lift 2,0\r\n3,1,0,0,0,Lift 3,0\r\n4,1,300,0,0,Lift 4,0\r\n";
  for (int i = 5; i <= 32; ++i) text += std::to_string(i) + ",0,0,0,0,,0\r\n";
  testsupport::WriteFile(settingsFolder + "QINV.CON", text);
}

class WholeSetTest : public ::testing::Test {
 protected:
  explicit WholeSetTest(testsupport::HubvoxOptions options = {}) : hubvox(options) {}

  testsupport::TestRegistry registry;
  testsupport::HubvoxProcess hubvox;
  SetPtr set = paramtest::NewSet();
  std::vector<BYTE> work = std::vector<BYTE>(kParaWorkBufferBytes, 0xEE);
  paramtest::GroupTable groups;

  void SetUp() override {
    ASSERT_TRUE(hubvox.started());
    WriteConnectionFile(registry.settingsFolder());
    set->workBuffer = work.data();
    set->groupTable = groups.data();
    ASSERT_EQ(srvPrd_ParaIni_XRd(kParaSetTypeRavo, set.get(), 1, paramtest::SampleDefinition().c_str()), 0);
  }

  int ReadDrive(const char* connection = "1") {
    return srvPrd_Para_ComRd(nullptr, connection, kParaSetTypeRavo, 1, set.get());
  }
  int WriteDrive(int mode, int reread = 0, const char* connection = "1") {
    return srvPrd_Para_ComWt(nullptr, connection, mode, set.get(), 0, 0, reread);
  }

  DriveCodes Codes() {
    DriveCodes codes;
    std::istringstream in(hubvox.Must("codes 256"));
    std::string name;
    DriveCode c{};
    while (in >> name >> c.value >> c.factory >> c.upper >> c.lower >> c.format >> c.unit >> c.flags) codes[name] = c;
    return codes;
  }

  std::vector<Request> Requests() {
    std::vector<Request> out;
    for (const Bytes& f : hubvox.History()) {
      if (f.size() < 4 + 20) continue;
      Bytes p(f.begin() + 3, f.end() - 1);
      Request r{p[10], p[11], p[17], p[18], p[19], {}};
      if (r.command == 99 && r.sub == 17)
        for (size_t i = 22; i + 1 < p.size(); i += 2) r.words.push_back(static_cast<uint16_t>(p[i] | p[i + 1] << 8));
      out.push_back(r);
    }
    return out;
  }
  std::vector<Request> Writes() {
    std::vector<Request> writes;
    for (const Request& r : Requests())
      if (r.command == 99 && r.sub == 17 && r.group != 247) writes.push_back(r);
    return writes;
  }

  // The raw word of an entry's value as the drive scales it.
  WORD Raw(const stParaEntry& e) {
    WORD raw = 0;
    srvPrd_wZokusei_XRd(e.attribute, 0, nullptr, e.value, &raw, nullptr, nullptr, nullptr, set->f03Value, 0,
                        set->u98Value, e.cancelFlags);
    return raw;
  }
  double Decode(const stParaEntry& e, unsigned raw) {
    double value = 0;
    srvPrd_wZokusei_XRd(e.attribute, static_cast<WORD>(raw), &value, 0.0, nullptr, nullptr, nullptr, nullptr,
                        set->f03Value, 0, set->u98Value, e.cancelFlags);
    return value;
  }
  int Index(const char* name) { return srvPrd_Func_Get(set.get(), name); }

  // A saved file opened into a set of its own, in which nothing is odd.
  paramtest::SetPtr OpenedAgain(const std::string& path) {
    paramtest::SetPtr back = paramtest::NewSet();
    back->groupTable = backGroups.data();
    EXPECT_EQ(srvPrd_Para_Rd(path.c_str(), 0, back.get(), 0), 0);
    char names[200] = "";
    EXPECT_EQ(ParaFileOddValues(names, sizeof names), 0) << names;
    return back;
  }
  paramtest::GroupTable backGroups;
  void Change(const char* name, double value) { ASSERT_EQ(srvPrd_Para_Dat_Chg(set.get(), Index(name), value), 0) << name; }
};

TEST_F(WholeSetTest, ReadsEveryCodeTheDriveListsWithItsOwnDescription) {
  hubvox.SetCode(kSim, "F07", 250);
  ASSERT_EQ(ReadDrive(), 0);
  DriveCodes drive = Codes();

  // Listed: what the drive has and says is readable, but the factory's H97
  // ("DisableFunc") and K70 to K77.
  std::set<std::string> expected;
  for (const auto& [name, c] : drive) {
    bool kSkipped = name[0] == 'K' && std::stoi(name.substr(1)) >= 70 && std::stoi(name.substr(1)) <= 77;
    if ((c.flags & 0x2) && name != "H97" && !kSkipped && name.find(':') == std::string::npos) expected.insert(name);
  }
  ASSERT_TRUE(drive.count("H96") && drive.count("H97") && drive.count("K70") && drive.count("K71"));
  std::set<std::string> listed;
  for (int i = 0; i < set->entryCount; ++i) EXPECT_TRUE(listed.insert(set->entries[i].name).second) << set->entries[i].name;
  EXPECT_EQ(listed, expected);

  // The setup codes lead in the order of the settings file, the rest follow
  // group by group with their positions as line numbers.
  ASSERT_GT(+set->entryCount, 3);
  EXPECT_STREQ(set->entries[0].name, "C21");
  EXPECT_STREQ(set->entries[1].name, "F03");
  EXPECT_STREQ(set->entries[2].name, "P01");
  EXPECT_EQ(+set->defineValue3, 3);
  EXPECT_STREQ(set->entries[3].name, "F00");
  EXPECT_EQ(+set->entries[3].lineNo, 4);
  EXPECT_EQ(+set->entries[1].lineNo, 2);  // F03's record number in the definition

  // Every entry carries the drive's value, limits and flags.
  for (int i = 0; i < set->entryCount; ++i) {
    const stParaEntry& e = set->entries[i];
    const DriveCode& c = drive.at(e.name);
    SCOPED_TRACE(e.name);
    EXPECT_EQ(+e.attribute, c.format);
    EXPECT_EQ(Raw(e), c.value);
    EXPECT_DOUBLE_EQ(e.value, Decode(e, c.value));
    EXPECT_DOUBLE_EQ(e.referenceValue, e.value);
    EXPECT_DOUBLE_EQ(e.factoryDefault, Decode(e, c.factory));
    EXPECT_DOUBLE_EQ(e.maxValue, Decode(e, c.upper));
    EXPECT_DOUBLE_EQ(e.minValue, Decode(e, c.lower));
    EXPECT_DOUBLE_EQ(e.variantDefaults[2], e.factoryDefault);
    EXPECT_EQ(e.runLock, (c.flags & 0x100) ? 0 : 1);
    EXPECT_EQ(e.protect, (c.flags & 0x4) ? 0 : 1);
    EXPECT_EQ(e.cancelFlags, ((c.flags & 0x400) ? 0x81 : 0) | ((c.flags & 0x800) ? 0x82 : 0));
  }

  // Known codes keep the definition's texts; the others are "Function".
  EXPECT_STREQ(Entry(*set, "F03").title, "Maximum speed");
  EXPECT_STREQ(Entry(*set, "F03").unit, "r/min");
  EXPECT_NE(std::strstr(Entry(*set, "F01").longText, "speed command"), nullptr);
  const stParaEntry& e10 = Entry(*set, "E10");
  EXPECT_STREQ(e10.title, "Function");
  EXPECT_EQ(e10.shown, 1);
  EXPECT_EQ(+e10.groupNo, 1);
  EXPECT_EQ(+e10.codeNo, 10);
  EXPECT_EQ(Entry(*set, "L98").hexType, 1);
  EXPECT_EQ(Entry(*set, "E10").hexType, 0);
  EXPECT_DOUBLE_EQ(Entry(*set, "F07").value, 2.5);
  EXPECT_DOUBLE_EQ(Entry(*set, "H06").value, 32767.0);  // the "not set" marker
  // The drive scales P02 by its capacity code 16: the definition's 18.5 kW.
  EXPECT_DOUBLE_EQ(Entry(*set, "P02").value, 18.5);

  // The header follows the drive.
  EXPECT_STREQ(set->name, "1");
  EXPECT_NE(set->stamp[0], '\0');
  EXPECT_EQ(set->typeWord, 0xE);
  EXPECT_EQ(set->voltageCode, 4);
  EXPECT_EQ(set->capacityCode, 16);
  EXPECT_EQ(set->u97Value, 2);
  EXPECT_STREQ(set->modelName, "RAVO");
  EXPECT_EQ(+set->progressTotal, kDriveReadProgressTotal);
  EXPECT_EQ(+set->progressDone, kDriveReadProgressTotal);
  EXPECT_EQ(+set->workBuffer, work.data());
}

TEST_F(WholeSetTest, ReadsInShortRunsAndNeverTouchesK70ToK77) {
  ASSERT_EQ(ReadDrive(), 0);
  int tables = 0, values = 0;
  for (const Request& r : Requests()) {
    if (r.group == 247) continue;
    bool isTable = r.command == 99 && r.sub == 64, isValue = r.command == 99 && r.sub == 0;
    if (!isTable && !isValue) continue;
    (isTable ? tables : values)++;
    EXPECT_LE(r.count, isTable ? 5 : 39);
    if (r.group == 253) {
      EXPECT_TRUE(r.code + r.count - 1 < 70 || r.code >= 78) << r.code << "+" << r.count;
    }
  }
  EXPECT_GT(tables, 20);
  EXPECT_LT(tables + values, 150);
}

TEST_F(WholeSetTest, ExistenceBitmapsNameTheDrivesCodes) {
  DriveCodes drive = Codes();
  int handle = -1;
  ASSERT_EQ(srvPrd_Onc_Net_Open(kSim, &handle), 0);
  std::vector<WORD> bitmaps(kExistWordCount, 0xFFFF);
  EXPECT_EQ(srvPrd_getExistFlag(handle, kSim, bitmaps.data()), 0);
  const char* letters = kGroupLetters;
  for (int g = 0; g < kGroupIndexCount; ++g) {
    for (int code = 0; code < 100; ++code) {
      char name[8];
      std::snprintf(name, sizeof name, "%c%02d", letters[g], code);
      if (g == 14 || g == 15) continue;  // never read
      bool bit = drive.count(name) > 0;
      EXPECT_EQ((bitmaps[g * 7 + code / 16] >> (code % 16)) & 1, bit ? 1 : 0) << name;
    }
  }
  // A refused block ends the reading with its status.
  hubvox.Fault("all", "status=0x4000 times=1");
  EXPECT_EQ(srvPrd_getExistFlag(handle, kSim, bitmaps.data()), -74);
  Onc_Net_Close(handle);
}

TEST_F(WholeSetTest, StationsAndLinksThatCannotBeUsed) {
  struct Case {
    const char* connection;
    int expected;
  } cases[] = {
      {"2", -19},   // station 999
      {"3", -19},   // no station
      {"4", -19},   // no drive has station 300
      {"33", -5},   // outside the list
      {"x", -5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadDrive(c.connection), c.expected) << c.connection;
    EXPECT_EQ(WriteDrive(kWriteAllShown, 0, c.connection), c.expected) << c.connection;
  }
  EXPECT_EQ(hubvox.Must("stats"), "open=0 close=0 data=0");

  hubvox.Fault("all", "refuseopen");
  EXPECT_EQ(ReadDrive(), -14);
  EXPECT_EQ(WriteDrive(kWriteAllShown), -14);
}

// A read that fails, or a read-back after a write that fails, leaves the
// set as it was: a save afterwards must not write factory values over a
// file.
TEST_F(WholeSetTest, AFailedReadOrReadBackLeavesTheSetAsItWas) {
  ASSERT_EQ(ReadDrive(), 0);
  Change("F07", 3.0);
  std::strcpy(set->name, "before");
  std::strcpy(set->comment, "kept");
  std::strcpy(set->groupTable[1].name, "a user's list");  // the groups the definition does not hold
  const SetPtr before = paramtest::NewSet();
  std::memcpy(static_cast<void*>(before.get()), set.get(), sizeof(stParaSet));
  const std::vector<stParaGroup> groupsBefore(set->groupTable, set->groupTable + kParaGroupTableRecords);
  auto expectUnchanged = [&](const char* what) {
    EXPECT_EQ(std::memcmp(groupsBefore.data(), set->groupTable, sizeof(stParaGroup) * groupsBefore.size()), 0) << what;
    const size_t transferEnd = offsetof(stParaSet, progressDone) + sizeof(int32_t);
    EXPECT_EQ(std::memcmp(before.get(), set.get(), offsetof(stParaSet, abortCode)), 0) << what;
    EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(before.get()) + transferEnd,
                          reinterpret_cast<const char*>(set.get()) + transferEnd, sizeof(stParaSet) - transferEnd),
              0)
        << what;
  };
  hubvox.Fault("all", "status=0x2000 times=1");  // the first request: the bitmap page
  EXPECT_EQ(ReadDrive(), -72);
  expectUnchanged("read");

  hubvox.Fault("all", "noreply");
  EXPECT_EQ(ReadDrive(), 1);
  expectUnchanged("silent drive");
  hubvox.ClearFaults();

  // A write that must send nothing, then a read-back whose first request fails.
  std::memcpy(static_cast<void*>(before.get()), set.get(), sizeof(stParaSet));
  set->noWrite = 1;
  hubvox.Fault("all", "status=0x2000 times=2");  // the run state, then the read-back
  EXPECT_EQ(WriteDrive(kWriteChanged, 1), -72);
  EXPECT_EQ(ParaWriteReadBackFailed(), 1) << "the write went through; its read-back failed";
  set->noWrite = 0;
  expectUnchanged("read-back");

  // A write the drive does not answer never got to its read-back.
  hubvox.ClearFaults();
  Change("F07", 3.5);
  hubvox.Fault("all", "noreply");
  EXPECT_EQ(WriteDrive(kWriteChanged, 1), 1);
  EXPECT_EQ(ParaWriteReadBackFailed(), 0);
}

TEST_F(WholeSetTest, ModeChangedSendsOnlyTheChangedCodes) {
  ASSERT_EQ(ReadDrive(), 0);
  Change("F07", 2.5);
  Change("H05", 7.5);
  hubvox.Must("reset");              // forget the read's requests
  hubvox.SetCode(kSim, "F08", 300);  // the set's F08 (unchanged) stays off the drive

  EXPECT_EQ(WriteDrive(kWriteChanged), 0);
  EXPECT_EQ(hubvox.GetCode(kSim, "F07"), 250);
  EXPECT_EQ(hubvox.GetCode(kSim, "H05"), 75);
  EXPECT_EQ(hubvox.GetCode(kSim, "F08"), 300);
  std::vector<Request> writes = Writes();
  ASSERT_EQ(writes.size(), 2u);  // each changed code on its own
  EXPECT_EQ(writes[0].count, 1);
  for (int i = 0; i < set->entryCount; ++i) {
    EXPECT_EQ(+set->entries[i].changed, 0) << set->entries[i].name;
    EXPECT_DOUBLE_EQ(set->entries[i].referenceValue, set->entries[i].value);
  }
  EXPECT_EQ(+set->progressTotal, 2);
  EXPECT_EQ(+set->progressDone, 2);
}

TEST_F(WholeSetTest, ModeAllShownSendsConsecutiveCodesTogether) {
  ASSERT_EQ(ReadDrive(), 0);
  Change("F08", 2.0);
  hubvox.Must("reset");
  hubvox.SetCode(kSim, "F07", 500);   // the set's F07 goes back to the drive
  hubvox.SetCode(kSim, "K68", 7);     // K: not in the full write modes
  hubvox.SetCode(kSim, "S01", 9);     // S: neither
  hubvox.SetCode(kSim, "u97", 4);     // u: neither

  EXPECT_EQ(WriteDrive(kWriteAllShown), 0);
  EXPECT_EQ(hubvox.GetCode(kSim, "F07"), 180);
  EXPECT_EQ(hubvox.GetCode(kSim, "F08"), 200);
  EXPECT_EQ(hubvox.GetCode(kSim, "K68"), 7);
  EXPECT_EQ(hubvox.GetCode(kSim, "S01"), 9);
  EXPECT_EQ(hubvox.GetCode(kSim, "u97"), 4);
  EXPECT_EQ(hubvox.GetCode(kSim, "P02"), 185);  // 18.5 kW as the drive scales it

  // F07 to F12 are consecutive codes: one request.
  bool f07Run = false;
  for (const Request& r : Writes()) {
    EXPECT_NE(r.group, 253);
    EXPECT_NE(r.group, 7);
    if (r.group == 0 && r.code == 7) {
      f07Run = true;
      EXPECT_EQ(r.count, 6);
      EXPECT_EQ(r.words, (std::vector<uint16_t>{180, 200, 0, 1, 3700, 50}));
    }
  }
  EXPECT_TRUE(f07Run);
}

TEST_F(WholeSetTest, ModeDifferFromFactorySendsWhatDiffers) {
  ASSERT_EQ(ReadDrive(), 0);
  Change("F07", 2.5);  // factory 1.80
  hubvox.Must("reset");
  hubvox.SetCode(kSim, "F08", 300);  // the set's F08 is at its factory setting

  EXPECT_EQ(WriteDrive(kWriteDifferFromFactory), 0);
  EXPECT_EQ(hubvox.GetCode(kSim, "F07"), 250);
  EXPECT_EQ(hubvox.GetCode(kSim, "F08"), 300);
  for (const Request& r : Writes()) EXPECT_EQ(r.count, 1);
}

TEST_F(WholeSetTest, ARefusedCodeGetsItsStatusAndTheOthersAreWritten) {
  ASSERT_EQ(ReadDrive(), 0);
  // A value the drive does not take.
  Change("F08", 3.0);
  Change("F07", 2.5);
  Change("F09", 4.0);
  hubvox.Must("reset");
  hubvox.Must("refuse 256 F08");
  hubvox.SetCode(kSim, "E01", 5);

  EXPECT_EQ(WriteDrive(kWriteAllShown), -74);
  EXPECT_EQ(+Entry(*set, "F08").status, -74);
  EXPECT_EQ(+Entry(*set, "F08").changed, 1);
  EXPECT_EQ(+Entry(*set, "F07").status, 0);
  EXPECT_EQ(hubvox.GetCode(kSim, "F07"), 250);
  EXPECT_EQ(hubvox.GetCode(kSim, "F08"), 180);
  EXPECT_EQ(hubvox.GetCode(kSim, "F09"), 40);
  EXPECT_EQ(hubvox.GetCode(kSim, "E01"), 0);  // the write went on after the F run

  // The refused request of F07 to F12 went again one code at a time.
  std::vector<Request> writes = Writes();
  auto run = std::find_if(writes.begin(), writes.end(), [](const Request& r) { return r.group == 0 && r.code == 7; });
  ASSERT_LE(run + 7, writes.end());
  EXPECT_EQ(run->count, 6);
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(run[k].count, 1);
    EXPECT_EQ(run[k].code, 6 + k);
  }

  // The same in the changed-codes mode.
  hubvox.Must("reset");
  hubvox.Must("refuse 256 F08");
  Change("F07", 3.0);
  EXPECT_EQ(WriteDrive(kWriteChanged), -74);
  EXPECT_EQ(hubvox.GetCode(kSim, "F07"), 300);
  EXPECT_EQ(+Entry(*set, "F08").status, -74);
  EXPECT_EQ(ParaWriteReadBackFailed(), 0);

  // With the codes read back: the set holds the drive's values, and the
  // refused code still carries its refusal beside the drive's value.
  hubvox.Must("reset");
  hubvox.Must("refuse 256 F08");
  Change("F07", 3.5);
  Change("F08", 2.9);
  EXPECT_EQ(WriteDrive(kWriteChanged, 1), -74);
  EXPECT_EQ(ParaWriteReadBackFailed(), 0);
  EXPECT_EQ(hubvox.GetCode(kSim, "F07"), 350);
  EXPECT_DOUBLE_EQ(double{Entry(*set, "F08").value}, 1.80);
  EXPECT_EQ(+Entry(*set, "F08").status, -74);
  EXPECT_EQ(+Entry(*set, "F07").status, 0);
  EXPECT_DOUBLE_EQ(double{Entry(*set, "F07").value}, 3.5);
}

TEST_F(WholeSetTest, ARunningDriveIsNotWrittenWhatItMustNotTake) {
  ASSERT_EQ(ReadDrive(), 0);
  Change("F07", 2.5);
  Change("F03", 1400);  // run-locked
  hubvox.Must("reset");
  hubvox.SetCode(kSim, "M14", 1);

  EXPECT_EQ(WriteDrive(kWriteAllShown), -64);
  EXPECT_EQ(WriteDrive(kWriteChanged), -64);
  EXPECT_EQ(WriteDrive(kWriteDifferFromFactory), -64);
  EXPECT_TRUE(Writes().empty());

  // Without the run-locked change the rest goes; run-locked codes it leaves
  // out carry -43.
  Change("F03", 1500);
  Entry(*set, "F03").changed = 0;
  EXPECT_EQ(WriteDrive(kWriteDifferFromFactory), 0);
  EXPECT_EQ(hubvox.GetCode(kSim, "F07"), 250);
  EXPECT_EQ(+Entry(*set, "F03").status, -43);
  EXPECT_EQ(+Entry(*set, "F07").status, 0);

  // A run state that cannot be read counts as running.
  hubvox.Must("reset");
  Change("F07", 3.0);
  Change("F03", 1400);
  for (int mode : {kWriteAllShown, kWriteChanged}) {
    hubvox.Fault("all", "status=0x2000 times=1");
    EXPECT_EQ(WriteDrive(mode), -64) << mode;
  }
  EXPECT_TRUE(Writes().empty());
  // ... and only the codes that may change while running are written.
  Change("F03", 1500);
  Entry(*set, "F03").changed = 0;
  hubvox.Fault("all", "status=0x2000 times=1");
  EXPECT_EQ(WriteDrive(kWriteChanged), 0);
  EXPECT_EQ(hubvox.GetCode(kSim, "F07"), 300);
}

// A value outside its code's limits (from a file, or left outside when
// another code moved them) is never sent: the write stops before anything
// reaches the drive, and the code's status names it.
TEST_F(WholeSetTest, AValueOutsideItsLimitsStopsTheWriteBeforeAnythingIsSent) {
  ASSERT_EQ(ReadDrive(), 0);
  Change("F07", 2.5);
  for (double odd : {150.0, -1.0, 1e300}) {
    SCOPED_TRACE(odd);
    stParaEntry& f08 = Entry(*set, "F08");
    f08.value = odd;
    f08.changed = 1;
    hubvox.Must("reset");
    for (int mode : {kWriteChanged, kWriteAllShown, kWriteDifferFromFactory}) {
      EXPECT_EQ(WriteDrive(mode), kPrdValueRefused) << mode;
      EXPECT_EQ(+Entry(*set, "F08").status, kPrdValueRefused);
    }
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(hubvox.GetCode(kSim, "F08"), 180);
  }
  // Limits wider than the code's raw word hold no value beyond it either:
  // 70000 would reach the drive as 4464.
  Entry(*set, "F08").value = 1.8;
  stParaEntry& f05 = Entry(*set, "F05");
  f05.maxValue = 99999;
  f05.value = 70000;
  f05.changed = 1;
  hubvox.Must("reset");
  for (int mode : {kWriteChanged, kWriteAllShown, kWriteDifferFromFactory}) {
    EXPECT_EQ(WriteDrive(mode), kPrdValueRefused) << mode;
    EXPECT_EQ(+Entry(*set, "F05").status, kPrdValueRefused);
  }
  EXPECT_TRUE(Writes().empty());
}

TEST_F(WholeSetTest, NoWriteCountsButSendsNothing) {
  ASSERT_EQ(ReadDrive(), 0);
  Change("F07", 2.5);
  set->noWrite = 1;
  hubvox.Must("reset");
  EXPECT_EQ(WriteDrive(kWriteAllShown), 0);
  EXPECT_TRUE(Writes().empty());
  EXPECT_GT(+set->progressTotal, 20);
  EXPECT_EQ(+set->progressDone, +set->progressTotal);
  EXPECT_DOUBLE_EQ(Entry(*set, "F07").referenceValue, 2.5);
}

// The read-back confirms what the write sent: the codes sent take the
// drive's values (a refused one beside its mark), and nothing else of the
// set moves (its other codes, name, stamp, comment, user lists, definition)
// though the drive holds other values, so that a save afterwards writes the
// user's set. A write that sends nothing reads nothing back.
TEST_F(WholeSetTest, ReadBackTakesTheDrivesValuesOfTheCodesSentAndNothingElse) {
  ASSERT_EQ(ReadDrive(), 0);
  std::strcpy(set->name, "before");
  std::strcpy(set->stamp, "saved once");
  std::strcpy(set->comment, "kept");
  std::strcpy(set->groupTable[1].name, "a user's list");
  const double f08 = Entry(*set, "F08").value;
  hubvox.SetCode(kSim, "F08", 300);  // not written: the set keeps its own
  hubvox.SetCode(kSim, "F09", 12);
  hubvox.Must("refuse 256 F09");
  Change("F07", 2.5);
  Change("F09", 4.0);
  const int f07 = srvPrd_Func_Get(set.get(), "F07"), f09 = srvPrd_Func_Get(set.get(), "F09");
  const SetPtr before = paramtest::NewSet();
  std::memcpy(static_cast<void*>(before.get()), set.get(), sizeof(stParaSet));
  const std::vector<stParaGroup> groupsBefore(set->groupTable, set->groupTable + kParaGroupTableRecords);

  EXPECT_EQ(WriteDrive(kWriteChanged, 1), -74);
  EXPECT_EQ(ParaWriteReadBackFailed(), 0);
  EXPECT_EQ(hubvox.GetCode(kSim, "F07"), 250);
  EXPECT_DOUBLE_EQ(double{Entry(*set, "F07").value}, 2.5);
  EXPECT_EQ(+Entry(*set, "F07").changed, 0);
  EXPECT_EQ(+Entry(*set, "F07").status, 0);
  EXPECT_DOUBLE_EQ(double{Entry(*set, "F09").value}, 1.2) << "the drive's, which it kept";
  EXPECT_DOUBLE_EQ(double{Entry(*set, "F09").referenceValue}, 1.2);
  EXPECT_EQ(+Entry(*set, "F09").status, -74);
  EXPECT_DOUBLE_EQ(double{Entry(*set, "F08").value}, f08);
  EXPECT_STREQ(set->name, "before");
  EXPECT_STREQ(set->stamp, "saved once");
  EXPECT_STREQ(set->comment, "kept");
  EXPECT_EQ(std::memcmp(groupsBefore.data(), set->groupTable, sizeof(stParaGroup) * groupsBefore.size()), 0);
  EXPECT_EQ(std::memcmp(before.get(), set.get(), offsetof(stParaSet, abortCode)), 0) << "the header";
  const size_t transferEnd = offsetof(stParaSet, progressDone) + sizeof(int32_t);
  EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(before.get()) + transferEnd,
                        reinterpret_cast<const char*>(set.get()) + transferEnd,
                        offsetof(stParaSet, entries) - transferEnd),
            0);
  EXPECT_EQ(+set->entryCount, +before->entryCount);
  for (int i = 1; i <= set->entryCount; ++i)
    if (i != f07 && i != f09) {
      EXPECT_EQ(std::memcmp(&before->entries[i - 1], &set->entries[i - 1], sizeof(stParaEntry)), 0)
          << set->entries[i - 1].name;
    }
  hubvox.Must("refuse 256 F09 off");

  // Nothing to write: the drive is not read.
  hubvox.Must("reset");
  EXPECT_EQ(WriteDrive(kWriteChanged, 1), 0);
  for (const Request& r : Requests()) EXPECT_FALSE(r.group == 247 || r.command != 99) << "read back";
  EXPECT_EQ(Requests().size(), 1u) << "the run state only";
}

TEST_F(WholeSetTest, FilesAreWrittenByTheirKind) {
  testsupport::TempDir dir;
  set->abortCode = 0;
  struct Case {
    std::string name;
    int expected;
  } cases[] = {{"a.FNC2", 0}, {"b.csv", 0}, {"c.SET", -5}, {"d.txt", -5}};
  for (const Case& c : cases) {
    EXPECT_EQ(srvPrd_Para_ComWt(dir.file(c.name).c_str(), nullptr, 0, set.get(), 0, 0, 1), c.expected) << c.name;
    EXPECT_EQ(+set->progressDone, c.expected == 0 ? set->progressTotal : -1) << c.name;
  }
  Change("F07", 2.5);
  ASSERT_EQ(srvPrd_Para_ComWt(dir.file("a.FNC2").c_str(), nullptr, 0, set.get(), 0, 0, 0), 0);
  ASSERT_EQ(srvPrd_Para_ComRd(dir.file("a.FNC2").c_str(), nullptr, kParaSetTypeRavo, 1, set.get()), 0);
  EXPECT_DOUBLE_EQ(Entry(*set, "F07").value, 2.5);
  EXPECT_STREQ(set->modelName, "RAVO");
  EXPECT_EQ(hubvox.DataMessages(), 0);
}

// The drive's codes that the definition lacks (S08 holds 1.80 in
// hundredths) are saved with their decimals and open again without a word,
// as they were read, saving back the same file.
TEST_F(WholeSetTest, ASetReadFromTheDriveIsSavedAndOpensAsItWasRead) {
  testsupport::TempDir dir;
  ASSERT_EQ(ReadDrive(), 0);
  paramtest::SetPtr definition = paramtest::NewSet();
  ASSERT_EQ(srvPrd_ParaIni_XRd(kParaSetTypeRavo, definition.get(), 1, paramtest::SampleDefinition().c_str()), 0);
  ASSERT_LE(srvPrd_Func_Get(definition.get(), "S08"), 0) << "the definition lacks S08";
  ASSERT_EQ(srvPrd_Para_Wt(dir.file("drive.FNC2").c_str(), set.get()), 0);
  const std::string saved = testsupport::ReadFile(dir.file("drive.FNC2"));
  EXPECT_NE(saved.find("\nS08,    7,   8,    1.80,    1.80,   99.99,    0.00,    0.01,"), std::string::npos);
  paramtest::SetPtr back = OpenedAgain(dir.file("drive.FNC2"));
  for (const char* name : {"S08", "S09"}) {
    SCOPED_TRACE(name);
    EXPECT_DOUBLE_EQ(double{Entry(*back, name).value}, double{Entry(*set, name).value});
    EXPECT_DOUBLE_EQ(double{Entry(*back, name).resolution}, 0.01);
    EXPECT_EQ(DisplayDecimals(Entry(*back, name).displayWord), 2);
  }
  ASSERT_EQ(srvPrd_Para_Wt(dir.file("again.FNC2").c_str(), back.get()), 0);
  EXPECT_TRUE(testsupport::ReadFile(dir.file("again.FNC2")) == saved) << "saved again, it is the same file";
}

// A drive at 7.5 kW (u98 13) whose P02 limit words are those of 18.5 kW
// (0.1 to 55.0 kW in steps of 0.1: 1 and 550), which read in its step of
// 0.01 hold none of its value 7.45: the set read keeps the drive's value
// and takes the definition's limits, which hold it, so that Save writes a
// file that opens again as it was read, without a word.
class IncoherentLimitsTest : public WholeSetTest {
 protected:
  static testsupport::HubvoxOptions Options() {
    static testsupport::TempDir dir;
    const std::string program = testsupport::InstalledProgramFolder();
    std::string drive = testsupport::ReadFile(program + "Hubvox/SimDrive.ini");
    const std::string definition = "File=..\\fnc_vx3t_1203a.csv";
    std::string up;
    for (char c : dir.path().substr(1))
      if (c == '/') up += "../";
    drive.replace(drive.find(definition), definition.size(), "File=" + up + program.substr(1) + "fnc_vx3t_1203a.csv");
    drive.insert(drive.find("[Codes]\n") + 8,
                 "u98 = 13, 13, 99, 0, 28, 0, 0x0007\n"
                 "P02 = 745, 185, 550, 1, 19, 11, 0x0007\n");
    testsupport::WriteFile(dir.file("Incoherent.ini"), drive);
    return testsupport::HubvoxOptions{false, dir.file("Incoherent.ini"), "", {}};
  }
  IncoherentLimitsTest() : WholeSetTest(Options()) {}
};

TEST_F(IncoherentLimitsTest, AValueBeyondItsDrivesLimitWordsIsSavedAndOpensAsItWasRead) {
  testsupport::TempDir dir;
  ASSERT_EQ(ReadDrive(), 0);
  EXPECT_DOUBLE_EQ(double{Entry(*set, "P02").value}, 7.45);
  EXPECT_DOUBLE_EQ(double{Entry(*set, "P02").maxValue}, 55.0);  // the definition's
  EXPECT_DOUBLE_EQ(double{Entry(*set, "P02").minValue}, 0.1);
  ASSERT_EQ(srvPrd_Para_Wt(dir.file("drive.FNC2").c_str(), set.get()), 0);
  const std::string saved = testsupport::ReadFile(dir.file("drive.FNC2"));
  EXPECT_NE(saved.find("\nP02,    3,   2,    7.45,    1.85,   55.00,    0.10,    0.01,"), std::string::npos)
      << saved.substr(saved.find("\nP02,"), 80);
  paramtest::SetPtr back = OpenedAgain(dir.file("drive.FNC2"));
  EXPECT_DOUBLE_EQ(double{Entry(*back, "P02").value}, 7.45);
  ASSERT_EQ(srvPrd_Para_Wt(dir.file("again.FNC2").c_str(), back.get()), 0);
  EXPECT_TRUE(testsupport::ReadFile(dir.file("again.FNC2")) == saved) << "saved again, it is the same file";
}

// With the line's own timing the drive takes long enough to be stopped
// half-way from another thread.
class TimedWholeSetTest : public WholeSetTest {
 protected:
  TimedWholeSetTest() : WholeSetTest(testsupport::HubvoxOptions{true, "", "", {}}) {}

  // Runs the transfer on a thread of its own, sets the abort code once it
  // has made progress, and expects it to end with -31 at its next request.
  void CancelHalfWay(const std::function<int()>& transfer) {
    std::atomic<int> result{0};
    std::thread worker([&] { result = transfer(); });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ParaSetProgressDone(set.get()) <= 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    int atAbort = hubvox.DataMessages();
    ParaSetSetAbortCode(set.get(), -31);
    worker.join();
    EXPECT_EQ(result.load(), -31);
    EXPECT_LE(hubvox.DataMessages(), atAbort + 1);
    EXPECT_LT(ParaSetProgressDone(set.get()), ParaSetProgressTotal(set.get()));
  }
};

TEST_F(TimedWholeSetTest, ATransferStopsAtItsNextRequestOnceCancelled) {
  CancelHalfWay([&] { return ReadDrive(); });

  hubvox.Must("timing off");
  ASSERT_EQ(ReadDrive(), 0);
  hubvox.Must("timing on");
  for (int i = 0; i < set->entryCount; ++i) set->entries[i].changed = 1;
  set->abortCode = 0;
  CancelHalfWay([&] { return WriteDrive(kWriteChanged); });
}

// A manager that freezes in the middle of a whole-set read (alive, silent):
// the read ends within the bound of the exchange it was in and of the close.
class FrozenManagerTest : public TimedWholeSetTest,
                          public ::testing::WithParamInterface<testsupport::FrozenManagerCase> {
 protected:
  // Starts a whole-set read with the case's serial settings on a thread of
  // its own, and returns once it has read a few codes.
  std::thread ReadUnderWay() {
    testsupport::WriteSerialSettings(registry.settingsFolder(), GetParam().settings);
    std::thread reader([this] {
      result = ReadDrive();
      done = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ParaSetProgressDone(set.get()) < 3 && !done && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return reader;
  }

  std::atomic<int> result{0};
  std::atomic<bool> done{false};
};

TEST_P(FrozenManagerTest, AWholeSetReadEndsWithinTheBound) {
  const testsupport::FrozenManagerCase c = GetParam();
  std::thread reader = ReadUnderWay();
  std::chrono::steady_clock::duration took{};
  {
    testsupport::FrozenHubvox frozen(hubvox);
    const auto start = std::chrono::steady_clock::now();
    reader.join();
    took = std::chrono::steady_clock::now() - start;
  }
  EXPECT_NE(result.load(), 0);
  EXPECT_LE(took, 2 * c.Bound());
}

INSTANTIATE_TEST_SUITE_P(SerialSettings, FrozenManagerTest, ::testing::ValuesIn(testsupport::FrozenManagerCases()));

// A manager killed in the middle of a whole-set read: the read ends at once,
// whatever its retries and time-out would cost.
class KilledManagerTest : public FrozenManagerTest {};

TEST_P(KilledManagerTest, AWholeSetReadEndsAtOnce) {
  std::thread reader = ReadUnderWay();
  hubvox.Kill();
  const auto start = std::chrono::steady_clock::now();
  reader.join();
  EXPECT_NE(result.load(), 0);
  EXPECT_LE(std::chrono::steady_clock::now() - start, testsupport::kEndedManagerBound);
}

INSTANTIATE_TEST_SUITE_P(SerialSettings, KilledManagerTest, ::testing::ValuesIn(testsupport::KilledManagerCases()));

// A drive of 100 consecutive codes: how a write-all run is cut into requests.
class LongRunTest : public WholeSetTest {
 protected:
  static testsupport::HubvoxOptions Options() {
    static testsupport::TempDir dir;
    std::string text = "[Codes]\nM14 = 0, 0, 65535, 0, 14, 0, 0x0003\n";  // the run state
    for (int c = 0; c < 100; ++c) text += "A" + std::string(c < 10 ? "0" : "") + std::to_string(c) + " = 1, 1, 50, 0, 1, 0, 0x0107\n";
    testsupport::WriteFile(dir.file("long.ini"), text);
    return testsupport::HubvoxOptions{false, dir.file("long.ini"), "", {}};
  }
  LongRunTest() : WholeSetTest(Options()) {}
};

TEST_F(LongRunTest, RunsAreCutByTheSetType) {
  ASSERT_EQ(ReadDrive(), 0);
  // The setup codes this drive lacks get no entry.
  ASSERT_EQ(+set->entryCount, 101);  // and the run state M14
  EXPECT_EQ(Index("C21"), -1);
  EXPECT_EQ(+set->defineValue3, 0);
  EXPECT_STREQ(set->entries[0].name, "A00");
  // A set of type 0 goes unchecked: the drive refuses its read-only M14.
  struct Case {
    int setType;
    std::vector<int> counts;
    int status;
  } cases[] = {{4, {39, 39, 22}, 0}, {0, {16, 16, 16, 16, 16, 16, 4}, -74}};
  for (const Case& c : cases) {
    set->setType = c.setType;
    hubvox.Must("reset");
    EXPECT_EQ(WriteDrive(kWriteAllShown), c.status);
    std::vector<int> counts;
    for (const Request& r : Writes())
      if (r.group == 5) counts.push_back(r.count);
    EXPECT_EQ(counts, c.counts) << c.setType;
  }

  // A refused code in the first request: that request and the rest of the
  // run go again code by code.
  set->setType = 4;
  hubvox.Must("reset");
  hubvox.Must("refuse 256 A05");
  EXPECT_EQ(WriteDrive(kWriteAllShown), -74);
  std::vector<Request> writes = Writes();
  ASSERT_EQ(writes.size(), 101u);
  EXPECT_EQ(writes[0].count, 39);
  EXPECT_EQ(writes[100].code, 99);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(+set->entries[i].status, i == 5 ? -74 : 0);
  // The drive answered for every code, the refused one too.
  int toSend = 0, reached = 0;
  EXPECT_EQ(ParaWriteReach(&toSend, &reached), 100);
  EXPECT_EQ(toSend, 100);
  EXPECT_EQ(reached, 100);
}

// A write-all whose link breaks off (the manager killed while the second
// request of 39 codes waits for its answer) tells how far it came: the 100
// codes it was to send, the 39 of the first request that the drive took,
// the last of them A38. A write that sends nothing reached nothing.
TEST_F(LongRunTest, AWriteTheLinkBreaksOffTellsHowFarItCame) {
  int last = 0;
  ASSERT_EQ(ReadDrive(), 0);
  set->setType = 4;
  set->entries[0].value = 51;  // beyond its limit: refused before anything is sent
  EXPECT_EQ(WriteDrive(kWriteAllShown), kPrdValueRefused);
  int toSend = -1, reached = -1;
  EXPECT_EQ(ParaWriteReach(&toSend, &reached), 0);
  EXPECT_EQ(reached, 0);
  set->entries[0].value = 1;

  hubvox.Must("reset");
  hubvox.Fault("station=256", "delay=1000");
  std::atomic<int> result{0};
  std::atomic<bool> ended{false};
  std::thread writer([&] {
    result = WriteDrive(kWriteAllShown);
    ParaWriteReach(&toSend, &reached);  // the thread's own write
    last = ParaWriteReach(nullptr, nullptr);
    ended = true;
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (Writes().size() < 2 && !ended && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  hubvox.Kill();
  writer.join();
  EXPECT_NE(result.load(), 0);
  EXPECT_NE(result.load(), kPrdDriveRefused);
  EXPECT_EQ(toSend, 100);
  EXPECT_EQ(reached, 39);
  EXPECT_STREQ(set->entries[last - 1].name, "A38");
}

}  // namespace
