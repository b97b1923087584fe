// Memory that a host lends to a component by number. Interfaces that carry
// host addresses in 32-bit properties carry a handle of this process-wide
// table instead: the host lends a span and writes the handle; the component
// resolves it while one of its calls runs. An unknown handle resolves to
// nothing, so a stale or made-up number can never reach memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "wintypes.h"

namespace platform::dispatch {

struct LentSpan {
  const void* data = nullptr;
  size_t bytes = 0;
  bool known = false;  // the handle names a lent span (which may be empty)
  bool valid() const { return known; }
};

class TAVREL_EXPORT HandleRegistry {
 public:
  // A new non-zero handle for the span, 0 when data is null for a span that
  // is not empty. The host keeps the memory alive until it revokes the
  // handle.
  static uint32_t Lend(const void* data, size_t bytes);
  // Points an existing handle at another span (a buffer that was
  // reallocated); false for an unknown handle or null data of a span that
  // is not empty.
  static bool Update(uint32_t handle, const void* data, size_t bytes);
  static bool Revoke(uint32_t handle);
  static LentSpan Resolve(uint32_t handle);
};

// Lends a span for the object's lifetime.
class TAVREL_EXPORT LentMemory {
 public:
  LentMemory() = default;
  LentMemory(const void* data, size_t bytes);
  ~LentMemory();
  LentMemory(LentMemory&& other) noexcept;
  LentMemory& operator=(LentMemory&& other) noexcept;
  LentMemory(const LentMemory&) = delete;
  LentMemory& operator=(const LentMemory&) = delete;

  uint32_t handle() const { return handle_; }
  // The handle as the value of a 32-bit signed property.
  int32_t property() const { return static_cast<int32_t>(handle_); }

 private:
  uint32_t handle_ = 0;
};

}  // namespace platform::dispatch
