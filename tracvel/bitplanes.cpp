#include "bitplanes.h"

#include <cstring>
#include <new>

#include "ring.h"
#include "traceaccess.h"

namespace tracvel {
namespace {

// Samples between first and last, wrapping at the capacity; an area whose
// first and last are both 0 counts as empty.
int64_t SampleCount(const stTraceArea& area) {
  const int64_t first = area.first;
  const int64_t last = area.last;
  int64_t n = 0;
  if (first < last) n = last - first + 1;
  else if (first != 0 || last != 0) n = area.capacity + last - first + 1;
  // A window can never hold more than the ring; first == last would
  // otherwise walk the whole ring once more.
  if (n > area.capacity) n = area.capacity;
  return n < 0 ? 0 : n;
}

void FillLanes(stDigitalArea& lanes, const stTraceArea& area, const int32_t* source, uint8_t* const* planes,
               int bitOffset, int32_t planeCapacity) {
  lanes.first = area.first;
  lanes.last = area.last;
  lanes.count = area.count;
  const int64_t n = SampleCount(area);
  int32_t pos = area.first;
  for (int64_t k = 0; k < n; ++k) {
    if (pos >= 0 && pos < planeCapacity) {
      const uint32_t sample = static_cast<uint32_t>(source[pos]);
      for (int bit = 0; bit < 8; ++bit) planes[bit][pos] = (sample >> (bit + bitOffset)) & 1u;
    }
    pos = WrapPosition(static_cast<int64_t>(pos) + 1, area.capacity);
  }
  for (int bit = 0; bit < 8; ++bit) lanes.lane[bit] = planes[bit];
}

}  // namespace

bool BitPlanes::Allocate(int modeIndex, int id, int32_t capacity) {
  PlaneSet& set = planes_[modeIndex][id];
  current_.fill(nullptr);
  currentCapacity_ = 0;
  const size_t bytes = capacity > 0 ? static_cast<size_t>(capacity) : 0;
  for (Plane& plane : set) {
    plane.reset();
    plane.reset(new (std::nothrow) uint8_t[bytes > 0 ? bytes : 1]());
  }
  for (int k = 0; k < kPlaneCount; ++k) current_[k] = set[k].get();
  if (!CurrentComplete()) return false;
  currentCapacity_ = capacity;
  return true;
}

bool BitPlanes::CurrentComplete() const {
  for (uint8_t* plane : current_)
    if (plane == nullptr) return false;
  return true;
}

bool BitPlanes::Separate(const stTraceArea& area, int channel, stDigitalArea& low, stDigitalArea& high) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A fresh pair of records starts a new set of planes; so does an area
  // that outgrew the current planes, which would otherwise be written past
  // their end.
  if (low.capacity == 0 || area.capacity > currentCapacity_) {
    int id = -1;
    const int mode = TagModeIndex(area.tag);
    if (!TagIdentifier(area, id) || id < 0 || id > kLastAreaId || mode < 0) return false;
    Trace().searchStart[mode] = 0;
    low.capacity = area.capacity;
    high.capacity = area.capacity;
    if (!Allocate(mode, id, area.capacity)) return false;
  }
  if (!CurrentComplete()) return false;
  if (channel < 1 || channel > 4) channel = 4;
  const int32_t* source = area.data[channel - 1];
  if (source == nullptr) return false;
  FillLanes(low, area, source, current_.data(), 0, currentCapacity_);
  FillLanes(high, area, source, current_.data() + 8, 8, currentCapacity_);
  return true;
}

void BitPlanes::FreeAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  current_.fill(nullptr);
  currentCapacity_ = 0;
  for (auto& mode : planes_)
    for (PlaneSet& set : mode)
      for (Plane& plane : set) plane.reset();
}

}  // namespace tracvel
