#include "shell/core/connectionlistnotice.h"

#include <sys/stat.h>

#include <atomic>

#include "paths.h"
#include "textfile.h"

namespace shell {
namespace {
std::atomic<bool> g_damageTold{false};
}  // namespace

bool IsDamagedConnectionFile(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(platform::NativePath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return static_cast<unsigned long long>(st.st_size) <= platform::kSettingsFileLimit;
}

bool TakeDamagedListNotice() { return !g_damageTold.exchange(true); }

void ForgetDamagedListNotice() { g_damageTold = false; }

}  // namespace shell
