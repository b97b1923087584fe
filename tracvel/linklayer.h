// The drive commands and parameter-library calls the trace library uses,
// in one narrow table, so that acquisition code never sees the protocol
// library's signatures.
#pragma once

#include <cstdint>

#include "tracvel.h"

namespace tracvel::drive {

// Reply of one real-time trace-buffer read: status word, then ten samples
// of four 16-bit channel values.
constexpr int kRealTimeReplyBytes = 82;
constexpr int kSamplesPerRead = 10;
constexpr int kSampleBytes = 8;
// Log lengths the historical block reads name.
constexpr uint16_t kHistoricalLogLength = 83;
constexpr uint16_t kRemainderLogLength = 128;
// Items of one monitor read.
constexpr int kMonitorItems = 21;
// Room for any reply the commands copy out.
constexpr int kReplyBufferBytes = 256;

enum class Control { Stop, Start, RealTimeOn, HistoricalOn };

// 0 and the handle on success, else the open's status.
int Open(short station, int* handle);
void Close(int handle);

// The station of the current connection; false when there is none.
bool CurrentStation(int* station);

// 0 on success, else the command's result.
int WriteParameters(int handle, int station, const stTraceParam& block);
int SendControl(int handle, int station, Control which, int16_t* replyStatus);
int ReadRealTime(int handle, int station, uint8_t* reply);  // kRealTimeReplyBytes into reply
int ReadHistorical(int handle, int station, uint16_t start, uint16_t logLength, uint8_t* reply, int16_t* samples);

// Monitor read of n items (at most 21) on an open link.
int ReadMonitor(int handle, int station, int n, const uint8_t* codes, const uint8_t* groups, int16_t* values);

}  // namespace tracvel::drive
