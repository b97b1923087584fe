// What one 50 ms tick of the real-time trace window decides from the words
// the acquisition worker published: skip the tick, end the trace (and with
// which message), wait for the pre-trigger samples or the trigger, show
// the trigger, or refresh the graph (incrementally, or refilled after the
// library re-arranged its ring).
#pragma once

#include <cstdint>

#include "trace/core/livetrace.h"

namespace trace {

enum class PollAction {
  Shifting,        // the library moves its ring: forget the last count
  EndDriveEnd,     // the drive reported the end of its trace (text 46042)
  EndLinkError,    // link or read failure: error text of errorCode, then 14148 and a stop to the drives
  EndQuietly,      // a failure while the trace is already idle: nothing shown
  NoNewSamples,
  WaitPreTrigger,  // fewer samples than the pre-trigger count
  WaitTrigger,     // the trigger has not come (text 15497)
  Refresh,
};

struct PollInput {
  LiveTraceWords words;
  uint32_t lastCount = 0;     // count of the last tick that saw new samples
  bool traceActive = false;   // nRealTraceState is not idle
  bool watchTrigger = false;  // trace-buffer method with a trigger condition
  int preTrigger = 0;
  bool triggerShown = false;
};

struct PollStep {
  PollAction action = PollAction::NoNewSamples;
  uint32_t lastCount = 0;     // the new last count
  int16_t errorCode = 0;      // EndLinkError: the code whose text is shown
  bool showTrigger = false;   // hand the trigger point to the graph now
  bool digitalTrigger = false;
  bool refill = false;        // the ring was re-arranged: refill the graph
  uint16_t status = 0;        // the status word with the failure bits 0x8000/0x4000 cleared
};

PollStep DecidePoll(const PollInput& in);

// Status bits that end a running trace.
inline constexpr uint16_t kStatusEndBits = 0xE000;
inline constexpr uint16_t kStatusLinkBits = 0xC000;
inline constexpr uint16_t kStatusResult2 = 0x8000;
inline constexpr uint16_t kStatusResult3 = 0x4000;
inline constexpr uint16_t kStatusDriveEnd = 0x2000;

}  // namespace trace
