/*
 * Maps system-style paths onto this file system, looking components up without regard to case when
 * the exact spelling is missing. NativePath is the core: it turns separators into slashes, tries
 * the path as written with one stat, and only then walks component by component through
 * FindNoCase. FileSize, OpenFile and MakeFolders pass through it, and the program's own path is
 * read once and cached.
 */
#include "paths.h"

#include <dirent.h>
#include <dlfcn.h>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace platform {
namespace {

std::string WithTrailingSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// Read once: the drive link asks for the program folder on every exchange.
std::string ExecutablePath() {
  static const std::string path = [] {
    char buf[PATH_MAX];
    // readlink does not terminate the text, so its length n builds the string; a failure yields
    // "", and FolderOf("") is "" too.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n <= 0 ? std::string() : std::string(buf, static_cast<size_t>(n));
  }();
  return path;
}

std::vector<std::string> SplitComponents(const std::string& path) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : path) {
    if (c == '/') {
      // Empty components from leading, trailing or doubled slashes are dropped, so "/a//b/" gives
      // "a" and "b".
      if (!current.empty()) parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(current);
  return parts;
}

}  // namespace

std::string ProgramFolder() {
  if (const char* dir = std::getenv("TAVREL_PROGRAM_DIR"); dir && *dir) return WithTrailingSlash(dir);
  return FolderOf(ExecutablePath());
}

std::string ModuleFolder(const void* addressInModule) {
  Dl_info info{};
  if (dladdr(addressInModule, &info) && info.dli_fname && *info.dli_fname) {
    char resolved[PATH_MAX];
    // realpath resolves symbolic links, so the folder is that of the link's target.
    if (realpath(info.dli_fname, resolved)) return FolderOf(resolved);
    // A bare name means the main program.
    if (std::string(info.dli_fname).find('/') == std::string::npos) return FolderOf(ExecutablePath());
    return FolderOf(info.dli_fname);
  }
  return FolderOf(ExecutablePath());
}

std::string ProgramFileName() { return FileNameOf(ExecutablePath()); }

std::string FindNoCase(const std::string& folder, const std::string& name) {
  std::string dir = folder.empty() ? std::string(".") : folder;
  std::string exact = JoinPath(dir, name);
  // The exact spelling costs one stat; the folder is scanned only when it is missing, and the
  // first case-blind match in readdir order wins.
  if (FileExists(exact)) return exact;
  DIR* d = opendir(dir.c_str());
  if (!d) return {};
  std::string found;
  while (dirent* e = readdir(d)) {
    if (strcasecmp(e->d_name, name.c_str()) == 0) {
      found = JoinPath(dir, e->d_name);
      break;
    }
  }
  closedir(d);
  return found;
}

std::string NativePath(const std::string& path) {
  std::string slashed;
  slashed.reserve(path.size());
  for (char c : path) slashed += (c == '\\') ? '/' : c;
  if (slashed.empty()) return slashed;

  // Saved now because splitting discards the leading and trailing slash.
  const bool absolute = slashed.front() == '/';
  const bool trailing = slashed.back() == '/';
  std::vector<std::string> parts = SplitComponents(slashed);

  // A path that exists as written resolves to itself: one look instead of
  // one per component (the profile, marker and log files are looked up
  // this way on every read of a setting).
  std::string asWritten = absolute ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) asWritten += (i ? "/" : "") + parts[i];
  if (FileExists(asWritten)) {
    if (trailing && asWritten.back() != '/') asWritten += '/';
    return asWritten;
  }

  std::string result = absolute ? "/" : "";
  bool stillResolving = true;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    std::string candidate = result + part;
    // Once a component matches nothing, later ones are kept as written without lookup; "." and
    // ".." are never looked up.
    if (stillResolving && part != "." && part != ".." && !FileExists(candidate)) {
      std::string match = FindNoCase(result.empty() ? "." : result, part);
      if (!match.empty()) {
        // The entry's real spelling replaces the one asked for, so "kemrin.ini" becomes
        // "Kemrin.INI" when that entry exists.
        candidate = result + FileNameOf(match);
      } else {
        stillResolving = false;
      }
    }
    result = candidate;
    if (i + 1 < parts.size()) result += '/';
  }
  if (trailing && (result.empty() || result.back() != '/')) result += '/';
  return result;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  std::string f = folder;
  while (!f.empty() && (f.back() == '/' || f.back() == '\\')) f.pop_back();
  size_t start = 0;
  while (start < name.size() && (name[start] == '/' || name[start] == '\\')) ++start;
  return f + "/" + name.substr(start);
}

bool FileExists(const std::string& path) {
  struct stat st {};
  // An empty path is false without a system call.
  return !path.empty() && stat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

long long FileSize(const std::string& path) {
  struct stat st {};
  if (stat(NativePath(path).c_str(), &st) != 0) return -1;
  return static_cast<long long>(st.st_size);
}

FILE* OpenFile(const std::string& path, const char* mode) {
  std::string native = NativePath(path);
  if (native.empty()) return nullptr;
  // Text and binary modes are the same here; drop the Windows-only 't'.
  std::string m;
  for (const char* p = mode; *p; ++p)
    if (*p != 't') m += *p;
  return std::fopen(native.c_str(), m.c_str());
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return {};
  return path.substr(0, slash + 1);
}

std::string FileNameOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

bool MakeFolders(const std::string& path) {
  std::string native = NativePath(path);
  if (native.empty()) return false;
  std::string sofar = native.front() == '/' ? "/" : "";
  for (const std::string& part : SplitComponents(native)) {
    sofar += part;
    // An existing component is accepted; the final IsDirectory catches one that exists as a plain
    // file.
    if (mkdir(sofar.c_str(), 0755) != 0 && errno != EEXIST) return false;
    sofar += '/';
  }
  return IsDirectory(native);
}

}  // namespace platform
