/*
 * Keeps a tree of keys with named string values in one INI-style text file. Every read parses the
 * whole file afresh, with no cache and no lock. Every change goes through Modify, which takes a
 * process mutex and an exclusive flock on a sibling ".lock" file, reloads the store and applies a
 * callback. The file is rewritten only if that callback returns true. Key paths pass through
 * NormalKey before any lookup or store, so sections hold normalized paths and match without regard
 * to case; an empty value name is stored as "@".
 */
#include "registry.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>

#include "paths.h"
#include "textfile.h"

namespace platform {
namespace {

// One section: its normalized path and its values in file order, duplicates kept.
struct Key {
  std::string path;
  std::vector<std::pair<std::string, std::string>> values;
};

using Store = std::vector<Key>;

bool SameText(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

Store Parse(const std::string& text) {
  Store store;
  for (const std::string& raw : SplitLines(text)) {
    std::string line = raw;
    // Leading spaces and tabs are skipped; blank lines and ';' lines are ignored.
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) continue;
    if (line[start] == ';') continue;
    if (line[start] == '[') {
      // The last ']' closes the header, so "[a]b]" names "a]b"; a line with no ']' after '[' is
      // dropped.
      size_t close = line.rfind(']');
      if (close == std::string::npos || close <= start) continue;
      store.push_back(Key{Registry::NormalKey(line.substr(start + 1, close - start - 1)), {}});
      continue;
    }
    // Values that come before the first header have no key and are dropped.
    if (store.empty()) continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    // Only trailing blanks are cut from the name, and the value keeps everything after the first
    // '=', so "Name = x" stores "Name" with " x".
    std::string name = line.substr(start, eq - start);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
    store.back().values.emplace_back(name, line.substr(eq + 1));
  }
  return store;
}

std::string Serialize(const Store& store) {
  std::vector<std::string> lines;
  for (const Key& key : store) {
    // A blank line separates keys; Parse skips it on reload.
    if (!lines.empty()) lines.emplace_back();
    lines.push_back("[" + key.path + "]");
    for (const auto& [name, value] : key.values) lines.push_back(name + "=" + value);
  }
  return JoinLinesCrlf(lines);
}

Store LoadStore() {
  // A missing or unreadable file gives an empty store.
  auto text = ReadWholeFile(Registry::FilePath());
  return text ? Parse(*text) : Store{};
}

Key* FindKey(Store& store, const std::string& path) {
  for (Key& k : store)
    if (SameText(k.path, path)) return &k;
  return nullptr;
}

// The unnamed default value is stored as "@", so "" and "@" name the same value.
std::string ValueName(const std::string& name) { return name.empty() ? "@" : name; }

std::mutex& StoreMutex() {
  static std::mutex m;
  return m;
}

// Runs a read-modify-write of the store under the process lock and a file
// lock that other processes honour too.
bool Modify(const std::function<bool(Store&)>& change) {
  std::lock_guard guard(StoreMutex());
  const std::string file = Registry::FilePath();
  MakeFolders(FolderOf(file));
  // If the lock file cannot be opened, the change still proceeds under the process mutex alone.
  int lockFd = ::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lockFd >= 0) {
    // Retries when a signal interrupts the wait; any other failure falls through without the lock.
    while (::flock(lockFd, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  // Loading after taking the lock picks up changes another process wrote in the meantime.
  Store store = LoadStore();
  // A callback that returns false skips the write and fails the call; closing the descriptor
  // afterwards releases the flock.
  bool ok = change(store) && WriteFileAtomic(file, Serialize(store));
  if (lockFd >= 0) ::close(lockFd);
  return ok;
}

// A CR or LF would split the text across lines and break the file's one-entry-per-line layout.
bool ValidText(const std::string& s) { return s.find_first_of("\r\n") == std::string::npos; }

}  // namespace

std::string Registry::FilePath() {
  // A variable that is set but empty falls back to the path under the home folder.
  if (const char* path = std::getenv("TAVREL_REGISTRY"); path && *path) return path;
  return JoinPath(HomeFolder(), ".config/tavrel/registry.ini");
}

// Example: "hkcu//Soft/x/" has its slashes turned into backslashes, the double separator
// collapsed, the trailing one dropped and the hive expanded, giving "HKEY_CURRENT_USER\Soft\x". An
// unknown first part is left as written.
std::string Registry::NormalKey(const std::string& keyPath) {
  std::string key;
  for (char c : keyPath) {
    char d = (c == '/') ? '\\' : c;
    if (d == '\\' && !key.empty() && key.back() == '\\') continue;
    key += d;
  }
  while (!key.empty() && key.back() == '\\') key.pop_back();
  while (!key.empty() && key.front() == '\\') key.erase(key.begin());
  static const std::pair<const char*, const char*> kHives[] = {
      {"HKLM", "HKEY_LOCAL_MACHINE"}, {"HKCU", "HKEY_CURRENT_USER"}, {"HKCR", "HKEY_CLASSES_ROOT"}};
  size_t slash = key.find('\\');
  std::string hive = key.substr(0, slash);
  for (const auto& [abbrev, full] : kHives) {
    if (SameText(hive, abbrev) || SameText(hive, full)) {
      key = full + (slash == std::string::npos ? std::string() : key.substr(slash));
      break;
    }
  }
  return key;
}

// Also true when only descendants have sections, so intermediate keys exist without sections of
// their own.
bool Registry::KeyExists(const std::string& keyPath) {
  Store store = LoadStore();
  const std::string path = NormalKey(keyPath);
  if (FindKey(store, path)) return true;
  const std::string prefix = path + "\\";
  for (const Key& k : store)
    if (k.path.size() > prefix.size() && SameText(k.path.substr(0, prefix.size()), prefix)) return true;
  return false;
}

bool Registry::ReadString(const std::string& keyPath, const std::string& name, std::string& out) {
  Store store = LoadStore();
  Key* key = FindKey(store, NormalKey(keyPath));
  if (!key) return false;
  for (const auto& [n, v] : key->values) {
    if (SameText(n, ValueName(name))) {
      out = v;
      return true;
    }
  }
  return false;
}

bool Registry::ReadNumber(const std::string& keyPath, const std::string& name, uint32_t& out) {
  std::string text;
  if (!ReadString(keyPath, name, text) || text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  // Base 10 only: leading whitespace is accepted by strtoll, but any trailing character fails the
  // read.
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || (end && *end != '\0')) return false;
  // Negatives down to INT32_MIN are accepted and wrap, so "-1" reads as 0xFFFFFFFF.
  if (v < INT32_MIN || v > static_cast<long long>(UINT32_MAX)) return false;
  out = static_cast<uint32_t>(v);
  return true;
}

std::vector<std::string> Registry::SubKeys(const std::string& keyPath) {
  Store store = LoadStore();
  const std::string prefix = NormalKey(keyPath) + "\\";
  std::vector<std::string> names;
  for (const Key& k : store) {
    // Example: under "K", sections "K\B\C" and "K\b" give the single child "B"; the first spelling
    // met is kept, and later names match it without regard to case.
    if (k.path.size() <= prefix.size() || !SameText(k.path.substr(0, prefix.size()), prefix)) continue;
    std::string child = k.path.substr(prefix.size());
    child = child.substr(0, child.find('\\'));
    bool seen = false;
    for (const std::string& n : names) seen = seen || SameText(n, child);
    if (!seen) names.push_back(child);
  }
  return names;
}

std::vector<std::pair<std::string, std::string>> Registry::Values(const std::string& keyPath) {
  Store store = LoadStore();
  Key* key = FindKey(store, NormalKey(keyPath));
  return key ? key->values : std::vector<std::pair<std::string, std::string>>{};
}

// Succeeds also when the key already exists, and still rewrites the file.
bool Registry::CreateKey(const std::string& keyPath) {
  const std::string path = NormalKey(keyPath);
  if (path.empty()) return false;
  return Modify([&](Store& store) {
    if (!FindKey(store, path)) store.push_back(Key{path, {}});
    return true;
  });
}

bool Registry::WriteString(const std::string& keyPath, const std::string& name, const std::string& value) {
  const std::string path = NormalKey(keyPath);
  // An '=' in a name would move the split on reload, since Parse splits at the first '='.
  if (path.empty() || !ValidText(value) || !ValidText(name) || name.find('=') != std::string::npos) return false;
  return Modify([&](Store& store) {
    Key* key = FindKey(store, path);
    if (!key) {
      store.push_back(Key{path, {}});
      key = &store.back();
    }
    for (auto& [n, v] : key->values) {
      if (SameText(n, ValueName(name))) {
        v = value;
        return true;
      }
    }
    // New values are appended at the end of the key's list.
    key->values.emplace_back(ValueName(name), value);
    return true;
  });
}

bool Registry::WriteNumber(const std::string& keyPath, const std::string& name, uint32_t value) {
  return WriteString(keyPath, name, std::to_string(value));
}

bool Registry::DeleteValue(const std::string& keyPath, const std::string& name) {
  const std::string path = NormalKey(keyPath);
  return Modify([&](Store& store) {
    Key* key = FindKey(store, path);
    // A missing key or value returns false, so no write happens.
    if (!key) return false;
    auto& values = key->values;
    for (auto it = values.begin(); it != values.end(); ++it) {
      if (SameText(it->first, ValueName(name))) {
        values.erase(it);
        return true;
      }
    }
    return false;
  });
}

bool Registry::DeleteKeyTree(const std::string& keyPath) {
  const std::string path = NormalKey(keyPath);
  if (path.empty()) return false;
  return Modify([&](Store& store) {
    const std::string prefix = path + "\\";
    size_t before = store.size();
    std::erase_if(store, [&](const Key& k) {
      return SameText(k.path, path) ||
             (k.path.size() > prefix.size() && SameText(k.path.substr(0, prefix.size()), prefix));
    });
    // Returns false when nothing matched, which skips the write.
    return store.size() != before;
  });
}

}  // namespace platform
