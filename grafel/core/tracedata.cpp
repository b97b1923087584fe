// Copying the samples to show out of memory the host lends, or out of raw
// sample files.
#include <algorithm>
#include <bit>
#include <type_traits>
#include <cstdio>
#include <cstring>
#include <new>

#include "dispatch/handles.h"
#include "model.h"
#include "paths.h"
#include "samples.h"

namespace grafel {

namespace {

using platform::dispatch::HandleRegistry;
using platform::dispatch::LentSpan;

// Bytes per element of a sample type; any type other than the 16- and 32-bit ones counts as one
// byte, matching the 8-bit fallback in MakeArray.
size_t SampleSize(int32_t type) {
  switch (type) {
    case kInt16:
    case kUInt16: return 2;
    case kInt32:
    case kUInt32: return 4;
    default: return 1;
  }
}

LentSpan Lent(int32_t handleProperty) { return HandleRegistry::Resolve(static_cast<uint32_t>(handleProperty)); }

// An array of the type with count elements, all zero.
SampleArray MakeArray(int32_t type, int32_t count) {
  // Callers pass counts that are never negative (CountFromHost clamps at zero); a negative count
  // would turn into a huge size here.
  const size_t n = static_cast<size_t>(count);
  switch (type) {
    case kInt16: return std::vector<int16_t>(n);
    case kInt32: return std::vector<int32_t>(n);
    case kInt8: return std::vector<int8_t>(n);
    case kUInt16: return std::vector<uint16_t>(n);
    case kUInt32: return std::vector<uint32_t>(n);
    default: return std::vector<uint8_t>(n);
  }
}

void* ArrayData(SampleArray& array) {
  return std::visit(
      [](auto& v) -> void* {
        // An empty slot has no storage, so callers get nullptr and must copy nothing into it.
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) return nullptr;
        else return v.data();
      },
      array);
}

// Raw sample files hold little-endian values.
template <class T>
void FromLittleEndian(std::vector<T>& values) {
  // Only multi-byte types on a big-endian host are touched; everywhere else this is a no-op.
  if constexpr (sizeof(T) > 1 && std::endian::native == std::endian::big) {
    for (T& v : values) {
      auto u = static_cast<std::make_unsigned_t<T>>(v);
      std::make_unsigned_t<T> r = 0;
      // Byte i of the stored value is shifted in from the top, reversing the bytes: for a 16-bit
      // 0x1234, r becomes 0x34 and then 0x3412.
      for (size_t i = 0; i < sizeof(T); ++i) r = static_cast<decltype(r)>((r << 8) | ((u >> (8 * i)) & 0xFF));
      v = static_cast<T>(r);
    }
  }
}

// Reads up to bytes from the file into data; the rest stays zero. False
// when the file does not open.
bool ReadRawFile(const std::string& path, void* data, size_t bytes) {
  FILE* f = platform::OpenFile(path, "rb");
  if (!f) return false;
  // A short file is not an error: the caller zero-filled data, so unread bytes stay zero. With
  // zero bytes, fread is not called at all.
  size_t done = bytes ? std::fread(data, 1, bytes, f) : 0;
  (void)done;
  std::fclose(f);
  return true;
}

}  // namespace

// The status array is left as it is; LoadTraceData clears it separately.
void GrafelModel::FreeTraceData() {
  data_.count = 0;
  for (auto& slot : data_.channels) slot = stChannelSlot{};
  for (auto& lane : data_.dg) lane = DigitalLane{};
  for (auto& lane : data_.grg) lane = DigitalLane{};
}

bool GrafelModel::DigitalLanesUsed() const {
  // Lanes are needed when the digital display of channel 3 or 4 is on while that analog channel
  // itself is off.
  return (p_.DChCh4Enable != 0 && p_.Ch4Enable == 0) || (p_.DChCh3Enable != 0 && p_.Ch3Enable == 0);
}

int32_t GrafelModel::CountFromHost() const {
  // TraceSelect picks the real-time container over the history one; the first int32 of its lent
  // memory is the sample count.
  const int32_t handle = p_.TraceSelect != 0 ? p_.TraceRealCont : p_.TraceHistCont;
  const LentSpan span = Lent(handle);
  // A missing or too-short span means no samples, and a negative count becomes zero.
  if (!span.valid() || span.bytes < sizeof(int32_t)) return 0;
  int32_t count = 0;
  std::memcpy(&count, span.data, sizeof count);
  return std::max(count, 0);
}

int32_t GrafelModel::ClampCountToLentSpans(int32_t count) const {
  // Memory the host lends is never read past its end: the count shrinks to
  // the shortest span that this load reads.
  auto clamp = [&count](int32_t handle, size_t elementSize) {
    const LentSpan span = Lent(handle);
    if (!span.valid()) return;  // reported by the load itself
    const size_t elements = span.bytes / elementSize;
    if (elements < static_cast<size_t>(count)) count = static_cast<int32_t>(elements);
  };
  // One uint16 of status per sample. For example, with a count of 1000 and a status span of 1200
  // bytes, 600 elements fit, so the count becomes 600.
  if (p_.TraceSelect != 0) clamp(p_.TraceStatus, sizeof(uint16_t));
  // Samples read from raw files leave the lent channel memory unread, so only the status span
  // limits the count.
  if (p_.TraceRead != 0) return count;
  for (int n = 1; n <= kAnalogChannelCount; ++n) {
    if (p_.L(Family::ChEnable, n) == 0) continue;
    const int32_t type = p_.L(Family::TraceMemDcl, n);
    // Invalid types are skipped here; LoadAnalogChannels rejects them with an error.
    if (type < 0 || type >= kSampleTypeCount) continue;
    clamp(p_.L(Family::TraceMemCh, n), SampleSize(type));
  }
  if (DigitalLanesUsed()) {
    for (int m = 1; m <= kDigitalSignalCount; ++m) {
      clamp(p_.L(Family::TraceMemDg, m), 1);
      clamp(p_.L(Family::TraceMemGrg, m), 1);
    }
  }
  return count;
}

int32_t GrafelModel::LoadTraceData() {
  BusyScope busy(site_, p_.TraceBsy != 0);

  FreeTraceData();
  data_.hasStatus = false;
  data_.status.clear();
  // The count is fixed before anything is copied, so status, channels and lanes all hold
  // data_.count elements.
  const int32_t count = ClampCountToLentSpans(CountFromHost());
  data_.count = count;
  if (p_.TraceSelect != 0) {
    const LentSpan span = Lent(p_.TraceStatus);
    // Without a status span, hasStatus stays false and the load carries on.
    if (span.valid()) {
      try {
        data_.status.assign(static_cast<size_t>(count), 0);
      } catch (const std::bad_alloc&) {
        return kResultError;
      }
      if (count) std::memcpy(data_.status.data(), span.data, static_cast<size_t>(count) * sizeof(uint16_t));
      data_.hasStatus = true;
    }
  }
  // Digital lanes are loaded only after every enabled analog channel has loaded.
  int32_t r = LoadAnalogChannels();
  if (r == kResultOk) r = LoadDigitalSignals();
  return r;
}

int32_t GrafelModel::FillSamples(int channel, int32_t type, stChannelSlot& slot, int32_t count) {
  try {
    // The slot's type is set only after the allocation succeeds; on failure the slot is left
    // empty.
    slot.samples = MakeArray(type, count);
  } catch (const std::bad_alloc&) {
    slot.samples = std::monostate{};
    return kResultError;
  }
  slot.type = type;
  void* dest = ArrayData(slot.samples);
  const size_t bytes = static_cast<size_t>(count) * SampleSize(type);
  if (p_.TraceRead == 0) {
    const LentSpan span = Lent(p_.L(Family::TraceMemCh, channel));
    // Returns kResultError when the allocation fails or the lent span is missing, and 2 when the
    // raw file does not open.
    if (!span.valid()) return kResultError;
    if (bytes) std::memcpy(dest, span.data, bytes);
    return kResultOk;
  }
  if (!ReadRawFile(p_.TracePathBase + p_.S(Family::TraceFileCh, channel), dest, bytes)) return 2;
  std::visit(
      [](auto& v) {
        if constexpr (!std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) FromLittleEndian(v);
      },
      slot.samples);
  return kResultOk;
}

int32_t GrafelModel::LoadAnalogChannels() {
  // Disabled or empty channels keep 0 as both extremes. The properties are written only when every
  // enabled channel has loaded, because an earlier return skips the final loop.
  std::array<float, kAnalogChannelCount> maxima{}, minima{};
  for (int n = 1; n <= kAnalogChannelCount; ++n) {
    if (p_.L(Family::ChEnable, n) == 0) continue;
    const int32_t type = p_.L(Family::TraceMemDcl, n);
    if (type < 0 || type >= kSampleTypeCount) return kResultError;
    stChannelSlot& slot = data_.channels[static_cast<size_t>(n - 1)];
    int32_t r = FillSamples(n, type, slot, data_.count);
    if (r != kResultOk) {
      // Only the failing slot is reset; channels that loaded earlier keep their samples.
      slot = stChannelSlot{};
      return r;
    }
    WithSamples(slot.samples, [&](const auto& v) {
      if (v.empty()) return;
      // Seeding both extremes with the first sample keeps all-negative or all-positive data
      // correct.
      float hi = static_cast<float>(v[0]);
      float lo = hi;
      for (auto s : v) {
        const float f = static_cast<float>(s);
        if (f > hi) hi = f;
        if (f < lo) lo = f;
      }
      maxima[static_cast<size_t>(n - 1)] = hi;
      minima[static_cast<size_t>(n - 1)] = lo;
    });
  }
  for (int n = 1; n <= kAnalogChannelCount; ++n) {
    p_.F(Family::ChDataMax, n) = maxima[static_cast<size_t>(n - 1)];
    p_.F(Family::ChDataMin, n) = minima[static_cast<size_t>(n - 1)];
  }
  return kResultOk;
}

int32_t GrafelModel::FillLane(const std::string& fileName, int32_t handle, DigitalLane& lane, int32_t count) {
  try {
    // The lane is zero-filled first, so a short raw file leaves its tail at zero.
    lane.bytes.assign(static_cast<size_t>(count), 0);
  } catch (const std::bad_alloc&) {
    return kResultError;
  }
  if (p_.TraceRead == 0) {
    const LentSpan span = Lent(handle);
    if (!span.valid()) return kResultError;
    if (count) std::memcpy(lane.bytes.data(), span.data, static_cast<size_t>(count));
  } else if (!ReadRawFile(p_.TracePathBase + fileName, lane.bytes.data(), static_cast<size_t>(count))) {
    return 2;
  }
  // exists marks a lane that loaded successfully; after a failure the lane stays marked absent.
  lane.exists = true;
  return kResultOk;
}

int32_t GrafelModel::LoadDigitalSignals() {
  if (!DigitalLanesUsed()) return kResultOk;
  // For each signal the dg lane is loaded before the grg lane. The first failure stops the loop,
  // so later lanes stay as FreeTraceData left them.
  for (int m = 1; m <= kDigitalSignalCount; ++m) {
    auto& dg = data_.dg[static_cast<size_t>(m - 1)];
    int32_t r = FillLane(p_.S(Family::TraceFileDg, m), p_.L(Family::TraceMemDg, m), dg, data_.count);
    if (r != kResultOk) return r;
    auto& grg = data_.grg[static_cast<size_t>(m - 1)];
    r = FillLane(p_.S(Family::TraceFileGrg, m), p_.L(Family::TraceMemGrg, m), grg, data_.count);
    if (r != kResultOk) return r;
  }
  return kResultOk;
}

}  // namespace grafel
