// The shell's one periodic worker: a timer that starts at most one worker
// at a time. Each tick that tick() allows stops the timer and starts the
// work on a worker thread; its outcome comes back by value and apply()
// runs with it on the window thread; then the timer starts again, so the
// period runs from the end of one worker to the start of the next. When
// the owner goes, a running worker is asked to stop and joined (with the
// limit of shell::WorkerSlot). Station polling, the monitor windows, the
// multi-monitor and the trial run use it.
//
//   CPeriodicWorker<Values> m_poller{kTimerMonitor, {
//       [this] { return IsShown(); },                            // tick: start now?
//       [station](const shell::StopToken& stop) { return Read(station, stop); },  // worker thread
//       [this](Values v) { Show(v); }}};                         // window thread
//   m_poller.Start(periodMs);
#pragma once

#include <wx/app.h>
#include <wx/event.h>
#include <wx/timer.h>

#include <functional>

#include "shell/core/periodicworker.h"

template <class Outcome>
class CPeriodicWorker {
 public:
  struct Tasks {
    std::function<bool()> tick;                                    // window thread; null: every tick
    std::function<Outcome(const shell::StopToken&)> work;          // worker thread
    std::function<void(Outcome)> apply;                            // window thread
  };

  CPeriodicWorker(int timerId, Tasks tasks)
      : m_tasks(std::move(tasks)),
        m_slot([](std::function<void()> call) { if (wxTheApp) wxTheApp->CallAfter(std::move(call)); },
               [this](Outcome outcome) { if (m_tasks.apply) m_tasks.apply(std::move(outcome)); },
               [this] { Rearm(); }) {
    m_timer.SetOwner(&m_handler, timerId);
    m_handler.Bind(wxEVT_TIMER, &CPeriodicWorker::OnTick, this);
  }
  ~CPeriodicWorker() { m_timer.Stop(); }
  CPeriodicWorker(const CPeriodicWorker&) = delete;
  CPeriodicWorker& operator=(const CPeriodicWorker&) = delete;

  // Ticks every periodMs from now on.
  void Start(int periodMs) {
    m_period = periodMs;
    m_running = true;
    if (!m_slot.IsBusy()) m_timer.Start(m_period);
  }
  // No more ticks; a running worker still ends and its outcome is applied.
  void Stop() {
    m_running = false;
    m_timer.Stop();
  }
  // Stop, then asks a running worker to stop and waits up to limitMs; its
  // outcome is dropped. False when it still runs (see shell::WorkerSlot).
  bool StopAndJoin(int limitMs) {
    Stop();
    return m_slot.StopAndJoin(std::chrono::milliseconds(limitMs));
  }
  // Starts the work now, as a tick would, unless a worker runs or the
  // timer is stopped; the period then runs from that worker's end.
  void RunNow() {
    wxTimerEvent tick(m_timer);
    OnTick(tick);
  }
  bool IsRunning() const { return m_running; }
  bool IsWorking() const { return m_slot.IsBusy(); }
  int Period() const { return m_period; }

 private:
  void OnTick(wxTimerEvent&) {
    if (m_slot.IsBusy()) return;
    if (m_tasks.tick && !m_tasks.tick()) return;
    if (!m_running) return;  // tick() may have stopped it
    m_timer.Stop();
    m_slot.Start(m_tasks.work);
  }
  void Rearm() {
    if (m_running) m_timer.Start(m_period);
  }

  Tasks m_tasks;
  wxEvtHandler m_handler;
  wxTimer m_timer;
  int m_period = 0;
  bool m_running = false;
  // Last, so that it is stopped and joined before the rest goes.
  shell::WorkerSlot<Outcome> m_slot;
};
