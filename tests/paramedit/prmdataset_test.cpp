/*
 * Tests CPrmDataSet, the set of parameter entries read from a file or a drive, edited with
 * ChangeValue and written back to a file or a drive. Each test gets a fresh host, a registry and a
 * temporary folder, so no state carries over between tests. The drive tests start their own hubvox
 * process and write a connection file for it before any transfer. A transfer's progress lives in
 * counters on the stParaSet, and the static ProgressProc reads those counters and can cancel the
 * transfer.
 */
#include "paramedit/core/prmdataset.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "hubvoxfixture.h"
#include "paramedit/core/chartmodel.h"
#include "paramedit/core/paramids.h"
#include "paramtesthost.h"
#include "parvio.h"

namespace paramedit {
namespace {

// Looks a code name up in the set; a name the set lacks gives 0 or less, as the E10 check before
// the drive read expects.
int Index(CPrmDataSet& data, const char* name) { return srvPrd_Func_Get(&data.Set(), name); }
// Dereferences without a check, so it is only for names the set holds; GetEntry gives nullptr
// outside 1..entry count.
stParaEntry& Entry(CPrmDataSet& data, const char* name) { return *data.GetEntry(Index(data, name)); }

class PrmDataSetTest : public ::testing::Test {
 protected:
  paramtest::ScopedHost host;
  testsupport::TestRegistry registry;
  testsupport::TempDir dir;
};

TEST_F(PrmDataSetTest, ANewSetIsEmptyWithTheLanguagesPlaceholderTexts) {
  CPrmDataSet data(3);
  EXPECT_EQ(data.GetFileType(), 3);
  // The unary plus copies the field into a plain value before EXPECT_EQ takes it by reference.
  EXPECT_EQ(+data.Set().noWrite, 3);
  EXPECT_STREQ(data.Set().name, "<15487>");
  EXPECT_STREQ(data.GetEntry(1500)->longText, "<15487>");
  EXPECT_STREQ(data.GetEntry(1)->tailTexts[8], "<15487>");
  // Entries are numbered from 1, so index 0 and index 1501 are both outside an empty set of 1500
  // entries.
  EXPECT_EQ(data.GetEntry(0), nullptr);
  EXPECT_EQ(data.GetEntry(1501), nullptr);
  EXPECT_NE(+data.Set().workBuffer, nullptr);
  EXPECT_FALSE(data.HasChangedEntries());
}

TEST_F(PrmDataSetTest, OpenChangeSaveAndReopenKeepsEveryEntry) {
  CPrmDataSet data(kParaSetTypeRavo);
  ASSERT_EQ(data.ReadFile(paramtest::SampleFile()), 0);
  ASSERT_GT(+data.Set().entryCount, 100);
  EXPECT_FALSE(data.HasChangedEntries());
  ASSERT_EQ(data.ChangeValue(Index(data, "F07"), 2.5), 0);
  // Setting 999 must read back as kValueNotSet after the file is written and read again.
  ASSERT_EQ(data.ChangeValue(Index(data, "H06"), 999), 0);  // the not-set value
  ASSERT_EQ(data.ChangeValue(Index(data, "H42"), 0x1234), 0);
  EXPECT_TRUE(data.HasChangedEntries());
  data.SetFileComment("Lift 3, after the motor change");

  const std::string path = dir.file("changed.FNC2");
  ASSERT_EQ(data.WriteFile(path), 0);
  CPrmDataSet again(kParaSetTypeRavo);
  ASSERT_EQ(again.ReadFile(path), 0);
  ASSERT_EQ(+again.Set().entryCount, +data.Set().entryCount);
  // Compares every entry by index from 1 to entryCount inclusive, so a save that drops or reorders
  // entries fails here.
  for (int i = 1; i <= data.Set().entryCount; ++i) {
    const stParaEntry& a = *data.GetEntry(i);
    const stParaEntry& b = *again.GetEntry(i);
    EXPECT_STREQ(a.name, b.name) << i;
    EXPECT_DOUBLE_EQ(a.value, b.value) << a.name;
  }
  EXPECT_DOUBLE_EQ(Entry(again, "F07").value, 2.5);
  EXPECT_DOUBLE_EQ(Entry(again, "H06").value, kValueNotSet);
  EXPECT_EQ(again.GetFileComment(), "Lift 3, after the motor change");
  // The groups of the file are there, and their end is marked.
  ASSERT_NE(again.GetGroupTable(), nullptr);
  EXPECT_NE(again.GetGroupTable()[0].name[0], '\0');
}

// A read that fails must not clear the set: the entry count, the unsaved change and even the group
// table pointer must stay the same.
TEST_F(PrmDataSetTest, AFileThatCannotBeReadLeavesTheSetAsItWas) {
  CPrmDataSet data(kParaSetTypeRavo);
  ASSERT_EQ(data.ReadFile(paramtest::SampleFile()), 0);
  ASSERT_EQ(data.ChangeValue(Index(data, "F07"), 3.25), 0);
  const int count = data.Set().entryCount;
  const stParaGroup* groups = data.GetGroupTable();

  testsupport::WriteFile(dir.file("broken.FNC2"), "[RAVO]\r\nnot a parameter file\r\n");
  EXPECT_NE(data.ReadFile(dir.file("broken.FNC2")), 0);
  EXPECT_NE(data.ReadFile(dir.file("missing.FNC2")), 0);
  EXPECT_EQ(+data.Set().entryCount, count);
  EXPECT_DOUBLE_EQ(Entry(data, "F07").value, 3.25);
  EXPECT_EQ(data.GetGroupTable(), groups);
}

TEST_F(PrmDataSetTest, ASaveThatFailsSaysSoAndLeavesTheOldFile) {
  CPrmDataSet data(kParaSetTypeRavo);
  ASSERT_EQ(data.ReadFile(paramtest::SampleFile()), 0);
  const std::string path = dir.file("kept.FNC2");
  ASSERT_EQ(data.WriteFile(path), 0);
  const std::string before = testsupport::ReadFile(path);
  // Writing into a folder that does not exist, and writing under a .TXT extension, must both fail
  // without touching the file saved earlier.
  EXPECT_NE(data.WriteFile(dir.file("no/such/folder.FNC2")), 0);
  EXPECT_NE(data.WriteFile(dir.file("x.TXT")), 0);
  EXPECT_EQ(testsupport::ReadFile(path), before);
}

TEST_F(PrmDataSetTest, ACopyKeepsItsOwnBuffers) {
  CPrmDataSet source(kParaSetTypeRavo);
  ASSERT_EQ(source.ReadFile(paramtest::SampleFile()), 0);
  CPrmDataSet copy(kParaSetTypeRavo);
  copy.CopyFrom(source.Set());
  EXPECT_EQ(+copy.Set().entryCount, +source.Set().entryCount);
  EXPECT_NE(+copy.Set().workBuffer, +source.Set().workBuffer);
  ASSERT_NE(copy.GetGroupTable(), nullptr);
  EXPECT_NE(copy.GetGroupTable(), source.GetGroupTable());
  EXPECT_STREQ(copy.GetGroupTable()[0].name, source.GetGroupTable()[0].name);
  // Changing the copy's groups leaves the source's alone.
  std::strcpy(copy.GetGroupTable()[0].name, "changed");
  EXPECT_STRNE(source.GetGroupTable()[0].name, "changed");
}

TEST_F(PrmDataSetTest, EntryMessagesNameTheIndexAndWhyTheCodeCannotChange) {
  CPrmDataSet data(kParaSetTypeRavo);
  ASSERT_EQ(data.ReadFile(paramtest::SampleFile()), 0);
  const int h43 = Index(data, "H43");  // protected
  // A protected code gives a message made of its index and the placeholder text <23041>; an
  // unprotected code gives its long text.
  EXPECT_EQ(data.GetEntryMessage(h43), "(" + std::to_string(h43) + "): <23041>");
  const int f07 = Index(data, "F07");
  EXPECT_EQ(data.GetEntryMessage(f07), "(" + std::to_string(f07) + "): " + data.GetLongText(f07));
  data.GetEntry(f07)->status = -74;
  Host statusFormat;
  statusFormat.text = [](uint32_t id) { return id == kTxtEntryStatus ? std::string("E%d %s") : paramtest::IdText(id); };
  // While this scoped host is alive, kTxtEntryStatus formats as "E%d %s", so status -74 appears as
  // "E-74 ". Only that prefix is checked, by rfind at position 0.
  paramtest::ScopedHost scoped(statusFormat);
  const std::string message = data.GetEntryMessage(f07);
  EXPECT_EQ(message.rfind("(" + std::to_string(f07) + "): E-74 ", 0), 0u) << message;
}

TEST(ProgressProc, PollsCountersAndCancels) {
  auto set = std::unique_ptr<stParaSet, void (*)(stParaSet*)>(NewParaSet(), DeleteParaSet);
  TransferRecord record;
  // Mode 0 returns the done count as a percentage of the total. It returns 0 before any total is
  // set, 33 for 33 of 99, and a done count of -1 passes through unchanged.
  EXPECT_EQ(CPrmDataSet::ProgressProc(0, *set, record), 0);  // nothing counted yet
  ParaSetSetProgressTotal(set.get(), 99);
  ParaSetSetProgressDone(set.get(), 33);
  EXPECT_EQ(CPrmDataSet::ProgressProc(0, *set, record), 33);
  ParaSetSetProgressDone(set.get(), -1);
  EXPECT_EQ(CPrmDataSet::ProgressProc(0, *set, record), -1);
  // Mode 2 returns 0 and does not abort. Mode 1 sets the abort code and the record's result to
  // -31.
  EXPECT_EQ(CPrmDataSet::ProgressProc(2, *set, record), 0);
  EXPECT_EQ(ParaSetAbortCode(set.get()), 0);
  EXPECT_EQ(CPrmDataSet::ProgressProc(1, *set, record), 0);
  EXPECT_EQ(ParaSetAbortCode(set.get()), -31);
  EXPECT_EQ(record.result.load(), -31);
}

// Drive transfers through a hubvox of the test's own.
class DriveTransferTest : public PrmDataSetTest {
 protected:
  // Line timing is off by default; CancelledTransferTest turns it on so that a read lasts long
  // enough to be stopped.
  explicit DriveTransferTest(bool lineTiming = false) : hubvox(testsupport::HubvoxOptions{lineTiming, "", "", {}}) {}
  testsupport::HubvoxProcess hubvox;
  void SetUp() override {
    // The connection file is written only after the process is known to be running, so that
    // connection 1 reaches it.
    ASSERT_TRUE(hubvox.started());
    paramtest::WriteConnectionFile(registry.settingsFolder());
  }
};

TEST_F(DriveTransferTest, ReadsTheDrivesCodesIntoTheSet) {
  // Raw 250 for F07 reads as 2.5, while F03's 1800 stays 1800. The scaling is therefore per code
  // and comes from the definition set just before.
  hubvox.SetCode(256, "F07", 250);
  hubvox.SetCode(256, "F03", 1800);
  CPrmDataSet data(kParaSetTypeRavo);
  data.SetDefinitionPath(paramtest::SampleDefinition());
  ASSERT_EQ(data.ReadFromDrive(1, 1), 0);
  EXPECT_DOUBLE_EQ(Entry(data, "F07").value, 2.5);
  EXPECT_DOUBLE_EQ(Entry(data, "F03").value, 1800);
  // A transfer that ends well leaves the done count equal to the total.
  EXPECT_EQ(ParaSetProgressDone(&data.Set()), ParaSetProgressTotal(&data.Set()));
  ASSERT_NE(data.GetGroupTable(), nullptr);
  EXPECT_FALSE(data.IsTransferRunning());
}

// A drive read keeps the file's groups, and its user list names the same
// code, though the drive lists a code the file lacks (E10) and the codes
// after it lie a line further on.
TEST_F(DriveTransferTest, ADriveReadKeepsTheGroupsOfTheFileOnTheirCodes) {
  CPrmDataSet data(kParaSetTypeRavo);
  ASSERT_EQ(data.ReadFile(paramtest::SampleFile()), 0);
  const stParaGroup* table = data.GetGroupTable();
  const stParaGroup heading = table[0];
  const UserListNames names{"List 1", "List 2", "List 3"};
  auto listed = [&] {
    std::vector<std::pair<std::string, int>> codes;
    const stParaSet& set = data.Set();
    for (int i = 0; i < set.entryCount; ++i)
      if (UserListOf(set, set.entries[i], names) != 0) codes.emplace_back(set.entries[i].name, +set.entries[i].lineNo);  // a copy of the packed field
    return codes;
  };
  const auto before = listed();
  ASSERT_EQ(before.size(), 1u);
  ASSERT_LE(Index(data, "E10"), 0);
  // The drive adds E10, which moves every later code down by one index. The group table keeps its
  // address and its first heading byte for byte, while the listed code's lineNo follows the code
  // to its new index.
  ASSERT_EQ(data.ReadFromDrive(1, 1), 0);
  ASSERT_GT(Index(data, "E10"), 0);
  EXPECT_EQ(data.GetGroupTable(), table);
  EXPECT_EQ(std::memcmp(&heading, table, sizeof heading), 0) << "the heading stays";
  const auto after = listed();
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].first, before[0].first);
  EXPECT_EQ(after[0].second, Index(data, before[0].first.c_str())) << "on the code's line in the drive's set";
  EXPECT_NE(after[0].second, before[0].second);
}

TEST_F(DriveTransferTest, WritesTheChangedCodesAndEndsAtFullProgress) {
  CPrmDataSet data(kParaSetTypeRavo);
  ASSERT_EQ(data.ReadFile(paramtest::SampleFile()), 0);
  ASSERT_EQ(data.ChangeValue(Index(data, "F07"), 3.0), 0);
  ASSERT_EQ(data.WriteToDrive(1, 0, 0), 0);
  // The changed value 3.0 reaches the drive as raw 300.
  EXPECT_EQ(hubvox.GetCode(256, "F07"), 300);
  // Once the write has finished, a fresh record reads full progress, 100.
  EXPECT_EQ(CPrmDataSet::ProgressProc(0, data.Set(), *std::make_shared<TransferRecord>()), 100);
}

TEST_F(DriveTransferTest, AStationThatDoesNotAnswerFailsAndTheProgressSaysSo) {
  CPrmDataSet data(kParaSetTypeRavo);
  ASSERT_EQ(data.ReadFile(paramtest::SampleFile()), 0);
  ASSERT_EQ(data.ChangeValue(Index(data, "F07"), 3.0), 0);
  hubvox.Fault("all", "noreply");
  EXPECT_NE(data.WriteToDrive(2, 0, 0), 0);
  // A station that does not answer leaves the done count at -1, the failure value ProgressProc
  // passes through.
  EXPECT_EQ(ParaSetProgressDone(&data.Set()), -1);
}

// With the line timing of a real link a whole read takes long enough to be
// cancelled in the middle.
class CancelledTransferTest : public DriveTransferTest {
 protected:
  CancelledTransferTest() : DriveTransferTest(true) {}
};

TEST_F(CancelledTransferTest, ACancelInTheMiddleEndsWithMinus31AndLeavesTheSetUsable) {
  Host cancelling;
  int lastPercentage = 0;
  // Runs the work on its own thread and polls every 5 ms, up to 2000 times, until 10 percent or a
  // negative value. It then cancels with mode 1 and joins before returning.
  cancelling.runTransfer = [&](const TransferJob& job) {
    std::thread worker(job.work);
    for (int i = 0; i < 2000 && lastPercentage < 10; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      lastPercentage = job.progress(0);
      if (lastPercentage < 0) break;
    }
    job.progress(1);
    worker.join();
  };
  paramtest::ScopedHost scoped(cancelling);
  CPrmDataSet data(kParaSetTypeRavo);
  ASSERT_EQ(data.ReadFile(paramtest::SampleFile()), 0);
  EXPECT_EQ(data.ReadFromDrive(1, 1), kPrdStopped);
  // The cancel came only after at least 10 percent had been read.
  EXPECT_GE(lastPercentage, 10);
  EXPECT_FALSE(data.IsTransferRunning());

  // The set still works: values change and a later transfer runs whole.
  hubvox.Must("timing off");
  EXPECT_EQ(data.ChangeValue(Index(data, "F07"), 2.0), 0);
  paramtest::ScopedHost plain;
  EXPECT_EQ(data.ReadFromDrive(1, 1), 0);
  // The full read replaces the 2.0 set just before with the drive's own value.
  EXPECT_DOUBLE_EQ(Entry(data, "F07").value, 1.8);
}

}  // namespace
}  // namespace paramedit
