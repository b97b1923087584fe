#include "managerlauncher.h"

#include <chrono>
#include <string>
#include <thread>

#include "manager.h"
#include "process.h"
#include "registry.h"

namespace portmux {

CManagerLauncher::CManagerLauncher() { StartManager(); }

int CManagerLauncher::StartManager() {
  std::string folder;
  if (!platform::Registry::ReadString(platform::kHubvoxKey, "Path", folder)) return 0;
  folder = folder.substr(0, 259);
  if (folder.empty()) return 0;
  const std::string file = platform::ResolveProgramFile(folder + "\\" + kManagerProgram);
  if (file.empty()) return 0;
  const pid_t pid = platform::StartProgram(file);
  if (pid < 0) return 0;
  // Ready once it accepts connections; a manager that ends at once (another
  // one may hold the port already) or never gets there is not waited for
  // beyond the bound.
  const int port = platform::ManagerPort();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kManagerStartWaitMs);
  while (std::chrono::steady_clock::now() < deadline) {
    if (platform::LocalPortAccepts(port)) return 1;
    if (!platform::ProgramRunning(pid)) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(kManagerStartPollMs));
  }
  return 0;
}

namespace {
// Constructed with the library's static objects, that is when the library is loaded.
CManagerLauncher g_launcher;
}  // namespace

}  // namespace portmux
