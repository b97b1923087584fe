#include "ring.h"

#include <cstdio>
#include <cstring>

namespace tracvel {

bool TagIdentifier(const stTraceArea& area, int& id) {
  char text[10];
  std::memcpy(text, area.tag + 1, 9);
  text[9] = '\0';
  return std::sscanf(text, "%d", &id) == 1;
}

bool TraceIdentifier(const stTraceArea& area, char kind, int& id) {
  return area.tag[0] == kind && TagIdentifier(area, id) && id >= kFirstAreaId && id <= kLastAreaId;
}

int TagModeIndex(const char* tag) {
  if (tag[0] == 'R') return 0;
  if (tag[0] == 'S') return 1;
  return -1;
}

bool InWindow(const stTraceArea& area, int32_t pos) {
  const int32_t first = area.first;
  const int32_t last = area.last;
  if (pos < 0 || pos >= area.capacity) return false;
  if (first <= last) return pos >= first && pos <= last;
  return pos >= first || pos <= last;
}

// An empty area starts at 0 whatever last says: after a shift that leaves a
// single sample at 0, "last is 0" would otherwise overwrite that sample.
int32_t NextStorePosition(const stTraceArea& area) {
  if (area.count <= 0) return 0;
  return WrapPosition(static_cast<int64_t>(area.last) + 1, area.capacity);
}

void AdvanceRing(stTraceArea& area) {
  const int32_t capacity = area.capacity;
  if (area.count > 0) {
    int32_t last = area.last + 1;
    if (last >= capacity) last = 0;
    area.last = last;
  }
  if (area.count + 1 >= capacity) {
    area.count = capacity;  // full: first stays where it is
    return;
  }
  area.count = area.count + 1;
  if (area.last > 0 && area.last == area.first) {
    int32_t first = area.first + 1;
    if (first >= capacity) first = 0;
    area.first = first;
  }
}

}  // namespace tracvel
