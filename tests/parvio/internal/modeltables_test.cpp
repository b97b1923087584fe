/*
 * Checks the model tables against the installed sample folder. SetModelKey turns a definition file
 * name into a base-capacity key, and VoltageClassOf gives a code's voltage class from the current
 * key and the set's voltage and capacity codes. LoadUnitNames reads 256 unit names. The fixture
 * owns one set for each test.
 */
#include "modeltables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "testsupport.h"

namespace {

using namespace parvio;

class ModelTablesTest : public ::testing::Test {
 protected:
  stParaSet* set = NewParaSet();
  ~ModelTablesTest() override { DeleteParaSet(set); }
  // The path is the installed folder followed by the name, cut by snprintf to the size of
  // definitionPath.
  void Definition(const char* name) {
    std::snprintf(set->definitionPath, sizeof set->definitionPath, "%s%s",
                  testsupport::InstalledProgramFolder().c_str(), name);
  }
};

TEST_F(ModelTablesTest, ModelKeyByVersionAndRavoFList) {
  struct Case {
    const char* definition;
    const char* key;
  } cases[] = {
      {"fnc_vx3t_4999.def", "RAVO"},
      {"fnc_vx3t_5000.def", "RAVOR"},
      {"FNC_VX3T_5000.DEF", "RAVOR"},  // file names match in any case, as the initial data's do
      {"fnc_vx3t_4200F.def", "RAVOF"},  // listed: below 5000 all the same
      {"other.def", "RAVO"},
  };
  for (const Case& c : cases) {
    Definition(c.definition);
    SetModelKey(set);
    EXPECT_STREQ(set->modelName, c.key) << c.definition;
  }
}

TEST_F(ModelTablesTest, VoltageClassesOfCodes) {
  SetCurrentBaseCapaKey("RAVO");
  set->voltageCode = 4;
  set->capacityCode = 12;
  EXPECT_EQ(VoltageClassOf(set, "F05"), 1);
  EXPECT_EQ(VoltageClassOf(set, "P03"), 2);
  EXPECT_EQ(VoltageClassOf(set, "F11"), 0);
  set->capacityCode = 8;  // forbidden for the 400V class: no model file
  EXPECT_EQ(VoltageClassOf(set, "P03"), 0);
  // The key comes from SetCurrentBaseCapaKey, not from the set: once it is cleared, P03 at
  // capacity 12, class 2 above, gives 0.
  SetCurrentBaseCapaKey("");
  set->capacityCode = 12;
  EXPECT_EQ(VoltageClassOf(set, "P03"), 0);
}

TEST_F(ModelTablesTest, UnitNames) {
  std::vector<std::string> names = LoadUnitNames();
  ASSERT_EQ(names.size(), 256u);
  EXPECT_EQ(names[1], "Hz");
  EXPECT_EQ(names[14], "deg C");
  EXPECT_EQ(names[26], "-");  // listed empty
  EXPECT_EQ(names[31], "m/s");
  EXPECT_EQ(names[32], "-");
  EXPECT_EQ(names[255], "-");

  // LoadUnitNames now reads the copy's ini. Item33 shows that a name past index 31 is still taken,
  // while index 32, absent from the ini, stays "-".
  testsupport::ProgramFolderCopy copy;
  testsupport::WriteFile(copy.file("IniFile/BasicInfoTable.ini"),
                         "[Unit]\nItemCount=40\n[UnitName]\nItem3=rpm\nItem33=very long unit name indeed\n");
  names = LoadUnitNames();
  EXPECT_EQ(names[1], "Hz");   // missing key: the built-in name
  EXPECT_EQ(names[3], "rpm");
  EXPECT_EQ(names[32], "-");
  EXPECT_EQ(names[33], "very long unit name");  // 19 characters
}

}  // namespace
