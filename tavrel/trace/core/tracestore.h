// The trace setting store: for each trace mode one trace information record
// (whose tail is the mode's wave settings), a working copy of the settings
// that the settings pages edit, the 30-byte parameter block sent to the
// drives, and the trace area and two digital areas that Tracvel fills. The
// records live for the whole run and are only touched on the window thread;
// Tracvel's workers write the areas' counts and lanes, which readers poll.
#pragma once

#include <cstdint>
#include <string>

#include "trace/core/tracerecords.h"
#include "tracvel.h"

namespace trace {

stTraceInfo* GetTraceInfo(int mode);
stWaveSetting* GetWaveSetting(int mode);   // inside GetTraceInfo(mode)
stWaveSetting* GetTraceChTable(int mode);  // the working copy
stTraceParam* GetTraceParamBlock(int mode);
stTraceArea* GetModeTraceArea(int mode);
stDigitalArea* GetDigitalArea1(int mode);  // lanes of digital bits 0 to 7
stDigitalArea* GetDigitalArea2(int mode);  // lanes of digital bits 8 to 15

// Zeroes the mode's trace information (settings included) and trace area.
void ClearTraceInfo(int mode);

// Settings folder followed by "MNTWAVE.SET" (mode 1) or "HIMWAVE.SET";
// empty when the settings folder is not registered.
std::string GetWaveSettingPath(int mode);

// Loads the mode's settings from its file. A missing file is created with
// the defaults (and the parameter block reset); a file of another size
// than the record, or with impossible channel counts, gives the defaults
// and text 14179 once; a folder that cannot be written gives text 14178
// and all-zero settings.
void ReadWaveSetting(int mode);
// Writes the mode's settings through a temporary file; text 14180 when it
// cannot be written (the old file then stays).
void WriteWaveSetting(int mode);

void BackupWaveSetting(int mode);   // settings -> working copy
void RestoreWaveSetting(int mode);  // working copy -> settings

// Applies the default settings to the fields they name; every other field
// keeps its value. The inverter type is the first trace-enabled one of
// "Kemrin.INI".
void SetDefaultWaveSetting(stWaveSetting* setting);

// The channel counts a trace may have (the other fields' ranges:
// traceheader.h).
bool ChannelCountsValid(const stWaveSetting& setting);

// Sampling period and X span in ms of the mode's indexes. An index outside
// its table is replaced in the mode's settings (sampling: real-time 50 ms,
// historical 1 ms; span: index 0). The real-time settings of monitor
// polling take their period from the trace instead once it has one
// (nSampleMs of the trace information): the period the link let the drives
// be polled at, which a recording takes from the trace library and a file
// carries in its header.
int GetSamplingMs(int mode);
// The period in ms of the polled real-time trace the window holds; 0 when
// it holds none (no samples, or a trace of the drives' trace buffers).
int PolledTracePeriodMs();
int GetTraceSpanMs(int mode);
// The same tables without touching any record; -1 outside.
int SamplingMsOfIndex(int index);
int SpanMsOfIndex(int mode, int index);

// Acquired samples: the first digital area's count when the trace has
// digital channels, else the trace area's.
uint32_t GetTraceSampleCount(int mode);

// Clears both digital areas and points every channel array and lane at p.
void SetTraceAreaBuffers(int mode, void* p);
// Frees the mode's trace area in the trace library when it holds arrays.
void DeleteModeTraceArea(int mode);

// The two lanes that show digital graph channel c (1..8); lane number + 1,
// or 0 (outputs untouched) for a combination that shows no digital lane.
int GetDigitalLanes(int mode, int graphChannel, uint8_t** lane1, uint8_t** lane2);
// Byte i of lane k of the first digital area; 0xFF without that lane.
uint8_t GetDigitalLaneByte(int mode, int lane, int index);

// Signal tables of this many inverter types are read (indexes 0..4).
inline constexpr int kInverterTypes = 5;
// Flags of this many inverter types are kept by the station lists.
inline constexpr int kInverterTypeFlags = 10;

}  // namespace trace
