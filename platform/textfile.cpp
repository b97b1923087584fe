#include "textfile.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

#include "paths.h"
#include "wintypes.h"

namespace platform {
namespace {

constexpr const char* kTemporaryMark = ".tmp";

// Contents of the open file up to limit bytes; *over when it holds more.
std::optional<std::string> ReadUpTo(FILE* f, size_t limit, bool* over) {
  *over = false;
  struct stat st {};
  if (::fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > limit) {
    *over = true;
    return std::nullopt;
  }
  std::string data;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    // A file that grows while it is read, or one that never ends (a
    // device, a pipe), stops at the limit all the same.
    if (n > limit - std::min(limit, data.size())) {
      *over = true;
      return std::nullopt;
    }
    data.append(buf, n);
  }
  if (std::ferror(f) != 0) return std::nullopt;
  return data;
}

// Each deliverable (every shared library and the program) links a copy of
// this file of its own, and its state stays inside that copy. Files too
// large are reported through one copy for the whole process all the same,
// so that the notice the program sets hears of a file that any library met
// and each file is named once: the first copy that the dynamic linker finds
// exporting the entries below. That is the program's own (the linker exports
// it, as the program's libraries define the same entries), else the first
// library loaded; a program without any of the libraries keeps its own.
struct TooLargeReports {
  std::mutex mutex;
  std::set<std::string> reported;
  TooLargeNotice notice = nullptr;
};

TooLargeReports& Reports() {
  static TooLargeReports reports;
  return reports;
}

void ReportHere(const char* path) {
  TooLargeReports& reports = Reports();
  std::lock_guard lock(reports.mutex);
  if (!reports.reported.insert(path).second) return;
  std::fprintf(stderr,
               "tavrel: \"%s\" is larger than %zu MiB, more than any settings file holds; it is not read, and "
               "nothing is written over it\n",
               path, kSettingsFileLimit >> 20);
  // Under the lock, so that once a notice has been taken back it is never
  // called again (the program's goes with its application object).
  if (reports.notice) reports.notice(path);
}

void SetNoticeHere(TooLargeNotice notice) {
  TooLargeReports& reports = Reports();
  std::lock_guard lock(reports.mutex);
  reports.notice = notice;
}

}  // namespace
}  // namespace platform

// The entries through which the copies find the one that keeps the reports.
extern "C" TAVREL_EXPORT void TavrelReportTooLargeSettingsFile(const char* path) { platform::ReportHere(path); }
extern "C" TAVREL_EXPORT void TavrelSetTooLargeSettingsNotice(platform::TooLargeNotice notice) {
  platform::SetNoticeHere(notice);
}

namespace platform {
namespace {

// The entry of the first copy in the process that exports it, else this
// copy's own.
template <class Fn>
Fn FirstInProcess(const char* name, Fn own) {
  void* found = ::dlsym(RTLD_DEFAULT, name);
  return found ? reinterpret_cast<Fn>(found) : own;
}

void ReportTooLarge(const std::string& path) {
  static const auto report = FirstInProcess("TavrelReportTooLargeSettingsFile", &ReportHere);
  report(path.c_str());
}

std::optional<std::string> ReadLimited(const std::string& path, size_t limit, bool* over) {
  FILE* f = OpenFile(path, "rb");
  if (!f) return std::nullopt;
  std::optional<std::string> data = ReadUpTo(f, limit, over);
  std::fclose(f);
  return data;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path) {
  bool over = false;
  return ReadLimited(path, SIZE_MAX, &over);
}

std::optional<std::string> ReadSettingsFile(const std::string& path, bool* tooLarge) {
  bool over = false;
  std::optional<std::string> data = ReadLimited(path, kSettingsFileLimit, &over);
  if (over) ReportTooLarge(path);
  if (tooLarge) *tooLarge = over;
  return data;
}

bool SettingsFileTooLarge(const std::string& path) {
  struct stat st {};
  if (::stat(NativePath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<unsigned long long>(st.st_size) <= kSettingsFileLimit)
    return false;
  ReportTooLarge(path);
  return true;
}

void SetTooLargeSettingsNotice(TooLargeNotice notice) {
  static const auto set = FirstInProcess("TavrelSetTooLargeSettingsNotice", &SetNoticeHere);
  set(notice);
}

std::string SaveTarget(const std::string& path) {
  // As many links as the system itself follows before it gives up.
  constexpr int kLinkLimit = 40;
  std::string target = path;
  for (int hop = 0; hop < kLinkLimit; ++hop) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
    std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
    const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
    if (n <= 0 || static_cast<size_t>(n) >= link.size()) return target;
    link.resize(static_cast<size_t>(n));
    target = link.front() == '/' ? link : FolderOf(target) + link;
  }
  return path;  // a loop: the rename replaces the link itself
}

void TakePermissionsOf(const std::string& target, int fd) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(fd, st.st_mode & 07777);
}

namespace {
// The file name a temporary of target begins with: the target's, cut where
// the temporary's own ending would take its name past what the file system
// takes for one (a target's name may use every byte of it).
std::string TemporaryPrefix(const std::string& target) {
  constexpr size_t kEndingRoom = 21;  // "<pid>_<number>": two 32-bit numbers and the '_'
  const size_t room = NAME_MAX - std::strlen(kTemporaryMark) - kEndingRoom;
  const std::string name = FileNameOf(target);
  return name.substr(0, Utf8CutLength(name, room)) + kTemporaryMark;
}
}  // namespace

std::string TemporaryBeside(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  const std::string folder = target.substr(0, target.size() - FileNameOf(target).size());
  return folder + TemporaryPrefix(target) + std::to_string(getpid()) + "_" + std::to_string(counter++);
}

void RemoveStaleTemporaries(const std::string& target) {
  const std::string prefix = TemporaryPrefix(target);
  const std::string folder = FolderOf(target);
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    // "<pid>_<number>" and nothing else.
    const char* rest = name.c_str() + prefix.size();
    char* end = nullptr;
    const long pid = std::strtol(rest, &end, 10);
    if (end == rest || *end != '_' || pid <= 0 || pid == getpid()) continue;
    const char* number = end + 1;
    if (*number == '\0' || std::strspn(number, "0123456789") != std::strlen(number)) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    ::unlink(JoinPath(folder, name).c_str());
  }
  ::closedir(dir);
}

bool FlushToDisk(int fd) {
  int rc;
  do {
    rc = ::fsync(fd);
  } while (rc != 0 && errno == EINTR);
  // A file system that cannot sync (EINVAL) keeps what it was given.
  return rc == 0 || errno == EINVAL;
}

bool WriteFileAtomic(const std::string& path, const std::string& contents) {
  const std::string target = SaveTarget(NativePath(path));
  RemoveStaleTemporaries(target);
  const std::string temp = TemporaryBeside(target);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  TakePermissionsOf(target, fd);
  size_t written = 0;
  while (written < contents.size()) {
    ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
    if (n <= 0) {
      ::close(fd);
      ::unlink(temp.c_str());
      return false;
    }
    written += static_cast<size_t>(n);
  }
  if (!FlushToDisk(fd)) {
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), target.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    size_t len = end - start;
    if (len > 0 && text[end - 1] == '\r') --len;
    lines.push_back(text.substr(start, len));
    start = end + 1;
  }
  return lines;
}

size_t Utf8CutLength(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text.size();
  size_t end = maxBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return end;
}

std::string CutUtf8(std::string text, size_t maxBytes) {
  text.resize(Utf8CutLength(text, maxBytes));
  return text;
}

std::string JoinLinesCrlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

std::string TextModeCrlf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace platform
