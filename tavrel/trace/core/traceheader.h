// The ranges of the numbers a trace's header holds. Files carry no check
// of their own: a field outside its range is damage or another program's
// doing. Fields that say what the samples mean (the sampling period, the
// conversion of each channel, the drive's maxima, the trigger level the
// trace was taken with, which lies where the settings sheet can put it for
// the channel's signal) cannot be guessed: a file with one outside its
// range is refused as damaged. Fields that only say how the trace is shown
// or the next one taken (zoom, position, reduction, span, connections,
// inverter types, signals, channel kinds, functions, filters, conditions)
// are held to their ranges. Either way the fields are named to the user.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "trace/core/tracerecords.h"

namespace trace {

// A field of a header outside its range.
struct HeaderField {
  uint32_t name = 0;  // text id of the field's name
  int channel = 0;    // 1 to 8, or 0 for a field of the whole trace
  std::string value;  // as the file holds it
  bool refuses = false;
};

// The fields of a mode's header outside their ranges, the refusing ones
// first.
std::vector<HeaderField> FieldsOutOfRange(int mode, const stTraceInfo& header);
bool RefusesFile(const std::vector<HeaderField>& fields);
// Holds each field that may be held to its range; the refusing ones stay.
void HoldToRanges(int mode, stTraceInfo& header);
// The same for settings alone (the settings files), every field held:
// silently, as the settings files' fields have never been told about.
void HoldToRanges(int mode, stWaveSetting& setting);

// "zoom of channel 2 (-300), span index (300)": the fields named.
std::string FieldListText(const std::vector<HeaderField>& fields);
// Why a trace file is refused, or which of its fields were held.
std::string FieldsOutOfRangeText(const std::string& path, const std::vector<HeaderField>& fields);
// Tells it: nothing when no field is outside its range.
void TellFieldsOutOfRange(const std::string& path, const std::vector<HeaderField>& fields);

}  // namespace trace
