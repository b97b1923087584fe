// The numbered property families of the graph control (Y1Bias..Y8Bias,
// TraceMemCh1..4, ...) by family and number, for the trace views that set
// a property of graph n in a loop. Each call is one dispatch call, as the
// named members of CGrafel are.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "trace/core/tracesetting.h"
#include "trace/grafel.h"

namespace trace {

// The dispatch id of member number of a family ("YBias", 1..8), -1 when
// the control has no such member.
int32_t GraphFamilyId(std::string_view family, int number);

void SetGraphLong(CGrafel& graph, std::string_view family, int number, int32_t value);
int32_t GetGraphLong(CGrafel& graph, std::string_view family, int number);
void SetGraphBool(CGrafel& graph, std::string_view family, int number, bool value);
void SetGraphFloat(CGrafel& graph, std::string_view family, int number, float value);
float GetGraphFloat(CGrafel& graph, std::string_view family, int number);
void SetGraphText(CGrafel& graph, std::string_view family, int number, const std::string& text);

// The settings' line styles on the graph: the XY grid, the auxiliary grid and
// the eight channel lines (styles[0..7]).
void ApplyGraphLineStyles(CGrafel& graph, const stLineStyle* styles);

// The trigger's marks on its line: on the analog channel (1..4) that fired
// it, or, for a digital trigger (0), on the lanes of the digital signals
// that take part in it.
void SetTriggerMarks(CGrafel& graph, const stWaveSetting& setting, int analogChannel);

// The vertical fit of both trace windows: the graph fits its positions,
// zooms and ranges to the samples it shows, and the settings take them
// back, each analog slot's range as the reduction of its signal's range
// (0 for the whole range) that shows it. signalOf gives the signal of an
// analog slot (false for none); applyRange sets a slot's range from its
// reduction. The caller redraws.
void FitGraphVertically(CGrafel& graph, stWaveSetting& wave, const std::function<bool(int slot, SignalInfo*)>& signalOf,
                        const std::function<void(int slot, int reduce)>& applyRange);

}  // namespace trace
