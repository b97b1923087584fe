/*
 * Turns one tick's published words into a PollStep. A ring shift ends the tick at once; end bits
 * end the trace; otherwise the sample count chooses between no news, the pre-trigger and trigger
 * waits, and a refresh. lastCount travels from tick to tick through PollInput and PollStep and is
 * reset to 0 whenever the ring moved.
 */
#include "trace/core/rtmpoll.h"

#include "tracvel/constants.h"

namespace trace {
namespace {

// The code whose text tells why the link failed: the library's error when
// both failure bits are set, else the read's result class.
int16_t FailureCode(const LiveTraceWords& w) {
  // Example: status 0xC000 gives errorCode; 0x8000 alone gives 2; 0x4000 alone gives 3.
  if ((w.status & kStatusLinkBits) == kStatusLinkBits) return w.errorCode;
  return (w.status & kStatusResult2) ? 2 : 3;
}

}  // namespace

PollStep DecidePoll(const PollInput& in) {
  PollStep step;
  const LiveTraceWords& w = in.words;
  step.lastCount = in.lastCount;
  step.status = w.status;
  if (w.trgFlags & tracvel::kTrgShifting) {
    step.action = PollAction::Shifting;
    // Nothing else is read during a shift. A count of 0 makes the next tick see every sample as
    // new.
    step.lastCount = 0;
    return step;
  }
  if (w.trgFlags & tracvel::kTrgShifted) {
    step.lastCount = 0;
    step.refill = true;
  }
  if (w.status & kStatusEndBits) {
    // The failure bits are dropped from the reported status on every end, a drive end included.
    step.status = static_cast<uint16_t>(w.status & ~kStatusLinkBits);
    if (w.status & kStatusDriveEnd) {
      step.action = PollAction::EndDriveEnd;
    } else if (in.traceActive) {
      step.action = PollAction::EndLinkError;
      step.errorCode = FailureCode(w);
    } else {
      step.action = PollAction::EndQuietly;
    }
    return step;
  }
  const uint32_t count = static_cast<uint32_t>(w.areaCount);
  // Equal counts are no news. After a shift, lastCount 0 makes any positive count new.
  if (count <= step.lastCount) {
    step.action = PollAction::NoNewSamples;
    return step;
  }
  step.lastCount = count;
  if (in.watchTrigger) {
    // The signed count is compared, and lastCount has already advanced. Example: 400 samples
    // against a pre-trigger of 500 waits.
    if (w.areaCount < in.preTrigger) {
      step.action = PollAction::WaitPreTrigger;
      return step;
    }
    if (!(w.trgFlags & tracvel::kTrgFound)) {
      step.action = PollAction::WaitTrigger;
      return step;
    }
    // The trigger is handed over only while it is not yet shown; later ticks with the trigger
    // found just refresh.
    if (!in.triggerShown) {
      step.showTrigger = true;
      step.digitalTrigger = (w.trgFlags & tracvel::kTrgDigital) != 0;
    }
  }
  step.action = PollAction::Refresh;
  return step;
}

}  // namespace trace
