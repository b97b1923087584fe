/*
 * Turns an entry's values into the texts and printf formats that tables and printouts show. Except
 * for hexadecimal entries, a value goes through srvPrd_wZokusei_XRd twice: given the double, the
 * first call fills a raw word; given that word, the second fills the text. Both calls use the F03,
 * u97 and u98 values that BasisOf reads from the set, so one code's text can change when those
 * change. ValueDecimals takes the display word of the first call, and GetValueFormat and
 * SameInSteps build on it.
 */
#include "paramedit/core/valuetext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "paramedit/core/host.h"
#include "paramedit/core/paramids.h"
#include "parvio/attributes.h"
#include "wholenumber.h"

namespace paramedit {

namespace {
constexpr int kMaxShownDecimals = 5;
constexpr BYTE kCancelableBit = 0x01;

std::string HexText(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", value);
  return text;
}

std::string Printf(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string FlagText(bool set) { return set ? Text(kTxtFlagSet) : std::string(); }
}  // namespace

ScaleBasis BasisOf(const stParaSet& set) {
  ScaleBasis basis;
  basis.f03 = set.f03Value;
  basis.n = set.u97Value;
  basis.u98 = set.u98Value;
  return basis;
}

// An entry counts as hexadecimal when its display word has kDisplayHex or its hexType is exactly
// 1.
bool IsHexEntry(const stParaEntry& e) { return (e.displayWord & kDisplayHex) != 0 || e.hexType == 1; }

const char* DecimalFormat(int decimals) {
  static const char* const kFormats[] = {"%.0lf", "%.1lf", "%.2lf", "%.3lf", "%.4lf", "%.5lf"};
  // Negative counts become 0 and counts above 5 become 5, so the index always falls in the
  // six-entry table.
  if (decimals < 0) decimals = 0;
  return kFormats[decimals > kMaxShownDecimals ? kMaxShownDecimals : decimals];
}

std::string NumericText(const stParaEntry& e, double value, const ScaleBasis& basis, BYTE cancelFlags) {
  if (IsHexEntry(e)) {
    // All bits of kCancelNotSet must be set for the fixed "999" text.
    if ((e.cancelFlags & kCancelNotSet) == kCancelNotSet) return "999";
    return HexText(platform::UnsignedWhole(value));
  }
  WORD raw = 0;
  // Either conversion failing yields an empty text rather than a number.
  if (srvPrd_wZokusei_XRd(e.attribute, 0, nullptr, value, &raw, nullptr, nullptr, nullptr, basis.f03, basis.n,
                          basis.u98, cancelFlags) != 0)
    return {};
  // A nonzero hexType other than 1 is not a hexadecimal entry, yet its raw word is shown in hex.
  if (e.hexType != 0) return HexText(raw & 0xFFFFu);
  char text[kAttributeTextChars + 1] = "";
  double decoded = 0.0;
  if (srvPrd_wZokusei_XRd(e.attribute, raw, &decoded, 0.0, nullptr, nullptr, nullptr, text, basis.f03, basis.n,
                          basis.u98, cancelFlags) != 0)
    return {};
  return text;
}

std::string FormatField(const stParaEntry& e, EntryField field, const ScaleBasis& basis) {
  switch (field) {
    case EntryField::kValue: return NumericText(e, e.value, basis, e.cancelFlags);
    case EntryField::kMax: return NumericText(e, e.maxValue, basis, 0);
    case EntryField::kMin: return NumericText(e, e.minValue, basis, 0);
    // The resolution's decimals come from the entry's own display word, not from the attribute
    // conversion.
    case EntryField::kResolution: return Printf(DecimalFormat(DisplayDecimals(e.displayWord)), e.resolution);
    case EntryField::kFactoryDefault: return NumericText(e, e.factoryDefault, basis, e.cancelFlags);
    case EntryField::kVoltageClass: return std::to_string(e.voltageClass);
    case EntryField::kCancelable: return FlagText((e.cancelFlags & kCancelableBit) != 0);
    case EntryField::kAttribute: return std::to_string(e.attribute);
    case EntryField::kInitialValue: return NumericText(e, e.initialValue, basis, e.cancelFlags);
    case EntryField::kHexType: return FlagText(e.hexType != 0);
  }
  return {};
}

int ValueDecimals(const stParaEntry& e, double value, const ScaleBasis& basis) {
  WORD raw = 0;
  WORD displayWord = 0;
  if (srvPrd_wZokusei_XRd(e.attribute, 0, nullptr, value, &raw, &displayWord, nullptr, nullptr, basis.f03, basis.n,
                          basis.u98, e.cancelFlags) != 0)
    return 0;
  return std::clamp(DisplayDecimals(displayWord), 0, kMaxShownDecimals);
}

std::string GetValueFormat(const stParaEntry& e, double value, const ScaleBasis& basis) {
  if (IsHexEntry(e)) return "0x%X";
  return DecimalFormat(ValueDecimals(e, value, basis));
}

bool SameInSteps(const stParaEntry& a, const ScaleBasis& basisA, const stParaEntry& b, const ScaleBasis& basisB) {
  // Hexadecimal values compare as rounded whole numbers, so 15.4 and 15.0 match.
  if (IsHexEntry(a) || IsHexEntry(b) || a.hexType != 0 || b.hexType != 0)
    return std::llround(a.value) == std::llround(b.value);
  const int decimals = std::max(ValueDecimals(a, a.value, basisA), ValueDecimals(b, b.value, basisB));
  const double scale = std::pow(10.0, decimals);
  // Worked example: at 2 decimals, 0.1 and 0.10000000001 both scale to 10 and match.
  return std::llround(a.value * scale) == std::llround(b.value * scale);
}

}  // namespace paramedit
