/*
 * Tests the code-name helpers: the map from a code's first letter to its group number, the group
 * index tables, srvPrd_Func_Get looking a name up in a set, and the setup list read from
 * Kemrin.INI in a copied program folder.
 */
#include "parvio/funcnames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "testsupport.h"

namespace {

// Each of the 24 letters maps to the group at the same position. Other letters return -1 and write
// group 0.
TEST(GroupTest, LettersMapToGroupNumbers) {
  const std::string letters = "ACEFHJKLMPSUWXZbdinoqruy";
  const int groups[] = {5, 2, 1, 0, 4, 13, 253, 9, 8, 3, 7, 11, 15, 16, 17, 18, 19, 249, 251, 6, 248, 10, 250, 14};
  for (size_t i = 0; i < letters.size(); ++i) {
    BYTE group = 0xEE;
    EXPECT_EQ(srvPrd_getAdrH(letters[i], &group), 0) << letters[i];
    EXPECT_EQ(group, groups[i]) << letters[i];
  }
  BYTE group = 0xEE;
  EXPECT_EQ(srvPrd_getAdrH('-', &group), -1);
  EXPECT_EQ(group, 0);
  EXPECT_EQ(srvPrd_getAdrH('G', nullptr), -1);
  EXPECT_EQ(srvPrd_getAdrH(0x100 | 'F', &group), 0);  // only the low byte counts
  EXPECT_EQ(group, 0);
}

TEST(GroupTest, IndexTableAndWriteClasses) {
  EXPECT_EQ(GroupNumberOfIndex(6), 13);
  EXPECT_EQ(GroupNumberOfIndex(14), 20);
  EXPECT_EQ(GroupNumberOfIndex(25), 12);
  EXPECT_EQ(GroupNumberOfIndex(27), 128);
  EXPECT_EQ(GroupIndexOfLetter('n'), 26);
  EXPECT_EQ(WriteClassOfIndex(21), 1);
  EXPECT_EQ(WriteClassOfIndex(24), 2);
  EXPECT_EQ(WriteClassOfIndex(20), 0);
}

// srvPrd_Func_Get returns the 1-based place of the first match, so the repeated F03 gives 1. Only
// the first entryCount entries are searched, and names must match exactly in case and length.
TEST(FuncGetTest, FirstEntryOfThatName) {
  std::unique_ptr<stParaSet, void (*)(stParaSet*)> set(NewParaSet(), DeleteParaSet);
  for (const char* name : {"F03", "H30", "F03", "u97"}) std::strcpy(set->entries[set->entryCount++].name, name);
  std::strcpy(set->entries[set->entryCount].name, "y21");  // beyond entryCount
  EXPECT_EQ(srvPrd_Func_Get(set.get(), "F03"), 1);
  EXPECT_EQ(srvPrd_Func_Get(set.get(), "u97"), 4);
  EXPECT_EQ(static_cast<int16_t>(srvPrd_Func_Get(set.get(), "y21")), -1);
  EXPECT_EQ(srvPrd_Func_Get(set.get(), "F0"), -1);
  EXPECT_EQ(srvPrd_Func_Get(set.get(), "f03"), -1);
}

// ItemCount limits the list to two items even though Item2 exists.
TEST(SetupCodeTest, ItemsOfKemrinIni) {
  testsupport::ProgramFolderCopy program;
  testsupport::WriteFile(program.file("Kemrin.INI"), "[SetupFunc]\r\nItemCount=2\r\nItem0=F03\r\nItem1=u97\r\nItem2=H30\r\n");
  EXPECT_EQ(srvPrd_getSetupCodeCount(), 2);
  char out[300];
  // The result is the text length plus one: "u97" gives 4, and an out-of-range index gives an
  // empty text and 1.
  EXPECT_EQ(srvPrd_getSetupCode(1, out), 4);
  EXPECT_STREQ(out, "u97");
  EXPECT_EQ(srvPrd_getSetupCode(2, out), 1);  // index equal to the count
  EXPECT_STREQ(out, "");
  EXPECT_EQ(srvPrd_getSetupCode(-1, out), 1);
  testsupport::WriteFile(program.file("Kemrin.INI"), "[Other]\r\n");
  EXPECT_EQ(srvPrd_getSetupCodeCount(), 0);
}

}  // namespace
