/*
 * Checks model texts and voltage and capacity changes against the tables of the installed sample
 * and against the simulated drive. srvPrd_Para_CreateInvModel builds a text from a type word, a
 * capacity code and a selector. srvPrd_Para_getInvModelString takes those three from a set's u96,
 * u98 and K69 entries. srvPrd_Para_ChangeVoltCapa writes the model file's settings into the
 * dependent codes, found by the key in modelName.
 */
#include "parvio/models.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "hubvoxfixture.h"
#include "parvio/attributes.h"
#include "parvio/funcnames.h"
#include "testsupport.h"

namespace {

// Fields of the packed records are compared as copies (+field): the
// comparisons take references, and one to a misaligned field is undefined.

std::string Model(int typeWord, int capacity, int select) {
  // The buffer is preset so that a call writing nothing would show "unset".
  char out[300] = "unset";
  EXPECT_EQ(srvPrd_Para_CreateInvModel(out, typeWord, capacity, select), 0);
  return out;
}

TEST(ModelTextTest, BuiltFromTheTablesOfTheSampleInstallation) {
  struct Case {
    int typeWord, capacity, select;
    const char* text;
  } cases[] = {
      {0xE034, 16, 0, "ZVR18.5LM-4C"},  // the sample drive
      {0xE014, 12, 0, "ZVR5.5LM-4E"},
      {0x4012, 16, 0, "ZVR18.5GP-2E"},  // type 4, voltage code 2, region code 1
      {0xE014, 12, 1, "ZVR5.5LR-4E"},
      {0xE014, 12, 2, "ZVR5.5LF-4E"},
      {0xE014, 12, 3, "ZVR5.5?-4E"},    // no base-capacity key for selector 3
      {0xE014, 99, 0, "ZVRLM-4E"},      // an unknown capacity stays empty
      {0x7093, 12, 0, "ZVR5.5?-??"},    // unknown type, voltage and region
  };
  // The top four bits give the type, the third nibble the region and the lowest the voltage code.
  // So 0xE034 is type 14, region 3 and voltage 4, giving LM, -4 and C. Capacity 16 gives 18.5, and
  // the selector turns LM into LR or LF.
  for (const Case& c : cases) EXPECT_EQ(Model(c.typeWord, c.capacity, c.select), c.text) << c.text;
  EXPECT_EQ(srvPrd_Para_CreateInvModel(nullptr, 0xE014, 12, 0), 0);
}

TEST(ModelTextTest, KeysCapacitiesVoltagesAndLanguages) {
  char out[300];
  // The key search returns the key's length plus one: 5 for RAVO, 6 for RAVOF, 1 for the empty
  // key. The language call below counts the same way, 7 for German.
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
  // With no tables found, the capacity stays empty and type, voltage and region each become "?".
  EXPECT_EQ(Model(0xE014, 12, 0), "ZVR?-??");
  char out[300];
  EXPECT_EQ(srvPrd_searchBaseCapaIniFileName(0, out), 1);
}

class VoltCapaTest : public ::testing::Test {
 protected:
  stParaSet* set = NewParaSet();
  ~VoltCapaTest() override { DeleteParaSet(set); }

  // Value, factory setting and reference value start equal within limits -1 to 1000, so any change
  // ChangeVoltCapa makes shows. Entry counts from 1 in SetUp's order.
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
  EXPECT_EQ(+Entry(1).value, 400);
  EXPECT_EQ(+Entry(2).value, 5.5);
  EXPECT_EQ(+Entry(2).factoryDefault, 5.5);
  EXPECT_EQ(+Entry(2).referenceValue, 5.5);
  EXPECT_EQ(+Entry(2).maxValue, 1000);  // P02 has no limits of its own
  EXPECT_EQ(+Entry(3).value, 12.0);
  EXPECT_EQ(Entry(3).maxValue, 24.0);
  EXPECT_EQ(Entry(3).minValue, 1.2);
  EXPECT_EQ(+Entry(4).value, 4);  // not listed
}

TEST_F(VoltCapaTest, CapacityChangeSkipsVoltageOnlyCodes) {
  ASSERT_EQ(srvPrd_Para_ChangeVoltCapa(set, 0, 2, 13), 0);
  EXPECT_EQ(+Entry(1).value, 1);  // F05 depends on the voltage only
  EXPECT_EQ(+Entry(2).value, 7.5);
  EXPECT_EQ(+Entry(3).value, 32.0);
}

TEST_F(VoltCapaTest, ForbiddenOrUnknownCombinationsChangeNothing) {
  // Each refused combination, and a model key without a model file, returns -1 and leaves every
  // value as SetUp gave it.
  EXPECT_EQ(srvPrd_Para_ChangeVoltCapa(set, 1, 2, 17), -1);  // 22kW of the 200V class
  EXPECT_EQ(srvPrd_Para_ChangeVoltCapa(set, 1, 4, 8), -1);   // 0.75kW of the 400V class
  std::strcpy(set->modelName, "NONE");
  EXPECT_EQ(srvPrd_Para_ChangeVoltCapa(set, 1, 4, 12), -1);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(+Entry(i).value, i);
}

TEST_F(VoltCapaTest, ModelStringOfASet) {
  Add("u96", 0xE014);
  stParaEntry& u98 = Add("u98", 12);
  u98.attribute = 28;
  Add("K69", 1);
  char out[300];
  EXPECT_EQ(srvPrd_Para_getInvModelString(set, out), 0);
  EXPECT_STREQ(out, "ZVR5.5LR-4E");
  // Under attribute 3 the value is turned into its raw word first, so 1.2 names the same capacity
  // code 12.
  u98.attribute = 3;  // 0.1 steps: 1.2 is the raw word 12
  u98.value = 1.2;
  EXPECT_EQ(srvPrd_Para_getInvModelString(set, out), 0);
  EXPECT_STREQ(out, "ZVR5.5LR-4E");
}

// Model codes that hold no integer (from a computation or an odd drive)
// still name a model, of the words their values end at.
TEST_F(VoltCapaTest, ModelStringOfValuesOfAnySize) {
  Add("u96", 0);
  Add("u98", 0).attribute = 28;
  Add("K69", 0);
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // NaN, the infinities and values past any word must still give 0 and a text starting with ZVR.
  for (double odd : {nan, inf, -inf, 1e308, -1e308}) {
    SCOPED_TRACE(odd);
    for (int i = 5; i <= 7; ++i) set->entries[i - 1].value = odd;
    char out[300] = "";
    EXPECT_EQ(srvPrd_Para_getInvModelString(set, out), 0);
    EXPECT_EQ(std::string(out).rfind("ZVR", 0), 0u) << out;
  }
}

TEST_F(VoltCapaTest, VelmoraEditionByDefinitionFileName) {
  std::snprintf(set->definitionPath, sizeof set->definitionPath, "%sfnc_vx3t_5200V.def",
                testsupport::InstalledProgramFolder().c_str());
  // A definition name ending in V before its extension counts as Velmora; fnc_vx3t_5200.def does
  // not.
  EXPECT_EQ(srvPrd_IsVelmora(set), 1);
  std::strcpy(set->definitionPath, "C:\\Tavrel\\fnc_vx3t_5200.def");
  EXPECT_EQ(srvPrd_IsVelmora(set), 0);
}

// The simulated drive names a model of the tables, and its voltage- and
// capacity-dependent codes hold the model file's settings for its voltage
// class and capacity.
TEST(SimulatedDriveModelTest, AgreesWithTheModelTables) {
  testsupport::HubvoxProcess hubvox;
  ASSERT_TRUE(hubvox.started());
  int m23 = hubvox.GetCode(256, "M23");
  int u98 = hubvox.GetCode(256, "u98");
  int k69 = hubvox.GetCode(256, "K69");
  EXPECT_EQ(hubvox.GetCode(256, "u96"), m23);
  EXPECT_EQ((m23 >> 12) & 0xF, 14);  // an elevator drive
  EXPECT_EQ(hubvox.GetCode(256, "r67"), 0);
  EXPECT_EQ(Model(m23, u98, k69), "ZVR18.5LM-4C");

  stParaSet* set = NewParaSet();
  srvPrd_searchBaseCapaIniFileName(k69, set->modelName);
  struct Code {
    const char* name;
    WORD attribute;
  } codes[] = {{"F05", 1}, {"P02", 19}, {"P03", 6}};
  for (const Code& c : codes) {
    stParaEntry& e = set->entries[set->entryCount++];
    std::snprintf(e.name, sizeof e.name, "%s", c.name);
    e.attribute = c.attribute;
  }
  // The key comes from K69, the voltage code from M23's low four bits and the capacity from u98.
  ASSERT_EQ(srvPrd_Para_ChangeVoltCapa(set, 1, m23 & 0xF, u98), 0);
  for (int i = 0; i < set->entryCount; ++i) {
    const stParaEntry& e = set->entries[i];
    WORD raw = 0, max = 0, min = 0;
    double value = e.value;
    // Each value is turned into the raw word the drive holds, using the entry's attribute and u98.
    srvPrd_wZokusei_XRd(e.attribute, 0, nullptr, value, &raw, nullptr, nullptr, nullptr, 0, 0, u98, 0);
    EXPECT_EQ(hubvox.GetCode(256, e.name), raw) << e.name;
    if (std::string(e.name) == "P03") {
      srvPrd_wZokusei_XRd(e.attribute, 0, nullptr, e.maxValue, &max, nullptr, nullptr, nullptr, 0, 0, u98, 0);
      srvPrd_wZokusei_XRd(e.attribute, 0, nullptr, e.minValue, &min, nullptr, nullptr, nullptr, 0, 0, u98, 0);
      EXPECT_EQ(max, 7400);
      EXPECT_EQ(min, 370);
    }
  }
  DeleteParaSet(set);
}

}  // namespace
