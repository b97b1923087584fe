// What the graph display dialog decides: the span lists, the channel list,
// which controls a channel kind allows, how typed values are read and how
// each step and button changes a channel's position, zoom and level range
// in the mode's wave settings. The dialog only moves values between these
// and its controls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "trace/core/tracerecords.h"

namespace trace {

inline constexpr int kOffsetMin = 0;
inline constexpr int kOffsetMax = 800;
inline constexpr int kZoomMin = 1;
inline constexpr int kZoomMax = 20;
inline constexpr int kScaleMin = 1;
inline constexpr int kScaleMax = 1000;
inline constexpr int kReduceMax = 999;  // a reduction of 999 per mille leaves a scale of 1

// The span list of the mode: 16 entries for the real-time trace, 14 for
// the historical; the position is the span index.
std::vector<std::string> SpanListEntries(int mode);

// Channels of the settings (analog and digital) and their list entries.
int GraphChannelCount(const stWaveSetting& wave);
std::string ChannelEntry(int channel);  // channel 0 is "CH-1"
// Level range controls are open only for an analog channel.
bool LevelRangeEnabled(const stWaveSetting& wave, int channel);

// The scale shown for a reduction, and the reduction of a scale.
inline int ScaleOfReduce(int reduce) { return kScaleMax - reduce; }
inline int ReduceOfScale(int scale) { return kScaleMax - scale; }

// The span as the printed graph shows it: "%d[ms]".
std::string SpanText(int spanMs);

// A typed value. An empty edit is no value yet; a text that is not a whole
// number, or one below the lowest value, is refused (the user is told the
// range); one above the highest is taken as the highest.
struct TypedValue {
  enum Kind { Empty, Refused, Value } kind = Empty;
  int value = 0;
};
TypedValue ReadTypedValue(std::string_view text, int lowest, int highest);

// Each returns whether the graph must be redrawn.
// Offset spin: the new position when it stays in 0..800; past the ends the
// channel keeps its position.
bool StepOffset(stWaveSetting& wave, int channel, int spinPosition, int step);
// Zoom edit read as an unsigned number: 1..20 becomes the channel's zoom
// step, other values leave it.
void TakeZoom(stWaveSetting& wave, int channel, std::string_view text);
// Scale buttons: up adds 1 to the reduction, down takes 1 away; at the ends
// (999 and 1) the reduction is put to the end without a redraw.
bool ScaleUp(stWaveSetting& wave, int channel);
bool ScaleDown(stWaveSetting& wave, int channel);
// Scale spin: the reduction follows the spin; a step past either end
// becomes no step.
void StepScale(stWaveSetting& wave, int channel, int spinPosition, int step);
// Scale typed: false when the reduction is already that of the scale.
bool TakeScale(stWaveSetting& wave, int channel, int scale);

}  // namespace trace
