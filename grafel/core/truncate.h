// Reals to the integers of the records, cut toward zero as positions and
// raw values have always been computed, and held inside a range: a
// property can hold NaN, an infinity or a huge scale, and converting such a
// value to an integer would be undefined.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace grafel {

// Within the 32-bit range; NaN gives 0.
inline int32_t TruncToInt32(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int32_t>(std::clamp(std::trunc(v), static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

// A design coordinate: within +-1e9, so that offsets and the mapping to the
// device can still be added to it; NaN gives 0.
inline int32_t TruncToCoordinate(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int32_t>(std::clamp(std::trunc(v), -1e9, 1e9));
}

}  // namespace grafel
