/*
 * Builds the trigger source the trace library gets from a mode's wave settings, then passes it on.
 * BuildTriggerSource picks the analog trigger slot, looks up that signal's range and sign, and
 * turns each digital slot's condition into the drive's code. SetTriggerLevels reads the source's
 * analogChannel and levelValue, writes the level word into the parameter block and replaces
 * searchLevel. WriteTriggerSource sends that searchLevel, so it comes last. DigitalTriggerMarks is
 * separate and only serves drawing.
 */
#include "trace/core/triggersource.h"

#include <algorithm>
#include <cmath>

#include "parvio/attributes.h"
#include "trace/core/cursormeasure.h"
#include "trace/core/traceparamblock.h"
#include "tracvel.h"

namespace trace {
namespace {

// The drive's codes of the digital conditions 1 to 4 (rising, falling, low, high).
constexpr int16_t kDigitalConditionCodes[] = {0, 1, 7, 8};

}  // namespace

int AnalogTriggerSlot(const stWaveSetting& w) {
  // The count is clamped so a negative count gives -1 and a count above kAnalogCount cannot reach
  // the digital slots.
  const int analog = std::clamp<int>(w.nAnalogCh, 0, kAnalogCount);
  for (int i = 0; i < analog; ++i)
    if (w.nTrgOn[i] != 0) return i;
  return -1;
}

TriggerSource BuildTriggerSource(const stWaveSetting& w, const stAnalogSignalDef* table, int signalCount, int signal) {
  TriggerSource src;
  const int analog = std::clamp<int>(w.nAnalogCh, 0, kAnalogCount);
  const int slot = AnalogTriggerSlot(w);
  if (slot >= 0) {
    src.analogChannel = static_cast<int16_t>(slot + 1);
    // When no entry matches, maxCommData and sign stay 0.
    for (int d = 0; table != nullptr && d < std::min(signalCount, kAnalogSignals); ++d) {
      if (table[d].byIndex != signal) continue;
      src.maxCommData = static_cast<int16_t>(table[d].nMaxCommData & 0xFFFF);
      src.sign = table[d].nSign;
      break;
    }
    src.levelPercent = w.nTrgLevel[slot];
    src.levelValue = w.fTrgLevelValue[slot];
    src.searchLevel = src.levelValue;
    // Condition 1 gives a rising edge; any other condition of an analog slot gives falling.
    // Without an analog slot the edge stays -1.
    src.edge = w.nTrgCond[slot] == 1 ? 1 : 0;
  }
  // Digital slots follow the analog ones: with 2 analog and 3 digital channels, conditions come
  // from slots 2, 3 and 4.
  for (int n = 0; n < w.nDigitalCh && analog + n < kSlotCount; ++n) {
    const int cond = w.nTrgCond[analog + n];
    // Any other condition leaves enable 0 and the default code 10.
    if (cond < 1 || cond > 4) continue;
    src.enables[n] = 1;
    src.codes[n] = kDigitalConditionCodes[cond - 1];
  }
  if (slot >= 0 || w.nDigitalCh > 0) src.preTrigger = w.nPreTrigger;
  if (w.nDigitalCh > 0) src.digitalFlag = kDigitalCarrier;
  return src;
}

float SearchLevel(double shownLevel, const Conversion& shown, int decimals) {
  // A conversion that shows every sample as 0 (or none) has no level of
  // its own to take back.
  if (!(shown.factor > 0) || !std::isfinite(shown.factor)) return static_cast<float>(shownLevel);
  // For example, decimals 2 divides the raw sample value by 100.
  return static_cast<float>(shown.Raw(shownLevel) / std::pow(10.0, decimals));
}

void SetTriggerLevels(int mode, TriggerSource& source, const stMultiInvTraceCommand& request, CTraceSetting& setting,
                      const stAnalogSignalDef* table, int signal) {
  // Without an analog trigger, the parameter block and searchLevel stay as they were.
  if (source.analogChannel < 1 || source.analogChannel > kAnalogCount) return;
  const int k = source.analogChannel - 1;
  // Copies: the request is packed.
  const int16_t format = request.nChDataFormat[k];
  const double driveMax = request.dDriveMax[k];
  SetTraceParamLevel(mode, setting.TriggerLevelWord(table, signal, format, driveMax, source.levelValue));
  SignalInfo shown;
  // If the signal's information is not found, searchLevel keeps the levelValue that
  // BuildTriggerSource copied.
  if (setting.GetSignalInfo(table, ScalingMaximum(driveMax), signal, &shown))
    source.searchLevel = SearchLevel(source.levelValue, ParseConversion(shown.formula),
                                     srvPrd_wDecimalPoint_XRd(static_cast<WORD>(format), driveMax));
}

void WriteTriggerSource(const TriggerSource& s) {
  WriteSourceInf(s.analogChannel, s.maxCommData, s.sign, s.levelPercent, s.searchLevel, s.edge, s.preTrigger,
                 s.digitalFlag, s.enables, s.codes);
}

std::array<bool, kSlotCount> DigitalTriggerMarks(const stWaveSetting& w, int analogChannel) {
  std::array<bool, kSlotCount> marks{};
  // When an analog channel fired the trigger, no digital lane is marked.
  if (analogChannel > 0) return marks;
  const int analog = std::clamp<int>(w.nAnalogCh, 0, kSlotCount);
  const int digital = std::clamp<int>(w.nDigitalCh, 0, kSlotCount - analog);
  for (int j = 0; j < digital; ++j) marks[static_cast<size_t>(j)] = w.nTrgOn[analog + j] != 0;
  return marks;
}

}  // namespace trace
