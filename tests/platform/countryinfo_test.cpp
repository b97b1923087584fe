/*
 * Tests for CCountryInfo, which reads the country settings from the program's registry key and
 * builds from them the resource module name, the texts loaded from that module, the load-error
 * text and the country list. Each test writes the registry values it needs through Registry before
 * it constructs CCountryInfo. It checks the results through the getters or by reading the key
 * back.
 */
#include "countryinfo.h"

#include <gtest/gtest.h>

#include <cstring>

#include "registry.h"
#include "testsupport.h"

using platform::Registry;

namespace {

class CountryInfoTest : public ::testing::Test {
 protected:
  testsupport::TestRegistry registry;
  void SetCountry(uint32_t country) { Registry::WriteNumber(platform::kProgramKey, "Country", country); }
  uint32_t Stored(const char* name) {
    // Starting at 12345 means a failed read shows up as 12345 rather than passing for a stored 0.
    uint32_t v = 12345;
    Registry::ReadNumber(platform::kProgramKey, name, v);
    return v;
  }
};

TEST_F(CountryInfoTest, PendingCountryIsAppliedAndStored) {
  SetCountry(49);
  Registry::WriteNumber(platform::kProgramKey, "CountryNew", 81);
  // Constructed with 1, the pending CountryNew value of 81 replaces Country 49.
  CCountryInfo info(1);
  char name[32];
  ASSERT_TRUE(info.GetDllName(name, sizeof name));
  // The name is "res", then the country as three digits, then ".DLL": 81 gives res081.DLL.
  EXPECT_STREQ(name, "res081.DLL");
  EXPECT_EQ(Stored("Country"), 81u);
  // Once applied, the pending value is reset to 0.
  EXPECT_EQ(Stored("CountryNew"), 0u);
}

TEST_F(CountryInfoTest, CountryZeroLoadsNoModuleAndLeavesBufferUntouched) {
  SetCountry(0);
  CCountryInfo info;
  char buf[8] = "keep";
  EXPECT_EQ(info.LoadString(44004, buf, sizeof buf), 0);
  // With no module there is no text, so the buffer keeps its old contents.
  EXPECT_STREQ(buf, "keep");
  char text[100];
  EXPECT_EQ(info.GetLoadErrorText(text, sizeof text), 1);
  // Returns 1 when the whole text fits in the buffer.
  EXPECT_STREQ(text, "The Resource DLL(res000.DLL) is not found");
}

TEST_F(CountryInfoTest, LoadsTextsFromTheEnglishModule) {
  CCountryInfo info;
  char buf[64];
  int n = info.LoadString(44004, buf, sizeof buf);
  EXPECT_GT(n, 0);
  // The count excludes the terminator.
  EXPECT_EQ(static_cast<size_t>(n), std::strlen(buf));
  EXPECT_EQ(info.LoadString(4, buf, sizeof buf), 0);  // no such text
  char small[4];
  // A 4-byte buffer holds 3 characters plus the terminator.
  EXPECT_EQ(info.LoadString(44004, small, sizeof small), 3);  // cut to the buffer
}

TEST_F(CountryInfoTest, LoadErrorTextComesFromCountryIniAndIsCut) {
  SetCountry(1);
  CCountryInfo info;
  char text[200];
  EXPECT_EQ(info.GetLoadErrorText(text, sizeof text), 1);
  EXPECT_STREQ(text, "The language module res001.DLL is not found. Please reinstall Tavrel.");
  char small[10];
  // When the text is cut to 9 characters plus terminator, the result is 0.
  EXPECT_EQ(info.GetLoadErrorText(small, sizeof small), 0);
  EXPECT_STREQ(small, "The langu");
}

TEST_F(CountryInfoTest, LoadErrorTextWithBadConversionsFallsBack) {
  testsupport::TempDir install;
  // An entry with %d, %s or %n conversions is not used as a format; the built-in text for res007
  // is used instead.
  testsupport::WriteFile(install.file("country.ini"), "[COUNTRY]\nLoadErr7=%d %s %n\n");
  Registry::WriteString(platform::kProgramKey, "InstallPath", install.path());
  SetCountry(7);
  CCountryInfo info;
  char text[100];
  info.GetLoadErrorText(text, sizeof text);
  EXPECT_STREQ(text, "The Resource DLL(res007.DLL) is not found");
}

TEST_F(CountryInfoTest, ShortCountryListReadsMissingEntriesAsZero) {
  Registry::WriteNumber(platform::kProgramKey, "CountryNum", 3);
  // CountryNum says 3, but the list holds only two numbers. Items count from 1, and any item past
  // the list reads as 0.
  Registry::WriteString(platform::kProgramKey, "CountryList", "  1 81");
  CCountryInfo info;
  EXPECT_EQ(info.GetCountryNum(), 3);
  EXPECT_EQ(info.GetCountryListItem(1), 1);
  EXPECT_EQ(info.GetCountryListItem(2), 81);
  EXPECT_EQ(info.GetCountryListItem(3), 0);
  EXPECT_EQ(info.GetCountryListItem(4), 0);
  EXPECT_EQ(info.Write(CCountryInfo::kCountryList), 1);
  std::string list;
  Registry::ReadString(platform::kProgramKey, "CountryList", list);
  // Each of the three items is written back followed by a space.
  EXPECT_EQ(list, "1 81 0 ");
}

TEST_F(CountryInfoTest, MissingKeyLeavesEverythingZero) {
  testsupport::TempDir empty;
  // Pointing the registry at a file that does not exist leaves the program key missing.
  testsupport::ScopedEnv env("TAVREL_REGISTRY", empty.file("none.ini"));
  CCountryInfo info;
  EXPECT_EQ(info.Read(CCountryInfo::kAll), 0);
  EXPECT_EQ(info.GetCountry(1), 0);
  EXPECT_STREQ(info.GetInstallPath(), "");
  char name[4];
  // "res000.DLL" needs 11 bytes with its terminator.
  EXPECT_FALSE(info.GetDllName(name, sizeof name));  // "res000.DLL" does not fit
  EXPECT_EQ(info.SetCountryNew(5), 5);  // writing creates the key
  EXPECT_EQ(info.GetCountryNew(0), 0);
  EXPECT_EQ(info.GetCountryNew(1), 0);  // the reread fails: there is no country list
  platform::Registry::WriteString(platform::kProgramKey, "CountryList", "");
  // Once CountryList exists, even empty, rereading succeeds and returns the stored 5.
  EXPECT_EQ(info.GetCountryNew(1), 5);
}

}  // namespace
