// Round trips of a single-code read through CommSend against hubvox with line
// timing off: what the transport itself costs per exchange (framing, the
// manager message, the TCP round trip, the check byte).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "portmux.h"

extern char** environ;

namespace {

// A hubvox of the benchmark's own on a free port; TAVREL_HUBVOX_PORT points at it.
class Manager {
 public:
  Manager() {
    const std::string folder = TAVREL_BENCH_PROGRAM_DIR;
    setenv("TAVREL_PROGRAM_DIR", folder.c_str(), 1);
    std::string program = folder + "hubvox";
    std::vector<std::string> args = {program, "--port", "0", "--no-line-timing", "--exit-with-parent"};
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
    if (colon != std::string::npos) setenv("TAVREL_HUBVOX_PORT", line.c_str() + colon + 1, 1);
    ready_ = colon != std::string::npos;
  }
  ~Manager() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  bool ready() const { return ready_; }

 private:
  pid_t pid_ = -1;
  bool ready_ = false;
};

void BM_SingleCodeReadRoundTrip(benchmark::State& state) {
  Manager manager;
  if (!manager.ready()) {
    state.SkipWithError("hubvox did not start");
    return;
  }
  int handle = -1;
  if (CommOpen("COM1 38400 0 1000 DTR 256", &handle) != 0) {
    state.SkipWithError("CommOpen failed");
    return;
  }
  // F03: request header, 99/0, p16-p19 = 3 1 3 0, reply length 4.
  const unsigned char request[22] = {0xFF, 0x7A, 0x00, 0x00, 0x11, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 99,
                                     0,    0x00, 0x01, 0x06, 0x00, 0x03, 0x01, 0x03, 0x00, 0x04, 0x00};
  unsigned char reply[kPortmuxReplyBufferSize];
  for (auto _ : state) {
    int length = 0;
    if (CommSend(handle, 256, request, sizeof request, reply, &length, nullptr) != 0) {
      state.SkipWithError("CommSend failed");
      break;
    }
    benchmark::DoNotOptimize(reply[24]);
  }
  state.SetItemsProcessed(state.iterations());
  CommClose(handle);
}
BENCHMARK(BM_SingleCodeReadRoundTrip)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
