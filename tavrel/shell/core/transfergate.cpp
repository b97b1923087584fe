/*
 * Runs each worker on its own thread, which sets a shared finished flag after its work, and keeps
 * handed-over workers in one process-wide gate until that flag is set. IsBusy drops finished
 * workers before answering; WaitIdle asks it every 10 ms until none is left or the time runs out.
 */
#include "shell/core/transfergate.h"

#include <chrono>

CWorkerThread::CWorkerThread(std::function<void()> work) : m_finished(std::make_shared<std::atomic<bool>>(false)) {
  // The flag is shared, so the thread can still set it after a detached worker object is gone.
  m_thread = std::thread([work = std::move(work), finished = m_finished] {
    work();
    finished->store(true);
  });
}

CWorkerThread::~CWorkerThread() {
  if (m_thread.joinable()) m_thread.join();
}

void CWorkerThread::Detach() {
  if (m_thread.joinable()) m_thread.detach();
}

CTransferGate& CTransferGate::Instance() {
  static CTransferGate gate;
  return gate;
}

CTransferGate::~CTransferGate() {
  // The process ends: a worker that is still running is left to the system.
  std::lock_guard<std::mutex> lock(m_mutex);
  for (auto& worker : m_stopping)
    if (!worker->IsFinished()) worker->Detach();
}

void CTransferGate::Adopt(std::unique_ptr<CWorkerThread> worker) {
  if (!worker) return;
  std::lock_guard<std::mutex> lock(m_mutex);
  m_stopping.push_back(std::move(worker));
}

void CTransferGate::Reap() {
  std::erase_if(m_stopping, [](const std::unique_ptr<CWorkerThread>& w) { return w->IsFinished(); });
}

bool CTransferGate::IsBusy() {
  std::lock_guard<std::mutex> lock(m_mutex);
  Reap();
  return !m_stopping.empty();
}

bool CTransferGate::WaitIdle(int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (IsBusy()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}
