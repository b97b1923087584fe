/*
 * Tests platform::DecimalNumber and platform::HexadecimalWord against tables of text and expected
 * results. In each table, an empty optional means the text must be rejected.
 */
#include "decimalnumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace {

// The decimal form alone is a number: what a locale, strtod or from_chars'
// general form would also take (an exponent, hexadecimal, "inf") is none.
TEST(DecimalNumberTest, OnlyTheDecimalFormIsANumber) {
  // Accepted forms include a sign, surrounding blanks, a leading or trailing point and leading
  // zeros. The 400 nines exceed the range of a double.
  const struct {
    std::string text;
    std::optional<double> number;
  } kCases[] = {
      {"12", 12.0},          {"  -0.05", -0.05},    {"+2.5\t", 2.5},     {"1500.", 1500.0},
      {".5", 0.5},           {"-0", 0.0},          {"0032767", 32767.0}, {std::string(400, '9'), std::nullopt},
      {"1e1", std::nullopt}, {"2.5e0", std::nullopt}, {"1E-3", std::nullopt}, {"0x10", std::nullopt},
      {"inf", std::nullopt}, {"-nan", std::nullopt},  {"", std::nullopt},    {" ", std::nullopt},
      {".", std::nullopt},   {"-", std::nullopt},     {"1.2.3", std::nullopt}, {"2,50", std::nullopt},
      {"1 2", std::nullopt}, {"--1", std::nullopt},   {"12abc", std::nullopt}, {"\x01" "1", std::nullopt},
      {"-0.00", 0.0},        {"+0", 0.0},
  };
  for (const auto& c : kCases) {
    // Cutting the trace to 20 characters keeps the 400-character cases readable.
    SCOPED_TRACE(c.text.substr(0, 20));
    const std::optional<double> got = platform::DecimalNumber(c.text);
    ASSERT_EQ(got.has_value(), c.number.has_value());
    if (got) {
      EXPECT_EQ(*got, *c.number);
      // This is needed because "-0" and "-0.00" would pass the equality check even as negative
      // zero, since -0.0 == 0.0.
      EXPECT_FALSE(std::signbit(*got) && *got == 0.0) << "a zero has no sign";
    }
  }
}

// A word in hexadecimal form: the whole text, of a value 16 bits hold.
TEST(DecimalNumberTest, AHexadecimalWordIsTheWholeTextWithinSixteenBits) {
  // A leading 0x in either case, surrounding blanks and leading zeros are accepted. Signs,
  // trailing text, a bare "0x" and any value above 0xFFFF, such as 10000, are not.
  const struct {
    std::string text;
    std::optional<unsigned> word;
  } kCases[] = {
      {"1A", 0x1Au},          {"0x1a", 0x1Au},        {" 0XfFfF\t", 0xFFFFu}, {"0", 0u},
      {"0000001A", 0x1Au},    {"1Azz", std::nullopt}, {"3C ", 0x3Cu},          {"3C z", std::nullopt},
      {"-1", std::nullopt},   {"+1", std::nullopt},   {"10000", std::nullopt}, {"FFFFFFFF", std::nullopt},
      {"0x", std::nullopt},   {"", std::nullopt},     {"1.5", std::nullopt},   {"x1", std::nullopt},
      {"0x0x1", std::nullopt}, {std::string(400, 'F'), std::nullopt},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    // Comparing the optionals checks both whether a value is present and the value itself.
    EXPECT_EQ(platform::HexadecimalWord(c.text), c.word);
  }
}

}  // namespace
