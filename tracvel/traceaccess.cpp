/*
 * Implements the shared trace object. It records which channel arrays the library allocated so
 * that only those are ever freed, and registers areas by id in a real-time and a historical table.
 * It publishes each area's window words through atomics and holds the bank array, the open link
 * handles and locked copies of settings. It also owns the single real-time worker thread. Stop
 * requests travel through stopState and the retire and shutdown flags, which WaitOrStop and
 * AbortRequested poll, and StopWorker or RetireWorker must end the worker before anything it
 * writes is freed or replaced.
 */
#include "traceaccess.h"

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace tracvel {
namespace {

// Long enough for a worker blocked in one drive exchange to come back.
constexpr auto kRetireTimeout = std::chrono::seconds(10);
// WaitOrStop and RetireWorker sleep at most this long between checks, so a stop is noticed within
// about 10 ms.
constexpr int kStopPollMs = 10;

}  // namespace

CTraceAccess::CTraceAccess() {
  for (auto& s : searchStart) s = 0;
  for (auto& s : stopState) s = 0;
  for (auto& r : runningId) r = 0;
}

CTraceAccess::~CTraceAccess() {
  // Shutdown and both stop requests are set before the join, so a worker loop that polls
  // AbortRequested or WaitOrStop ends and the join can return.
  shutdown_ = true;
  stopState[kRealTimeIndex] = kStopRequested;
  stopState[kHistoricalIndex] = kStopRequested;
  {
    std::lock_guard<std::mutex> lock(workerMutex_);
    // The worker reads this object; it must be gone before the object is.
    if (worker_.joinable()) worker_.join();
  }
  // The bit planes and bank are freed only after the join, once no worker can still write them.
  planes_.FreeAll();
  FreeBank();
  // Only the arrays this library allocated are freed; the caller's area
  // records may be gone by now, so they are not touched.
  std::lock_guard<std::mutex> lock(allocMutex_);
  for (void* p : owned_) std::free(p);
  owned_.clear();
}

CTraceAccess& Trace() {
  // Built on first call, which the load-time reference in tracestate.cpp makes happen at load, and
  // destroyed at program exit through the destructor above.
  static CTraceAccess object;
  return object;
}

// ---------------------------------------------------------------- arrays

int32_t* CTraceAccess::AllocChannel(size_t bytes, bool zeroed) {
  // A zero request becomes one byte, so a success always yields a non-null pointer that owned_ can
  // record, rather than a null read as failure.
  if (bytes == 0) bytes = 1;
  void* p = zeroed ? std::calloc(bytes, 1) : std::malloc(bytes);
  if (p == nullptr) return nullptr;
  std::lock_guard<std::mutex> lock(allocMutex_);
  owned_.insert(p);
  return static_cast<int32_t*>(p);
}

// Only pointers found in owned_ are freed; null, a caller's array or one already freed returns
// false and is left untouched, so freeing twice through here is harmless.
bool CTraceAccess::FreeChannel(int32_t* p) {
  if (p == nullptr) return false;
  {
    std::lock_guard<std::mutex> lock(allocMutex_);
    auto it = owned_.find(p);
    if (it == owned_.end()) return false;
    owned_.erase(it);
  }
  // The pointer has already left owned_, so free runs outside the lock without another thread
  // finding it.
  std::free(p);
  return true;
}

void CTraceAccess::FreeAreaArrays(stTraceArea* area) {
  if (area == nullptr) return;
  // The record is packed: its array addresses are copied, never referred to.
  for (int k = 0; k < 4; ++k) {
    FreeChannel(area->data[k]);
    area->data[k] = nullptr;
  }
}

// ---------------------------------------------------------------- tables

bool CTraceAccess::AllocateArea(int id, stTraceArea* area, unsigned size, bool historical) {
  if (id < kFirstAreaId || id > kLastAreaId || area == nullptr) return false;
  int32_t* arrays[4] = {};
  for (int32_t*& a : arrays) {
    // Historical arrays are left unzeroed, real-time ones are zeroed.
    a = AllocChannel(size, !historical);
    if (a == nullptr) {
      // Slots not yet reached are still null and FreeChannel ignores them; if the third allocation
      // fails, only the first two are freed.
      for (int32_t* got : arrays) FreeChannel(got);
      for (int k = 0; k < 4; ++k) area->data[k] = nullptr;
      errorCode = kErrAllocation;
      return false;
    }
  }
  // The area gets its addresses only after all four succeed, so a failure leaves it with null
  // addresses, never a partial set.
  for (int k = 0; k < 4; ++k) area->data[k] = arrays[k];
  std::lock_guard<std::mutex> lock(tableMutex_);
  (historical ? historicalAreas_ : realTimeAreas_)[id] = area;
  return true;
}

bool CTraceAccess::DeleteArea(int id, bool historical) {
  if (id < kFirstAreaId || id > kLastAreaId) return false;
  // The worker must end before the arrays it may be writing are freed; the table entry itself
  // stays, and an id with no area still returns true.
  StopWorkerFilling(id, historical);
  stTraceArea* area = nullptr;
  {
    std::lock_guard<std::mutex> lock(tableMutex_);
    area = (historical ? historicalAreas_ : realTimeAreas_)[id];
  }
  FreeAreaArrays(area);
  return true;
}

bool CTraceAccess::SetUpArea(int mode, int id, stTraceArea* area, unsigned bytes, int32_t capacity) {
  const int m = ModeIndex(mode);
  FreeAreaArrays(area);
  if (!AllocateArea(id, area, bytes, m == kHistoricalIndex)) return false;
  runningId[m] = id;
  area->capacity = capacity;
  area->count = 0;
  area->first = 0;
  area->last = 0;
  // Bit 5 of byte 1 of the mode's parameter copy: for byte 0xA0, (0xA0 >> 5) & 1 gives 1.
  area->ch4Source = (ParamCopy(mode).b[1] >> 5) & 1;
  area->state = kAreaRunning;
  // The empty window is published before the stop state changes, so a reader that sees the new
  // stop state also finds the reset words.
  PublishArea(mode, *area);
  stopState[m] = kStopSetUp;
  // A new trace searches its own samples from the start.
  searchStart[m] = 0;
  return true;
}

void CTraceAccess::PublishArea(int mode, const stTraceArea& area) {
  PublishedWords& p = published_[ModeIndex(mode)];
  // Each word is its own atomic, so a reader racing two publications can get words from both;
  // state is stored last.
  p.first.store(area.first, std::memory_order_release);
  p.last.store(area.last, std::memory_order_release);
  p.count.store(area.count, std::memory_order_release);
  p.state.store(area.state, std::memory_order_release);
}

int32_t CTraceAccess::PublishedArea(int mode, int32_t* count, int32_t* first, int32_t* last) const {
  const PublishedWords& p = published_[ModeIndex(mode)];
  const int32_t state = p.state.load(std::memory_order_acquire);
  if (count != nullptr) *count = p.count.load(std::memory_order_acquire);
  if (first != nullptr) *first = p.first.load(std::memory_order_acquire);
  if (last != nullptr) *last = p.last.load(std::memory_order_acquire);
  return state;
}

// ---------------------------------------------------------------- bank

bool CTraceAccess::AllocBank(unsigned size) {
  FreeBank();
  // An odd size rounds down: 7 gives 6 bytes and 3 entries; 0 still allocates 2 bytes but reports
  // 0 entries.
  const size_t bytes = size & ~1u;
  auto* p = static_cast<uint16_t*>(std::calloc(bytes > 0 ? bytes : 2, 1));
  if (p == nullptr) return false;
  std::lock_guard<std::mutex> lock(bankMutex_);
  bank_ = p;
  bankEntries_ = bytes / 2;
  return true;
}

void CTraceAccess::FreeBank() {
  std::lock_guard<std::mutex> lock(bankMutex_);
  // Bank() reads without the lock, so the pointer is cleared before the memory is freed.
  uint16_t* p = bank_.exchange(nullptr);
  bankEntries_ = 0;
  std::free(p);
}

// ---------------------------------------------------------------- links

void CTraceAccess::LinkOpened(int handle) {
  std::lock_guard<std::mutex> lock(linkMutex_);
  // A multiset: a handle opened twice counts twice and needs two closes; openLinks_ mirrors its
  // size so Connected needs no lock.
  links_.insert(handle);
  openLinks_ = static_cast<int>(links_.size());
}

bool CTraceAccess::LinkClosing(int handle) {
  std::lock_guard<std::mutex> lock(linkMutex_);
  auto it = links_.find(handle);
  if (it == links_.end()) return false;
  // Erases one occurrence only.
  links_.erase(it);
  openLinks_ = static_cast<int>(links_.size());
  return true;
}

// ---------------------------------------------------------------- copies

void CTraceAccess::SetSettingsPath(const std::string& path) {
  std::lock_guard<std::mutex> lock(pathMutex_);
  settingsPath_ = path;
}

std::string CTraceAccess::SettingsPath() const {
  std::lock_guard<std::mutex> lock(pathMutex_);
  return settingsPath_;
}

void CTraceAccess::SetParamCopy(int mode, const stTraceParam& block) {
  std::lock_guard<std::mutex> lock(paramMutex_);
  params_[ModeIndex(mode)] = block;
}

stTraceParam CTraceAccess::ParamCopy(int mode) const {
  std::lock_guard<std::mutex> lock(paramMutex_);
  return params_[ModeIndex(mode)];
}

void CTraceAccess::SetTrigger(const TriggerSettings& settings) {
  std::lock_guard<std::mutex> lock(triggerMutex_);
  trigger_ = settings;
}

TriggerSettings CTraceAccess::Trigger() const {
  std::lock_guard<std::mutex> lock(triggerMutex_);
  return trigger_;
}

void CTraceAccess::SetTriggerResult(uint16_t flags, int16_t channel, int16_t position) {
  // Three separate stores: a concurrent getTrgStatus can see old and new values mixed.
  trgChannel = channel;
  trgPosition = position;
  trgFlags = flags;
}

// ---------------------------------------------------------------- worker

bool CTraceAccess::RetireWorker() {
  std::lock_guard<std::mutex> lock(workerMutex_);
  if (!worker_.joinable()) return true;
  if (workerRunning_.load()) {
    // A worker still running after the timeout stays joinable with retire_ left set, so
    // AbortRequested keeps telling it to end.
    retire_ = true;
    stopState[kRealTimeIndex] = kStopRequested;
    const auto deadline = std::chrono::steady_clock::now() + kRetireTimeout;
    while (workerRunning_.load() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(kStopPollMs));
    if (workerRunning_.load()) return false;
  }
  worker_.join();
  retire_ = false;
  return true;
}

void CTraceAccess::StopWorkerFilling(int id, bool historical) {
  // Historical traces run on the caller's thread and have no worker.
  if (!historical && runningId[kRealTimeIndex].load() == id) StopWorker();
}

void CTraceAccess::StopWorker() {
  std::lock_guard<std::mutex> lock(workerMutex_);
  if (!worker_.joinable()) return;
  if (workerRunning_.load()) {
    retire_ = true;
    stopState[kRealTimeIndex] = kStopRequested;
  }
  // No timeout: the join lasts as long as the worker's body; retire_ is cleared afterwards so the
  // next worker does not start already aborted.
  worker_.join();
  retire_ = false;
}

bool CTraceAccess::WaitOrStop(int mode, int ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    // Both stop checks run before the deadline check, so ms 0 still reports a pending stop; ms 25
    // sleeps 10, 10 and 5 ms, then returns false.
    if (AbortRequested()) return true;
    if (stopState[ModeIndex(mode)].load() == kStopRequested) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    const auto step = std::min<std::chrono::steady_clock::duration>(deadline - now, std::chrono::milliseconds(kStopPollMs));
    std::this_thread::sleep_for(step);
  }
}

}  // namespace tracvel
