// What the meter settings dialog allows and where the page draws its
// meters, without a window.
#pragma once

#include <cstdint>
#include <string>

#include "monitor/core/metercanvas.h"
#include "monitor/core/metermntdata.h"

namespace monitor {

// One side's values as the dialog shows and returns them.
struct MeterSettingsSide {
  MeterSideState limits;  // item range, resolution, item and maximum decimals
  double shownMinimum = 0;
  double shownMaximum = 0;
  int valueDecimals = 0;
  int scaleDecimals = 0;
  int alertPercent = kMeterDefaultAlertPercent;
  int peakNeedle = 0;
};

// The first value the dialog refuses: the control to correct and the
// message that says why (a range message with its bounds as texts).
struct MeterSettingsRefusal {
  int controlId = 0;  // 0: all values are accepted
  uint32_t textId = 0;
  std::string low;
  std::string high;
};

// Checks both sides in the dialog's order: value decimals, the ranges of
// the left and then the right side, scale decimals, alert percentages. A
// range must be wider than nothing: a minimum at or above the maximum is
// refused.
MeterSettingsRefusal CheckMeterSettings(const MeterSettingsSide& left, const MeterSettingsSide& right);

// Where a meter sits in its frame (page coordinates): inset by 20 and
// square, as wide as the frame allows and no lower than limitBottom (the
// item list under it); a frame too low for its width keeps the square
// centred.
meter::Rect MeterRectInFrame(const meter::Rect& frame, int limitBottom);

}  // namespace monitor
