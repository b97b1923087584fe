#include "parvio/paraset.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <new>

// A set is 4.8 MB. From the heap, each new one was faulted in 4 KB page by
// page, some 1,200 faults and 60 ms on a virtual machine with shadow page
// tables, for every read, comparison or file opened. It comes instead from
// the system directly, aligned to and backed by huge pages where the system
// offers them (a few faults). Builds with the address or thread checker
// keep the heap, whose checks cover the set.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PARVIO_SETS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define PARVIO_SETS_FROM_HEAP 1
#endif
#endif

namespace {

constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kSetMapping = (sizeof(stParaSet) + kHugePage - 1) / kHugePage * kHugePage;
static_assert(kHugePage % kParaSetAlignment == 0);

}  // namespace

#ifdef PARVIO_SETS_FROM_HEAP
stParaSet* NewParaSet() { return new (std::align_val_t{kParaSetAlignment}) stParaSet(); }
void DeleteParaSet(stParaSet* set) {
  if (set) ::operator delete(set, std::align_val_t{kParaSetAlignment});
}
#else
stParaSet* NewParaSet() {
  // A huge page more than needed, then what lies before the first huge-page
  // boundary and after the set's huge pages goes back.
  const size_t reserved = kSetMapping + kHugePage;
  void* p = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  char* start = static_cast<char*>(p);
  char* aligned = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(start) + kHugePage - 1) & ~(kHugePage - 1));
  if (aligned > start) munmap(start, static_cast<size_t>(aligned - start));
  const size_t after = reserved - static_cast<size_t>(aligned - start) - kSetMapping;
  if (after > 0) munmap(aligned + kSetMapping, after);
  madvise(aligned, kSetMapping, MADV_HUGEPAGE);
  return new (aligned) stParaSet;  // the system's pages come zeroed
}

void DeleteParaSet(stParaSet* set) {
  if (set) munmap(set, kSetMapping);
}
#endif

extern "C" void srvPrd_Parameter_Copy(const stParaSet* src, stParaSet* dst) {
  if (!src || !dst || src == dst) return;
  std::memcpy(dst, src, sizeof(stParaSet));
}
