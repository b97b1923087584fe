// The texts of one function code's fields: its value, limits, resolution,
// factory setting and flags, as the chart, the compare list and the
// printouts show them.
#pragma once

#include <string>

#include "parvio/paraset.h"

namespace paramedit {

// The fields of an entry that FormatField turns into text.
enum class EntryField : int {
  kValue = 0,
  kMax = 1,
  kMin = 2,
  kResolution = 3,
  kFactoryDefault = 4,
  kVoltageClass = 5,
  kCancelable = 6,
  kAttribute = 7,
  kInitialValue = 8,
  kHexType = 9,
};

// The values other codes' formats depend on: F03, n and u98.
struct ScaleBasis {
  double f03 = 0.0;
  int n = 0;
  double u98 = 0.0;
};
ScaleBasis BasisOf(const stParaSet& set);

bool IsHexEntry(const stParaEntry& e);
// A value of the entry as text: hexadecimal, "999" for the not-set value,
// or the value converted through the entry's attribute (cancel flags as
// given, so limits can be shown with 0).
std::string NumericText(const stParaEntry& e, double value, const ScaleBasis& basis, BYTE cancelFlags);
// One field of the entry; texts of set flags come from the language module.
std::string FormatField(const stParaEntry& e, EntryField field, const ScaleBasis& basis);
// The printf format for a value of the entry ("0x%X", "%.0lf" to "%.5lf").
std::string GetValueFormat(const stParaEntry& e, double value, const ScaleBasis& basis);
// The decimal places the table shows a value of the entry with.
int ValueDecimals(const stParaEntry& e, double value, const ScaleBasis& basis);
// Whether two values of one code are the same in the code's own steps: as
// whole numbers for a hexadecimal code, else to the decimals either side
// shows. A value read from a drive is a count of steps times the step, and
// seldom the very double a file's text gives for it.
bool SameInSteps(const stParaEntry& a, const ScaleBasis& basisA, const stParaEntry& b, const ScaleBasis& basisB);
// The printf format for a number of d decimal places ("%.0lf" to "%.5lf").
const char* DecimalFormat(int decimals);

}  // namespace paramedit
