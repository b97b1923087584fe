#include "shell/core/connectionlistnotice.h"

#include <sys/stat.h>

#include <atomic>

#include "paths.h"
#include "shell/core/messages.h"
#include "shell/core/shellids.h"
#include "textformat.h"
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

DamagedListText DamagedListMessage(const std::string& path, int failingLine) {
  if (failingLine > kFirstConnectionLine) {
    return {kTxtConnListPartlyRead,
            platform::CheckedFormat(LangText(kTxtConnListPartlyRead),
                                    "The connection list %s cannot be read from line %d on.", "sd", path.c_str(),
                                    failingLine)};
  }
  return {kTxtConnListDamaged, platform::CheckedFormat(LangText(kTxtConnListDamaged),
                                                       "The connection list %s cannot be read.", "s", path.c_str())};
}

DamagedListText RowBeyondLimitsMessage(const std::string& path, const std::vector<int>& lines) {
  if (lines.size() == 1) {
    return {kTxtConnRowBeyondLimits,
            platform::CheckedFormat(LangText(kTxtConnRowBeyondLimits),
                                    "The connection in line %d of the connection list %s is not used as it stands.",
                                    "ds", lines.front(), path.c_str())};
  }
  std::string named;
  for (int line : lines) named += (named.empty() ? "" : ", ") + std::to_string(line);
  return {kTxtConnRowsBeyondLimits,
          platform::CheckedFormat(LangText(kTxtConnRowsBeyondLimits),
                                  "The connections in lines %s of the connection list %s are not used as they stand.",
                                  "ss", named.c_str(), path.c_str())};
}

bool TakeDamagedListNotice() { return !g_damageTold.exchange(true); }

void ForgetDamagedListNotice() { g_damageTold = false; }

}  // namespace shell
