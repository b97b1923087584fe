#include "trace/core/tracesheetowner.h"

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

void TraceWindowTables::Load() {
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
