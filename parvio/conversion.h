// Conversions shared inside Parvio: rounding and the raw word, value and
// text of an entry by its attribute.
#pragma once

#include <string>

#include "parvio/paraset.h"

namespace parvio {

// The nearest integer, halves rounded away from zero; 0 for a value that
// is not a finite number.
long long Nearest(double value);

// The integer toward zero. A value within a billionth (relative) of the
// next integer counts as that integer, so that a value decoded from a raw
// word (raw x 0.01 and the like) always encodes back to the same word.
double TruncSteps(double value);

// Low 16 bits of an integer-valued double (any magnitude, two's complement).
WORD Low16(double integer);

// "%.<decimals>f" of value in the C form, whatever the process locale.
std::string FormatFixed(double value, int decimals);

// u97's value as the set's header keeps it: toward zero, within the range
// of int32_t, 0 for a value that is not a number.
int32_t U97Value(double value);

// Raw word of value by the entry's attribute and cancel flags with the
// given F03 and u98 values.
WORD EntryRaw(const stParaEntry& entry, double value, double f03, double u98, BYTE cancelFlags);

// Whether the entry's raw word (by its attribute and cancel flags, with
// the given F03 and u98 values) holds value: it turns into the word and
// back within a step, never wrapped, cut off or saturated.
bool WithinDataWidth(const stParaEntry& entry, double value, double f03, double u98);

// The value turned into its raw word and back into text, the way listings
// and comparisons show it.
std::string EntryText(const stParaEntry& entry, double value, double f03, int u97, double u98, BYTE cancelFlags);

}  // namespace parvio
