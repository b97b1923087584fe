// The channel composition of a trace: how many slots are analog and how
// many digital, the radio buttons that show it, and what a change of the
// composition does to the slots of the working copy.
#pragma once

#include "trace/core/tracesheetowner.h"

namespace trace {

struct ChannelCounts {
  int analog = 0;
  int digital = 0;
  bool operator==(const ChannelCounts&) const = default;
};

// The slots of kind 1 and of kind 2 (the count fields are not used).
ChannelCounts CountSlotKinds(const stWaveSetting& setting);

// Radio buttons: the analog button of a count (16100 for 4 .. 16104 for 0),
// the digital button of a count within an analog count's group (0 when
// that group has no such button: 4 analog channels, or more than 8 slots).
int AnalogButton(int analog);
int DigitalButton(int analog, int digital);
// Digital choices of an analog count (4 analog: one, 0 digital channels).
int DigitalChoices(int analog);

// Applies a composition to the working copy. Unchanged counts change
// nothing; otherwise the slots from the smaller of the old and new analog
// counts are reset, the counts stored and the kinds laid out, digital
// slots getting the first signal of their drive type's first block.
void ApplyComposition(stWaveSetting& work, ChannelCounts counts, const TraceSheetOwner& owner,
                      CTraceSetting& setting);

}  // namespace trace
