/*
 * Tests srvPrd_Para_ChangeInitSet, which switches the sample set between initial-data variants,
 * and srvPrd_File_Search, which picks an initial-data file in the program folder. Each
 * InitialDataTest reads the sample definition in SetUp. FileSearchTest works in a
 * ProgramFolderCopy so that files can be added and removed.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "paramtestutil.h"

namespace {

// Fields of the packed records are compared as copies (+field): the
// comparisons take references, and one to a misaligned field is undefined.

using namespace paramtest;
using testsupport::ProgramFolderCopy;
using testsupport::WriteFile;

class InitialDataTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(srvPrd_ParaIni_XRd(4, set.get(), 1, SampleDefinition().c_str()), 0); }
  SetPtr set = NewSet();
};

// Variant 3 with keep flag 0 sets u97Value and takes L31's factory default from variantDefaults[3]
// (90). It copies that default into value and referenceValue and clears changed.
TEST_F(InitialDataTest, VariantMovesFactorySettingsAndShowsLinkCodes) {
  Entry(*set, "L31").value = 75;
  Entry(*set, "L31").changed = 1;
  ASSERT_EQ(srvPrd_Para_ChangeInitSet(set.get(), 3, 0), 0);
  EXPECT_EQ(set->u97Value, 3);
  const stParaEntry& l31 = Entry(*set, "L31");
  EXPECT_DOUBLE_EQ(l31.factoryDefault, 90);
  EXPECT_DOUBLE_EQ(l31.value, 90);
  EXPECT_DOUBLE_EQ(l31.referenceValue, 90);
  EXPECT_EQ(+l31.changed, 0);
  // Version 1203: variants 2 to 5 show y21 to y33, and H30 follows y21.
  for (const char* name : {"y21", "y22", "y33"}) EXPECT_EQ(Entry(*set, name).shown, 1) << name;
  EXPECT_EQ(Entry(*set, "y01").shown, 1);
  const stParaEntry& h30 = Entry(*set, "H30");
  EXPECT_DOUBLE_EQ(h30.maxValue, 14.0);
  EXPECT_EQ(+h30.listB, 15);
  EXPECT_EQ(std::string(h30.longText).rfind("Serial link function (link 2 present).\n", 0), 0u);

  // Keeping the values moves only the factory settings.
  Entry(*set, "L31").value = 75;
  ASSERT_EQ(srvPrd_Para_ChangeInitSet(set.get(), 1, 1), 0);
  EXPECT_DOUBLE_EQ(Entry(*set, "L31").factoryDefault, 60);
  EXPECT_DOUBLE_EQ(Entry(*set, "L31").value, 75);
  EXPECT_EQ(Entry(*set, "y21").shown, 0);
  EXPECT_DOUBLE_EQ(h30.maxValue, 10.0);
  EXPECT_EQ(+h30.listB, 8);
  EXPECT_EQ(std::string(h30.longText), "Serial link function.\n0: Speed and run command from the terminals\n"
                                       "3: Speed and run command from the RS-485 link");
}

// Variants 6 and -1 are refused with -1, and u97Value and the factory settings stay as read.
TEST_F(InitialDataTest, BadVariantChangesNothing) {
  EXPECT_EQ(srvPrd_Para_ChangeInitSet(set.get(), 6, 0), -1);
  EXPECT_EQ(srvPrd_Para_ChangeInitSet(set.get(), -1, 0), -1);
  EXPECT_EQ(set->u97Value, 0);
  EXPECT_DOUBLE_EQ(Entry(*set, "L31").factoryDefault, 60);
}

// K69 at 1 hides y21 and leaves H30's range and list alone.
TEST_F(InitialDataTest, ModelSelectorOneHidesLinkCodes) {
  Entry(*set, "K69").value = 1;
  Entry(*set, "H30").maxValue = 12;
  ASSERT_EQ(srvPrd_Para_ChangeInitSet(set.get(), 3, 1), 0);
  EXPECT_EQ(Entry(*set, "y21").shown, 0);
  EXPECT_DOUBLE_EQ(Entry(*set, "H30").maxValue, 12);  // H30 is left alone
}

// The version in the definition's file name decides the switch: for 1500 the shown flags stay as
// set and H30 keeps 14.
TEST_F(InitialDataTest, OtherVersionsKeepTheShownFlags) {
  std::strcpy(set->definitionPath, "/elsewhere/fnc_vx3t_1500a.csv");
  ASSERT_EQ(srvPrd_Para_ChangeInitSet(set.get(), 4, 1), 0);
  EXPECT_EQ(Entry(*set, "y21").shown, 0);
  Entry(*set, "y21").shown = 1;
  ASSERT_EQ(srvPrd_Para_ChangeInitSet(set.get(), 0, 1), 0);
  EXPECT_EQ(Entry(*set, "y21").shown, 1);
  EXPECT_DOUBLE_EQ(Entry(*set, "H30").maxValue, 14.0);
}

// Without comment.csv, H30's long text becomes four blanks.
TEST_F(InitialDataTest, MissingCommentFileGivesFourBlanks) {
  ProgramFolderCopy program;
  std::remove(program.file("comment.csv").c_str());
  ASSERT_EQ(srvPrd_Para_ChangeInitSet(set.get(), 2, 1), 0);
  EXPECT_STREQ(Entry(*set, "H30").longText, "    ");
}

class FileSearchTest : public ::testing::Test {
 protected:
  void Add(const char* name) { WriteFile(program.file(name), "0\r\n"); }
  // The search must return 0 for set type 4 and -5 otherwise. A -5 leaves "untouched" in out. The
  // program folder prefix is cut off so that bare file names can be compared.
  std::string Search(int mode, int version, int setType = 4) {
    char out[MAX_PATH] = "untouched";
    EXPECT_EQ(srvPrd_File_Search(mode, setType, version, out), setType == 4 ? 0 : -5);
    std::string found = out;
    return found.rfind(program.path(), 0) == 0 ? found.substr(program.path().size()) : found;
  }
  ProgramFolderCopy program;
};

// Mode 2 picks the exact version's highest revision letter (1203b_eu over 1203a). Without an exact
// match it takes the same major's "00" file (1299→1200, 1150→1100a), and 900 finds nothing. The
// .txt file is ignored, and names match in any case.
TEST_F(FileSearchTest, ModesAndRevisionLetters) {
  // The copy starts without the installation's initial data.
  for (const char* installed : {"fnc_vx3t_1203a.csv", "fnc_vx3t_1100a.csv", "fnc_vx3t_5010a.csv"})
    std::remove(program.file(installed).c_str());
  EXPECT_EQ(Search(0, 0), "");  // none found: the folder alone
  Add("fnc_vx3t_1200.csv");
  Add("fnc_vx3t_1203a.csv");
  Add("fnc_vx3t_1203b_eu.csv");
  Add("fnc_vx3t_1100a.csv");
  Add("FNC_VX3T_6001A.CSV");
  Add("fnc_vx3t_1204a.txt");
  EXPECT_EQ(Search(2, 1203), "fnc_vx3t_1203b_eu.csv");
  EXPECT_EQ(Search(2, 1150), "fnc_vx3t_1100a.csv");  // the nearest older major's "00" file
  EXPECT_EQ(Search(2, 1299), "fnc_vx3t_1200.csv");
  EXPECT_EQ(Search(2, 900), "");
  EXPECT_EQ(Search(0, 0), "fnc_vx3t_1203b_eu.csv");
  EXPECT_EQ(Search(1, 0), "FNC_VX3T_6001A.CSV");
  EXPECT_EQ(Search(2, 1203, 0), "untouched");
}

// An unchanged copy holds the installed 1203a file, and both modes find it.
TEST_F(FileSearchTest, SampleInstallationFindsItsDefinition) {
  EXPECT_EQ(Search(2, 1203), "fnc_vx3t_1203a.csv");
  EXPECT_EQ(Search(0, 0), "fnc_vx3t_1203a.csv");
}

}  // namespace
