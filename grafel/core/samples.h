// Reading loaded samples by their type without a branch per sample.
#pragma once

#include <cstdint>
#include <type_traits>
#include <variant>
#include <vector>

#include "records.h"

namespace grafel {

// A sample as the control compares and plots it: the 8-bit and 16-bit types
// widened with or without sign, the 32-bit types as their 32-bit pattern.
template <class T>
inline int32_t RawValue(T v) {
  return static_cast<int32_t>(v);
}

// Calls f with the channel's vector when the channel holds samples.
template <class F>
inline void WithSamples(const SampleArray& array, F&& f) {
  std::visit(
      [&](const auto& v) {
        if constexpr (!std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) f(v);
      },
      array);
}

inline bool SampleAt(const SampleArray& array, int64_t index, int32_t& out) {
  bool found = false;
  WithSamples(array, [&](const auto& v) {
    if (index >= 0 && static_cast<size_t>(index) < v.size()) {
      out = RawValue(v[static_cast<size_t>(index)]);
      found = true;
    }
  });
  return found;
}

inline bool IsUnsignedType(int32_t type) { return type == kUInt16 || type == kUInt32 || type == kUInt8; }

}  // namespace grafel
