// The trigger source both trace views hand to the trace library before a
// drive's trace buffer records: the analog trigger (the first analog slot
// with its trigger on), the digital trigger conditions and the pre-trigger.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "trace/core/cursormeasure.h"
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
  float levelValue = 0;        // as the window shows the trigger signal
  float searchLevel = 0;       // the same level as the library's analog search compares it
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
// The level of an analog trigger in the unit the trace library's analog
// search compares: a stored sample over ten to the power of its channel's
// decimals. A window shows a sample through its signal's conversion, which
// for a speed ("Nmax/3000") is no power of ten: a level in shown units is
// taken back through that conversion.
float SearchLevel(double shownLevel, const Conversion& shown, int decimals);
// The source's analog level as it is handed on, for its trigger channel:
// the word the drives compare their samples with, into the parameter block
// of mode, and the search level of the library's own search (the decimals
// the request converts that channel's samples with). Both take the level
// back through the conversion the window shows the channel's signal with
// (table's signal, "Nmax" the channel's drive maximum in request), so that
// a trigger fires where the window shows the level.
void SetTriggerLevels(int mode, TriggerSource& source, const stMultiInvTraceCommand& request, CTraceSetting& setting,
                      const stAnalogSignalDef* table, int signal);
// The digital signals of the graph (signal m at index m - 1, the m-th
// digital slot) whose lane takes the trigger's mark: those that take part
// in the trigger, when the trigger shown is digital, that is when no
// analog channel (1..4) fired it. A digital trigger is drawn where it
// fired as an analog one is, on the channel that fired it; the trigger
// line alone can lie on the graph's left edge, unseen.
std::array<bool, kSlotCount> DigitalTriggerMarks(const stWaveSetting& setting, int analogChannel);

// WriteSourceInf with the source, its analog level the search level.
void WriteTriggerSource(const TriggerSource& source);

}  // namespace trace
