// The values of every channel of the historical trace at its cursors, as
// the measurement page shows them: per row (analog slots first, then the
// digital channels) the texts at A, at B and their difference, and the
// cursors' positions and distance.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "trace/core/tracerecords.h"
#include "trace/core/tracesetting.h"
#include "trace/core/tracesheetowner.h"

namespace trace {

// Which cursors the values are shown for (the measurement page's buttons).
inline constexpr int kShowA = 0;
inline constexpr int kShowB = 1;
inline constexpr int kShowBoth = 2;

struct MeasuredValues {
  bool shown = false;
  std::string positionA, positionB, distance;
  std::array<std::string, kSlotCount> a, b, diff;
  std::string cursorValue;  // control 11792
};

// The historical trace's value texts, on the window's tables and the
// drive maxima of the trace held, which replace "Nmax".
class CHtmMeasure {
 public:
  CHtmMeasure(CTraceSetting& setting, const TraceSheetOwner& owner) : setting_(setting), owner_(owner) {}

  // Sample index of analog slot i; false without the signal or the sample.
  // Keeps the slot's gain and format in the trace information.
  bool FormatAnalogValue(int slot, int index, std::string& text);
  bool FormatLevelValue(int slot, float value, std::string& text);
  bool FormatDigitalValue(int channel, int index, std::string& text);

  // Time cursors: p the moved cursor's sample; xA, xB the cursors in ms.
  MeasuredValues AtTime(int p, int show, int32_t xA, int32_t xB);
  // Level cursors: levels a and b of every analog graph channel with the
  // graph's data range of each; p the level bar position.
  struct Levels {
    float a[kAnalogCount] = {}, b[kAnalogCount] = {};
    float max[kAnalogCount] = {}, min[kAnalogCount] = {};
  };
  MeasuredValues AtLevel(int p, int limit, int show, const Levels& levels);

 private:
  bool SlotSignal(int slot, SignalInfo& info);
  bool FormatValue(int slot, double raw, std::string& text);

  CTraceSetting& setting_;
  const TraceSheetOwner& owner_;
};

}  // namespace trace
