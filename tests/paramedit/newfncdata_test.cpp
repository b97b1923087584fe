// The new-data dialog's decisions without a window, and its drive read
// against hubvox's simulated drive set to the models of the family.
#include "paramedit/core/newfncdata.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "hubvoxfixture.h"
#include "paramtesthost.h"
#include "parvio.h"

namespace paramedit {
namespace {

TEST(NewFncDataTest, TheTypeWordGivesTheVariantAndTheFileKind) {
  EXPECT_EQ(DecodeTypeWord(0xE034).variant, 2);
  EXPECT_EQ(DecodeTypeWord(0xE034).fileKind, 4);
  EXPECT_EQ(DecodeTypeWord(0xE014).variant, 0);
  EXPECT_EQ(DecodeTypeWord(0x3034).fileKind, 0);  // not a lift drive
  EXPECT_EQ(DecodeTypeWord(0xF034).fileKind, 0);
}

TEST(NewFncDataTest, TheStationListSelectsTheCurrentOrElseTheLastOrTheFirst) {
  StationList list;
  list.texts = {"No. 1", "No. 2", "No. 3"};
  list.connections = {1, 2, 3};
  list.selected = 1;
  list.current = 2;
  EXPECT_EQ(InitialStationIndex(list), 1);
  list.selected = -1;
  list.current = 0;  // no current connection: the last listed
  EXPECT_EQ(InitialStationIndex(list), 2);
  list.current = 9;  // a current connection that is not listed: the first
  EXPECT_EQ(InitialStationIndex(list), 0);
  EXPECT_EQ(InitialStationIndex(StationList{}), -1);
}

TEST(NewFncDataTest, TheRegionListLeavesOutRegionsWithoutAName) {
  testsupport::TestRegistry registry;
  // The sample installation names four regions of the five.
  EXPECT_EQ(RegionTexts(), (std::vector<std::string>{"English", "German", "French", "Chinese"}));
}

TEST(NewFncDataTest, GroupsCountTheChangesOfTheFirstLetterFromTheFirstIndexOn) {
  std::unique_ptr<stParaSet, void (*)(stParaSet*)> set(NewParaSet(), DeleteParaSet);
  const char* names[] = {"C21", "F03", "P01", "F00", "F01", "E01", "E02"};
  set->entryCount = 7;
  for (int i = 0; i < 7; ++i) std::snprintf(set->entries[i].name, sizeof set->entries[i].name, "%s", names[i]);
  EXPECT_EQ(CountCodeGroups(*set, 1), 5);  // C F P F E
  EXPECT_EQ(CountCodeGroups(*set, 4), 2);  // F E
  set->defineValue2 = 1;
  EXPECT_EQ(CountCodeGroups(*set, 4), 3);  // and the special groups
}

class DriveDefinitionTest : public ::testing::Test {
 protected:
  testsupport::TestRegistry registry;
  testsupport::HubvoxProcess hubvox;
  std::unique_ptr<stParaSet, void (*)(stParaSet*)> set{NewParaSet(), DeleteParaSet};
  std::vector<stParaGroup> groups = std::vector<stParaGroup>(kParaGroupTableRecords);
  void SetUp() override {
    ASSERT_TRUE(hubvox.started());
    set->groupTable = groups.data();
  }
};

// Drive models of the family: the type word and version the drive reports,
// the file kind and variant read from them and the definition found.
TEST_F(DriveDefinitionTest, EachModelFindsTheDefinitionOfItsVersion) {
  struct Case {
    int typeWord;
    int version;
    const char* definition;
    int variant;
    const char* absent;  // a code the model does not have
  } cases[] = {
      {0xE034, 1203, "fnc_vx3t_1203a.csv", 2, nullptr},
      {0xE014, 1203, "fnc_vx3t_1203a.csv", 0, nullptr},
      {0xE054, 1100, "fnc_vx3t_1100a.csv", 4, "F44"},
      {0xE034, 1150, "fnc_vx3t_1100a.csv", 2, "F44"},  // the nearest older major's file
      {0xE024, 5010, "fnc_vx3t_5010a.csv", 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    hubvox.Must("model 256 " + std::to_string(c.typeWord) + " " + std::to_string(c.version));
    const DriveDefinition read = ReadDriveDefinition(256, *set, 4);
    ASSERT_EQ(read.status, 0);
    EXPECT_EQ(read.fileKind, 4);
    EXPECT_EQ(read.initDataPath, testsupport::InstalledProgramFolder() + c.definition);
    EXPECT_EQ(+set->u97Value, c.variant);
    EXPECT_EQ(read.firstIndex, 3);  // the definition's special groups end at record 3
    EXPECT_EQ(read.entryCount, +set->entryCount);
    EXPECT_EQ(read.groupCount, CountCodeGroups(*set, 3));
    EXPECT_GT(read.groupCount, 1);
    if (c.absent) { EXPECT_LT(srvPrd_Func_Get(set.get(), c.absent), 1); }
    EXPECT_EQ(+set->groupTable, groups.data());  // the dialog's table stays the set's
  }
}

TEST_F(DriveDefinitionTest, ADriveWithoutADefinitionIsRefused) {
  hubvox.Must("model 256 0x3034 1203");  // another type: no file kind of ours
  DriveDefinition read = ReadDriveDefinition(256, *set, 4);
  EXPECT_EQ(read.fileKind, 0);
  EXPECT_NE(read.status, 0);
  EXPECT_FALSE(read.definitionUnreadable);
  EXPECT_EQ(read.groupCount, 0);

  hubvox.Must("model 256 0xE034 50");  // a version the installation has no file for
  read = ReadDriveDefinition(256, *set, 4);
  EXPECT_EQ(read.status, -3);
  EXPECT_TRUE(read.definitionUnreadable);
  EXPECT_TRUE(read.initDataPath.empty());
  EXPECT_EQ(read.groupCount, 0);
}

TEST_F(DriveDefinitionTest, ADriveThatDoesNotAnswerKeepsTheFileKind) {
  hubvox.Fault("station=256", "noreply");
  const DriveDefinition read = ReadDriveDefinition(256, *set, 4);
  EXPECT_NE(read.status, 0);
  EXPECT_EQ(read.fileKind, 4);
  EXPECT_EQ(read.groupCount, 0);
}

}  // namespace
}  // namespace paramedit
