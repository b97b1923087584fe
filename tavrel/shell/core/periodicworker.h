// One piece of work at a time on a worker thread, its outcome handed back
// by value to the window thread. The windowed CPeriodicWorker
// (shell/periodicworker.h) adds the timer that starts it; this half has no
// windows and is tested on its own.
//
// The work runs on the worker thread and must only use what it owns or
// shares (values, shared_ptr, the libraries): a worker that does not stop
// within the join limit is left to end on its own, after its owner is gone.
// It returns everything the window needs as its outcome; apply runs on the
// window thread with it and is the only place that touches windows.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "shell/core/shellids.h"
#include "shell/core/transfergate.h"

namespace shell {

// A worker's cooperative stop: it asks between its steps and ends early.
class StopToken {
 public:
  StopToken() = default;
  explicit StopToken(std::shared_ptr<const std::atomic<bool>> flag) : m_flag(std::move(flag)) {}
  bool StopRequested() const { return m_flag && m_flag->load(); }

 private:
  std::shared_ptr<const std::atomic<bool>> m_flag;
};

template <class Outcome>
class WorkerSlot {
 public:
  using Work = std::function<Outcome(const StopToken&)>;
  // Runs a call on the window thread later (wxTheApp->CallAfter).
  using Post = std::function<void(std::function<void()>)>;
  // Window thread: the outcome of a worker.
  using Apply = std::function<void(Outcome)>;
  // Window thread: after every worker, applied or not (it threw, or its
  // outcome was dropped by a stop).
  using Ended = std::function<void()>;

  WorkerSlot(Post post, Apply apply, Ended ended = nullptr)
      : m_mailbox(std::make_shared<Mailbox>(std::move(post), std::move(apply), std::move(ended))) {}
  ~WorkerSlot() { StopAndJoin(std::chrono::milliseconds(kWorkerJoinLimitMs)); }
  WorkerSlot(const WorkerSlot&) = delete;
  WorkerSlot& operator=(const WorkerSlot&) = delete;

  // Starts the work unless a worker runs or its outcome is still on its
  // way to the window thread; false then.
  bool Start(Work work) {
    if (IsBusy()) return false;
    m_thread.reset();  // the last worker has ended
    m_stop = std::make_shared<std::atomic<bool>>(false);
    m_mailbox->busy = true;
    m_thread = std::make_unique<CWorkerThread>(
        [work = std::move(work), token = StopToken(m_stop), mailbox = m_mailbox] {
          std::optional<Outcome> outcome;
          try {
            outcome.emplace(work(token));
          } catch (const std::exception& e) {
            std::fprintf(stderr, "A worker failed: %s\n", e.what());
          } catch (...) {
            std::fprintf(stderr, "A worker failed.\n");
          }
          Mailbox::Deliver(mailbox, std::move(outcome));
        });
    return true;
  }

  // Window thread.
  bool IsBusy() const { return m_mailbox->busy; }

  // Asks a running worker to stop and waits up to limit for it; true when
  // none runs any more. The outcome of a worker stopped this way is
  // dropped. One that does not end in time is handed to CTransferGate,
  // which keeps new transfers waiting until it has ended.
  bool StopAndJoin(std::chrono::milliseconds limit) {
    if (!m_thread) return true;
    m_stop->store(true);
    m_mailbox->Close();
    auto end = std::chrono::steady_clock::now() + limit;
    while (!m_thread->IsFinished() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(kWorkerJoinStepMs));
    bool ended = m_thread->IsFinished();
    if (ended) m_thread.reset();
    else CTransferGate::Instance().Adopt(std::move(m_thread));
    m_mailbox = std::make_shared<Mailbox>(m_mailbox->post, m_mailbox->apply, m_mailbox->ended);
    return ended;
  }

 private:
  // What the worker shares with the window thread. Once closed, a worker
  // posts nothing, and nothing posted before is applied.
  struct Mailbox {
    Mailbox(Post p, Apply a, Ended e) : post(std::move(p)), apply(std::move(a)), ended(std::move(e)) {}

    // Worker thread.
    static void Deliver(const std::shared_ptr<Mailbox>& box, std::optional<Outcome> outcome) {
      std::lock_guard<std::mutex> hold(box->lock);
      if (!box->open || !box->post) return;
      box->post([box, outcome = std::move(outcome)]() mutable { box->Receive(std::move(outcome)); });
    }
    // Window thread.
    void Receive(std::optional<Outcome> outcome) {
      if (!IsOpen()) return;
      busy = false;
      if (outcome && apply) apply(std::move(*outcome));
      if (ended && IsOpen()) ended();
    }
    void Close() {
      std::lock_guard<std::mutex> hold(lock);
      open = false;
    }
    bool IsOpen() {
      std::lock_guard<std::mutex> hold(lock);
      return open;
    }
    Post post;
    Apply apply;
    Ended ended;
    std::mutex lock;
    bool open = true;
    bool busy = false;  // window thread
  };

  std::shared_ptr<Mailbox> m_mailbox;
  std::shared_ptr<std::atomic<bool>> m_stop;
  std::unique_ptr<CWorkerThread> m_thread;
};

}  // namespace shell
