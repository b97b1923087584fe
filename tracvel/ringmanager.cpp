/*
 * Moves decoded drive samples into a trace area's channel arrays and the shared bank, and keeps
 * the ring from running out of room. StoreSamples writes at NextStorePosition and advances the
 * ring per sample. ManageRing runs after stores: it marks a stop-when-full request full, clears
 * everything when no room is left, or moves the newest samples to the front of the channels, bank
 * and both digital lanes, raising the shifting and shifted flags.
 */
#include "ringmanager.h"

#include <algorithm>
#include <cstring>

#include "linklayer.h"
#include "ring.h"
#include "traceaccess.h"

namespace tracvel {
namespace {

constexpr int64_t kBytesPerSample = 4;
constexpr int64_t kNearlyFullBytes = 40;  // ten samples

void ResetWindow(stDigitalArea* d) {
  if (d == nullptr) return;
  d->first = 0;
  d->last = 0;
  d->count = 0;
}

void ShiftLanes(stDigitalArea* d, int32_t shift, int32_t newLast) {
  if (d == nullptr) return;
  const int64_t keep = static_cast<int64_t>(newLast) + 1;
  // Lanes shorter than the area (separated from an older, smaller area)
  // are left alone rather than read past their end.
  if (shift + keep <= d->capacity) {
    for (int k = 0; k < 8; ++k)
      if (uint8_t* lane = d->lane[k]) std::memmove(lane, lane + shift, static_cast<size_t>(keep));
  }
  d->first = 0;
  d->last = newLast;
  d->count = newLast + 1;
}

void ShiftArrays(stTraceArea& area, int32_t shift, int32_t newLast) {
  const size_t keep = static_cast<size_t>(newLast) + 1;
  for (int k = 0; k < 4; ++k)
    if (int32_t* channel = area.data[k]) std::memmove(channel, channel + shift, keep * sizeof(int32_t));
  uint16_t* bank = Trace().Bank();
  const size_t entries = Trace().BankEntries();
  if (bank != nullptr && static_cast<size_t>(shift) + keep <= entries)
    std::memmove(bank, bank + shift, keep * sizeof(uint16_t));
}

}  // namespace

// Each sample takes 8 bytes, four channel words read low byte first.
void DecodeSamples(const uint8_t* data, int n, RawSample* samples) {
  for (int s = 0; s < n; ++s)
    for (int k = 0; k < 4; ++k) {
      const uint8_t* p = data + s * drive::kSampleBytes + 2 * k;
      samples[s].channel[k] = static_cast<uint16_t>(p[0] | (p[1] << 8));
    }
}

void StoreSamples(stTraceArea& area, const bool channels[4], const RawSample* samples, int n, bool gap, bool advance,
                  const SampleConverter& converter, bool bankToo) {
  uint16_t* bank = bankToo ? Trace().Bank() : nullptr;
  const size_t entries = Trace().BankEntries();
  const int64_t start = NextStorePosition(area);
  for (int s = 0; s < n; ++s) {
    const int64_t pos = start + s;
    // Samples past the array's end are dropped, not wrapped: with capacity 100 and start 95, only
    // 5 of 10 are stored.
    if (pos >= area.capacity) break;
    for (int k = 0; k < 4; ++k) {
      if (!channels[k] || area.data[k] == nullptr) continue;
      area.data[k][pos] = gap ? kGapSample : converter.Convert(k + 1, samples[s].channel[k]);
    }
    if (bank != nullptr && static_cast<size_t>(pos) < entries) bank[pos] = gap ? kBankGap : 0;
    // With advance false the ring does not move, so the next store writes the same positions.
    if (advance) AdvanceRing(area);
  }
}

void ShiftToFront(stTraceArea& area, int32_t shift) {
  const int32_t last = area.last;
  if (shift < 0) shift = 0;
  // At least one sample remains: with last 9 and shift 12, shift becomes 9, newLast 0 and count 1.
  if (shift > last) shift = last;
  const int32_t newLast = last - shift;
  if (shift > 0) ShiftArrays(area, shift, newLast);
  area.first = 0;
  area.last = newLast;
  area.count = newLast + 1;
}

void ManageRing(stTraceArea& area, stMultiInvTraceCommand& cmd) {
  CTraceAccess& t = Trace();
  // Room after last, less one sample: capacity 1000 and last 985 give 15 * 4 - 4 = 56 bytes,
  // enough; last 990 gives 36, nearly full.
  const int64_t freeBytes = (static_cast<int64_t>(area.capacity) - area.last) * kBytesPerSample - kBytesPerSample;
  if (freeBytes > kNearlyFullBytes) return;
  if (freeBytes > 0 && cmd.bStopWhenFull != 0) {
    cmd.bFull = 1;
    return;
  }
  t.SetFlags(kTrgShifting);
  // Reached when last is at capacity - 1 or beyond, or when nearly full without stop-when-full
  // being set.
  if (freeBytes <= 0) {
    area.first = 0;
    area.last = 0;
    area.count = 0;
    ResetWindow(t.digital1.load());
    ResetWindow(t.digital2.load());
    if (uint16_t* bank = t.Bank()) {
      const size_t n = std::min(t.BankEntries(), static_cast<size_t>(area.capacity));
      std::memset(bank, 0, n * sizeof(uint16_t));
    }
  } else {
    // Keep the newest half of the buffer.
    const int32_t last = area.last;  // a copy: the record is packed
    // nBufferSize / 8 is half the capacity of size / 4 samples: with 4000 bytes and last 990,
    // shift = 990 - 500 + 1 = 491, leaving samples 0-499.
    const int32_t shift = std::clamp(last - cmd.nBufferSize / 8 + 1, 0, last);
    ShiftToFront(area, shift);
    ShiftLanes(t.digital1.load(), shift, area.last);
    ShiftLanes(t.digital2.load(), shift, area.last);
  }
  t.SetFlags(kTrgShifted);
  t.ClearFlags(kTrgShifting);
  // Sample positions have moved, so both trigger searches restart from the front.
  t.searchStart[kRealTimeIndex] = 0;
  t.searchStart[kHistoricalIndex] = 0;
}

}  // namespace tracvel
