#include "trace/core/livetrace.h"

#include <chrono>
#include <cstddef>
#include <thread>

#include "trace/core/tracestore.h"
#include "tracvel/constants.h"

namespace trace {

int32_t LoadPublished(const void* field) {
  int32_t value = 0;
  __atomic_load(static_cast<const int32_t*>(field), &value, __ATOMIC_ACQUIRE);
  return value;
}

namespace {

const void* AreaField(const stTraceArea& area, size_t offset) { return reinterpret_cast<const char*>(&area) + offset; }

}  // namespace

LiveTraceWords ReadLiveTrace(int mode) {
  LiveTraceWords w;
  w.trgFlags = getTrgStatus(&w.trgChannel, &w.trgPosition);
  w.status = getStatus();
  w.errorCode = getErrStatus();
  const stTraceArea& area = *GetModeTraceArea(mode);
  w.areaCount = LoadPublished(AreaField(area, offsetof(stTraceArea, count)));
  w.areaState = LoadPublished(AreaField(area, offsetof(stTraceArea, state)));
  return w;
}

// A worker that stops on request marks the area stopped or ended; one
// that ends on the drive's end or a link failure leaves the area running
// and raises the status bits, after which it no longer touches the area.
bool WorkerFillsArea(int mode) {
  if (LoadPublished(AreaField(*GetModeTraceArea(mode), offsetof(stTraceArea, state))) != tracvel::kAreaRunning)
    return false;
  return (getStatus() & (tracvel::kStatusDriveEnd | tracvel::kStatusLinkFailure)) == 0;
}

bool WaitForWorker(int mode, int limitMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (WorkerFillsArea(mode)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace trace
