// The ring of a trace area: which positions hold samples, where the next
// sample goes, and how the ring moves on after a sample.
#pragma once

#include <cstdint>

#include "tracvel.h"

namespace tracvel {

// The identifier of an area's tag ("R12" gives 12); false when the text
// after the kind letter is no number.
bool TagIdentifier(const stTraceArea& area, int& id);

// The identifier 1-100 of an area that a trace of kind letter kind may
// fill; false for another letter or identifier.
bool TraceIdentifier(const stTraceArea& area, char kind, int& id);

// The mode index (0 real-time, 1 historical) of an area's kind letter, or
// -1 for another letter.
int TagModeIndex(const char* tag);

inline int32_t WrapPosition(int64_t pos, int32_t capacity) {
  if (capacity <= 0) return 0;
  pos %= capacity;
  return static_cast<int32_t>(pos < 0 ? pos + capacity : pos);
}

// True when pos lies between first and last of the area, wrapping at the
// capacity once last has wrapped below first.
bool InWindow(const stTraceArea& area, int32_t pos);

// Where the next stored sample goes: 0 for an empty area, else last + 1
// (wrapping at the capacity).
int32_t NextStorePosition(const stTraceArea& area);

// Moves the ring on after a sample was stored at NextStorePosition().
void AdvanceRing(stTraceArea& area);

}  // namespace tracvel
