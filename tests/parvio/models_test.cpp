#include "parvio/models.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "parvio/funcnames.h"
#include "testsupport.h"

namespace {

std::string Model(int typeWord, int capacity, int select) {
  char out[300] = "unset";
  EXPECT_EQ(srvPrd_Para_CreateInvModel(out, typeWord, capacity, select), 0);
  return out;
}

TEST(ModelTextTest, BuiltFromTheTablesOfTheSampleInstallation) {
  struct Case {
    int typeWord, capacity, select;
    const char* text;
  } cases[] = {
      {0xE014, 12, 0, "ZVR5.5LM-4E"},   // the simulated drive
      {0x4012, 16, 0, "ZVR18.5GP-2E"},  // type 4, voltage code 2, region code 1
      {0xE014, 12, 1, "ZVR5.5LR-4E"},
      {0xE014, 12, 2, "ZVR5.5LF-4E"},
      {0xE014, 12, 3, "ZVR5.5?-4E"},    // no base-capacity key for selector 3
      {0xE014, 99, 0, "ZVRLM-4E"},      // an unknown capacity stays empty
      {0x7093, 12, 0, "ZVR5.5?-??"},    // unknown type, voltage and region
  };
  for (const Case& c : cases) EXPECT_EQ(Model(c.typeWord, c.capacity, c.select), c.text) << c.text;
  EXPECT_EQ(srvPrd_Para_CreateInvModel(nullptr, 0xE014, 12, 0), 0);
}

TEST(ModelTextTest, KeysCapacitiesVoltagesAndLanguages) {
  char out[300];
  EXPECT_EQ(srvPrd_searchBaseCapaIniFileName(0, out), 5);
  EXPECT_STREQ(out, "RAVO");
  EXPECT_EQ(srvPrd_searchBaseCapaIniFileName(2, out), 6);
  EXPECT_STREQ(out, "RAVOF");
  EXPECT_EQ(srvPrd_searchBaseCapaIniFileName(3, out), 1);
  EXPECT_STREQ(out, "");

  EXPECT_EQ(srvPrd_Para_getCapacityString(12, out), 0);
  EXPECT_STREQ(out, "5.5");

  char type[300] = "", voltage[300] = "";
  EXPECT_EQ(srvPrd_Fnc_GetInvTypeString(0xE014, 0, type, voltage), 11);
  EXPECT_STREQ(type, "LM");
  EXPECT_STREQ(voltage, "400V class");
  EXPECT_EQ(srvPrd_Fnc_GetInvTypeString(0xE012, 1, type, nullptr), 11);
  EXPECT_STREQ(type, "LR");

  EXPECT_EQ(srvPrd_Fnc_GetLangString(1, out), 7);
  EXPECT_STREQ(out, "German");
}

TEST(ModelTextTest, MissingTablesGiveEmptyTextsAndQuestionMarks) {
  testsupport::TempDir empty;
  testsupport::ScopedEnv program("TAVREL_PROGRAM_DIR", empty.path());
  EXPECT_EQ(Model(0xE014, 12, 0), "ZVR?-??");
  char out[300];
  EXPECT_EQ(srvPrd_searchBaseCapaIniFileName(0, out), 1);
}

class VoltCapaTest : public ::testing::Test {
 protected:
  stParaSet* set = NewParaSet();
  ~VoltCapaTest() override { DeleteParaSet(set); }

  stParaEntry& Add(const char* name, double value) {
    stParaEntry& e = set->entries[set->entryCount++];
    std::snprintf(e.name, sizeof e.name, "%s", name);
    e.value = e.factoryDefault = e.referenceValue = value;
    e.maxValue = 1000;
    e.minValue = -1;
    return e;
  }
  void SetUp() override {
    std::strcpy(set->modelName, "RAVO");
    Add("F05", 1);
    Add("P02", 2);
    Add("P03", 3);
    Add("F11", 4);
  }
  const stParaEntry& Entry(int i) { return set->entries[i - 1]; }
};

TEST_F(VoltCapaTest, VoltageChangeAppliesEveryListedCode) {
  ASSERT_EQ(srvPrd_Para_ChangeVoltCapa(set, 1, 4, 12), 0);
  EXPECT_EQ(Entry(1).value, 400);
  EXPECT_EQ(Entry(2).value, 5.5);
  EXPECT_EQ(Entry(2).factoryDefault, 5.5);
  EXPECT_EQ(Entry(2).referenceValue, 5.5);
  EXPECT_EQ(Entry(2).maxValue, 1000);  // P02 has no limits of its own
  EXPECT_EQ(Entry(3).value, 12.0);
  EXPECT_EQ(Entry(3).maxValue, 24.0);
  EXPECT_EQ(Entry(3).minValue, 1.2);
  EXPECT_EQ(Entry(4).value, 4);  // not listed
}

TEST_F(VoltCapaTest, CapacityChangeSkipsVoltageOnlyCodes) {
  ASSERT_EQ(srvPrd_Para_ChangeVoltCapa(set, 0, 2, 13), 0);
  EXPECT_EQ(Entry(1).value, 1);  // F05 depends on the voltage only
  EXPECT_EQ(Entry(2).value, 7.5);
  EXPECT_EQ(Entry(3).value, 32.0);
}

TEST_F(VoltCapaTest, ForbiddenOrUnknownCombinationsChangeNothing) {
  EXPECT_EQ(srvPrd_Para_ChangeVoltCapa(set, 1, 2, 17), -1);  // 22kW of the 200V class
  EXPECT_EQ(srvPrd_Para_ChangeVoltCapa(set, 1, 4, 8), -1);   // 0.75kW of the 400V class
  std::strcpy(set->modelName, "NONE");
  EXPECT_EQ(srvPrd_Para_ChangeVoltCapa(set, 1, 4, 12), -1);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(Entry(i).value, i);
}

TEST_F(VoltCapaTest, ModelStringOfASet) {
  Add("u96", 0xE014);
  stParaEntry& u98 = Add("u98", 12);
  u98.attribute = 28;
  Add("K69", 1);
  char out[300];
  EXPECT_EQ(srvPrd_Para_getInvModelString(set, out), 0);
  EXPECT_STREQ(out, "ZVR5.5LR-4E");
  u98.attribute = 3;  // 0.1 steps: 1.2 is the raw word 12
  u98.value = 1.2;
  EXPECT_EQ(srvPrd_Para_getInvModelString(set, out), 0);
  EXPECT_STREQ(out, "ZVR5.5LR-4E");
}

TEST_F(VoltCapaTest, VelmoraEditionByDefinitionFileName) {
  std::snprintf(set->definitionPath, sizeof set->definitionPath, "%sfnc_vx3t_5200V.def",
                testsupport::InstalledProgramFolder().c_str());
  EXPECT_EQ(srvPrd_IsVelmora(set), 1);
  std::strcpy(set->definitionPath, "C:\\Tavrel\\fnc_vx3t_5200.def");
  EXPECT_EQ(srvPrd_IsVelmora(set), 0);
}

}  // namespace
