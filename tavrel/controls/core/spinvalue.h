// The numeric spin control's arithmetic: its range, the 16-bit position that
// keeps the arrows proportional, the value text and a step. Numbers are
// always written and read in the C form ('.' as decimal point), whatever the
// locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "controlsids.h"

namespace controls {

struct SpinRange {
  double minimum = kSpinDefaultMinimum;
  double maximum = kSpinDefaultMaximum;
  double step = kSpinDefaultStep;
  int positionRange = kSpinDefaultPositionRange;  // the position runs from 0 to this
};

// The range after SetRange: the values always; the position range only for
// a step other than 0 (|(max - min) / step| cut to an integer, at most
// 0x7FFF).
SpinRange WithRange(const SpinRange& current, double minimum, double maximum, double step);

// The position of a value, or nothing when the range has no width.
std::optional<int> PositionOf(double value, const SpinRange& range);

// The value text: "%g" for decimals -1, else that many decimals in fixed
// form (exponent form when "%g" needs an exponent), trailing zeros and a
// bare point cut when trimZeros is set.
std::string FormatSpinValue(double value, int decimals, bool trimZeros);

// The buddy's text as a number; 0.0 for text that starts with no number.
double ParseSpinValue(std::string_view text);

// The value after an arrow moved the position by delta.
double SteppedValue(double current, int delta, const SpinRange& range);

// The position change of an arrow held for heldMs (the platform's
// acceleration: 1, then 5 after 2 s, then 20 after 5 s).
int HeldDelta(int heldMs);

}  // namespace controls
