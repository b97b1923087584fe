// The numeric spin control's position, value text and steps.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "controls/core/spinvalue.h"

using namespace controls;

// The position range is |max - min| / |step| cut to an integer and capped at 32767. For example,
// 10 / 0.3 = 33.33 gives 33, and 1e300 / 1e-300 overflows to infinity yet still gives 32767.
TEST(SpinValueTest, PositionRangeFollowsRangeAndStepUpToTheSignedLimit) {
  struct Case {
    double min, max, step;
    int positionRange;
  } cases[] = {
      {0, 100, 1, 100},
      {0, 10, 0.25, 40},
      {-5, 5, 0.3, 33},  // 33.33 cut
      {10, 0, 1, 10},    // reversed range: the magnitude
      {0, 10, -2, 5},
      {0, 1'000'000, 1, 32767},
      {0, 1e300, 1e-300, 32767},  // beyond any integer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.max);
    EXPECT_EQ(WithRange(SpinRange{}, c.min, c.max, c.step).positionRange, c.positionRange);
  }
  // A step of 0 keeps the position range and never divides by it.
  SpinRange before = WithRange(SpinRange{}, 0, 50, 1);
  // A zero step keeps the old range of 50 but still stores the new maximum and step.
  SpinRange after = WithRange(before, 0, 10, 0);
  EXPECT_EQ(after.positionRange, 50);
  EXPECT_EQ(after.maximum, 10);
  EXPECT_EQ(after.step, 0);
}

TEST(SpinValueTest, PositionOfValueRoundsAndStopsAtTheEnds) {
  SpinRange wide = WithRange(SpinRange{}, 0, 1'000'000, 1);
  // Positions scale as (value - min) * positionRange / (max - min) + 0.5, then are truncated. For
  // wide, 500000 gives 16383.5 + 0.5 = 16384, and values outside the range clamp to 0 or 32767.
  EXPECT_EQ(PositionOf(500'000, wide), 16384);  // 16383.5 + 0.5
  EXPECT_EQ(PositionOf(0, wide), 0);
  EXPECT_EQ(PositionOf(1'000'000, wide), 32767);
  EXPECT_EQ(PositionOf(-1, wide), 0);
  EXPECT_EQ(PositionOf(2'000'000, wide), 32767);
  SpinRange small = WithRange(SpinRange{}, -1, 1, 0.5);  // positions 0 to 4
  EXPECT_EQ(PositionOf(-0.75, small), 1);                // 0.5 + 0.5
  // (0.1 + 1) / 0.5 = 2.2, plus 0.5, truncates to 2.
  EXPECT_EQ(PositionOf(0.1, small), 2);
  EXPECT_EQ(PositionOf(std::numeric_limits<double>::quiet_NaN(), small), 0);
  // A range without width has no position at all.
  EXPECT_EQ(PositionOf(3, WithRange(SpinRange{}, 3, 3, 1)), std::nullopt);
}

// The decimals value fixes the digits shown, and trimming drops trailing zeros and a bare point.
// Very large and very small values switch to exponent form, and -1 decimals gives %g-style text
// with six significant digits.
TEST(SpinValueTest, ValueTextsByDecimalsAndTrimming) {
  struct Case {
    double value;
    int decimals;
    bool trim;
    const char* text;
  } cases[] = {
      {1.5, 2, true, "1.5"},       {2.0, 2, true, "2"},        {100, 2, true, "100"},
      {0, 2, true, "0"},           {2.0, 2, false, "2.00"},    {100, 0, true, "100"},
      {0, 0, true, "0"},           {1.5e20, 2, false, "1.50e+20"}, {1.5e20, 2, true, "1.5e+20"},
      {2e20, 2, true, "2e+20"},    {0.1, -1, true, "0.1"},     {0.1, -1, false, "0.1"},
      {1234567, -1, true, "1.23457e+06"}, {-0.25, 3, true, "-0.25"}, {-0.25, 3, false, "-0.250"},
      {0.000012, 2, false, "1.20e-05"},   {10.05, 1, true, "10.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatSpinValue(c.value, c.decimals, c.trim), c.text);
  }
}

TEST(SpinValueTest, NumbersStayInTheCFormUnderAnotherLocale) {
  // Tries locales that use a comma as the decimal mark until one can be set, with C.UTF-8 as the
  // last fallback.
  const char* locales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "C.UTF-8"};
  std::string old = std::setlocale(LC_NUMERIC, nullptr);
  for (const char* name : locales)
    if (std::setlocale(LC_NUMERIC, name)) break;
  EXPECT_EQ(FormatSpinValue(1.25, 2, false), "1.25");
  EXPECT_EQ(ParseSpinValue("1.25"), 1.25);
  // Parsing stays in C form, so "1,25" reads only its leading 1.
  EXPECT_EQ(ParseSpinValue("1,25"), 1.0);
  // The previous locale is restored even if an EXPECT above fails, because EXPECT does not leave
  // the test.
  std::setlocale(LC_NUMERIC, old.c_str());
}

TEST(SpinValueTest, BuddyTextReadsAsTheLeadingNumberOrZero) {
  EXPECT_EQ(ParseSpinValue("  +2.5"), 2.5);
  EXPECT_EQ(ParseSpinValue("-3e2"), -300.0);
  // Leading spaces, a sign and an exponent are accepted, and trailing text is ignored. No number,
  // "nan" and an overflowing "1e999" all read as 0.
  EXPECT_EQ(ParseSpinValue("12abc"), 12.0);
  EXPECT_EQ(ParseSpinValue("abc"), 0.0);
  EXPECT_EQ(ParseSpinValue(""), 0.0);
  EXPECT_EQ(ParseSpinValue("nan"), 0.0);
  EXPECT_EQ(ParseSpinValue("1e999"), 0.0);
}

TEST(SpinValueTest, StepsStopAtTheEndsOfTheRange) {
  SpinRange range = WithRange(SpinRange{}, 0, 10, 0.5);
  // Steps are 0.5 and clamped into 0 to 10, so 9.8 + 0.5 stops at 10.
  EXPECT_EQ(SteppedValue(1.0, 1, range), 1.5);
  EXPECT_EQ(SteppedValue(1.0, -1, range), 0.5);
  EXPECT_EQ(SteppedValue(9.8, 1, range), 10.0);
  EXPECT_EQ(SteppedValue(0.2, -1, range), 0.0);
  EXPECT_EQ(SteppedValue(-7, -1, range), 0.0);  // from below the minimum: exactly the minimum
  EXPECT_EQ(SteppedValue(25, 1, range), 10.0);   // from above the maximum: exactly the maximum
  // Only the end being approached is clamped: stepping up from -7 gives -6.5, still below the
  // minimum.
  EXPECT_EQ(SteppedValue(-7, 1, range), -6.5);   // up from below: one step
  // A delta of 5 moves five steps: 4 + 5 * 0.5 = 6.5.
  EXPECT_EQ(SteppedValue(4, 5, range), 6.5);     // accelerated
}

TEST(SpinValueTest, HeldArrowsSpeedUpAfterTwoAndFiveSeconds) {
  // Holding time is in milliseconds. Below 2000 the delta is 1, from 2000 it is 5, and from 5000
  // it is 20.
  EXPECT_EQ(HeldDelta(0), 1);
  EXPECT_EQ(HeldDelta(1999), 1);
  EXPECT_EQ(HeldDelta(2000), 5);
  EXPECT_EQ(HeldDelta(5000), 20);
}
