// The trigger source both trace views hand to the trace library before a
// drive's trace buffer records: the analog trigger (the first analog slot
// with its trigger on), the digital trigger conditions and the pre-trigger.
#pragma once

#include <cstdint>

#include "trace/core/tracerecords.h"
#include "trace/core/tracesetting.h"

namespace trace {

// The channel whose words carry the digital bits of a trace.
inline constexpr int16_t kDigitalCarrier = 4;

// The arguments of WriteSourceInf.
struct TriggerSource {
  int16_t analogChannel = 0;   // 1..4, 0 none
  int16_t maxCommData = 0;
  int16_t sign = 0;
  int16_t levelPercent = 0;
  float levelValue = 0;
  int16_t edge = -1;           // 1 rising, 0 falling, -1 no analog trigger
  int16_t preTrigger = 0;
  int16_t digitalFlag = 0;     // 4 with digital channels
  int16_t enables[kSlotCount] = {};
  int16_t codes[kSlotCount] = {10, 10, 10, 10, 10, 10, 10, 10};
};

// The analog trigger slot (the first analog slot with its trigger on), or -1.
int AnalogTriggerSlot(const stWaveSetting& setting);
// The source of the settings. table: the analog definitions of the trigger
// slot's inverter type, of which the first signalCount are searched for the
// one whose index is signal (the trigger signal's range and sign).
TriggerSource BuildTriggerSource(const stWaveSetting& setting, const stAnalogSignalDef* table, int signalCount,
                                 int signal);
void WriteTriggerSource(const TriggerSource& source);

}  // namespace trace
