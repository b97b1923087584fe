// The library's one trace object: the state that the trace views' thread
// and the acquisition workers share. Words that both sides touch are
// atomics; tables and copies that only change while no worker runs are
// guarded by small mutexes so that a getter never sees half a record.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "bitplanes.h"
#include "tracvel.h"

namespace tracvel {

// Index of a mode's state: 0 real-time, 1 historical.
inline int ModeIndex(int mode) { return mode == kModeRealTime ? 0 : 1; }
constexpr int kRealTimeIndex = 0;
constexpr int kHistoricalIndex = 1;

// Trigger settings of the last WriteSourceInf.
struct TriggerSettings {
  int16_t analogChannel = 0;
  float level = 0.0f;
  int16_t edge = 0;
  int16_t preTrigger = 0;
  int16_t digitalChannel = 0;
  std::array<int16_t, 8> enables{};
  std::array<int16_t, 8> codes{};
  std::array<int16_t, 3> kept{};

  bool AnyDigitalEnabled() const {
    for (int16_t e : enables)
      if (e != 0) return true;
    return false;
  }
};

// Arguments a start stores without using them.
struct KeptStartArguments {
  int values[8] = {};
  int pointed = 0;
  short last = 0;
};

class CTraceAccess {
 public:
  CTraceAccess();
  ~CTraceAccess();
  CTraceAccess(const CTraceAccess&) = delete;
  CTraceAccess& operator=(const CTraceAccess&) = delete;

  // --- channel arrays: the library frees only what it allocated itself
  int32_t* AllocChannel(size_t bytes, bool zeroed);
  // Frees p when the library allocated it; true when it did.
  bool FreeChannel(int32_t* p);

  // --- area tables
  // Gives the area four arrays of size bytes (zeroed for the real-time
  // table) and registers it under id.
  bool AllocateArea(int id, stTraceArea* area, unsigned size, bool historical);
  bool DeleteArea(int id, bool historical);
  // Frees the four arrays of an area (only those of the library) and
  // clears their addresses.
  void FreeAreaArrays(stTraceArea* area);
  // Gives the area of a new trace of mode fresh arrays of bytes each,
  // registers it under id and marks it running with an empty window of
  // capacity samples.
  bool SetUpArea(int mode, int id, stTraceArea* area, unsigned bytes, int32_t capacity);

  // --- what a caller may read of the area a trace fills. The area records
  // are packed and cannot hold atomics, so a trace publishes the area's
  // words here (release) after every change; a caller that has loaded them
  // (acquire) may read the area's samples up to the published last.
  void PublishArea(int mode, const stTraceArea& area);
  // Held by the real-time worker while it changes its area, and by readers
  // of that area on other threads (TrgLockArea).
  std::recursive_mutex& AreaMutex() { return areaMutex_; }
  // The published state of the mode's area; count, first and last when
  // their pointers are not null.
  int32_t PublishedArea(int mode, int32_t* count, int32_t* first, int32_t* last) const;

  // --- before the caller frees what a worker writes: stops the real-time
  // worker and waits for it as long as it takes (its drive exchange is
  // bounded by the drive link), when it fills the area registered under id,
  // or in any case for the bank array.
  void StopWorkerFilling(int id, bool historical);
  void StopWorker();

  // --- bank status array
  bool AllocBank(unsigned size);
  void FreeBank();
  uint16_t* Bank() const { return bank_.load(); }
  size_t BankEntries() const { return bankEntries_.load(); }

  // --- links opened through TrgNetOpen
  void LinkOpened(int handle);
  // True when handle was open (it is then forgotten).
  bool LinkClosing(int handle);
  bool Connected() const { return openLinks_.load() > 0; }

  // --- settings file of the last parameter read or write
  void SetSettingsPath(const std::string& path);
  std::string SettingsPath() const;

  // --- parameter block copies
  void SetParamCopy(int mode, const stTraceParam& block);
  stTraceParam ParamCopy(int mode) const;

  // --- trigger settings
  void SetTrigger(const TriggerSettings& settings);
  TriggerSettings Trigger() const;
  void SetTriggerResult(uint16_t flags, int16_t channel, int16_t position);

  // --- wave-print records
  std::mutex& WaveMutex() { return waveMutex_; }
  stWaveInfForPrint& Wave(int mode) { return wave_[ModeIndex(mode)]; }

  BitPlanes& Planes() { return planes_; }

  // --- the acquisition worker of the real-time mode
  // Asks a worker that still runs to stop and waits for it; false when it
  // did not end in time (nothing new may start then).
  bool RetireWorker();
  template <class F>
  bool StartWorker(F&& body);
  // Waits up to ms for the stop state of the mode or library shutdown; true
  // when the wait was cut short.
  bool WaitOrStop(int mode, int ms);
  // True when the library unloads or a new trace retires the worker: every
  // worker loop ends then, whatever its stop rules say.
  bool AbortRequested() const { return shutdown_.load() || retire_.load(); }

  // Shared words.
  std::array<std::atomic<int32_t>, 2> searchStart{};
  std::atomic<int16_t> errorCode{0};
  std::array<std::atomic<int16_t>, 2> stopState{};
  std::atomic<uint16_t> status{0};
  std::atomic<uint16_t> trgFlags{0};
  std::atomic<int16_t> trgChannel{0};
  std::atomic<int16_t> trgPosition{0};
  std::array<std::atomic<int32_t>, 2> runningId{};
  std::atomic<int32_t> period{0};
  std::atomic<stDigitalArea*> digital1{nullptr};
  std::atomic<stDigitalArea*> digital2{nullptr};
  std::atomic<int16_t> monitorKind{0};
  std::atomic<int32_t> monitorId{0};
  std::atomic<int16_t> monitorValue{0};
  std::atomic<bool> monitorChanged{false};
  KeptStartArguments kept;

  void OrStatus(uint16_t bits) { status.fetch_or(bits); }
  void SetFlags(uint16_t bits) { trgFlags.fetch_or(bits); }
  void ClearFlags(uint16_t bits) { trgFlags.fetch_and(static_cast<uint16_t>(~bits)); }

 private:
  mutable std::mutex allocMutex_;
  std::set<void*> owned_;

  mutable std::mutex tableMutex_;
  std::array<stTraceArea*, kLastAreaId + 1> realTimeAreas_{};
  std::array<stTraceArea*, kLastAreaId + 1> historicalAreas_{};

  mutable std::mutex bankMutex_;
  std::atomic<uint16_t*> bank_{nullptr};
  std::atomic<size_t> bankEntries_{0};

  mutable std::mutex linkMutex_;
  std::multiset<int> links_;
  std::atomic<int> openLinks_{0};

  mutable std::mutex pathMutex_;
  std::string settingsPath_;

  mutable std::mutex paramMutex_;
  std::array<stTraceParam, 2> params_{};

  mutable std::mutex triggerMutex_;
  TriggerSettings trigger_;

  std::mutex waveMutex_;
  std::array<stWaveInfForPrint, 2> wave_{};

  BitPlanes planes_;

  struct PublishedWords {
    std::atomic<int32_t> state{kAreaSetUp};
    std::atomic<int32_t> count{0};
    std::atomic<int32_t> first{0};
    std::atomic<int32_t> last{0};
  };
  std::array<PublishedWords, 2> published_;
  std::recursive_mutex areaMutex_;

  std::mutex workerMutex_;
  std::thread worker_;
  std::atomic<bool> workerRunning_{false};
  std::atomic<bool> shutdown_{false};
  std::atomic<bool> retire_{false};
};

// The one trace object, constructed when the library is loaded.
CTraceAccess& Trace();

template <class F>
bool CTraceAccess::StartWorker(F&& body) {
  std::lock_guard<std::mutex> lock(workerMutex_);
  if (worker_.joinable()) {
    if (workerRunning_.load()) return false;
    worker_.join();
  }
  workerRunning_ = true;
  try {
    worker_ = std::thread([this, body = std::forward<F>(body)]() mutable {
      body();
      workerRunning_ = false;
    });
  } catch (...) {
    workerRunning_ = false;
    return false;
  }
  return true;
}

}  // namespace tracvel
