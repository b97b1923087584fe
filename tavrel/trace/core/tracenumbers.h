// A double turned into an int without undefined behaviour: levels and
// spans come from files and drives and may lie anywhere.
#pragma once

#include "wholenumber.h"

namespace trace {

// Truncated toward zero, saturated at the int range; NaN gives 0.
inline int InIntRange(double v) { return platform::WholeWithin<int>(v); }

}  // namespace trace
