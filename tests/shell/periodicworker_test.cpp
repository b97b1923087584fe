// The worker half of the periodic worker: one worker at a time, the outcome
// by value on the window thread, and a stop that never kills.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "shell/core/periodicworker.h"
#include "shell/core/transfergate.h"

namespace {

using namespace std::chrono_literals;

// How long a worker may take to start, stop or post on a loaded machine;
// the waits end as soon as what they wait for has happened.
constexpr auto kPatience = 20s;

// The "window thread": calls posted by workers wait here until the test
// runs them.
class PostedCalls {
 public:
  void Post(std::function<void()> call) {
    std::lock_guard<std::mutex> hold(lock_);
    calls_.push_back(std::move(call));
  }
  // Runs what arrived within the time limit; the number run.
  int RunFor(std::chrono::milliseconds limit, int atLeast = 1) {
    int run = 0;
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      std::function<void()> call;
      {
        std::lock_guard<std::mutex> hold(lock_);
        if (!calls_.empty()) {
          call = std::move(calls_.front());
          calls_.pop_front();
        }
      }
      if (call) {
        call();
        ++run;
      } else if (run >= atLeast) {
        break;
      } else {
        std::this_thread::sleep_for(1ms);
      }
    }
    return run;
  }

 private:
  std::mutex lock_;
  std::deque<std::function<void()>> calls_;
};

struct Recorder {
  std::vector<std::string> applied;
  int ended = 0;
};

shell::WorkerSlot<std::string> MakeSlot(PostedCalls& window, Recorder& seen) {
  return shell::WorkerSlot<std::string>([&window](std::function<void()> call) { window.Post(std::move(call)); },
                                        [&seen](std::string outcome) { seen.applied.push_back(outcome); },
                                        [&seen] { ++seen.ended; });
}

TEST(WorkerSlotTest, OneWorkerAtATimeAndItsOutcomeOnTheWindowThread) {
  PostedCalls window;
  Recorder seen;
  auto slot = MakeSlot(window, seen);
  std::atomic<bool> release{false};
  std::thread::id workerThread;
  ASSERT_TRUE(slot.Start([&](const shell::StopToken&) {
    workerThread = std::this_thread::get_id();
    while (!release) std::this_thread::sleep_for(1ms);
    return std::string("first");
  }));
  EXPECT_TRUE(slot.IsBusy());
  EXPECT_FALSE(slot.Start([](const shell::StopToken&) { return std::string("second"); })) << "one at a time";
  release = true;
  ASSERT_EQ(window.RunFor(kPatience), 1);
  EXPECT_NE(workerThread, std::this_thread::get_id());
  EXPECT_EQ(seen.applied, std::vector<std::string>{"first"});
  EXPECT_EQ(seen.ended, 1);
  EXPECT_FALSE(slot.IsBusy());

  // Busy until the window thread has the outcome, even once the work ended.
  ASSERT_TRUE(slot.Start([](const shell::StopToken&) { return std::string("third"); }));
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(slot.Start([](const shell::StopToken&) { return std::string("fourth"); }));
  window.RunFor(kPatience);
  EXPECT_EQ(seen.applied, (std::vector<std::string>{"first", "third"}));
}

TEST(WorkerSlotTest, AFailingWorkerAppliesNothingButEnds) {
  PostedCalls window;
  Recorder seen;
  auto slot = MakeSlot(window, seen);
  ASSERT_TRUE(slot.Start([](const shell::StopToken&) -> std::string { throw std::runtime_error("no link"); }));
  window.RunFor(kPatience);
  EXPECT_TRUE(seen.applied.empty());
  EXPECT_EQ(seen.ended, 1) << "a periodic worker goes on after a failure";
  EXPECT_FALSE(slot.IsBusy());
}

TEST(WorkerSlotTest, StopAsksTheWorkerAndDropsItsOutcome) {
  PostedCalls window;
  Recorder seen;
  auto slot = MakeSlot(window, seen);
  ASSERT_TRUE(slot.Start([](const shell::StopToken& stop) {
    while (!stop.StopRequested()) std::this_thread::sleep_for(1ms);
    return std::string("stopped");
  }));
  EXPECT_TRUE(slot.StopAndJoin(kPatience));
  EXPECT_FALSE(slot.IsBusy());
  EXPECT_EQ(window.RunFor(50ms, 0), 0) << "nothing reaches the window thread";
  EXPECT_TRUE(seen.applied.empty());
  EXPECT_TRUE(slot.Start([](const shell::StopToken&) { return std::string("again"); }));
  window.RunFor(kPatience);
  EXPECT_EQ(seen.applied, std::vector<std::string>{"again"});
}

TEST(WorkerSlotTest, AWorkerThatDoesNotStopIsLeftToEndAndHoldsTheGate) {
  PostedCalls window;
  Recorder seen;
  auto release = std::make_shared<std::atomic<bool>>(false);
  {
    auto slot = MakeSlot(window, seen);
    // The work owns what it uses, as it must: it may outlive its slot.
    ASSERT_TRUE(slot.Start([release](const shell::StopToken&) {
      while (!*release) std::this_thread::sleep_for(1ms);
      return std::string("late");
    }));
    EXPECT_FALSE(slot.StopAndJoin(30ms)) << "not killed: still running";
    EXPECT_TRUE(CTransferGate::Instance().IsBusy()) << "no new transfer while it runs";
  }
  *release = true;
  EXPECT_TRUE(CTransferGate::Instance().WaitIdle(2000));
  EXPECT_EQ(window.RunFor(50ms, 0), 0);
  EXPECT_TRUE(seen.applied.empty());
}

TEST(WorkerSlotTest, DestructionStopsAndJoinsARunningWorker) {
  PostedCalls window;
  Recorder seen;
  std::atomic<bool> ended{false};
  {
    auto slot = MakeSlot(window, seen);
    ASSERT_TRUE(slot.Start([&ended](const shell::StopToken& stop) {
      while (!stop.StopRequested()) std::this_thread::sleep_for(1ms);
      ended = true;
      return std::string();
    }));
  }
  EXPECT_TRUE(ended) << "joined before the slot went";
}

}  // namespace
