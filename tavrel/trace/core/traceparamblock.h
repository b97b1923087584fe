// The 30-byte trace parameter block that the drives record by, encoded from
// a mode's wave settings, and the trigger check run before a start. Every
// step updates only the bits it names; every other bit keeps its value.
#pragma once

#include <cstdint>

#include "trace/core/tracerecords.h"
#include "tracvel.h"

namespace trace {

// Byte positions in the block.
inline constexpr int kParamTrigger = 0;         // trgsrc bits 0-1, atrgch 2-3, atrgedg 4
inline constexpr int kParamSampling = 1;        // smpltsel 0-3, ch4src 5, smplon 6, trcreal 7
inline constexpr int kParamLevelPattern = 2;    // dtlptn, bit d per digital channel
inline constexpr int kParamLevelMask = 3;       // dtlmsk
inline constexpr int kParamEdgePattern = 4;     // dteptn
inline constexpr int kParamEdgeMask = 5;        // dtemsk
inline constexpr int kParamPreTrigger = 26;     // pretrg, bits 0-9 of the word
inline constexpr int kParamLevel = 28;          // atrglv, the whole word

// Byte of analog channel k (1..4) holding its function and filter, and of
// its source group and number; byte of digital channel d (0..7).
int ParamFunctionByte(int analogChannel);
int ParamSourceNumberByte(int analogChannel);  // asrnm; asrcd is the next byte
int ParamDigitalSourceByte(int digitalChannel);

// Encodes settings into block (the two steps: channels, trigger source and
// common fields, then digital channels beyond the count).
void EncodeTraceParam(const stWaveSetting& setting, bool realTime, stTraceParam& block);
// The default block: all zero, then sampling index 5, ch4src 1, smplon 1
// and trcreal from the mode.
void DefaultTraceParam(bool realTime, stTraceParam& block);
// 0 a trigger as the mode allows it; -1 no trigger; -2 (real-time only)
// analog and digital triggers together.
int CheckTrigger(const stWaveSetting& setting, bool realTime);

// The same on the mode's records of the store.
void BuildTraceParamBlock(int mode);
void SetTraceParamLevel(int mode, uint16_t level);
void SetDefaultTraceParam(int mode);
int CheckTriggerSetting(int mode);

}  // namespace trace
