/*
 * Keeps the graph display dialog's rules as free functions over a mode's wave settings: the span
 * and channel list texts, reading typed numbers, and the offset, zoom and scale steps. Each edit
 * first checks the channel index and leaves the settings alone for a channel outside the slots.
 * The scale functions work on the per-mille reduction, and the shown scale is 1000 minus it.
 */
#include "trace/core/graphdisplay.h"

#include <algorithm>
#include <charconv>

#include "textformat.h"
#include "trace/core/traceids.h"

namespace trace {

namespace {

// The real-time list starts at 1s and runs to 60min. The historical list starts at 100ms and ends
// at 10min, so the same index means a different span in each mode.
const char* const kRealSpans[] = {"1s",    "2s",    "5s",    "10s",   "20s",   "30s",   "40s",   "50s",
                                  "1min",  "5min",  "10min", "20min", "30min", "40min", "50min", "60min"};
const char* const kHistSpans[] = {"100ms", "200ms", "500ms", "1s",  "2s",   "5s",   "10s",
                                  "20s",   "30s",   "40s",   "50s", "1min", "5min", "10min"};

bool ValidChannel(int channel) { return channel >= 0 && channel < kSlotCount; }

}  // namespace

std::vector<std::string> SpanListEntries(int mode) {
  if (IsRealTime(mode)) return {std::begin(kRealSpans), std::end(kRealSpans)};
  return {std::begin(kHistSpans), std::end(kHistSpans)};
}

int GraphChannelCount(const stWaveSetting& wave) {
  // A negative total shows no channels, and a total above the slot count shows only the slots.
  return std::clamp(wave.nAnalogCh + wave.nDigitalCh, 0, kSlotCount);
}

std::string ChannelEntry(int channel) { return platform::Format("CH-%d", channel + 1); }

bool LevelRangeEnabled(const stWaveSetting& wave, int channel) {
  return ValidChannel(channel) && wave.nChKind[channel] == kSlotAnalog;
}

std::string SpanText(int spanMs) { return platform::Format("%d[ms]", spanMs); }

TypedValue ReadTypedValue(std::string_view text, int lowest, int highest) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  text.remove_prefix(first);
  // The text cannot be empty here, because the first search found a non-space character.
  text = text.substr(0, text.find_last_not_of(' ') + 1);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  const bool whole = end == text.data() + text.size();
  // A positive number too large even for long long is taken as the highest value. A negative one
  // that overflows falls through and is refused below.
  if (error == std::errc::result_out_of_range && whole && !text.starts_with('-')) return {TypedValue::Value, highest};
  if (error != std::errc() || !whole || value < lowest) return {TypedValue::Refused, 0};
  // For example, " 1500 " with the range 1..1000 gives the value 1000, while "0" or "12a" is
  // refused.
  return {TypedValue::Value, static_cast<int>(std::min<long long>(value, highest))};
}

bool StepOffset(stWaveSetting& wave, int channel, int spinPosition, int step) {
  const int position = spinPosition + step;
  // The range check is on the stepped position, so at 800 a step of +1 is dropped and no redraw
  // follows.
  if (!ValidChannel(channel) || position < kOffsetMin || position > kOffsetMax) return false;
  wave.nYPos[channel] = static_cast<int16_t>(position);
  return true;
}

void TakeZoom(stWaveSetting& wave, int channel, std::string_view text) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (!ValidChannel(channel) || error != std::errc() || end != text.data() + text.size()) return;
  // A typed zoom of 1..20 is stored zero-based: 1 becomes step 0 and 20 becomes 19.
  if (value >= kZoomMin && value <= kZoomMax) wave.nZoom[channel] = static_cast<int16_t>(value - 1);
}

bool ScaleUp(stWaveSetting& wave, int channel) {
  if (!ValidChannel(channel)) return false;
  int16_t& reduce = wave.nYReduce[channel];
  // A reduction that is already past the top is pulled back to 999.
  if (reduce >= kReduceMax) {
    reduce = kReduceMax;
    return false;
  }
  ++reduce;
  return true;
}

bool ScaleDown(stWaveSetting& wave, int channel) {
  if (!ValidChannel(channel)) return false;
  int16_t& reduce = wave.nYReduce[channel];
  if (reduce <= 1) {
    reduce = 1;
    return false;
  }
  --reduce;
  return true;
}

void StepScale(stWaveSetting& wave, int channel, int spinPosition, int step) {
  if (!ValidChannel(channel)) return;
  int reduce = spinPosition;
  // The step is dropped where it would pass 0 or 999. The clamp also pulls a spin position outside
  // the range back, so a spin of 1005 stores 999.
  if ((step < 0 && reduce < 1) || (step > 0 && reduce > kReduceMax - 1)) step = 0;
  wave.nYReduce[channel] = static_cast<int16_t>(std::clamp(reduce + step, 0, kReduceMax));
}

bool TakeScale(stWaveSetting& wave, int channel, int scale) {
  if (!ValidChannel(channel)) return false;
  // Scales 1..1000 map to reductions 999..0. For example, scale 250 gives 750, and a typed 0
  // counts as scale 1.
  scale = std::clamp(scale, kScaleMin, kScaleMax);
  if (ReduceOfScale(scale) == wave.nYReduce[channel]) return false;
  wave.nYReduce[channel] = static_cast<int16_t>(ReduceOfScale(scale));
  return true;
}

}  // namespace trace
