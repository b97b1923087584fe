// A whole-set read of the sample drive through Parvio, the drive link and
// hubvox with the line's own timing at 38400 baud. What counts is how close
// the read comes to the line itself: the ratio of the measured time to the
// time the exchanged bytes (11 bits each) and the drive's turnarounds take
// on the wire, as hubvox accounts them. Target: within 1.02 of that time.
// best_ratio, the best single read, shows what a quiet moment allows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "hubvoxfixture.h"
#include "parvio.h"
#include "testsupport.h"

namespace {

constexpr double kTargetRatio = 1.02;

// The line's account of a hubvox: "ok exchanges=N bytes=N line_us=N"; the
// seconds on the line, -1 when there is no account.
double LineSeconds(const testsupport::HubvoxProcess& hubvox, double* exchanges, double* bytes) {
  std::string wire = hubvox.Command("wire");
  unsigned long long n = 0, b = 0;
  double us = 0;
  if (std::sscanf(wire.c_str(), "ok exchanges=%llu bytes=%llu line_us=%lf", &n, &b, &us) != 3) return -1;
  *exchanges = static_cast<double>(n);
  *bytes = static_cast<double>(b);
  return us / 1e6;
}

// A registry and settings folder of the benchmark's own: the connection
// list names the simulator as connection 1, the serial settings 38400 baud.
class Installation {
 public:
  Installation() {
    std::string connections =
        "INV:RQ-NET FLAG:CONNECTED SETTING:0001,1,0,0,0\r\nNo,Use,Station,Station 2,Flag,Name,State\r\n"
        "1,1,256,0,0,SIM,0\r\n";
    for (int i = 2; i <= 32; ++i) connections += std::to_string(i) + ",0,0,0,0,,0\r\n";
    testsupport::WriteFile(registry_.settingsFolder() + "QINV.CON", connections);
    testsupport::WriteFile(registry_.settingsFolder() + "INV.SET",
                           "Serial settings\r\nheading\r\nn, COM1,38400,1,1000ms,0,0,0,0,0,0\r\n");
  }

 private:
  testsupport::ScopedEnv programFolder_{"TAVREL_PROGRAM_DIR", testsupport::InstalledProgramFolder()};
  testsupport::TestRegistry registry_;
};

// A set with its work buffer, read from the sample definition file.
struct SampleSet {
  SampleSet() {
    set->workBuffer = work.data();
    const std::string definition = testsupport::InstalledProgramFolder() + "fnc_vx3t_1203a.csv";
    read = srvPrd_ParaIni_XRd(kParaSetTypeRavo, set.get(), 1, definition.c_str()) == 0;
  }
  std::unique_ptr<stParaSet, void (*)(stParaSet*)> set{NewParaSet(), DeleteParaSet};
  std::vector<BYTE> work = std::vector<BYTE>(kParaWorkBufferBytes);
  bool read = false;
};

void BM_WholeSetReadAgainstTheLine(benchmark::State& state) {
  Installation installation;
  testsupport::HubvoxOptions options;
  options.lineTiming = true;
  testsupport::HubvoxProcess hubvox(options);
  if (!hubvox.started()) {
    state.SkipWithError("hubvox did not start");
    return;
  }
  SampleSet sample;
  if (!sample.read) {
    state.SkipWithError("the sample definition cannot be read");
    return;
  }
  stParaSet* set = sample.set.get();

  double measured = 0, line = 0, exchanges = 0, bytes = 0, best = 1e9;
  for (auto _ : state) {
    hubvox.Command("reset");
    auto start = std::chrono::steady_clock::now();
    int status = srvPrd_Para_ComRd(nullptr, "1", kParaSetTypeRavo, 1, set);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    if (status != 0) {
      state.SkipWithError(("the read failed with " + std::to_string(status)).c_str());
      return;
    }
    double n = 0, b = 0;
    double wire = LineSeconds(hubvox, &n, &b);
    if (wire <= 0) {
      state.SkipWithError("hubvox gave no account of the line");
      return;
    }
    measured += seconds;
    line += wire;
    best = std::min(best, seconds / wire);
    exchanges = n;
    bytes = b;
  }
  const double ratio = measured / line;
  state.counters["ratio_to_wire"] = ratio;
  state.counters["best_ratio"] = best;
  state.counters["target_ratio"] = kTargetRatio;
  state.counters["within_target"] = ratio <= kTargetRatio ? 1 : 0;
  state.counters["wire_ms"] = 1000 * line / static_cast<double>(state.iterations());
  state.counters["requests"] = exchanges;
  state.counters["bytes"] = bytes;
  state.counters["entries"] = set->entryCount;
}
BENCHMARK(BM_WholeSetReadAgainstTheLine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The same read with line timing off: what the read costs apart from the
// line (the libraries, the manager messages, the set's building).
void BM_WholeSetReadWithoutTheLine(benchmark::State& state) {
  Installation installation;
  testsupport::HubvoxProcess hubvox;  // line timing off
  if (!hubvox.started()) {
    state.SkipWithError("hubvox did not start");
    return;
  }
  SampleSet sample;
  if (!sample.read) {
    state.SkipWithError("the sample definition cannot be read");
    return;
  }
  for (auto _ : state)
    if (srvPrd_Para_ComRd(nullptr, "1", kParaSetTypeRavo, 1, sample.set.get()) != 0) {
      state.SkipWithError("the read failed");
      return;
    }
}
BENCHMARK(BM_WholeSetReadWithoutTheLine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
