// Start-up of the program: from starting build/bin/tavrel to its main
// window being mapped on the display, target under 0.5 s. Each run starts
// the program afresh with a registry, a runtime folder and a hubvox of the
// benchmark's own, waits for the main window and ends the program again.
// Printed beside: the CPU time the program has used by then (less swayed by
// the load on the machine than the wall time) and its peak memory (VmHWM).
//
// Run under a display: xvfb-run -a build/bench/bench_startup
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "hubvoxfixture.h"
#include "testsupport.h"

extern char** environ;

namespace {

constexpr double kTargetSeconds = 0.5;
constexpr int kLimitMs = 30000;
// The main window opens at least this large; the splash and message boxes
// are smaller.
constexpr int kMainMinWidth = 500;
constexpr int kMainMinHeight = 300;

// The kilobytes of a /proc/<pid>/status field, -1 without it.
long StatusKb(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  return -1;
}

// Waits until a top-level window of the main window's size is mapped;
// false when none is within the limit or the program ended.
bool WaitForMainWindow(Display* display, pid_t program) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLimitMs);
  const int fd = ConnectionNumber(display);
  while (std::chrono::steady_clock::now() < deadline) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != MapNotify || event.xmap.override_redirect) continue;
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display, event.xmap.window, &attributes) && attributes.width >= kMainMinWidth &&
          attributes.height >= kMainMinHeight)
        return true;
    }
    if (waitpid(program, nullptr, WNOHANG) == program) return false;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd, &readable);
    timeval step{0, 10000};
    select(fd + 1, &readable, nullptr, nullptr, &step);
  }
  return false;
}

// CPU seconds (user and system) a process of ours has used so far.
double CpuSecondsOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void EndProgram(pid_t program) {
  kill(program, SIGTERM);
  if (testsupport::WaitForExit(program, 5000) == -1) {
    kill(program, SIGKILL);
    waitpid(program, nullptr, 0);
  }
}

void BM_StartToMainWindow(benchmark::State& state) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  testsupport::HubvoxProcess hubvox;
  testsupport::TestRegistry registry;
  testsupport::TempDir runtime;  // the instance lock of these runs only
  testsupport::ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime.path());
  if (!hubvox.started()) {
    state.SkipWithError("hubvox did not start");
    XCloseDisplay(display);
    return;
  }
  // Top-level windows are children of the root window: their mapping is
  // reported to whoever listens to the root's structure.
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, True);
  const std::string program = testsupport::InstalledProgramFolder() + "tavrel";
  double best = 1e9, total = 0, cpu = 0;
  long peakKb = 0;
  int runs = 0;
  for (auto _ : state) {
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = -1;
    const auto start = std::chrono::steady_clock::now();
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
      state.SkipWithError("the program did not start");
      break;
    }
    const bool mapped = WaitForMainWindow(display, pid);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long kb = StatusKb(pid, "VmHWM");
    cpu += CpuSecondsOf(pid);
    EndProgram(pid);
    XSync(display, True);  // what the ended program's windows reported
    if (!mapped) {
      state.SkipWithError("no main window was mapped");
      break;
    }
    state.SetIterationTime(seconds);
    best = std::min(best, seconds);
    total += seconds;
    peakKb = std::max(peakKb, kb);
    ++runs;
  }
  if (runs > 0) {
    state.counters["mean_s"] = total / runs;
    state.counters["best_s"] = best;
    state.counters["cpu_s"] = cpu / runs;
    state.counters["target_s"] = kTargetSeconds;
    state.counters["peak_mb"] = static_cast<double>(peakKb) / 1024.0;
  }
  XCloseDisplay(display);
}
BENCHMARK(BM_StartToMainWindow)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
