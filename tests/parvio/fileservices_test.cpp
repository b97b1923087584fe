/*
 * Tests the file helpers. srvPrd_YukouChar_Get splits comma fields, srvPrd_FullPath_Get maps kind
 * numbers to paths in the program folder, srvPrd_GetSettingFilePath reads the settings folder from
 * the registry, and srvPrd_File_Chk sorts a parameter file by extension and first line. Registry
 * tests rely on a scoped TestRegistry, and file tests write into a TempDir.
 */
#include "parvio/fileservices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "registry.h"
#include "testsupport.h"

namespace {

using testsupport::TempDir;
using testsupport::WriteFile;

// In "  F03 , 12" the comma is at index 6, so the returned pointer text+7 is the blank before 12.
// The next call skips that blank.
TEST(ShortFieldTest, SkipsLeadingBlanksAndKeepsTrailingOnes) {
  char out[300];
  const char* text = "  F03 , 12";
  const char* next = srvPrd_YukouChar_Get(text, out);
  EXPECT_STREQ(out, "F03 ");
  EXPECT_EQ(next, text + 7);  // the blank before 12
  next = srvPrd_YukouChar_Get(next, out);
  EXPECT_STREQ(out, "12");
  EXPECT_EQ(*next, '\0');  // the end of the text stops the field
  EXPECT_EQ(srvPrd_YukouChar_Get(next, out), nullptr);
}

// An empty field before a comma returns just past the comma and empties out. Blanks followed by a
// comma or by CR LF give nullptr instead.
TEST(ShortFieldTest, EmptyAndMissingFields) {
  char out[300] = "old";
  const char* text = ",x";
  EXPECT_EQ(srvPrd_YukouChar_Get(text, out), text + 1);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(srvPrd_YukouChar_Get("   ,x", out), nullptr);
  EXPECT_EQ(srvPrd_YukouChar_Get("  \r\n", out), nullptr);
  // Bytes from 0x80 up end a field like control characters.
  const char* high = "ab\xC3\xA9,c";
  // The returned pointer stops on the first high byte rather than past it.
  EXPECT_EQ(srvPrd_YukouChar_Get(high, out), high + 2);
  EXPECT_STREQ(out, "ab");
}

// Only 255 characters are copied, but the rest of the long field is skipped, so the pointer lands
// just past its comma, at "b".
TEST(ShortFieldTest, LongFieldIsCutAt255Characters) {
  std::string text(300, 'a');
  text += ",b";
  char out[300];
  const char* next = srvPrd_YukouChar_Get(text.c_str(), out);
  EXPECT_EQ(std::strlen(out), 255u);
  EXPECT_STREQ(next, "b");
}

// Kinds 121, 0 and 103 name files in the program folder, and 3000 names the folder itself. The
// refused kinds 101 and 7 return -1 but still leave the folder in out.
TEST(FullPathTest, KindsAndFolders) {
  char out[MAX_PATH];
  std::string program = testsupport::InstalledProgramFolder();
  EXPECT_EQ(srvPrd_FullPath_Get(121, out), 0);
  EXPECT_EQ(std::string(out), program + "FNC_PARM.INI");
  EXPECT_EQ(srvPrd_FullPath_Get(3000, out), 0);
  EXPECT_EQ(std::string(out), program);
  EXPECT_EQ(srvPrd_FullPath_Get(0, out), 0);
  EXPECT_EQ(std::string(out), program + "INV.SET");  // libparvio.so lies in the program folder
  EXPECT_EQ(srvPrd_FullPath_Get(103, out), 0);
  EXPECT_EQ(std::string(out), program + "WENDX_TR.IL");
  EXPECT_EQ(srvPrd_FullPath_Get(101, out), -1);
  EXPECT_EQ(std::string(out), program);
  EXPECT_EQ(srvPrd_FullPath_Get(7, out), -1);
  EXPECT_EQ(std::string(out), program);
}

// With no registry file the call returns 0 and leaves out as it was. With TestRegistry it returns
// 1 and the folder.
TEST(SettingPathTest, ReadsRegistryOrLeavesOutUntouched) {
  char out[MAX_PATH] = "untouched";
  EXPECT_EQ(srvPrd_GetSettingFilePath(out), 0);  // the suite's registry file does not exist
  EXPECT_STREQ(out, "untouched");
  testsupport::TestRegistry registry;
  EXPECT_EQ(srvPrd_GetSettingFilePath(out), 1);
  EXPECT_EQ(std::string(out), registry.settingsFolder());
}

// A folder longer than the caller's buffer is cut before a whole character:
// a cut through a two-byte character would hand back broken text.
TEST(SettingPathTest, OverlongFolderIsCutBeforeAWholeCharacter) {
  testsupport::TestRegistry registry;
  std::string folder;
  // 150 two-byte characters make 300 bytes, more than the buffer takes.
  for (int i = 0; i < 150; ++i) folder += "\xC3\xA9";
  ASSERT_TRUE(platform::Registry::WriteString(platform::kProgramKey, "SettingPath", folder));
  char out[MAX_PATH];
  EXPECT_EQ(srvPrd_GetSettingFilePath(out), 1);
  EXPECT_EQ(std::string(out), folder.substr(0, MAX_PATH - 2));
}

// The outputs start at 99 so that a test can see whether srvPrd_File_Chk wrote them.
// wantDefinition false passes nullptr for the definition output.
class FileCheckTest : public ::testing::Test {
 protected:
  TempDir dir;
  int kind = 99, type = 99;
  char name[300] = "";
  char definition[MAX_PATH] = "";
  int Check(const std::string& file, bool wantDefinition = true) {
    return srvPrd_File_Chk(file.c_str(), &kind, &type, name, wantDefinition ? definition : nullptr);
  }
};

TEST_F(FileCheckTest, ShortPathIsRefusedWithoutTouchingOutputs) {
  // "a.cs" is refused by its length alone, before any output is written.
  EXPECT_EQ(srvPrd_File_Chk("a.cs", &kind, &type, name, nullptr), -5);
  EXPECT_EQ(kind, 99);
  EXPECT_EQ(type, 99);
}

// Extensions match in any case. A refused extension still writes kind -1.
TEST_F(FileCheckTest, KindsByExtension) {
  struct Case {
    const char* file;
    int kind;
    int result;
  } cases[] = {
      {"a.FNC", 0, 0}, {"b.fnc2", 1, 0}, {"c.Set", 3, 0}, {"d.CON", 4, 0}, {"e.csv", 5, 0}, {"f.txt", -1, -5},
  };
  for (const Case& c : cases) {
    WriteFile(dir.file(c.file), "INVERTER,RAVO,Name,a,b,c,d,def.ini\n");
    EXPECT_EQ(Check(dir.file(c.file)), c.result) << c.file;
    EXPECT_EQ(kind, c.kind) << c.file;
  }
}

// An empty .FNC2 file passes as type 4.
TEST_F(FileCheckTest, EmptyParameterFileIsTypeFour) {
  WriteFile(dir.file("empty.FNC2"), "");
  EXPECT_EQ(Check(dir.file("empty.FNC2")), 0);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(type, 4);
}

// A missing file gives -3, and a first field other than INVERTER gives -5. A .SET file needs
// nothing after INVERTER.
TEST_F(FileCheckTest, MissingFileAndWrongHeadings) {
  EXPECT_EQ(Check(dir.file("missing.FNC2")), -3);
  WriteFile(dir.file("x.SET"), "SERIAL,1,2\n");
  EXPECT_EQ(Check(dir.file("x.SET")), -5);
  WriteFile(dir.file("y.SET"), "INVERTER,whatever\n");
  EXPECT_EQ(Check(dir.file("y.SET")), 0);
  EXPECT_EQ(type, 0);
}

// The third field gives the name, and the eighth gives the definition file, which is joined to the
// installed program folder.
TEST_F(FileCheckTest, ParameterFileNamesItsDefinition) {
  WriteFile(dir.file("set.FNC2"), "INVERTER,RAVO,Lift 3,2026/12/14 10:00,C:\\x.FNC2,Comment,5,RAVO_DEF.INI,more\r\n");
  EXPECT_EQ(Check(dir.file("set.FNC2")), 0);
  EXPECT_EQ(type, 4);
  EXPECT_STREQ(name, "Lift 3");
  EXPECT_EQ(std::string(definition), testsupport::InstalledProgramFolder() + "RAVO_DEF.INI");
}

// An old .FNC line holds 21 fields between the name and the definition file.
TEST_F(FileCheckTest, OldFileSkipsTwentyOneFields) {
  std::string line = "INVERTER,RAVO,Old";
  for (int i = 0; i < 21; ++i) line += ",f" + std::to_string(i);
  line += ",OLD_DEF.INI\n";
  WriteFile(dir.file("old.FNC"), line);
  EXPECT_EQ(Check(dir.file("old.FNC")), 0);
  EXPECT_EQ(std::string(definition), testsupport::InstalledProgramFolder() + "OLD_DEF.INI");
}

// A maker other than RAVO gives -5 and type 0, yet the name is still written. The definition
// output is null here.
TEST_F(FileCheckTest, OtherMakerIsRefusedButStillNamed) {
  WriteFile(dir.file("other.FNC2"), "INVERTER,OTHER,Foreign,a,b,c,d,def.ini\n");
  EXPECT_EQ(Check(dir.file("other.FNC2"), false), -5);
  EXPECT_EQ(type, 0);
  EXPECT_STREQ(name, "Foreign");
}

}  // namespace
