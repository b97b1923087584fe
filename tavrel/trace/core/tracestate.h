// The process-wide trace state words. The views write them (partly from
// the historical read's worker) and the documents, the settings sheet and
// the dialogs read them, so they are atomic.
#pragma once

#include <atomic>
#include <cstdint>

#include "trace/core/traceids.h"
#include "tracvel.h"

namespace trace {

// Running state of a mode's trace.
inline constexpr int kTraceIdle = 0;
inline constexpr int kTraceRunning = 1;
inline constexpr int kTraceStopRequested = 2;

inline std::atomic<int> nRealTraceState{kTraceIdle};
inline std::atomic<int> nHistReadState{kTraceIdle};
// 1 while the mode's trace holds samples not yet saved.
inline std::atomic<int> bRealTraceUnsaved{0};
inline std::atomic<int> bHistTraceUnsaved{0};
// Tracvel's status-word array of the real-time trace (getBankBuff), or null.
// Read it through BankStatus(): the library frees the array and takes a new
// one at every start and load, so an address kept from before may be freed.
inline std::atomic<uint16_t*> pBankStatus{nullptr};

// The status array while one is taken, else null; a kept address the
// library has replaced is brought up to date first.
inline uint16_t* BankStatus() {
  if (pBankStatus.load() == nullptr) return nullptr;
  uint16_t* current = getBankBuff();
  pBankStatus = current;
  return current;
}

inline std::atomic<int>& TraceRunState(int mode) { return IsRealTime(mode) ? nRealTraceState : nHistReadState; }
inline std::atomic<int>& TraceUnsaved(int mode) { return IsRealTime(mode) ? bRealTraceUnsaved : bHistTraceUnsaved; }
inline bool TraceRunning(int mode) { return TraceRunState(mode).load() == kTraceRunning; }

}  // namespace trace
