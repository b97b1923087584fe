// A whole-set read of the sample drive through Parvio, the drive link and
// hubvox with the line's own timing at 38400 baud. What counts is how close
// the read comes to the line itself: the ratio of the measured time to the
// time the exchanged bytes (11 bits each) and the drive's turnarounds take
// on the wire, as hubvox accounts them (its simulated drive takes 2 ms to
// turn each exchange around, as a drive does). Target: within 1.02 of that
// time. Printed beside it: the line time of the bytes alone (bytes_ms), the
// turnarounds' part of the wire time (turnaround_ms) and the read against
// the bytes alone (ratio_to_bytes, not judged: no read is quicker than its
// turnarounds). best_ratio, the best single read, shows what a quiet moment
// allows; BM_WakeUpAfterTheLineTime shows the floor the machine sets
// (floor_ratio).
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "hubvoxfixture.h"
#include "parvio.h"
#include "testsupport.h"

namespace {

constexpr double kTargetRatio = 1.02;
constexpr double kBaud = 38400;
constexpr double kBitsPerByte = 11;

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
  const double reads = static_cast<double>(state.iterations());
  const double bytesSeconds = bytes * kBitsPerByte / kBaud;
  state.counters["wire_ms"] = 1000 * line / reads;
  state.counters["bytes_ms"] = 1000 * bytesSeconds;
  state.counters["turnaround_ms"] = 1000 * (line / reads - bytesSeconds);
  state.counters["ratio_to_bytes"] = measured / reads / bytesSeconds;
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


// The floor the machine sets under the read: a process blocked in a read
// for an exchange's line time wakes up some time after the answer reaches
// its socket, and no change to hubvox or the drive link takes that away. A
// second process answers each request when the read's average line time
// has passed, as hubvox does (awake for the last millisecond, at the
// lowest real-time priority where granted), and notes when it sends; the
// first notes when its blocking read returns. floor_ratio is the ratio a
// read would reach if nothing but this wake-up came on top of the line.
// Two ends of a TCP connection on 127.0.0.1, without delayed small sends,
// as the drive link and hubvox talk.
bool LoopbackPair(int ends[2]) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  bool ok = listener >= 0 && ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            ::listen(listener, 1) == 0 && ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) == 0;
  ends[0] = ok ? ::socket(AF_INET, SOCK_STREAM, 0) : -1;
  ok = ok && ::connect(ends[0], reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ends[1] = ok ? ::accept(listener, nullptr, nullptr) : -1;
  if (listener >= 0) ::close(listener);
  ok = ok && ends[1] >= 0;
  const int one = 1;
  for (int i = 0; i < 2; ++i) {
    if (ok) ::setsockopt(ends[i], IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    else if (ends[i] >= 0) ::close(ends[i]);
  }
  return ok;
}

class LateAnswerer {
 public:
  explicit LateAnswerer(std::chrono::microseconds lineTime) {
    stamp_ = static_cast<std::atomic<int64_t>*>(
        mmap(nullptr, sizeof(std::atomic<int64_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    int ends[2];
    if (stamp_ == MAP_FAILED || !LoopbackPair(ends)) return;
    child_ = fork();
    if (child_ == 0) {
      ::close(ends[0]);
      Answer(ends[1], lineTime);
      _exit(0);
    }
    ::close(ends[1]);
    fd_ = ends[0];
  }
  ~LateAnswerer() {
    if (fd_ >= 0) ::close(fd_);
    if (child_ > 0) waitpid(child_, nullptr, 0);
    if (stamp_ != MAP_FAILED) munmap(stamp_, sizeof(std::atomic<int64_t>));
  }
  bool ready() const { return fd_ >= 0 && child_ > 0; }

  // Microseconds from the answer's send to this process's read returning;
  // negative when the exchange failed.
  double WakeUpUs() {
    char b[kAnswerBytes] = {};
    if (::send(fd_, b, kRequestBytes, MSG_NOSIGNAL) != kRequestBytes) return -1;
    if (::recv(fd_, b, kAnswerBytes, MSG_WAITALL) != kAnswerBytes) return -1;
    return static_cast<double>(Now() - stamp_->load()) / 1000.0;
  }

 private:
  static constexpr int kRequestBytes = 38, kAnswerBytes = 64;
  static int64_t Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
  }
  // Only system calls here: the benchmark's process has threads.
  void Answer(int fd, std::chrono::microseconds lineTime) {
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    sched_param lowest{};
    lowest.sched_priority = sched_get_priority_min(SCHED_FIFO);
    sched_setscheduler(0, SCHED_FIFO, &lowest);
    char b[kAnswerBytes] = {};
    while (::recv(fd, b, kRequestBytes, MSG_WAITALL) == kRequestBytes) {
      const int64_t due = Now() + lineTime.count() * 1000;
      const int64_t wake = due - 1'000'000;
      const timespec until{static_cast<time_t>(wake / 1'000'000'000), static_cast<long>(wake % 1'000'000'000)};
      while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
      }
      while (Now() < due) {
      }
      stamp_->store(Now());
      if (::send(fd, b, kAnswerBytes, MSG_NOSIGNAL) != kAnswerBytes) break;
    }
  }

  std::atomic<int64_t>* stamp_ = static_cast<std::atomic<int64_t>*>(MAP_FAILED);
  int fd_ = -1;
  pid_t child_ = -1;
};

void BM_WakeUpAfterTheLineTime(benchmark::State& state) {
  // The line time of the read's average exchange, from one read.
  Installation installation;
  testsupport::HubvoxOptions options;
  testsupport::HubvoxProcess hubvox(options);
  SampleSet sample;
  double exchanges = 0, bytes = 0;
  if (!hubvox.started() || !sample.read ||
      srvPrd_Para_ComRd(nullptr, "1", kParaSetTypeRavo, 1, sample.set.get()) != 0) {
    state.SkipWithError("no read to take the line time from");
    return;
  }
  const double line = LineSeconds(hubvox, &exchanges, &bytes);
  if (line <= 0 || exchanges <= 0) {
    state.SkipWithError("hubvox gave no account of the line");
    return;
  }
  const auto lineTime = std::chrono::microseconds(static_cast<int64_t>(1e6 * line / exchanges));
  LateAnswerer answerer(lineTime);
  if (!answerer.ready()) {
    state.SkipWithError("no answering process");
    return;
  }
  std::vector<double> wakes;
  for (auto _ : state) {
    const double us = answerer.WakeUpUs();
    if (us < 0) {
      state.SkipWithError("an exchange failed");
      return;
    }
    wakes.push_back(us);
    state.SetIterationTime(static_cast<double>(lineTime.count()) / 1e6 + us / 1e6);
  }
  std::sort(wakes.begin(), wakes.end());
  double sum = 0;
  for (double w : wakes) sum += w;
  const double mean = sum / static_cast<double>(wakes.size());
  state.counters["line_us"] = static_cast<double>(lineTime.count());
  state.counters["wake_mean_us"] = mean;
  state.counters["wake_median_us"] = wakes[wakes.size() / 2];
  state.counters["floor_ratio"] = 1 + mean / static_cast<double>(lineTime.count());
}
BENCHMARK(BM_WakeUpAfterTheLineTime)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace

BENCHMARK_MAIN();
