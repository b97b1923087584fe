// A whole-set read of the sample drive through Parvio, the drive link and
// hubvox with the line's own timing at 38400 baud. What counts is how close
// the read comes to the line itself: the ratio of the measured time to the
// time the exchanged bytes (11 bits each) and the drive's turnarounds take
// on the wire, as hubvox accounts them. Target: within 1.05 of that time.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "parvio.h"
#include "registry.h"

extern char** environ;

namespace {

constexpr double kTargetRatio = 1.05;
constexpr uint8_t kControlMessage = 0x70;

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A hubvox of the benchmark's own with line timing on, on a free port;
// TAVREL_HUBVOX_PORT points at it.
class Manager {
 public:
  Manager() {
    const std::string folder = TAVREL_BENCH_PROGRAM_DIR;
    std::string program = folder + "hubvox";
    std::vector<std::string> args = {program, "--port", "0", "--line-timing", "--exit-with-parent"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string line;
    char c;
    pollfd p{out[0], POLLIN, 0};
    while (pid_ > 0 && poll(&p, 1, 10000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    size_t colon = line.rfind(':');
    if (colon == std::string::npos) return;
    port_ = std::atoi(line.c_str() + colon + 1);
    setenv("TAVREL_HUBVOX_PORT", std::to_string(port_).c_str(), 1);
  }
  ~Manager() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  bool ready() const { return port_ > 0; }

  // One control command; its answer ("ok ..." or "error ..."), "" when
  // hubvox cannot be reached.
  std::string Control(const std::string& command) const {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return "";
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      std::string message = {'\xFF', 0, static_cast<char>(kControlMessage), 0, 0, 0,
                             static_cast<char>(command.size() & 0xFF), static_cast<char>(command.size() >> 8)};
      message += command;
      if (write(fd, message.data(), message.size()) == static_cast<ssize_t>(message.size())) {
        std::string reply;
        char buffer[4096];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
          reply.append(buffer, static_cast<size_t>(n));
          if (reply.size() >= 8 && reply.size() >= 8u + (static_cast<uint8_t>(reply[6]) | static_cast<uint8_t>(reply[7]) << 8))
            break;
        }
        if (reply.size() >= 8) answer = reply.substr(8);
      }
    }
    close(fd);
    return answer;
  }

  // The line's account: "ok exchanges=N bytes=N line_us=N".
  double LineSeconds(double* exchanges, double* bytes) const {
    std::string wire = Control("wire");
    unsigned long long n = 0, b = 0;
    double us = 0;
    if (std::sscanf(wire.c_str(), "ok exchanges=%llu bytes=%llu line_us=%lf", &n, &b, &us) != 3) return -1;
    *exchanges = static_cast<double>(n);
    *bytes = static_cast<double>(b);
    return us / 1e6;
  }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

// A registry and settings folder of the benchmark's own: the connection
// list names the simulator as connection 1, the serial settings 38400 baud.
class Installation {
 public:
  Installation() {
    char pattern[] = "/tmp/bench_wholeset_XXXXXX";
    folder_ = mkdtemp(pattern) ? std::string(pattern) + "/" : "";
    if (folder_.empty()) return;
    setenv("TAVREL_PROGRAM_DIR", TAVREL_BENCH_PROGRAM_DIR, 1);
    setenv("TAVREL_REGISTRY", (folder_ + "registry.ini").c_str(), 1);
    platform::Registry::WriteNumber(platform::kProgramKey, "Country", 1);
    platform::Registry::WriteString(platform::kProgramKey, "InstallPath", TAVREL_BENCH_PROGRAM_DIR);
    platform::Registry::WriteString(platform::kProgramKey, "SettingPath", folder_);
    std::string connections =
        "INV:RQ-NET FLAG:CONNECTED SETTING:0001,1,0,0,0\r\nNo,Use,Station,Station 2,Flag,Name,State\r\n"
        "1,1,256,0,0,SIM,0\r\n";
    for (int i = 2; i <= 32; ++i) connections += std::to_string(i) + ",0,0,0,0,,0\r\n";
    WriteText(folder_ + "QINV.CON", connections);
    WriteText(folder_ + "INV.SET", "Serial settings\r\nheading\r\nn, COM1,38400,1,1000ms,0,0,0,0,0,0\r\n");
  }
  ~Installation() {
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  bool ready() const { return !folder_.empty(); }

 private:
  std::string folder_;
};

void BM_WholeSetReadAgainstTheLine(benchmark::State& state) {
  Installation installation;
  Manager manager;
  if (!installation.ready() || !manager.ready()) {
    state.SkipWithError("no settings folder or hubvox did not start");
    return;
  }
  std::unique_ptr<stParaSet, void (*)(stParaSet*)> set(NewParaSet(), DeleteParaSet);
  std::vector<BYTE> work(kParaWorkBufferBytes);
  set->workBuffer = work.data();
  const std::string definition = std::string(TAVREL_BENCH_PROGRAM_DIR) + "fnc_vx3t_1203a.csv";
  if (srvPrd_ParaIni_XRd(kParaSetTypeRavo, set.get(), 1, definition.c_str()) != 0) {
    state.SkipWithError("the sample definition cannot be read");
    return;
  }

  double measured = 0, line = 0, exchanges = 0, bytes = 0;
  for (auto _ : state) {
    manager.Control("reset");
    auto start = std::chrono::steady_clock::now();
    int status = srvPrd_Para_ComRd(nullptr, "1", kParaSetTypeRavo, 1, set.get());
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    if (status != 0) {
      state.SkipWithError(("the read failed with " + std::to_string(status)).c_str());
      return;
    }
    double n = 0, b = 0;
    double wire = manager.LineSeconds(&n, &b);
    if (wire <= 0) {
      state.SkipWithError("hubvox gave no account of the line");
      return;
    }
    measured += seconds;
    line += wire;
    exchanges = n;
    bytes = b;
  }
  const double ratio = measured / line;
  state.counters["ratio_to_wire"] = ratio;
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
  Manager manager;
  if (!installation.ready() || !manager.ready() || manager.Control("timing off") != "ok") {
    state.SkipWithError("no settings folder or hubvox did not start");
    return;
  }
  std::unique_ptr<stParaSet, void (*)(stParaSet*)> set(NewParaSet(), DeleteParaSet);
  std::vector<BYTE> work(kParaWorkBufferBytes);
  set->workBuffer = work.data();
  const std::string definition = std::string(TAVREL_BENCH_PROGRAM_DIR) + "fnc_vx3t_1203a.csv";
  srvPrd_ParaIni_XRd(kParaSetTypeRavo, set.get(), 1, definition.c_str());
  for (auto _ : state)
    if (srvPrd_Para_ComRd(nullptr, "1", kParaSetTypeRavo, 1, set.get()) != 0) {
      state.SkipWithError("the read failed");
      return;
    }
}
BENCHMARK(BM_WholeSetReadWithoutTheLine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
