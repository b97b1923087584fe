/*
 * Tests platform::Registry, which keeps registry-style keys and values in a text file of bracketed
 * key paths and name=value lines, at the path held in the TAVREL_REGISTRY environment variable.
 * The fixture points that variable at a file in a folder that does not exist yet. The tests show
 * that a missing store reads as having no keys, that names match regardless of case, that HKLM
 * stands for HKEY_LOCAL_MACHINE, that subkeys are found as direct children, that a key tree can be
 * deleted, that line breaks are refused and that malformed text is read as far as it can be.
 */
#include "registry.h"

#include <gtest/gtest.h>

#include "testsupport.h"

using platform::Registry;

namespace {

class RegistryTest : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
  // Because the sub/ folder is absent, a first write has to create it, and reads start with no
  // store.
  testsupport::ScopedEnv env{"TAVREL_REGISTRY", dir.file("sub/registry.ini")};
};

TEST_F(RegistryTest, MissingStoreReadsAsMissingKeys) {
  std::string s;
  uint32_t n = 0;
  EXPECT_FALSE(Registry::KeyExists(platform::kProgramKey));
  EXPECT_FALSE(Registry::ReadString(platform::kProgramKey, "Country", s));
  EXPECT_FALSE(Registry::ReadNumber(platform::kProgramKey, "Country", n));
}

TEST_F(RegistryTest, ValuesRoundTripWithoutRegardToCase) {
  ASSERT_TRUE(Registry::WriteNumber(platform::kProgramKey, "Country", 81));
  // HKLM and the lower-case path name the same key as kProgramKey.
  ASSERT_TRUE(Registry::WriteString("HKLM\\software\\marvane\\tavrel", "InstallPath", "C:\\Program Files\\Tavrel"));
  uint32_t n = 0;
  std::string s;
  EXPECT_TRUE(Registry::ReadNumber("HKEY_LOCAL_MACHINE\\SOFTWARE\\MARVANE\\TAVREL", "country", n));
  EXPECT_EQ(n, 81u);
  EXPECT_TRUE(Registry::ReadString(platform::kProgramKey, "INSTALLPATH", s));
  EXPECT_EQ(s, "C:\\Program Files\\Tavrel");
  // A string value is not read as a number, and ReadNumber fails.
  EXPECT_FALSE(Registry::ReadNumber(platform::kProgramKey, "InstallPath", n));  // not a number
  // The section header keeps the spelling of the first write, not that of the lower-case HKLM
  // path.
  EXPECT_EQ(testsupport::ReadFile(Registry::FilePath()),
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Marvane\\Tavrel]\r\nCountry=81\r\n"
            "InstallPath=C:\\Program Files\\Tavrel\r\n");
}

TEST_F(RegistryTest, SubKeysAndTreeDeletion) {
  // The key is created without values; its child InprocServer32 is not listed below as a child of
  // CLSID.
  Registry::CreateKey("HKEY_CLASSES_ROOT\\CLSID\\{A}\\InprocServer32");
  Registry::WriteString("HKEY_CLASSES_ROOT\\CLSID\\{B}", "", "Second");
  // CLSIDX shares the CLSID prefix but is a sibling, not a child.
  Registry::WriteString("HKEY_CLASSES_ROOT\\CLSIDX", "", "not a child");
  auto children = Registry::SubKeys("HKEY_CLASSES_ROOT\\CLSID");
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(children[0], "{A}");
  EXPECT_EQ(children[1], "{B}");
  EXPECT_TRUE(Registry::KeyExists("HKEY_CLASSES_ROOT\\CLSID"));  // exists through its children
  std::string s;
  EXPECT_TRUE(Registry::ReadString("HKEY_CLASSES_ROOT\\CLSID\\{B}", "", s));
  EXPECT_EQ(s, "Second");
  // Deleting the tree removes every key below CLSID.
  EXPECT_TRUE(Registry::DeleteKeyTree("HKEY_CLASSES_ROOT\\CLSID"));
  EXPECT_FALSE(Registry::KeyExists("HKEY_CLASSES_ROOT\\CLSID\\{A}"));
  // The sibling that only shares the prefix is left.
  EXPECT_TRUE(Registry::KeyExists("HKEY_CLASSES_ROOT\\CLSIDX"));
}

TEST_F(RegistryTest, RefusesLineBreaksInValues) {
  EXPECT_FALSE(Registry::WriteString(platform::kProgramKey, "Name", "two\nlines"));
}

TEST_F(RegistryTest, MalformedFileIsReadAsFarAsItGoes) {
  testsupport::WriteFile(dir.file("bad.ini"), "garbage\n[unterminated\nName=orphan\n[HKLM\\A]\nX=1\nnoequals\n");
  // This override replaces the fixture's store path for the rest of the test.
  testsupport::ScopedEnv bad("TAVREL_REGISTRY", dir.file("bad.ini"));
  uint32_t n = 0;
  EXPECT_TRUE(Registry::ReadNumber("HKEY_LOCAL_MACHINE\\A", "X", n));
  EXPECT_EQ(n, 1u);
}

}  // namespace
