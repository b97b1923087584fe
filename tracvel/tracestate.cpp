// Exports of the trace object: state getters and setters, the bank status
// array and the trace areas.
#include "traceaccess.h"
#include "tracvel.h"

using tracvel::CTraceAccess;
using tracvel::kHistoricalIndex;
using tracvel::kRealTimeIndex;
using tracvel::Trace;

namespace {

// The trace object exists from the moment the library is loaded.
[[maybe_unused]] CTraceAccess& g_traceAtLoad = Trace();

}  // namespace

extern "C" {

int TrgInit() {
  CTraceAccess& t = Trace();
  t.searchStart[kRealTimeIndex] = 0;
  t.searchStart[kHistoricalIndex] = 0;
  return 1;
}

unsigned short getStatus() { return Trace().status.load(); }

short getErrStatus() { return Trace().errorCode.load(); }

unsigned short getTrgStatus(short* channel, short* position) {
  CTraceAccess& t = Trace();
  if (channel != nullptr) *channel = t.trgChannel.load();
  if (position != nullptr) *position = t.trgPosition.load();
  return t.trgFlags.load();
}

int getPollingPeriod() { return Trace().period.load(); }

unsigned short ResetOffRingBuffSts() {
  CTraceAccess& t = Trace();
  t.ClearFlags(tracvel::kTrgShifted);
  return t.trgFlags.load();
}

void setTraceStopFlg(short kind) {
  Trace().stopState[kind == tracvel::kModeRealTime ? kRealTimeIndex : kHistoricalIndex] = tracvel::kStopRequested;
}

short setMonitorKind(short kind) {
  Trace().monitorKind = kind;
  return kind;
}

void SetMonitor(int* id, short value) {
  CTraceAccess& t = Trace();
  if (id != nullptr) t.monitorId = *id;
  t.monitorValue = value;
  t.monitorChanged = true;
}

void setDigitalFlg() {}

void TrgLockArea() { Trace().AreaMutex().lock(); }
void TrgUnlockArea() { Trace().AreaMutex().unlock(); }

int getAreaStatus(short kind, int* count, int* first, int* last) {
  return Trace().PublishedArea(kind == tracvel::kModeRealTime ? tracvel::kModeRealTime : tracvel::kModeHistorical,
                               count, first, last);
}

// The real-time worker writes the bank array: it stops before the array goes.
BOOL GetBnkStsArea(unsigned size) {
  CTraceAccess& t = Trace();
  t.StopWorker();
  return t.AllocBank(size) ? TRUE : FALSE;
}

void DeleteBnkStsArea() {
  CTraceAccess& t = Trace();
  t.StopWorker();
  t.FreeBank();
}

uint16_t* getBankBuff() { return Trace().Bank(); }

// New arrays for an area that a worker fills would change its addresses
// under the worker's hands: the worker stops first.
BOOL GetTraceDataArea(int id, stTraceArea* area, unsigned size) {
  CTraceAccess& t = Trace();
  t.StopWorkerFilling(id, false);
  return t.AllocateArea(id, area, size, false) ? TRUE : FALSE;
}

BOOL GetHstTraceDataArea(int id, stTraceArea* area, unsigned size) {
  return Trace().AllocateArea(id, area, size, true) ? TRUE : FALSE;
}

// Identifiers above 100 are refused like those below 1: the tables hold
// no more.
BOOL DeleteIDTraceArea(int id, short kind) {
  return Trace().DeleteArea(id, kind != tracvel::kModeRealTime) ? TRUE : FALSE;
}

}  // extern "C"
