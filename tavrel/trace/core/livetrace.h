// The one reader of what Tracvel's acquisition worker publishes while a
// trace runs: its trigger and status words (through the library's getters)
// and the sample count and state of the mode's area. The area record is
// packed and written by the worker, so its words are read as the library
// published them (getAreaStatus), never from the record: the worker
// publishes a count after the samples it counts, so a count read here never
// covers a sample not yet written. Both trace views poll through this and
// nothing else.
#pragma once

#include <cstdint>

#include "tracvel.h"

namespace trace {

struct LiveTraceWords {
  uint16_t trgFlags = 0;     // getTrgStatus
  int16_t trgChannel = 0;
  int16_t trgPosition = 0;
  uint16_t status = 0;       // getStatus
  int16_t errorCode = 0;     // getErrStatus
  int32_t areaCount = 0;     // samples in the trace area
  int32_t areaState = 0;     // the area's state (tracvel::kAreaRunning while the worker fills it)
};

// The words of the mode's trace as they are now.
LiveTraceWords ReadLiveTrace(int mode);

// True while the library's worker may still write the mode's trace area.
bool WorkerFillsArea(int mode);
// Holds the library's area lock for its scope: the worker changes nothing
// of the real-time area meanwhile, so its samples, words and digital lanes
// may be read whole. Held briefly; never across a wait for the worker.
class AreaReadLock {
 public:
  AreaReadLock() { TrgLockArea(); }
  ~AreaReadLock() { TrgUnlockArea(); }
  AreaReadLock(const AreaReadLock&) = delete;
  AreaReadLock& operator=(const AreaReadLock&) = delete;
};

// Waits up to limitMs for the worker to leave the mode's trace area; false
// when it still fills it (it is never forced: the caller keeps the areas).
bool WaitForWorker(int mode, int limitMs);

}  // namespace trace
