/*
 * Wraps each drive command and parameter-library call in a function with plain integer types. Each
 * wrapper narrows the station to the byte or short the protocol library takes, passes the
 * library's result straight back, and unpacks only the reply fields its callers need.
 */
#include "linklayer.h"

#include <cstring>

#include "linqor.h"
#include "parvio.h"

namespace tracvel::drive {
namespace {

// Reads the low byte first: bytes 0x34, 0x12 give 0x1234. The cast makes values above 0x7FFF
// negative.
int16_t Word(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

}  // namespace

int Open(short station, int* handle) { return srvPrd_Onc_Net_Open(station, handle); }

void Close(int handle) { Onc_Net_Close(handle); }

bool CurrentStation(int* station) { return srvPrd_TargetAmpKyoku_Rd(station) == 0; }

int WriteParameters(int handle, int station, const stTraceParam& block) {
  return Onc_TracePara_Wt(handle, static_cast<BYTE>(station), static_cast<WORD>(sizeof block.b), block.b);
}

int SendControl(int handle, int station, Control which, int16_t* replyStatus) {
  BYTE status[2] = {};
  const BYTE st = static_cast<BYTE>(station);
  // Starts nonzero, so a Control value outside the four cases returns 1 and leaves the status at
  // zero.
  int r = 1;
  switch (which) {
    case Control::Stop: r = Onc_Trace_Stop(handle, st, status); break;
    case Control::Start: r = Onc_Trace_Start(handle, st, status); break;
    case Control::RealTimeOn: r = Onc_RealTrace_On(handle, st, status); break;
    case Control::HistoricalOn: r = Onc_HistTrace_On(handle, st, status); break;
  }
  // The two status bytes are read low byte first and are zero if the command left them untouched.
  if (replyStatus != nullptr) *replyStatus = Word(status);
  return r;
}

int ReadRealTime(int handle, int station, uint8_t* reply) {
  return Onc_RealTraceDat_Rd(handle, static_cast<BYTE>(station), 0, 0, kRealTimeReplyBytes, reply);
}

int ReadHistorical(int handle, int station, uint16_t start, uint16_t logLength, uint8_t* reply, int16_t* samples) {
  short count = 0;
  // The library's sample count reaches the caller only when samples is given.
  const int r = Onc_HisTraceDat_Rd(handle, static_cast<BYTE>(station), kSamplesPerRead, start, logLength, reply, &count);
  if (samples != nullptr) *samples = count;
  return r;
}

int ReadMonitor(int handle, int station, int n, const uint8_t* codes, const uint8_t* groups, int16_t* values) {
  int count = 0;
  int16_t status = 0;
  int16_t statuses[kMonitorItems] = {};
  // The count, overall status and per-item statuses the library writes are dropped; only the
  // result and values reach the caller.
  return srvPrd_Para_MonFuncComRd1(handle, static_cast<short>(station), n, codes, groups, &count, &status, values,
                                   statuses);
}

}  // namespace tracvel::drive
