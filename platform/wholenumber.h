// Doubles turned into integers without undefined behaviour: a value read
// from a drive or worked out from others may be anything, and converting
// one that the integer type cannot hold (or that is no number) is undefined.
#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

namespace platform {

// The integer toward zero, held at the bounds of Int; a value that is not a
// number gives 0. Values Int holds convert as a plain cast does.
template <typename Int>
Int WholeWithin(double value) {
  static_assert(std::is_integral_v<Int>, "an integer type");
  using Limits = std::numeric_limits<Int>;
  if (std::isnan(value)) return 0;
  // Both bounds are powers of two (or 0), so exact as doubles.
  constexpr double kLowest = static_cast<double>(Limits::min());
  constexpr double kBeyond = static_cast<double>(Limits::max() / 2 + 1) * 2.0;
  if (value >= kBeyond) return Limits::max();
  if (value <= kLowest) return Limits::min();
  return static_cast<Int>(value);
}

// The low bits of a value shown or masked as a word: the integer toward
// zero as unsigned arithmetic takes it (-1 is all bits set), for values of
// any size.
inline unsigned UnsignedWhole(double value) { return static_cast<unsigned>(WholeWithin<long long>(value)); }

}  // namespace platform
