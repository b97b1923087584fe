// A double turned into an int without undefined behaviour: levels and
// spans come from files and drives and may lie anywhere.
#pragma once

#include <cmath>

namespace trace {

// Truncated toward zero, saturated at the int range; NaN gives 0.
inline int InIntRange(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}

}  // namespace trace
