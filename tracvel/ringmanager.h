// Storing samples into a running area and keeping its ring from
// overflowing, shared by the acquisition workers.
#pragma once

#include <cstdint>

#include "conversion.h"
#include "tracvel.h"

namespace tracvel {

// One sample as the drive sends it: four 16-bit channel values.
struct RawSample {
  uint16_t channel[4] = {};
};

// Reads n samples of a drive reply: four little-endian 16-bit channel
// values each.
void DecodeSamples(const uint8_t* data, int n, RawSample* samples);

// Stores n samples from the next store position on, into the channels
// marked in channels; gap samples store -1 and mark their bank entries.
// With advance the ring moves on after each sample. Samples that would lie
// past the area's capacity are dropped. bankToo: write the bank entries.
void StoreSamples(stTraceArea& area, const bool channels[4], const RawSample* samples, int n, bool gap, bool advance,
                  const SampleConverter& converter, bool bankToo);

// Moves the samples (and bank entries) shift positions to the front: the
// sample at shift lands at 0; first becomes 0 and count last + 1.
void ShiftToFront(stTraceArea& area, int32_t shift);

// After every read of the real-time workers: empties a full area, or keeps
// its newer half when ten samples or fewer still fit (with stop-when-full
// it only marks the request full).
void ManageRing(stTraceArea& area, stMultiInvTraceCommand& cmd);

}  // namespace tracvel
