// The real-time trace window following a four-channel trace of the
// simulated drive, which samples at 1 ms on its own clock and sends its
// samples as fast as its line allows; the program's window, opened by the
// main window's command, on a full-screen main window.
//
// What it is judged by: the share of one core the whole process uses while
// the trace follows (target under 2 %), the window thread, the library's
// worker and every other thread of the program included. Printed beside it,
// not judged: hubvox's share for the same time (it samples and sends what
// the window shows), the window thread's own share and its CPU time per
// 50 ms poll with the repaints the poll causes (at about 20 polls a second
// 1 ms a poll is 2 % of a core), and the longest poll (wall time of the
// timer handler).
//
// Run under a full-HD display:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_rtmview
// The instructions a poll takes on the window thread, which the machine's
// load does not sway, are counted over the following alone with
//   valgrind --tool=callgrind --separate-threads=yes --toggle-collect='*FollowTrace*' ...
// and divided by the calls of CRtmView::OnTimer in the window thread's file.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/docview.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>

#include "connectionfile.h"
#include "hubvoxfixture.h"
#include "processcpu.h"
#include "shell/core/shellids.h"
#include "shell/doctemplate.h"
#include "shell/mainframe.h"
#include "shell/tavrelapp.h"
#include "shelltest.h"
#include "testsupport.h"
#include "trace/core/traceids.h"
#include "trace/core/tracestate.h"
#include "trace/core/tracestore.h"
#include "trace/rtmdoc.h"
#include "trace/rtmview.h"

namespace {

using namespace trace;
using Clock = std::chrono::steady_clock;

constexpr double kTargetCoreSharePct = 2.0;

double CpuSeconds(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// The window follows under the program's own event loop, which sleeps until
// something wakes it and runs idle processing only then; the tests' pump
// would wake it every few milliseconds and idle the whole frame each time.
void RunEventLoop(int ms) {
  wxGUIEventLoop loop;
  wxTimer stop;
  stop.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
  stop.StartOnce(ms);
  loop.Run();
}

// The window following its trace: the part of a run that is judged, a
// function of its own so that a profiler can collect it alone.
[[gnu::noinline]] void FollowTrace(int ms) { RunEventLoop(ms); }

// Times the view's poll ticks as the timer delivers them: bound to the form
// after the view's own handler, it is asked first and hands every poll tick
// to the view itself.
class PollTimer {
 public:
  explicit PollTimer(CRtmView* view) : view_(view) {
    view->GetForm()->Bind(wxEVT_TIMER, [this](wxTimerEvent& event) {
      if (event.GetId() != kTimerPoll) {
        event.Skip();
        return;
      }
      const Clock::time_point start = Clock::now();
      view_->OnTimer(kTimerPoll);
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      longestMs = std::max(longestMs, ms);
      ++ticks;
    });
  }
  void Reset() {
    ticks = 0;
    longestMs = 0;
  }
  long long ticks = 0;
  double longestMs = 0;

 private:
  CRtmView* view_;
};

// The program started as the windowed tests start it, with a hubvox of the
// benchmark's own and the main window as large as the screen.
class RealTimeWindow : public shelltest::ShellTest {
 public:
  RealTimeWindow() {
    if (!hubvox_.started()) return;
    std::filesystem::create_symlink(testsupport::InstalledProgramFolder() + "libgrafel.so", program_.file("libgrafel.so"));
    WriteSetting("Pelvok", "InitialMenu", "0");
    testsupport::WriteConnectionFile(registry_.settingsFolder(), {{1, 1, 256, "simulator"}}, 1);
    if (!Start()) return;
    shelltest::MainFrame()->SetSize(wxDisplay().GetGeometry().GetSize());
    shelltest::PostCommand(shelltest::MainFrame(), shell::kCmdRealTrace);
    if (!shelltest::PumpUntil([&] { return (view_ = FindView()) != nullptr; })) return;
    if (wxWindow* frame = view_->GetFrame(); auto* top = dynamic_cast<wxTopLevelWindow*>(frame)) top->Maximize();
    shelltest::Pump(300);
    SetUpFourChannels();
    hubvox_.Must("trace 256 clock=real");
    timer_ = std::make_unique<PollTimer>(view_);
  }
  ~RealTimeWindow() override {
    if (view_ && nRealTraceState != kTraceIdle) view_->OnTraceStartStop();
    bRealTraceUnsaved = 0;
    ShutDown();
  }
  void TestBody() override {}

  CRtmView* view() const { return view_; }
  PollTimer& timer() { return *timer_; }
  pid_t hubvoxPid() const { return hubvox_.pid(); }

 private:
  CRtmView* FindView() {
    for (wxDocument* doc : shelltest::App().GetDocManager()->GetDocumentsVector())
      if (dynamic_cast<CRtmDoc*>(doc)) return dynamic_cast<CRtmView*>(doc->GetFirstView());
    return nullptr;
  }
  // Four analog channels of the drive, read from its trace buffer at 1 ms,
  // without a trigger condition: every tick has new samples to show.
  static void SetUpFourChannels() {
    stWaveSetting& w = *GetWaveSetting(kModeRealTime);
    w.nAnalogCh = 4;
    w.nDigitalCh = 0;
    for (int s = 0; s < kSlotCount; ++s) {
      w.nChKind[s] = s < 4 ? kSlotAnalog : 0;
      w.nTrgOn[s] = 0;
      w.nConnNo[s] = 1;
    }
    for (int s = 0; s < 4; ++s) w.bySignalSel[s] = static_cast<uint8_t>(s);
    w.nSamplingIdx = 0;
    w.nSpanIdx = 3;
    w.nRealMethod = 1;
  }

  testsupport::HubvoxProcess hubvox_;
  testsupport::ProgramFolderCopy program_;
  CRtmView* view_ = nullptr;
  std::unique_ptr<PollTimer> timer_;
};

RealTimeWindow* window = nullptr;

// Each iteration starts the trace, gives it a second to get going (the
// start repaints the whole graph and fills it with what the drive sent
// meanwhile), lets the window follow it for the argument in milliseconds
// and stops it. The share while following is the one judged; the one with
// the start's second is printed beside it.
constexpr int kStartMs = 1000;

void BM_RealTimeWindowFollows(benchmark::State& state) {
  CRtmView* view = window ? window->view() : nullptr;
  if (!view) {
    state.SkipWithError("the real-time trace window did not open");
    return;
  }
  const wxSize graph = view->GetGraph().GetWindow()->GetClientSize();
  double seconds = 0, windowCpu = 0, processCpu = 0, hubvoxCpu = 0, longest = 0, startSeconds = 0, startCpu = 0;
  long long ticks = 0, samples = 0;
  for (auto _ : state) {
    view->OnTraceStartStop();
    if (nRealTraceState != kTraceRunning) {
      state.SkipWithError("the trace did not start");
      return;
    }
    const double starting = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const Clock::time_point started = Clock::now();
    RunEventLoop(kStartMs);
    startCpu += CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - starting;
    startSeconds += std::chrono::duration<double>(Clock::now() - started).count();
    window->timer().Reset();
    const double thread = CpuSeconds(CLOCK_THREAD_CPUTIME_ID), process = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double hubvox = benchsupport::CpuSecondsOf(window->hubvoxPid());
    const Clock::time_point start = Clock::now();
    FollowTrace(static_cast<int>(state.range(0)));
    const double run = std::chrono::duration<double>(Clock::now() - start).count();
    windowCpu += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread;
    processCpu += CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process;
    hubvoxCpu += benchsupport::CpuSecondsOf(window->hubvoxPid()) - hubvox;
    ticks += window->timer().ticks;
    longest = std::max(longest, window->timer().longestMs);
    samples += GetTraceSampleCount(kModeRealTime);
    view->OnTraceStartStop();
    state.SetIterationTime(run);
    seconds += run;
  }
  if (ticks == 0 || seconds <= 0) {
    state.SkipWithError("no poll ran");
    return;
  }
  state.counters["process_core_share_pct"] = 100 * processCpu / seconds;
  state.counters["target_pct"] = kTargetCoreSharePct;
  state.counters["hubvox_core_share_pct"] = 100 * hubvoxCpu / seconds;
  state.counters["window_core_share_pct"] = 100 * windowCpu / seconds;
  state.counters["window_ms_per_poll"] = 1000 * windowCpu / static_cast<double>(ticks);
  state.counters["longest_poll_ms"] = longest;
  state.counters["with_start_core_share_pct"] = 100 * (processCpu + startCpu) / (seconds + startSeconds);
  state.counters["polls_per_s"] = static_cast<double>(ticks) / seconds;
  state.counters["samples_shown"] = static_cast<double>(samples) / static_cast<double>(state.iterations());
  state.counters["graph_width"] = graph.x;
  state.counters["graph_height"] = graph.y;
}
BENCHMARK(BM_RealTimeWindowFollows)->Arg(5000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  wxApp::SetInstance(new CTavrelApp);
  if (!wxEntryStart(argc, argv)) return 2;
  {
    RealTimeWindow opened;
    window = &opened;
    benchmark::RunSpecifiedBenchmarks();
    window = nullptr;
  }
  benchmark::Shutdown();
  wxEntryCleanup();
  return 0;
}
