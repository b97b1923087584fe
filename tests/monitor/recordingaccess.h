// A drive stand-in for the monitor tests that records every call's begin
// and end and the most calls ever in flight at once, and then hands each
// call on to the drive behind it.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "monitor/core/dminterface.h"

namespace monitortest {

// Each drive call is wrapped so that "begin <kind>" is logged before the call reaches the inner
// drive and "end <kind>" after it returns. A completed call therefore leaves exactly two entries,
// and an odd log size means a call is still running.
class RecordingAccess : public monitor::DriveAccess {
 public:
  explicit RecordingAccess(monitor::DriveAccess& inner) : inner_(inner) {}

  int ReadOne(int16_t station, BYTE code, BYTE group, int16_t* value, int16_t* status) override {
    // The kind strings ("read", "readmany", "monitor", "write", "model") are what WaitBegun
    // matches against. The lambda captures by reference, which is fine because Around runs it
    // before returning.
    return Around("read", [&] { return inner_.ReadOne(station, code, group, value, status); });
  }
  int ReadMany(int16_t station, BYTE firstCode, BYTE group, BYTE count, int16_t* values, int16_t* status) override {
    return Around("readmany", [&] { return inner_.ReadMany(station, firstCode, group, count, values, status); });
  }
  int ReadMonitor(int16_t station, int count, const BYTE* codes, const BYTE* groups, int* replyCount,
                  int16_t* status, int16_t* values, int16_t* statuses) override {
    return Around("monitor", [&] {
      return inner_.ReadMonitor(station, count, codes, groups, replyCount, status, values, statuses);
    });
  }
  int WriteOne(int16_t station, const stParaEntry* entry, int16_t* status) override {
    return Around("write", [&] { return inner_.WriteOne(station, entry, status); });
  }
  int ModelText(int16_t station, char* modelText) override {
    return Around("model", [&] { return inner_.ModelText(station, modelText); });
  }

  // Returns a copy taken under the lock, so a test thread can inspect it while a worker thread
  // keeps appending.
  std::vector<std::string> Log() {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_;
  }
  // Read without the mutex; the atomic makes this lock-free read well defined.
  int MostInFlight() const { return mostInFlight_; }
  // Waits until a call of the kind has begun.
  bool WaitBegun(const std::string& kind, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate is checked first and then again after each notify from Note. The call returns
    // false if no matching begin entry appears within the limit.
    return changed_.wait_for(lock, limit, [&] { return Contains("begin " + kind); });
  }

 private:
  template <typename Call>
  int Around(const char* kind, Call call) {
    // The count goes up before the inner call, so the call counts as in flight for as long as the
    // inner drive takes.
    Note(std::string("begin ") + kind, +1);
    int result = call();
    Note(std::string("end ") + kind, -1);
    return result;
  }
  void Note(const std::string& entry, int step) {
    std::lock_guard<std::mutex> lock(mutex_);
    inFlight_ += step;
    // For example, begin A brings inFlight to 1 and most to 1, begin B brings both to 2, and end A
    // drops inFlight to 1 while most stays at 2.
    if (inFlight_ > mostInFlight_) mostInFlight_ = inFlight_.load();
    log_.push_back(entry);
    // Wakes every WaitBegun waiter so each can rescan the log.
    changed_.notify_all();
  }
  // Callers must already hold mutex_, as WaitBegun's predicate does.
  bool Contains(const std::string& entry) const {
    for (const std::string& e : log_)
      if (e == entry) return true;
    return false;
  }

  // A reference to the drive behind this one, which must outlive this object.
  monitor::DriveAccess& inner_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> log_;
  std::atomic<int> inFlight_{0};
  std::atomic<int> mostInFlight_{0};
};

}  // namespace monitortest
