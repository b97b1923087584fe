// Start-up of the program: from starting build/bin/tavrel to its main
// window being mapped on the display, target under 0.5 s. The main window
// is the top-level window that carries the program's title (the language
// module's) and belongs to no other window: the splash has no such title,
// and a message box captioned with it is transient for its owner. Each run starts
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
#include "processcpu.h"
#include "resmodule.h"
#include "shell/core/shellids.h"
#include "testsupport.h"

extern char** environ;

namespace {

constexpr double kTargetSeconds = 0.5;
constexpr int kLimitMs = 30000;

// The kilobytes of a /proc/<pid>/status field, -1 without it.
long StatusKb(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  return -1;
}

// The program's title as the installed language module words it (found
// beside the program, which the benchmark's library path names); the main
// window's title starts with it ("title - child" once a child shows).
std::string ProgramTitle() {
  const auto module = platform::ResourceModule::Load("res001.DLL");
  std::string title;
  if (!module || !module->FindString(shell::kTxtAppTitle, title)) return {};
  return title;
}

// A window's title: _NET_WM_NAME (UTF-8), else WM_NAME.
std::string TitleOf(Display* display, Window window) {
  static const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  static const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
          Success &&
      data && type == utf8 && format == 8)
    title.assign(reinterpret_cast<const char*>(data), count);
  if (data) XFree(data);
  if (!title.empty()) return title;
  char* name = nullptr;
  if (XFetchName(display, window, &name) && name) title = name;
  if (name) XFree(name);
  return title;
}

bool IsMainWindow(Display* display, Window window, const std::string& programTitle) {
  Window owner = None;
  if (XGetTransientForHint(display, window, &owner) && owner != None) return false;
  const std::string title = TitleOf(display, window);
  return title == programTitle || title.rfind(programTitle + " - ", 0) == 0;
}

// Waits until the main window is mapped; false when it is not within the
// limit or the program ended.
bool WaitForMainWindow(Display* display, pid_t program, const std::string& programTitle) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLimitMs);
  const int fd = ConnectionNumber(display);
  while (std::chrono::steady_clock::now() < deadline) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != MapNotify || event.xmap.override_redirect) continue;
      if (IsMainWindow(display, event.xmap.window, programTitle)) return true;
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
  const std::string programTitle = ProgramTitle();
  if (programTitle.empty()) {
    state.SkipWithError("no language module with the program's title");
    XCloseDisplay(display);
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
    const bool mapped = WaitForMainWindow(display, pid, programTitle);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long kb = StatusKb(pid, "VmHWM");
    cpu += benchsupport::CpuSecondsOf(pid);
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
