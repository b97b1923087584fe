/*
 * Resolves which of a trace window's per-type signal tables serves a slot or an inverter type, and
 * loads those tables. Any type outside 0..kInverterTypes-1 falls back to type 0, so lookups always
 * index inside the arrays.
 */
#include "trace/core/tracesheetowner.h"

#include <algorithm>
#include <cstring>

#include "trace/core/tracestore.h"

namespace trace {
namespace {

int KnownType(int type) { return type >= 0 && type < kInverterTypes ? type : 0; }

}  // namespace

int SlotTableType(const stWaveSetting& setting, int slot) {
  if (slot < 0 || slot >= kSlotCount || setting.nConnNo[slot] < 1) return 0;
  return KnownType(setting.nInvType[slot]);
}

void FillMissingSignalCodes(stWaveSetting& w, const TraceSheetOwner& owner) {
  // Clamped so a damaged nAnalogCh cannot walk past the slot arrays.
  const int analog = std::clamp<int>(w.nAnalogCh, 0, kAnalogCount);
  for (int s = 0; s < analog; ++s) {
    if (w.nChKind[s] != kSlotAnalog || w.byFncKind[s] != 0 || w.byFncNo[s] != 0) continue;
    CTraceSetting::GetListedSignalCodes(owner.AnalogTable(SlotTableType(w, s)), w.bySignalSel[s], &w.byFncKind[s],
                                        &w.byFncNo[s]);
  }
}

void TraceWindowTables::Load() {
  // Zeroed first because ReadAnalogSignals fills only the enabled inverter types, so the disabled
  // types' entries stay blank.
  std::memset(&analog, 0, sizeof analog);
  std::memset(&digital, 0, sizeof digital);
  setting.ReadAnalogSignals(mode_, analog);
  setting.ReadDigitalSignals(&digital);
  setting.ReadLineStyles(lineStyles, mode_);
}

const stAnalogSignalDef* TraceWindowTables::AnalogTable(int inverterType) const {
  return analog[KnownType(inverterType)];
}

const stDigitalSignalTable& TraceWindowTables::DigitalTable(int inverterType) const {
  return digital[KnownType(inverterType)];
}

}  // namespace trace
