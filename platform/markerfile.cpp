#include "markerfile.h"

#include <strings.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <map>
#include <mutex>

#include "paths.h"

namespace platform {
namespace {

// A folder's change time stamps are only as fine as the file system's clock
// (a few milliseconds, whole seconds on some file systems): a folder read
// within that time of its last change may change again without its time
// moving, so it is read again until its time is this much in the past.
constexpr long long kStampDoubtNs = 2'000'000'000LL;

using Clock = std::chrono::steady_clock;

struct FolderState {
  Clock::time_point lookedAt;  // of the last stat
  bool looked = false;
  dev_t device = 0;
  ino_t inode = 0;
  timespec changed{};
  bool doubtful = true;
  // Names asked about (as asked) and whether the last reading found them.
  std::map<std::string, bool> present;
};

bool SameStamp(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

long long Nanoseconds(const timespec& t) { return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec; }

bool StampInDoubt(const timespec& changed) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const long long age = Nanoseconds(now) - Nanoseconds(changed);
  return age < kStampDoubtNs;  // also a clock set back
}

}  // namespace

bool MarkerPresent(const std::string& folder, const std::string& name) {
  static std::mutex mutex;
  static std::map<std::string, FolderState> folders;

  const std::string dir = folder.empty() ? std::string(".") : folder;
  const Clock::time_point now = Clock::now();
  std::lock_guard lock(mutex);
  FolderState& state = folders[dir];
  if (!state.looked || now - state.lookedAt >= std::chrono::milliseconds(kMarkerRecheckMs)) {
    struct stat st {};
    if (stat(dir.c_str(), &st) != 0) {
      state = FolderState{};
      return !FindNoCase(folder, name).empty();
    }
    const bool unchanged = !state.doubtful && state.device == st.st_dev && state.inode == st.st_ino &&
                           SameStamp(state.changed, st.st_mtim);
    if (!unchanged) {
      state.present.clear();
      state.device = st.st_dev;
      state.inode = st.st_ino;
      state.changed = st.st_mtim;
      state.doubtful = StampInDoubt(st.st_mtim);
    }
    state.looked = true;
    state.lookedAt = now;
  }
  auto known = state.present.find(name);
  if (known != state.present.end()) return known->second;
  const bool found = !FindNoCase(folder, name).empty();
  state.present.emplace(name, found);
  return found;
}

}  // namespace platform
