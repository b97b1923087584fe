// The real-time worker on the drive's trace buffer. BM_RealTimeWorkerStores:
// the samples it stores per second and the CPU time of this process per
// stored sample, with the simulated drive answering at once (line timing
// off) and always ten samples ready, so that the worker and the drive link
// set the pace. BM_RealTimeTraceCoreShare: what a trace at 1 ms sampling
// costs while it runs.
//
//   build/bench/bench_tracvel --benchmark_filter=CoreShare
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "hubvoxfixture.h"
#include "processcpu.h"
#include "testsupport.h"
#include "tracvel.h"

namespace {

constexpr int kSimulator = 256;

double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// A number of the simulated drive's trace state ("handed", "rtread").
long long TraceCount(const testsupport::HubvoxProcess& hubvox, const std::string& name) {
  std::istringstream in(hubvox.Command("trace 256"));
  for (std::string word; in >> word;)
    if (word.rfind(name + "=", 0) == 0) return std::stoll(word.substr(name.size() + 1));
  return -1;
}

long long HandedOut(const testsupport::HubvoxProcess& hubvox) { return TraceCount(hubvox, "handed"); }

// A real-time trace of the simulated drive's four channels at 1 ms sampling
// over a drive link of its own, set up as the trace view sets it up.
class RealTimeTrace {
 public:
  explicit RealTimeTrace(const char* clock) {
    if (!hubvox_.started() || TrgNetOpen(kSimulator, &handle_) != 0) return;
    block_.b[1] = 0x60;  // 1 ms sampling, channel 4 analog
    for (int e = 0; e < 4; ++e) {
      cmd_.hLink[e] = handle_;
      cmd_.nStationNo[e] = kSimulator;
      cmd_.nChDataFormat[e] = e == 1 ? 2 : 5;  // converted channels, not raw copies
    }
    cmd_.nAnalogCount = 4;
    cmd_.nKind = 1;
    cmd_.pszFolder = folder_.c_str();
    cmd_.pParam = &block_;
    cmd_.nBufferSize = 4 * 100000;
    const short enables[8] = {};
    const short codes[8] = {10, 10, 10, 10, 10, 10, 10, 10};
    WriteSourceInf(0, 0, 0, 0, 0.0f, 1, 0, 0, enables, codes);
    cmd_.nCommand = 1;
    MultiInvTraceCommand(&cmd_);
    hubvox_.Must(std::string("trace 256 clock=") + clock);
    ready_ = true;
  }
  ~RealTimeTrace() {
    if (handle_ < 0) return;
    cmd_.nCommand = 4;
    MultiInvTraceCommand(&cmd_);
    TrgNetClose(handle_);
  }
  bool ready() const { return ready_; }
  const testsupport::HubvoxProcess& hubvox() const { return hubvox_; }

  // Starts the drive's trace and the worker into a fresh area.
  bool Start() {
    area_ = stTraceArea{};
    std::snprintf(area_.tag, sizeof area_.tag, "R1");
    cmd_.nCommand = 3;
    MultiInvTraceCommand(&cmd_);
    return TrgRealTimeTrace(&cmd_, -1, 0, &area_, nullptr, nullptr, nullptr, 100, 0, 0, nullptr, 0, 1, 0) != 0;
  }
  void Stop() {
    setTraceStopFlg(1);
    while (area_.state == tracvel::kAreaRunning) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    DeleteIDTraceArea(1, 1);
  }
  int32_t stored() const { return area_.count; }

 private:
  // "CommInf.ini" of the installation names the transport of the drive link.
  testsupport::ScopedEnv programFolder_{"TAVREL_PROGRAM_DIR", testsupport::InstalledProgramFolder()};
  testsupport::TestRegistry registry_;
  testsupport::HubvoxProcess hubvox_;
  const std::string folder_ = testsupport::InstalledProgramFolder();
  int handle_ = -1;
  bool ready_ = false;
  stTraceParam block_{};
  stMultiInvTraceCommand cmd_{};
  stTraceArea area_{};
};

// What the runs of a benchmark add up to.
struct Runs {
  double seconds = 0, cpu = 0, hubvoxCpu = 0;
  long long handed = 0, reads = 0, stored = 0;
};

// Each iteration starts the trace, lets it run for the benchmark's argument
// in milliseconds while it counts, and stops it.
bool RunTrace(benchmark::State& state, RealTimeTrace& trace, Runs& runs) {
  if (!trace.ready()) {
    state.SkipWithError("no link to the simulated drive");
    return false;
  }
  const auto run = std::chrono::milliseconds(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (!trace.Start()) {
      state.SkipWithError("the trace did not start");
      return false;
    }
    const long long handed = HandedOut(trace.hubvox()), reads = TraceCount(trace.hubvox(), "rtread");
    const double cpu = ProcessCpuSeconds(), hubvoxCpu = benchsupport::CpuSecondsOf(trace.hubvox().pid());
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(run);
    runs.cpu += ProcessCpuSeconds() - cpu;
    runs.hubvoxCpu += benchsupport::CpuSecondsOf(trace.hubvox().pid()) - hubvoxCpu;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    runs.handed += HandedOut(trace.hubvox()) - handed;
    runs.reads += TraceCount(trace.hubvox(), "rtread") - reads;
    trace.Stop();
    runs.stored += trace.stored();
    state.SetIterationTime(seconds);
    runs.seconds += seconds;
  }
  return runs.seconds > 0;
}

void BM_RealTimeWorkerStores(benchmark::State& state) {
  RealTimeTrace trace("free");
  Runs runs;
  if (!RunTrace(state, trace, runs) || runs.handed <= 0) return;
  state.counters["samples_per_s"] = static_cast<double>(runs.handed) / runs.seconds;
  state.counters["cpu_ns_per_sample"] = runs.cpu * 1e9 / static_cast<double>(runs.handed);
}
BENCHMARK(BM_RealTimeWorkerStores)->Arg(1000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// A real-time trace as a user runs it: the drive samples at 1 ms on its own
// clock (clock=real), so the worker mostly waits for the next ten samples.
// What it is judged by is the share of one core this process uses while the
// trace runs (target under 1 %); hubvox's share is printed beside it, and
// the samples stored show that none were lost.
void BM_RealTimeTraceCoreShare(benchmark::State& state) {
  RealTimeTrace trace("real");
  Runs runs;
  if (!RunTrace(state, trace, runs)) return;
  state.counters["core_share_pct"] = 100 * runs.cpu / runs.seconds;
  state.counters["hubvox_core_share_pct"] = 100 * runs.hubvoxCpu / runs.seconds;
  state.counters["target_pct"] = 1;
  state.counters["samples_per_s"] = static_cast<double>(runs.handed) / runs.seconds;
  state.counters["reads_per_s"] = static_cast<double>(runs.reads) / runs.seconds;
  state.counters["stored"] = static_cast<double>(runs.stored);
}
BENCHMARK(BM_RealTimeTraceCoreShare)->Arg(3000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
