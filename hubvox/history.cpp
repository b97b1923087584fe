#include "history.h"

#include <sys/mman.h>

#include <new>

namespace hubvox {
namespace {

constexpr size_t kHugePage = size_t{2} << 20;
// Room for the full history of the largest data messages; only what is
// touched takes memory.
constexpr size_t kHistoryReserve = size_t{64} << 20;

size_t RoundUp(size_t n, size_t to) { return (n + to - 1) / to * to; }

}  // namespace

HugePageArena::HugePageArena(size_t reserveBytes) {
  // One huge page more than asked, so that the blocks start on a huge-page
  // boundary and every huge page of them can be backed whole.
  const size_t mapped = RoundUp(reserveBytes, kHugePage) + kHugePage;
  void* p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) return;
  base_ = static_cast<char*>(p);
  size_ = mapped;
  char* aligned = reinterpret_cast<char*>(RoundUp(reinterpret_cast<uintptr_t>(base_), kHugePage));
  used_ = static_cast<size_t>(aligned - base_);
  // Without huge pages (not offered, or refused) the arena still works,
  // page by page.
  madvise(aligned, size_ - used_, MADV_HUGEPAGE);
}

HugePageArena::~HugePageArena() {
  if (base_) munmap(base_, size_);
}

void* HugePageArena::do_allocate(size_t bytes, size_t alignment) {
  const size_t start = RoundUp(used_, alignment);
  if (base_ && start <= size_ && bytes <= size_ - start) {
    used_ = start + bytes;
    return base_ + start;
  }
  return ::operator new(bytes, std::align_val_t(alignment));
}

void HugePageArena::do_deallocate(void* p, size_t /*bytes*/, size_t alignment) {
  const char* c = static_cast<const char*>(p);
  if (base_ && c >= base_ && c < base_ + size_) return;  // kept until the arena ends
  // The unsized form: clang leaves sized deallocation off by default, and
  // the fuzz and sanitizer builds are made with clang.
  ::operator delete(p, std::align_val_t(alignment));
}

MessageHistory::MessageHistory(size_t capacity) : capacity_(capacity), arena_(kHistoryReserve) {}

void MessageHistory::Add(uint8_t type, const ChannelInfo& channel, const Bytes& message) {
  if (events_.size() >= capacity_) events_.pop_front();
  Event& e = events_.emplace_back();
  e.type = type;
  e.handle = channel.handle;
  e.station = channel.station;
  e.portKey = channel.portKey;
  e.message.assign(message.begin(), message.end());
}

}  // namespace hubvox
