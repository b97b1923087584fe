/*
 * Counts the analog and digital slots of a working copy, maps counts to the composition radio
 * button ids, and rewrites the slots when the composition changes. The layout always puts the
 * analog slots first, then the digital ones, then empty slots.
 */
#include "trace/core/chcomposition.h"

#include <algorithm>

#include "trace/core/traceids.h"

namespace trace {

// Counts by nChKind only, whatever nAnalogCh and nDigitalCh say.
ChannelCounts CountSlotKinds(const stWaveSetting& setting) {
  ChannelCounts counts;
  for (int s = 0; s < kSlotCount; ++s) {
    if (setting.nChKind[s] == kSlotAnalog) ++counts.analog;
    if (setting.nChKind[s] == kSlotDigital) ++counts.digital;
  }
  return counts;
}

// Button ids count down from kCtlAnalog4: 4 analog channels give offset 0 and 0 give offset 4; any
// other count gives 0.
int AnalogButton(int analog) { return analog >= 0 && analog <= kAnalogCount ? kCtlAnalog4 + (kAnalogCount - analog) : 0; }

int DigitalChoices(int analog) {
  if (analog < 0 || analog > kAnalogCount) return 0;
  // With a analog channels, 0 to kSlotCount-a digital channels are possible, which makes
  // kSlotCount-a+1 choices; a full analog count leaves one choice, 0 digital.
  return analog == kAnalogCount ? 1 : kSlotCount - analog + 1;
}

int DigitalButton(int analog, int digital) {
  // A full analog count has no digital buttons, so it gives 0 like any invalid pair.
  if (analog < 0 || analog >= kAnalogCount || digital < 0 || digital >= DigitalChoices(analog)) return 0;
  return kCompositionFirstDigital[kAnalogCount - analog] + digital;
}

void ApplyComposition(stWaveSetting& w, ChannelCounts counts, const TraceSheetOwner& owner, CTraceSetting& setting) {
  counts.analog = std::clamp(counts.analog, 0, kAnalogCount);
  // The counts are clamped first, so the equality test compares counts the slots can actually
  // hold.
  counts.digital = std::clamp(counts.digital, 0, DigitalChoices(counts.analog) - 1);
  if (counts.analog == w.nAnalogCh && counts.digital == w.nDigitalCh) return;
  // Slots below the smaller of the old and new analog counts stay analog and keep their settings;
  // for example, going from 3 to 2 analog channels resets slots 2 and up.
  for (int s = std::clamp<int>(std::min<int>(w.nAnalogCh, counts.analog), 0, kSlotCount); s < kSlotCount; ++s) {
    w.bySignalSel[s] = 0;
    w.byFileNo[s] = 0;
    w.nTrgOn[s] = 0;
    w.nTrgCond[s] = 0;
    if (s < kAnalogCount) {
      w.nChFunc[s] = 0;
      w.nFilter[s] = 5;
      w.nTrgLevel[s] = 0;
      w.nRangeSel[s] = 0;
      w.fTrgLevelValue[s] = 0.0f;
    }
    // An added channel shows the first signal of its list, in either mode;
    // the codes of the channel that stood there before must not go out
    // with it.
    w.byFncKind[s] = 0;
    w.byFncNo[s] = 0;
    CTraceSetting::GetListedSignalCodes(owner.AnalogTable(w.nInvType[s]), 0, &w.byFncKind[s], &w.byFncNo[s]);
    w.byBitPos[s] = 0;
  }
  w.nAnalogCh = static_cast<int16_t>(counts.analog);
  w.nDigitalCh = static_cast<int16_t>(counts.digital);
  // Digital slots take the first signal of their drive type's first block, and their bit position
  // follows that selection.
  for (int s = 0; s < kSlotCount; ++s) {
    if (s < counts.analog) {
      w.nChKind[s] = kSlotAnalog;
    } else if (s < counts.analog + counts.digital) {
      w.nChKind[s] = kSlotDigital;
      setting.GetDigitalSignalCodes(owner.DigitalTable(w.nInvType[s]), 0, 0, &w.byFileNo[s], &w.bySignalSel[s],
                                    &w.byFncKind[s], &w.byFncNo[s]);
      w.byBitPos[s] = w.bySignalSel[s];
    } else {
      w.nChKind[s] = kSlotEmpty;
    }
  }
}

}  // namespace trace
