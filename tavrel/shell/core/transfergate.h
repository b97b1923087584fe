// Workers of drive transfers. A worker is never killed: one that does not
// stop when asked is handed to the gate, which keeps it until it ends, and
// no new transfer starts while the gate still holds one.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// One worker on a thread of its own.
class CWorkerThread {
 public:
  explicit CWorkerThread(std::function<void()> work);
  ~CWorkerThread();  // joins; only call it for a finished worker
  CWorkerThread(const CWorkerThread&) = delete;
  CWorkerThread& operator=(const CWorkerThread&) = delete;

  bool IsFinished() const { return m_finished->load(); }
  // Leaves the thread to run to its end on its own.
  void Detach();

 private:
  std::shared_ptr<std::atomic<bool>> m_finished;
  std::thread m_thread;
};

class CTransferGate {
 public:
  static CTransferGate& Instance();
  ~CTransferGate();

  // Keeps a worker that is still running until it has ended.
  void Adopt(std::unique_ptr<CWorkerThread> worker);
  // True while a worker handed over has not yet ended.
  bool IsBusy();
  // Waits up to ms for the workers handed over; true when none is left.
  bool WaitIdle(int ms);

 private:
  void Reap();

  std::mutex m_mutex;
  std::vector<std::unique_ptr<CWorkerThread>> m_stopping;
};
