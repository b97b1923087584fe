// Export of the digital bit planes.
#include "traceaccess.h"
#include "tracvel.h"

extern "C" {

BOOL TrgDigitalMemSeparation(const stTraceArea* area, int channel, stDigitalArea* low, stDigitalArea* high) {
  if (area == nullptr || low == nullptr || high == nullptr) return FALSE;
  return tracvel::Trace().Planes().Separate(*area, channel, *low, *high) ? TRUE : FALSE;
}

}  // extern "C"
