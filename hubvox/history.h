// The messages hubvox received (opens, closes and data), the newest kept,
// for the control commands "stats" and "history".
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory_resource>
#include <string>
#include <vector>

#include "channels.h"
#include "wire.h"

namespace hubvox {

// Address space handed out from one reservation that the kernel is asked to
// back with huge pages. Each 4 KB page a process touches for the first time
// costs a fault, and on a virtual machine with shadow page tables two; a
// history that grows by a few hundred bytes per message took one such
// fault every dozen exchanges and doubled the exchange's cost until it was
// full. Blocks are never given back before the arena ends; what does not
// fit comes from the ordinary heap.
class HugePageArena : public std::pmr::memory_resource {
 public:
  explicit HugePageArena(size_t reserveBytes);
  ~HugePageArena() override;
  HugePageArena(const HugePageArena&) = delete;
  HugePageArena& operator=(const HugePageArena&) = delete;

 private:
  void* do_allocate(size_t bytes, size_t alignment) override;
  void do_deallocate(void* p, size_t bytes, size_t alignment) override;
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

  char* base_ = nullptr;
  size_t size_ = 0;
  size_t used_ = 0;
};

class MessageHistory {
 public:
  // Its texts and bytes live in the history's memory as the event does.
  struct Event {
    using allocator_type = std::pmr::polymorphic_allocator<>;
    explicit Event(const allocator_type& memory) : portKey(memory), message(memory) {}

    uint8_t type = 0;
    int32_t handle = -1;  // the channel, port and station the message concerned
    int station = 0;
    std::pmr::string portKey;
    std::pmr::vector<uint8_t> message;  // the whole manager message as received
  };

  explicit MessageHistory(size_t capacity);

  // Keeps a copy of the message, dropping the oldest one when full (one for
  // one, so that the memory stays where it is).
  void Add(uint8_t type, const ChannelInfo& channel, const Bytes& message);
  void Clear() { events_.clear(); }
  const std::pmr::deque<Event>& events() const { return events_; }

 private:
  size_t capacity_;
  HugePageArena arena_;
  std::pmr::unsynchronized_pool_resource pool_{&arena_};
  std::pmr::deque<Event> events_{&pool_};
};

}  // namespace hubvox
