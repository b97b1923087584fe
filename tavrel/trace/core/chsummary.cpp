/*
 * Turns one slot of the working copy into the texts of a summary line: its kind, connection,
 * signal name, function with filter period, and trigger condition. Text ids are offset by the
 * function or condition number, and the names come from the owner's tables through CTraceSetting.
 */
#include "trace/core/chsummary.h"

#include <iterator>

#include "trace/core/traceids.h"
#include "trace/core/traceservices.h"

namespace trace {
namespace {

constexpr const char* kFilterPeriods[] = {"1ms", "2ms", "5ms", "10ms", "20ms", "50ms", "100ms"};
constexpr int kFunctions = 4;
constexpr int kConditions = 5;

}  // namespace

std::string FilterPeriodText(int mode, int filter) {
  // An index outside the table gets the mode's default period.
  if (filter >= 0 && filter < static_cast<int>(std::size(kFilterPeriods))) return kFilterPeriods[filter];
  return IsRealTime(mode) ? "50ms" : "5ms";
}

std::string FunctionText(int mode, int function, int filter) {
  // Returns an empty text for a function outside 0..3; only function 1 appends its filter period.
  if (function < 0 || function >= kFunctions) return {};
  std::string text = Services().Text(kTextFunction0 + static_cast<uint32_t>(function));
  if (function == 1) text += "-" + FilterPeriodText(mode, filter);
  return text;
}

SlotSummary SummarizeSlot(const stWaveSetting& w, int s, const TraceSheetOwner& owner, CTraceSetting& setting) {
  SlotSummary line;
  // An invalid slot returns an all-empty line.
  if (s < 0 || s >= kSlotCount) return line;
  const int kind = w.nChKind[s];
  line.kind = Services().Text(kind == kSlotAnalog    ? kTextKindAnalogSummary
                              : kind == kSlotDigital ? kTextKindDigitalSummary
                                                     : kTextKindEmptySummary);
  // A slot that is neither analog nor digital shows only its kind.
  if (kind != kSlotAnalog && kind != kSlotDigital) return line;
  line.connection = std::to_string(w.nConnNo[s]);
  if (kind == kSlotAnalog) {
    setting.GetSignalByListIndex(owner.AnalogTable(w.nInvType[s]), w.bySignalSel[s], &line.signal);
  } else {
    setting.FindDigitalSignal(owner.DigitalTable(w.nInvType[s]), w.byFileNo[s], w.bySignalSel[s], &line.signal,
                              nullptr);
  }
  // Slots at or above kAnalogCount have no function or filter settings, so they are summarized as
  // function 0.
  const bool analogSlot = s < kAnalogCount;
  line.function = FunctionText(owner.Mode(), analogSlot ? w.nChFunc[s] : 0, analogSlot ? w.nFilter[s] : 0);
  const int condition = w.nTrgCond[s];
  // A condition outside 0..4 leaves the trigger text empty.
  if (condition >= 0 && condition < kConditions) line.trigger = Services().Text(kTextCondition0 + condition);
  return line;
}

}  // namespace trace
