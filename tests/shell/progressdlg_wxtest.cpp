// The progress dialog with workers that cooperate and one that does not.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/stattext.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "paths.h"
#include "shell/mainframe.h"
#include "shell/progressdlg.h"
#include "shell/core/shellids.h"
#include "shell/core/transfergate.h"
#include "shelltest.h"

namespace {

using Clock = std::chrono::steady_clock;

// Truncates a duration to whole milliseconds, so 299.9 ms counts as 299; the close-delay check
// below compares against these.
int Ms(Clock::duration d) { return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()); }

// A transfer that moves its percentage in steps and stops when asked, or
// (stubborn) only when the test lets it go.
struct Transfer {
  // Written by Work on the worker's thread and read by the progress callback the dialog calls,
  // hence atomic like the flags below.
  std::atomic<int> percentage{0};
  std::atomic<bool> stopRequested{false};
  std::atomic<bool> release{false};
  std::atomic<bool> ran{false};
  std::atomic<bool> ended{false};
  // When true, Work sits at 10 percent and pays no heed to stopRequested until the test sets
  // release.
  bool stubborn = false;
  int steps = 5;
  int stepMs = 20;

  // With the defaults of 5 steps of 20 ms, the percentage goes 20, 40, 60, 80, 100 over about 100
  // ms; the stop flag is checked before each step, so a stop is seen within one step.
  unsigned Work() {
    ran = true;
    if (stubborn) {
      percentage = 10;
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (int i = 1; i <= steps && !stopRequested; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
      percentage = i * 100 / steps;
    }
    // A stopped run leaves -1 rather than the last step's value, so the progress callback's
    // answers show the stop.
    if (stopRequested) percentage = -1;
    ended = true;
    return 0;
  }
};

// Presses Cancel once the condition holds, checked every 10 ms.
class Presser : public wxTimer {
 public:
  // The 10 ms timer starts at construction, so the Presser must be built before ShowModal and
  // outlive it.
  Presser(CProgressDlg& dlg, std::function<bool()> when) : dlg_(dlg), when_(std::move(when)) { Start(10); }
  void Notify() override {
    // A condition that never holds, or that always returns false, means Cancel is never pressed;
    // the letGo Presser below uses this only to look at the dialog.
    if (!when_()) return;
    Stop();
    // Posted rather than handled directly, so the press goes through the dialog's event queue the
    // way a click would.
    wxCommandEvent press(wxEVT_BUTTON, wxID_CANCEL);
    wxPostEvent(&dlg_, press);
  }

 private:
  CProgressDlg& dlg_;
  std::function<bool()> when_;
};

class ProgressTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    WriteSetting("Pelvok", "InitialMenu", "0");
    ASSERT_TRUE(Start());
  }
  // A worker left running keeps the gate busy; waiting here stops one test's transfer from
  // blocking the next test's.
  void TearDown() override { EXPECT_TRUE(CTransferGate::Instance().WaitIdle(5000)); }

  // A dialog wired to a transfer; cancelAfterPolls > 0 presses Cancel once
  // the progress was asked that often.
  void Wire(CProgressDlg& dlg, Transfer& t, int cancelAfterPolls = 0) {
    // Short periods keep each dialog to a few hundred milliseconds; stopTimeoutMs is what a
    // stubborn worker overruns to make WasStopOverdue true.
    dlg.pollPeriodMs = 20;
    dlg.closeDelayMs = 300;
    dlg.stopTimeoutMs = 400;
    // Captures the Transfer by reference, so it must outlive the worker; the stubborn test
    // releases and waits for its worker before the Transfer goes.
    dlg.worker = [&t](void*) { return t.Work(); };
    // A call with cancel set only raises stopRequested; other calls count polls. polls is 1 or
    // more before the comparison, so the default cancelAfterPolls of 0 never presses.
    dlg.progress = [&t, &dlg, cancelAfterPolls, polls = 0](int cancel, void*) mutable -> int32_t {
      if (cancel) {
        t.stopRequested = true;
        return 0;
      }
      if (++polls == cancelAfterPolls) {
        wxCommandEvent press(wxEVT_BUTTON, wxID_CANCEL);
        wxPostEvent(&dlg, press);
      }
      return t.percentage.load();
    };
  }
};

TEST_F(ProgressTest, FinishedTransferClosesAfterTheCloseDelay) {
  Transfer t;
  CProgressDlg dlg(shelltest::MainFrame());
  Wire(dlg, t);
  // The zero time point means the callback has not yet answered 100.
  Clock::time_point full{};
  auto inner = dlg.progress;
  // Wraps the wired callback to note the first time it reports 100, the moment the close delay
  // starts from.
  dlg.progress = [&](int cancel, void* arg) {
    int32_t p = inner(cancel, arg);
    if (p >= 100 && full == Clock::time_point{}) full = Clock::now();
    return p;
  };
  EXPECT_EQ(dlg.ShowModal(), wxID_CANCEL) << "running the dialog always gives Cancel";
  Clock::time_point closed = Clock::now();
  EXPECT_EQ(dlg.result, 0);
  EXPECT_EQ(dlg.GetState(), CProgressDlg::kEnded);
  EXPECT_EQ(dlg.GetLastPercentage(), 100);
  // The close delay is 300 ms; 250 leaves 50 ms for timer granularity.
  EXPECT_GE(Ms(closed - full), 250) << "closes only after the close delay";
  EXPECT_TRUE(t.ended);
  EXPECT_FALSE(dlg.WasStopOverdue());
  EXPECT_TRUE(messages_->Messages().empty());
}

// A worker whose counters reach their end before it does (a write that
// then reads the codes back): the dialog stays, without its end text,
// until the worker has ended.
TEST_F(ProgressTest, ADoneCountBeforeTheWorkerEndsIsNotTheEnd) {
  std::atomic<bool> release{false}, ended{false};
  CProgressDlg dlg(shelltest::MainFrame());
  dlg.pollPeriodMs = 20;
  dlg.closeDelayMs = 50;
  dlg.worker = [&](void*) -> unsigned {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ended = true;
    return 0;
  };
  int polls = 0;
  // Answers 50, 50, then 100 from the third poll on: the count is full long before the worker is
  // let go.
  dlg.progress = [&](int, void*) -> int32_t { return ++polls < 3 ? 50 : 100; };
  auto* message = dynamic_cast<wxStaticText*>(dlg.FindWindow(shell::kCtlProgressMessage));
  ASSERT_NE(message, nullptr);
  wxString labelBeforeEnd;
  // Starts as kEnded so the check fails if the Presser never got to look.
  CProgressDlg::State stateBeforeEnd = CProgressDlg::kEnded;
  int gaugeBeforeEnd = -1;
  // Looks at the dialog long after the count was full, then lets the
  // worker end (it never presses Cancel).
  Presser letGo(dlg, [&] {
    // Twenty polls at 20 ms is about 400 ms, well after the count reached 100 on the third.
    if (polls < 20 || release) return false;
    labelBeforeEnd = message->GetLabel();
    stateBeforeEnd = dlg.GetState();
    gaugeBeforeEnd = dynamic_cast<wxGauge*>(dlg.FindWindow(shell::kCtlProgressBar))->GetValue();
    release = true;
    return false;
  });
  dlg.ShowModal();
  EXPECT_EQ(stateBeforeEnd, CProgressDlg::kRunning);
  EXPECT_NE(labelBeforeEnd, "The transfer is complete.");
  // The gauge stays below 100 even though the progress has said 100 for many polls.
  EXPECT_LT(gaugeBeforeEnd, 100);
  EXPECT_TRUE(ended) << "the dialog ended only after the worker";
  EXPECT_EQ(dlg.result, 0);
  EXPECT_EQ(message->GetLabel(), "The transfer is complete.");
}

TEST_F(ProgressTest, BarNeverMovesBackAndTheRelabelledButtonClosesAtOnce) {
  std::vector<int32_t> answers = {30, 20, 100};
  size_t next = 0;
  CProgressDlg dlg(shelltest::MainFrame());
  dlg.pollPeriodMs = 20;
  // A minute-long close delay means only the relabelled button can close the dialog within the 30
  // s bound checked below.
  dlg.closeDelayMs = 60000;
  std::vector<int> shown;
  auto* gauge = dynamic_cast<wxGauge*>(dlg.FindWindow(shell::kCtlProgressBar));
  ASSERT_NE(gauge, nullptr);
  dlg.progress = [&](int, void*) -> int32_t {
    // Records the gauge before each answer: 0 before the first, 30 after 30, and still 30 after
    // the 20 that would move it back.
    shown.push_back(gauge->GetValue());
    // Past the end of the list the last answer, 100, is repeated.
    return answers[std::min(next++, answers.size() - 1)];
  };
  wxString labelWhenFinished;
  Presser press(dlg, [&] {
    if (dlg.GetState() != CProgressDlg::kFinished) return false;
    labelWhenFinished = dynamic_cast<wxButton*>(dlg.FindWindow(wxID_CANCEL))->GetLabel();
    return true;
  });
  Clock::time_point start = Clock::now();
  dlg.ShowModal();
  EXPECT_LT(Ms(Clock::now() - start), 30000) << "the button closed it, not the close delay";
  EXPECT_EQ(dlg.result, 0);
  EXPECT_EQ(labelWhenFinished, "Close");
  EXPECT_EQ((std::vector<int>(shown.begin(), shown.begin() + 3)), (std::vector<int>{0, 30, 30}))
      << "the bar stays at 30 when 20 comes";
  EXPECT_EQ(dynamic_cast<wxStaticText*>(dlg.FindWindow(shell::kCtlProgressMessage))->GetLabel(),
            "The transfer is complete.");
}

TEST_F(ProgressTest, CancelStopsACooperatingWorker) {
  Transfer t;
  // A hundred steps of 20 ms take about 2 s, so the cancel after the third poll arrives
  // mid-transfer.
  t.steps = 100;
  CProgressDlg dlg(shelltest::MainFrame());
  Wire(dlg, t, 3);
  dlg.ShowModal();
  EXPECT_EQ(dlg.result, -1);
  EXPECT_TRUE(t.stopRequested);
  EXPECT_FALSE(dlg.WasStopOverdue());
  EXPECT_TRUE(messages_->Messages().empty()) << "no warning when the worker stops in time";
  EXPECT_EQ(dynamic_cast<wxStaticText*>(dlg.FindWindow(shell::kCtlProgressMessage))->GetLabel(),
            "Stopping the transfer...");
  EXPECT_TRUE(CTransferGate::Instance().WaitIdle(2000));
  EXPECT_TRUE(t.ended);
}

TEST_F(ProgressTest, WorkerThatIgnoresCancelIsNotKilledAndBlocksNewTransfers) {
  Transfer stubborn;
  stubborn.stubborn = true;
  {
    CProgressDlg dlg(shelltest::MainFrame());
    Wire(dlg, stubborn, 3);
    dlg.ShowModal();
    EXPECT_EQ(dlg.result, -1);
    EXPECT_TRUE(dlg.WasStopOverdue());
  }
  // Exactly one message, the still-stopping error, and nothing else.
  ASSERT_EQ(messages_->TextIds(), std::vector<uint32_t>{shell::kTxtTransferStillStopping});
  EXPECT_EQ(messages_->Messages()[0].request.type, MB_OK | MB_ICONERROR);
  EXPECT_FALSE(stubborn.ended) << "the worker still runs: it was not killed";
  EXPECT_TRUE(CTransferGate::Instance().IsBusy());

  // The gate is still held by the stubborn worker, so this dialog ends with -1 and never runs the
  // worker.
  Transfer next;
  {
    CProgressDlg dlg(shelltest::MainFrame());
    Wire(dlg, next);
    dlg.ShowModal();
    EXPECT_EQ(dlg.result, -1);
  }
  EXPECT_TRUE(messages_->Saw(shell::kTxtTransferBlocked));
  EXPECT_FALSE(next.ran) << "no new transfer starts while the old one stops";

  // Once released, the stubborn worker's loop ends at once because stopRequested is already set,
  // and the gate frees.
  stubborn.release = true;
  ASSERT_TRUE(CTransferGate::Instance().WaitIdle(2000));
  EXPECT_TRUE(stubborn.ended);
  // Reuses next, whose ran flag stayed false, so ran turning true shows this run started it.
  CProgressDlg dlg(shelltest::MainFrame());
  Wire(dlg, next);
  dlg.ShowModal();
  EXPECT_TRUE(next.ran);
  EXPECT_EQ(dlg.result, 0);
}

TEST_F(ProgressTest, WithoutWorkerTheDialogOnlyPollsAndEndsOnFailure) {
  struct Case {
    std::vector<int32_t> answers;
    int32_t result;
  };
  // With no worker the answers alone decide: reaching 100 gives result 0, while a negative answer
  // such as -4 gives -1.
  for (const Case& c : {Case{{10, 60, 100}, 0}, Case{{10, -4}, -1}}) {
    size_t next = 0;
    CProgressDlg dlg(shelltest::MainFrame());
    dlg.pollPeriodMs = 20;
    dlg.closeDelayMs = 50;
    dlg.animationPath = "";
    dlg.progress = [&](int, void*) { return c.answers[std::min(next++, c.answers.size() - 1)]; };
    dlg.ShowModal();
    EXPECT_EQ(dlg.result, c.result);
    EXPECT_EQ(dlg.GetState(), CProgressDlg::kEnded);
  }
}

// An .avi path maps to the lower-case .gif of the same stem beside it; an empty path, or one with
// no gif beside it, comes back unchanged.
TEST(ProgressAnimationTest, AnAviPathPlaysTheGifBesideIt) {
  std::string folder = platform::ProgramFolder();
  EXPECT_EQ(CProgressDlg::PlayableAnimation(wxString::FromUTF8(folder + "PC2AMP.avi")),
            wxString::FromUTF8(folder + "pc2amp.gif"));
  EXPECT_EQ(CProgressDlg::PlayableAnimation(wxString::FromUTF8(folder + "amp2pc.avi")),
            wxString::FromUTF8(folder + "amp2pc.gif"));
  EXPECT_EQ(CProgressDlg::PlayableAnimation(""), "");
  EXPECT_EQ(CProgressDlg::PlayableAnimation("/nowhere/x.avi"), "/nowhere/x.avi");
}

}  // namespace
