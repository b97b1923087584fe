/*
 * Keeps one process-wide table from handle numbers to lent spans, guarded by a shared_mutex. Lend,
 * Update and Revoke take it exclusively; Resolve takes it shared, so lookups run in parallel.
 * LentMemory ties a handle to an object's lifetime and revokes it on destruction; moves hand the
 * handle over.
 */
#include "dispatch/handles.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <utility>

namespace platform::dispatch {

namespace {

struct Table {
  std::shared_mutex mutex;
  std::unordered_map<uint32_t, LentSpan> spans;
  // Handles start high so that small numbers written by mistake (counts,
  // flags) never name a span.
  uint32_t next = 0x00010000;
};

Table& TheTable() {
  static Table table;
  return table;
}

}  // namespace

uint32_t HandleRegistry::Lend(const void* data, size_t bytes) {
  if (!data && bytes != 0) return 0;
  Table& t = TheTable();
  std::unique_lock lock(t.mutex);
  uint32_t handle = t.next;
  while (handle == 0 || t.spans.count(handle)) ++handle;
  t.next = handle + 1;
  // known is set even for an empty span, so Resolve tells an empty lent span from an unknown
  // handle.
  t.spans.emplace(handle, LentSpan{data, bytes, true});
  return handle;
}

bool HandleRegistry::Update(uint32_t handle, const void* data, size_t bytes) {
  if (!data && bytes != 0) return false;
  Table& t = TheTable();
  std::unique_lock lock(t.mutex);
  auto it = t.spans.find(handle);
  if (it == t.spans.end()) return false;
  // The handle number stays the same, so values already written into properties keep resolving.
  it->second = LentSpan{data, bytes, true};
  return true;
}

bool HandleRegistry::Revoke(uint32_t handle) {
  Table& t = TheTable();
  std::unique_lock lock(t.mutex);
  return t.spans.erase(handle) > 0;
}

LentSpan HandleRegistry::Resolve(uint32_t handle) {
  if (handle == 0) return {};
  Table& t = TheTable();
  std::shared_lock lock(t.mutex);
  auto it = t.spans.find(handle);
  // A copy is returned. The host keeps the memory alive until it revokes the handle.
  return it == t.spans.end() ? LentSpan{} : it->second;
}

LentMemory::LentMemory(const void* data, size_t bytes) : handle_(HandleRegistry::Lend(data, bytes)) {}

LentMemory::~LentMemory() {
  if (handle_) HandleRegistry::Revoke(handle_);
}

// The source is left holding 0, so its destructor revokes nothing.
LentMemory::LentMemory(LentMemory&& other) noexcept : handle_(std::exchange(other.handle_, 0)) {}

LentMemory& LentMemory::operator=(LentMemory&& other) noexcept {
  if (this != &other) {
    // Any handle this object already holds is revoked before the other's is taken.
    if (handle_) HandleRegistry::Revoke(handle_);
    handle_ = std::exchange(other.handle_, 0);
  }
  return *this;
}

}  // namespace platform::dispatch
