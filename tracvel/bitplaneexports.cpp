// Export of the digital bit planes.
#include "traceaccess.h"
#include "tracvel.h"

extern "C" {

BOOL TrgDigitalMemSeparation(const stTraceArea* area, int channel, stDigitalArea* low, stDigitalArea* high) {
  if (area == nullptr || low == nullptr || high == nullptr) return FALSE;
  // The area may be the one the real-time worker fills, and its ring
  // shift moves the lanes too.
  std::lock_guard<std::recursive_mutex> lock(tracvel::Trace().AreaMutex());
  return tracvel::Trace().Planes().Separate(*area, channel, *low, *high) ? TRUE : FALSE;
}

}  // extern "C"
