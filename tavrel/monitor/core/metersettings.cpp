/*
 * Checks the meter settings dialog's values and places each meter in its frame. Every check yields
 * a refusal, empty when it passes, and CheckMeterSettings returns the first non-empty one in the
 * dialog's order.
 */
#include "monitor/core/metersettings.h"

#include <algorithm>
#include <vector>

#include "monitor/core/metermodel.h"
#include "monitor/core/monitorids.h"

namespace monitor {

namespace {

// A side's control ids, so both sides share one set of checks.
struct SideIds {
  int minimum, maximum, valueDecimals, scaleDecimals, alert;
};
constexpr SideIds kLeftIds{kCtlSetLeftMin, kCtlSetLeftMax, kCtlSetLeftValueDecimals, kCtlSetLeftScaleDecimals,
                           kCtlSetLeftAlert};
constexpr SideIds kRightIds{kCtlSetRightMin, kCtlSetRightMax, kCtlSetRightValueDecimals,
                            kCtlSetRightScaleDecimals, kCtlSetRightAlert};

// An empty refusal (controlId 0) means the value lies inside the inclusive bounds.
MeterSettingsRefusal IntRange(int controlId, int value, int low, int high) {
  if (value >= low && value <= high) return {};
  return {controlId, kTxtEnterIntegerBetween, std::to_string(low), std::to_string(high)};
}

// NaN fails both comparisons and is refused; the bounds are shown with decimals places.
MeterSettingsRefusal RealRange(int controlId, double value, double low, double high, int decimals) {
  if (value >= low && value <= high) return {};
  return {controlId, kTxtEnterNumberBetween, meter::FormatFixed(low, decimals), meter::FormatFixed(high, decimals)};
}

std::vector<MeterSettingsRefusal> RangeChecks(const MeterSettingsSide& s, const SideIds& ids) {
  const int decimals = s.limits.itemDecimals;
  std::vector<MeterSettingsRefusal> checks;
  checks.push_back(RealRange(ids.minimum, s.shownMinimum, s.limits.itemMinimum, s.limits.itemMaximum, decimals));
  // Also refuses equal values and NaN; it comes before the maximum check, whose lower bound would
  // accept a maximum equal to the minimum.
  if (!(s.shownMinimum < s.shownMaximum)) checks.push_back({ids.minimum, kTxtMeterMinBelowMax, {}, {}});
  checks.push_back(RealRange(ids.maximum, s.shownMaximum, s.shownMinimum, s.limits.itemMaximum, decimals));
  return checks;
}

}  // namespace

// Every check is computed first; order: value decimals left then right, left ranges, right ranges,
// scale decimals, alert percentages.
MeterSettingsRefusal CheckMeterSettings(const MeterSettingsSide& left, const MeterSettingsSide& right) {
  std::vector<MeterSettingsRefusal> checks = {
      IntRange(kLeftIds.valueDecimals, left.valueDecimals, 0, left.limits.itemDecimals),
      IntRange(kRightIds.valueDecimals, right.valueDecimals, 0, right.limits.itemDecimals)};
  for (const auto& check : RangeChecks(left, kLeftIds)) checks.push_back(check);
  for (const auto& check : RangeChecks(right, kRightIds)) checks.push_back(check);
  checks.push_back(IntRange(kLeftIds.scaleDecimals, left.scaleDecimals, 0, left.limits.maxDecimals));
  checks.push_back(IntRange(kRightIds.scaleDecimals, right.scaleDecimals, 0, right.limits.maxDecimals));
  checks.push_back(IntRange(kLeftIds.alert, left.alertPercent, 1, 100));
  checks.push_back(IntRange(kRightIds.alert, right.alertPercent, 1, 100));
  for (const auto& check : checks)
    if (check.controlId != 0) return check;
  return {};
}

// Example: frame {0, 0, 300, 400} and limitBottom 200 give width 260 but room 180, so left moves
// in by 40 and the result is {60, 20, 240, 200}. Negative room yields a zero-size square.
meter::Rect MeterRectInFrame(const meter::Rect& frame, int limitBottom) {
  meter::Rect rect{frame.left + kMeterFrameInset, frame.top + kMeterFrameInset, frame.right - kMeterFrameInset, 0};
  int side = rect.Width();
  const int room = limitBottom - rect.top;
  if (room < side) {
    side = std::max(room, 0);
    rect.left += (rect.Width() - side) / 2;
    rect.right = rect.left + side;
  }
  rect.bottom = rect.top + side;
  return rect;
}

}  // namespace monitor
