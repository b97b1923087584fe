/*
 * Checks platform::WholeWithin<T>, which turns a double into an integer of type T, and
 * platform::UnsignedWhole against a single table of values. Each row gives the expected result for
 * int, int16_t, uint16_t, long long and the unsigned form. NaN gives 0, values outside a type's
 * range give its nearest bound, and values inside it are truncated toward zero.
 */
#include "wholenumber.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Values no integer holds end at the type's bounds (no number at 0); those
// it holds convert toward zero as a cast does, up to the bounds themselves.
TEST(WholeNumberTest, ValuesOfAnySizeBecomeIntegersOfTheirType) {
  const struct {
    double value;
    int asInt;
    int16_t asShort;
    uint16_t asWord;
    long long asLong;
    // Each entry is the low 32 bits of asLong: -2.9 gives -2, which is 0xFFFFFFFE, and -2147483649
    // gives 0x7FFFFFFF.
    unsigned bits;
  } kCases[] = {
      {kNan, 0, 0, 0, 0, 0u},
      {kInf, INT32_MAX, INT16_MAX, UINT16_MAX, INT64_MAX, 0xFFFFFFFFu},
      {-kInf, INT32_MIN, INT16_MIN, 0, INT64_MIN, 0u},
      {1e308, INT32_MAX, INT16_MAX, UINT16_MAX, INT64_MAX, 0xFFFFFFFFu},
      {-1e308, INT32_MIN, INT16_MIN, 0, INT64_MIN, 0u},
      {0.0, 0, 0, 0, 0, 0u},
      {-0.9, 0, 0, 0, 0, 0u},
      {2.9, 2, 2, 2, 2, 2u},
      {-2.9, -2, -2, 0, -2, 0xFFFFFFFEu},
      {-1.0, -1, -1, 0, -1, 0xFFFFFFFFu},
      {0x1A2B, 0x1A2B, 0x1A2B, 0x1A2B, 0x1A2B, 0x1A2Bu},
      {32767.5, 32767, INT16_MAX, 32767, 32767, 32767u},
      {32768.0, 32768, INT16_MAX, 32768, 32768, 32768u},
      {-32768.5, -32768, INT16_MIN, 0, -32768, 0xFFFF8000u},
      {65535.9, 65535, INT16_MAX, UINT16_MAX, 65535, 65535u},
      {65536.0, 65536, INT16_MAX, UINT16_MAX, 65536, 65536u},
      {2147483647.0, INT32_MAX, INT16_MAX, UINT16_MAX, 2147483647LL, 0x7FFFFFFFu},
      {2147483647.9, INT32_MAX, INT16_MAX, UINT16_MAX, 2147483647LL, 0x7FFFFFFFu},
      {2147483648.0, INT32_MAX, INT16_MAX, UINT16_MAX, 2147483648LL, 0x80000000u},
      {-2147483648.0, INT32_MIN, INT16_MIN, 0, -2147483648LL, 0x80000000u},
      {-2147483649.0, INT32_MIN, INT16_MIN, 0, -2147483649LL, 0x7FFFFFFFu},
      {9223372036854774784.0, INT32_MAX, INT16_MAX, UINT16_MAX, 9223372036854774784LL, 0xFFFFFC00u},
      {9223372036854775808.0, INT32_MAX, INT16_MAX, UINT16_MAX, INT64_MAX, 0xFFFFFFFFu},
      {-9223372036854775808.0, INT32_MIN, INT16_MIN, 0, INT64_MIN, 0u},
  };
  // 9223372036854774784.0 is the largest double below 2^63 and fits a long long, while 2^63 itself
  // is one beyond INT64_MAX and ends at the bound.
  for (const auto& c : kCases) {
    // The trace names the row's value when any of the five checks fails.
    SCOPED_TRACE(c.value);
    EXPECT_EQ(platform::WholeWithin<int>(c.value), c.asInt);
    EXPECT_EQ(platform::WholeWithin<int16_t>(c.value), c.asShort);
    EXPECT_EQ(platform::WholeWithin<uint16_t>(c.value), c.asWord);
    EXPECT_EQ(platform::WholeWithin<long long>(c.value), c.asLong);
    EXPECT_EQ(platform::UnsignedWhole(c.value), c.bits);
  }
}

}  // namespace
