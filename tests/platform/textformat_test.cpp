/*
 * Tests platform::FormatMatches, which checks each conversion of a printf-style format against a
 * spec string with one letter per argument, and platform::CheckedFormat, which formats with the
 * fallback when the given format does not match.
 */
#include "textformat.h"

#include <gtest/gtest.h>

namespace {

TEST(TextFormatTest, ChecksConversionsAgainstArguments) {
  struct Case {
    const char* fmt;
    const char* spec;
    bool matches;
  } cases[] = {
      {"%s %s  Result: %d\n", "ssd", true},
      {"%-5s|%3d%%", "sd", true},
      {"%ld %02X %c", "ddd", true},
      {"%.2f", "f", true},
      {"%s", "ssd", false},
      {"%d %s", "sd", false},
      {"%n", "d", false},
      {"%*d", "d", false},
      {"%p", "d", false},
      {"no conversions", "", true},
      {"trailing %", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::FormatMatches(c.fmt, c.spec), c.matches) << c.fmt;
}

TEST(TextFormatTest, FallsBackOnMismatch) {
  // The format matches "d", so it is used; below, %s does not match "d", so the fallback is used.
  EXPECT_EQ(platform::CheckedFormat("Value %d", "V=%d", "d", 5), "Value 5");
  EXPECT_EQ(platform::CheckedFormat("Value %s", "V=%d", "d", 5), "V=5");
}

}  // namespace
