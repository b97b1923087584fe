/*
 * Converts between a spin control's value, its integer arrow position and its edit text. WithRange
 * and PositionOf map values onto 0..positionRange; FormatSpinValue and ParseSpinValue write and
 * read the text with the charconv routines, which ignore the locale; SteppedValue and HeldDelta
 * give the new value when an arrow is pressed or held.
 */
#include "spinvalue.h"

#include <charconv>
#include <cmath>

namespace controls {

SpinRange WithRange(const SpinRange& current, double minimum, double maximum, double step) {
  SpinRange range = current;
  range.minimum = minimum;
  range.maximum = maximum;
  range.step = step;
  // A step of 0 would divide by zero, so it keeps the previous position range; a step count that
  // is not finite or is too large is capped.
  if (step != 0.0) {
    const double steps = std::fabs((maximum - minimum) / step);
    range.positionRange = std::isfinite(steps) && steps < kSpinMaxPositionRange ? static_cast<int>(steps)
                                                                                   : kSpinMaxPositionRange;
  }
  return range;
}

std::optional<int> PositionOf(double value, const SpinRange& range) {
  if (range.maximum == range.minimum) return std::nullopt;
  if (value < range.minimum) return 0;
  if (value > range.maximum) return range.positionRange;
  // Adding 0.5 before truncation rounds to the nearest position: range 0..10 with positionRange
  // 100 and value 2.345 gives 23.45 + 0.5 = 23.95, so position 23.
  const double position = range.positionRange * (value - range.minimum) / (range.maximum - range.minimum) + 0.5;
  if (!std::isfinite(position) || position < 0) return 0;  // a value that is no number
  if (position > range.positionRange) return range.positionRange;
  return static_cast<int>(position);
}

namespace {

constexpr int kGeneralPrecision = 6;  // what "%g" writes
constexpr char kPoint = '.';

std::string ToChars(double value, std::chars_format format, int precision) {
  char text[512];
  auto result = std::to_chars(text, text + sizeof text, value, format, precision);
  // A failed conversion gives an empty text.
  if (result.ec != std::errc()) return {};
  return std::string(text, result.ptr);
}

void TrimFixed(std::string& text) {
  while (!text.empty() && text.back() == '0') text.pop_back();
  while (!text.empty() && text.back() == kPoint) text.pop_back();
}

void TrimZeros(std::string& text) {
  // Text with no point ("100", "1e+06") has no fractional zeros; trimming it would strip the
  // integer's own zeros.
  if (text.find(kPoint) == std::string::npos) return;
  const size_t e = text.find('e');
  if (e == std::string::npos) {
    TrimFixed(text);
    return;
  }
  // Only the mantissa is trimmed: "1.50e+06" becomes "1.5e+06".
  std::string mantissa = text.substr(0, e);
  TrimFixed(mantissa);
  text = mantissa + text.substr(e);
}

}  // namespace

std::string FormatSpinValue(double value, int decimals, bool trimZeros) {
  std::string text = ToChars(value, std::chars_format::general, kGeneralPrecision);
  if (decimals >= 0) {
    // Fixed form is used only when "%g" needed no exponent, so a large value keeps its exponent:
    // 1234567 gives "1.23457e+06", and with 2 decimals "1.23e+06".
    const bool exponent = text.find('e') != std::string::npos;
    text = ToChars(value, exponent ? std::chars_format::scientific : std::chars_format::fixed, decimals);
  }
  if (trimZeros) TrimZeros(text);
  return text;
}

double ParseSpinValue(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
  // from_chars accepts neither leading whitespace nor a '+' sign, so both are skipped here first.
  if (at < text.size() && text[at] == '+') ++at;
  double value = 0.0;
  auto result = std::from_chars(text.data() + at, text.data() + text.size(), value);
  // Text with no number, a value beyond double's range, or an "inf" or "nan" spelling all read as
  // 0.0; anything after the number is ignored.
  if (result.ec != std::errc() || !std::isfinite(value)) return 0.0;
  return value;
}

double SteppedValue(double current, int delta, const SpinRange& range) {
  double value = current + delta * range.step;
  if (delta < 0) {
    // The negated comparison also sends a NaN result to the minimum; an upward step is clamped
    // only when it passes the maximum.
    if (!(value >= range.minimum)) value = range.minimum;
  } else if (value > range.maximum) {
    value = range.maximum;
  }
  return value;
}

int HeldDelta(int heldMs) {
  // The longer hold is tested first, so a hold past both thresholds gets the larger delta.
  if (heldMs >= kSpinAccel2Ms) return kSpinAccel2Delta;
  if (heldMs >= kSpinAccel1Ms) return kSpinAccel1Delta;
  return 1;
}

}  // namespace controls
