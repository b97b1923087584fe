// Starts the message manager when the library is loaded: its folder comes
// from the registry value "Path" under the manager's key, and the library
// waits, for a bounded time, until it accepts connections.
#pragma once

namespace portmux {

// How long loading the library waits for a manager it started.
inline constexpr int kManagerStartWaitMs = 5000;
inline constexpr int kManagerStartPollMs = 20;
inline constexpr const char* kManagerProgram = "Hubvox.EXE";

class CManagerLauncher {
 public:
  CManagerLauncher();  // runs the start routine once per process
  virtual ~CManagerLauncher() = default;
  CManagerLauncher(const CManagerLauncher&) = delete;
  CManagerLauncher& operator=(const CManagerLauncher&) = delete;

  // 1 when the manager was started and accepts connections, else 0.
  static int StartManager();
};

}  // namespace portmux
