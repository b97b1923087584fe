/*
 * Runs platform::Profile and the buffer-style GetPrivateProfileString against real files in a
 * temporary folder made for each test. Each test writes the file text first and then reads or
 * changes it through the profile calls, so every expected value can be traced to the text written.
 * The tests cover lookup rules (case, first match, quotes, defaults, number forms), the cut and
 * list forms of the buffer call, writes that keep other lines and use CRLF, reads that follow a
 * replaced file, concurrent writers, the size limit and resolving a path's spelling.
 */
#include "profile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <thread>

#include "testsupport.h"
#include "textfile.h"

using namespace std::string_literals;

using platform::Profile;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

class ProfileTest : public ::testing::Test {
 protected:
  TempDir dir;
  // The file is named here but not created, which the missing-file test relies on; dir is declared
  // first, so it exists before dir.file is called.
  std::string ini = dir.file("Sample.INI");
};

TEST_F(ProfileTest, ReadsWithPrivateProfileSemantics) {
  // The text mixes CRLF and LF endings, pads a key and its value with blanks, repeats the section
  // with a name differing only in case, and holds a value that is not a number.
  WriteFile(ini,
            "; comment\r\n"
            "[Amp]\r\n"
            "  C_CheckInterval =  500  \r\n"
            "Name=\"quoted text\"\n"
            "Empty=\n"
            "[amp]\n"
            "C_CheckInterval=999\n"
            "[Other]\n"
            "Hex=0x1F\n"
            "Negative=-12\n"
            "Junk=abc\n");
  EXPECT_EQ(Profile::GetString(ini, "AMP", "c_checkinterval"), "500");  // case-insensitive, first match
  EXPECT_EQ(Profile::GetString(ini, "Amp", "Name"), "quoted text");
  EXPECT_EQ(Profile::GetString(ini, "Amp", "Missing", "dflt"), "dflt");
  EXPECT_EQ(Profile::GetString(ini, "Nope", "Name", "dflt"), "dflt");
  EXPECT_EQ(Profile::GetInt(ini, "Amp", "Empty", 7), 7);  // empty reads as the default
  // 0x1F is read as hexadecimal: 1 × 16 + 15 = 31.
  EXPECT_EQ(Profile::GetInt(ini, "Other", "Hex", 0), 31);
  EXPECT_EQ(Profile::GetInt(ini, "Other", "Negative", 0), -12);
  // A value with no leading digits reads as 0, not as the default; the default applies only to a
  // missing or empty value.
  EXPECT_EQ(Profile::GetInt(ini, "Other", "Junk", 5), 0);
  // A missing file reads like a file without the key.
  EXPECT_EQ(Profile::GetString(dir.file("missing.ini"), "Amp", "C_CheckInterval", "d"), "d");
}

TEST_F(ProfileTest, BufferFormCutsAndListsLikeWindows) {
  WriteFile(ini, "[A]\nKey=abcdef\nSecond=1\n[B]\n");
  char buf[16];
  // Filling with 'x' means the string checks below pass only if a NUL was really written.
  std::memset(buf, 'x', sizeof buf);
  // A buffer of 4 holds three characters and the NUL, so "abcdef" becomes "abc", and 3, the copied
  // length without the NUL, is returned.
  EXPECT_EQ(platform::GetPrivateProfileString("A", "Key", "", buf, 4, ini.c_str()), 3u);
  EXPECT_STREQ(buf, "abc");
  EXPECT_EQ(platform::GetPrivateProfileString("A", "None", "def  ", buf, sizeof buf, ini.c_str()), 3u);
  EXPECT_STREQ(buf, "def");  // trailing blanks of the default are dropped

  char list[32];
  uint32_t n = platform::GetPrivateProfileString("A", nullptr, "", list, sizeof list, ini.c_str());
  EXPECT_EQ(n, 11u);  // every name with its NUL, without the list's final NUL
  // "Key" (3 + 1) and "Second" (6 + 1) make 11, and reading n + 1 = 12 bytes takes in the list's
  // final NUL.
  EXPECT_EQ(std::string(list, n + 1), std::string("Key\0Second\0\0", 12));
  // With both names null, the section names are listed, including the empty section B.
  n = platform::GetPrivateProfileString(nullptr, nullptr, "", list, sizeof list, ini.c_str());
  EXPECT_EQ(std::string(list, n + 1), std::string("A\0B\0\0", 5));
  // With room for 6, the list is cut to 6 - 2 = 4 bytes, "Key\0", followed by the two closing NULs
  // at 4 and 5.
  n = platform::GetPrivateProfileString("A", nullptr, "", list, 6, ini.c_str());
  EXPECT_EQ(n, 4u);  // cut list: size - 2, still ends with two NULs
  EXPECT_EQ(list[4], '\0');
  EXPECT_EQ(list[5], '\0');
}

TEST_F(ProfileTest, WritesKeepOtherLinesAndUseCrlf) {
  WriteFile(ini, "; keep me\n[A]\nOne=1\n\n[B]\nTwo=2\n");
  // Section and key match regardless of case, yet the line is rewritten with the key spelled as
  // given, so One=1 becomes ONE=11 and [A] keeps its spelling.
  ASSERT_TRUE(Profile::Write(ini, "a", "ONE", "11"));
  // A new key in an existing section goes after that section's last key and before the blank line.
  ASSERT_TRUE(Profile::Write(ini, "A", "Three", "3"));
  // A new section is added at the end of the file, after a blank line.
  ASSERT_TRUE(Profile::Write(ini, "New", "Four", "4"));
  // A null value removes the key's line and leaves the section header.
  ASSERT_TRUE(Profile::Write(ini, "B", "Two", nullptr));
  EXPECT_EQ(ReadFile(ini), "; keep me\r\n[A]\r\nONE=11\r\nThree=3\r\n\r\n[B]\r\n\r\n[New]\r\nFour=4\r\n");
  // A null key removes the whole section [A] with its keys.
  ASSERT_TRUE(Profile::Write(ini, "A", nullptr, nullptr));
  EXPECT_FALSE(Profile::HasKey(ini, "A", "Three"));
  EXPECT_EQ(Profile::GetString(ini, "New", "Four"), "4");
}

TEST_F(ProfileTest, CreatesMissingFileAndSeesOutsideChanges) {
  // The first write creates the file.
  ASSERT_TRUE(Profile::Write(ini, "S", "K", "v1"));
  EXPECT_EQ(Profile::GetString(ini, "S", "K"), "v1");
  WriteFile(ini, "[S]\nK=v2-longer\n");  // another writer replaces the file
  // The read returns the replaced text, so no older copy of the file is served.
  EXPECT_EQ(Profile::GetString(ini, "S", "K"), "v2-longer");
}

TEST_F(ProfileTest, ConcurrentWritersLoseNothing) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      // The names K<t>_<i> are distinct across threads, so all 4 × 25 = 100 keys must be present
      // at the end.
      for (int i = 0; i < 25; ++i) Profile::Write(ini, "S", ("K" + std::to_string(t) + "_" + std::to_string(i)).c_str(), "x");
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(Profile::KeyNames(ini, "S").size(), 100u);
}

// A settings file larger than any settings file is not read (its keys read
// as the defaults) and not written over: what it holds stays as it was.
TEST_F(ProfileTest, AFileTooLargeIsNeitherReadNorReplaced) {
  WriteFile(ini, "[Amp]\r\nKey=7\r\n");
  ASSERT_EQ(Profile::GetInt(ini, "Amp", "Key", 0), 7);
  std::filesystem::resize_file(ini, platform::kSettingsFileLimit + 1);  // zeros after the key, no disk used
  // Getting the default -1 back, and not 7, shows that the oversized file was not parsed.
  EXPECT_EQ(Profile::GetInt(ini, "Amp", "Key", -1), -1);
  EXPECT_TRUE(Profile::SectionNames(ini).empty());
  // Both a change to an existing key and a new section are refused.
  EXPECT_FALSE(Profile::Write(ini, "Amp", "Key", "8"));
  EXPECT_FALSE(Profile::Write(ini, "Other", "Key", "8"));
  EXPECT_EQ(std::filesystem::file_size(ini), platform::kSettingsFileLimit + 1);
  // The start of the file, and its size above, are exactly as before the refused writes.
  EXPECT_EQ(ReadFile(ini).substr(0, 16), "[Amp]\r\nKey=7\r\n\0\0"s);

  // Below the limit it is still a settings file.
  std::filesystem::resize_file(ini, platform::kSettingsFileLimit - 16);
  // At 16 bytes below the limit the zeros remain, but the key before them reads again.
  EXPECT_EQ(Profile::GetInt(ini, "Amp", "Key", -1), 7);
  EXPECT_TRUE(Profile::Write(ini, "Amp", "Key", "8"));
  EXPECT_EQ(Profile::GetInt(ini, "Amp", "Key", -1), 8);
}

TEST_F(ProfileTest, FindsFileWithOtherCaseAndBackslashes) {
  std::string folder = dir.file("IniFile");
  std::filesystem::create_directories(folder);
  WriteFile(folder + "/Ravo.ini", "[X]\nY=z\n");
  // The path has a different case and backslashes, and it reaches IniFile/Ravo.ini.
  EXPECT_EQ(Profile::GetString(dir.path() + "INIFILE\\RAVO.INI", "X", "Y"), "z");
}

}  // namespace
