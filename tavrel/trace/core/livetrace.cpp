#include "trace/core/livetrace.h"

#include <chrono>
#include <thread>

#include "tracvel/constants.h"

namespace trace {

namespace {

int32_t PublishedState(int mode, int32_t* count) {
  return getAreaStatus(static_cast<short>(mode), count, nullptr, nullptr);
}

}  // namespace

LiveTraceWords ReadLiveTrace(int mode) {
  LiveTraceWords w;
  w.trgFlags = getTrgStatus(&w.trgChannel, &w.trgPosition);
  w.status = getStatus();
  w.errorCode = getErrStatus();
  w.areaState = PublishedState(mode, &w.areaCount);
  return w;
}

// A worker that stops on request marks the area stopped or ended; one
// that ends on the drive's end or a link failure leaves the area running
// and raises the status bits, after which it no longer touches the area.
bool WorkerFillsArea(int mode) {
  if (PublishedState(mode, nullptr) != tracvel::kAreaRunning) return false;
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
