// Throughput of the real-time worker on the drive's trace buffer: samples it
// stores per second, and the CPU time of this process per stored sample.
// The simulated drive answers at once (line timing off) and always has ten
// samples ready, so the worker and the drive link set the pace.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "hubvoxfixture.h"
#include "testsupport.h"
#include "tracvel.h"

namespace {

constexpr int kSimulator = 256;

double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

long long HandedOut(const testsupport::HubvoxProcess& hubvox) {
  std::istringstream in(hubvox.Command("trace 256"));
  for (std::string word; in >> word;)
    if (word.rfind("handed=", 0) == 0) return std::stoll(word.substr(7));
  return -1;
}

void BM_RealTimeWorkerStores(benchmark::State& state) {
  // "CommInf.ini" of the installation names the transport of the drive link.
  testsupport::ScopedEnv programFolder("TAVREL_PROGRAM_DIR", testsupport::InstalledProgramFolder());
  testsupport::TestRegistry registry;
  testsupport::HubvoxProcess hubvox;
  if (!hubvox.started()) {
    state.SkipWithError("hubvox did not start");
    return;
  }
  int handle = -1;
  if (TrgNetOpen(kSimulator, &handle) != 0) {
    state.SkipWithError("no link to the simulated drive");
    return;
  }
  const std::string folder = testsupport::InstalledProgramFolder();
  stTraceParam block{};
  block.b[1] = 0x60;  // 1 ms sampling, channel 4 analog
  stMultiInvTraceCommand cmd{};
  for (int e = 0; e < 4; ++e) {
    cmd.hLink[e] = handle;
    cmd.nStationNo[e] = kSimulator;
    cmd.nChDataFormat[e] = e == 1 ? 2 : 5;  // converted channels, not raw copies
  }
  cmd.nAnalogCount = 4;
  cmd.nKind = 1;
  cmd.pszFolder = folder.c_str();
  cmd.pParam = &block;
  cmd.nBufferSize = 4 * 100000;
  const short enables[8] = {};
  const short codes[8] = {10, 10, 10, 10, 10, 10, 10, 10};
  WriteSourceInf(0, 0, 0, 0, 0.0f, 1, 0, 0, enables, codes);
  cmd.nCommand = 1;
  MultiInvTraceCommand(&cmd);
  hubvox.Must("trace 256 clock=free");

  const auto run = std::chrono::milliseconds(static_cast<int>(state.range(0)));
  long long stored = 0;
  double cpu = 0.0;
  double wall = 0.0;
  for (auto _ : state) {
    stTraceArea area{};
    std::snprintf(area.tag, sizeof area.tag, "R1");
    cmd.nCommand = 3;
    MultiInvTraceCommand(&cmd);
    if (!TrgRealTimeTrace(&cmd, -1, 0, &area, nullptr, nullptr, nullptr, 100, 0, 0, nullptr, 0, 1, 0)) {
      state.SkipWithError("the trace did not start");
      break;
    }
    const long long before = HandedOut(hubvox);
    const double cpu0 = ProcessCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(run);
    const long long after = HandedOut(hubvox);
    const double cpu1 = ProcessCpuSeconds();
    const auto t1 = std::chrono::steady_clock::now();
    setTraceStopFlg(1);
    while (area.state == tracvel::kAreaRunning) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const double seconds = std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(seconds);
    stored += after - before;
    cpu += cpu1 - cpu0;
    wall += seconds;
    DeleteIDTraceArea(1, 1);
  }
  cmd.nCommand = 4;
  MultiInvTraceCommand(&cmd);
  TrgNetClose(handle);
  if (stored > 0 && wall > 0) {
    state.counters["samples_per_s"] = static_cast<double>(stored) / wall;
    state.counters["cpu_ns_per_sample"] = cpu * 1e9 / static_cast<double>(stored);
  }
}
BENCHMARK(BM_RealTimeWorkerStores)->Arg(1000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
