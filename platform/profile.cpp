/*
 * Reads and writes INI files with section and key names matched without regard to case. Reads go
 * through Load, which parses a file into ordered sections and entries. Load caches the parse per
 * native path in a process-wide map guarded by CacheMutex, and reuses it while the file's device,
 * inode, size and nanosecond modification time stay the same. Lookups walk sections and entries in
 * file order, so the first match wins. Write edits the raw lines instead of the parsed form, which
 * keeps comments and layout, and WriteMutex lets only one write run at a time. The buffer-style
 * functions at the end adapt the Profile calls to NUL-ended outputs.
 */
#include "profile.h"

#include <strings.h>
#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "paths.h"
#include "textfile.h"

namespace platform {
namespace {

struct Entry {
  std::string key;
  std::string value;
};

struct IniSection {
  std::string name;
  std::vector<Entry> entries;
};

struct IniFile {
  std::vector<IniSection> sections;
};

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

std::string Unquote(const std::string& v) {
  // Removes one enclosing pair of matching quotes only: "'x'" gives x, while "\"x'" and a lone
  // quote stay unchanged.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

bool SameText(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// A section header: the name between '[' and ']'.
std::optional<std::string> SectionHeader(const std::string& trimmed) {
  // Any line starting with '[' is a header, even without ']': "[ab" yields "ab", and text after
  // ']' is dropped, so "[a] x" yields "a".
  if (trimmed.empty() || trimmed.front() != '[') return std::nullopt;
  size_t close = trimmed.find(']');
  // close is at least 1 because index 0 holds '[', so close - 1 never wraps.
  return Trim(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1));
}

// A key line: "key=value", not a comment.
std::optional<Entry> KeyLine(const std::string& trimmed) {
  // Only ';' starts a comment; a line such as "#x=1" counts as the key "#x".
  if (trimmed.empty() || trimmed.front() == ';') return std::nullopt;
  size_t eq = trimmed.find('=');
  if (eq == std::string::npos) return std::nullopt;
  // Only the first '=' splits, so "a=b=c" gives key a and value "b=c"; the value is trimmed before
  // unquoting, so "\"x \"" keeps its inner space as "x ".
  return Entry{Trim(trimmed.substr(0, eq)), Unquote(Trim(trimmed.substr(eq + 1)))};
}

// Lines before the first header and lines that are neither header nor key are dropped. A repeated
// section name starts a second section, which lookups never reach because FindSection returns the
// first.
IniFile Parse(const std::string& text) {
  IniFile ini;
  IniSection* current = nullptr;
  for (const std::string& line : SplitLines(text)) {
    std::string t = Trim(line);
    if (auto name = SectionHeader(t)) {
      ini.sections.push_back(IniSection{*name, {}});
      // current is reset after every push_back, so a reallocation of sections never leaves it
      // pointing at freed storage.
      current = &ini.sections.back();
    } else if (current) {
      if (auto entry = KeyLine(t)) current->entries.push_back(std::move(*entry));
    }
  }
  return ini;
}

// Parsed files, kept while the file's identity and time stamp stay the same.
struct CacheSlot {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{};
  // Shared so that a caller keeps its parse alive after a newer one replaces the slot.
  std::shared_ptr<const IniFile> ini;
};

std::mutex& CacheMutex() {
  static std::mutex m;
  return m;
}

std::map<std::string, CacheSlot>& Cache() {
  static std::map<std::string, CacheSlot> c;
  return c;
}

// Returns null for an empty native path, a failed stat, a non-regular file or a failed read. The
// stamp is taken before reading, and the read and parse run outside the lock, so two threads that
// miss at once may both parse, and the later store wins.
std::shared_ptr<const IniFile> Load(const std::string& file) {
  const std::string native = NativePath(file);
  struct stat st {};
  if (native.empty() || stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  {
    std::lock_guard lock(CacheMutex());
    auto it = Cache().find(native);
    // A hit needs all five stamp fields to be equal, so a file with the same size and time but a
    // different inode still misses.
    if (it != Cache().end() && it->second.dev == st.st_dev && it->second.ino == st.st_ino &&
        it->second.size == st.st_size && it->second.mtime.tv_sec == st.st_mtim.tv_sec &&
        it->second.mtime.tv_nsec == st.st_mtim.tv_nsec)
      return it->second.ini;
  }
  auto text = ReadSettingsFile(native);
  if (!text) return nullptr;
  auto ini = std::make_shared<const IniFile>(Parse(*text));
  std::lock_guard lock(CacheMutex());
  Cache()[native] = CacheSlot{st.st_dev, st.st_ino, st.st_size, st.st_mtim, ini};
  return ini;
}

const IniSection* FindSection(const IniFile& ini, const std::string& section) {
  for (const IniSection& s : ini.sections)
    if (SameText(s.name, section)) return &s;
  return nullptr;
}

// A null ini, meaning the file was missing or unreadable, reads as no entry, which callers turn
// into their default.
const Entry* FindEntry(const IniFile* ini, const std::string& section, const std::string& key) {
  if (!ini) return nullptr;
  const IniSection* s = FindSection(*ini, section);
  if (!s) return nullptr;
  for (const Entry& e : s->entries)
    if (SameText(e.key, key)) return &e;
  return nullptr;
}

// Windows' integer conversion of profile values: optional sign, then a
// decimal number or one with a 0x, 0o or 0b prefix; stops at the first
// character that is not a digit.
int ParseProfileInt(const std::string& text) {
  // Example: "  -0x1F" skips the spaces, takes the sign, sees the 0x prefix and gives -31. "12abc"
  // stops at 'a', because digit 10 is not below base 10, and gives 12. "abc" gives 0.
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  // A lone "0", or "0" followed by a decimal digit, stays decimal; "0x" with nothing after it
  // yields 0.
  if (i + 1 < text.size() && text[i] == '0') {
    char p = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    if (p == 'x') base = 16;
    else if (p == 'o') base = 8;
    else if (p == 'b') base = 2;
    if (base != 10) i += 2;
  }
  uint32_t value = 0;
  for (; i < text.size(); ++i) {
    int c = std::tolower(static_cast<unsigned char>(text[i]));
    // Characters that are not hex digits map to 99, so they end the number in every base.
    int digit = std::isdigit(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : 99;
    if (digit >= base) break;
    // Unsigned arithmetic wraps modulo 2^32 on long inputs instead of overflowing.
    value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
  }
  // Negation is done unsigned and the cast back gives the two's-complement int, so both "-1" and
  // "0xFFFFFFFF" give -1.
  return static_cast<int>(negative ? 0u - value : value);
}

// Lets only one Write run at a time within the process; reads do not take it and rely on the
// cache's stamp check.
std::mutex& WriteMutex() {
  static std::mutex m;
  return m;
}

// Copies a list of NUL-ended names into out, Windows style: a list that does
// not fit is cut and still ends with two NULs; the result leaves out the
// final NUL.
uint32_t CopyList(const std::vector<std::string>& names, char* out, uint32_t size) {
  // Example: with size 8 and names "ab", "cd", "ef", the buffer gets "ab\0cd\0". There is then no
  // room for 'e', so NULs go at 6 and 7 and the result is 6 (size - 2). An empty list writes one
  // NUL and returns 0.
  if (size == 0) return 0;
  if (size == 1) {
    out[0] = '\0';
    return 0;
  }
  uint32_t pos = 0;
  for (const std::string& name : names) {
    for (char c : name) {
      // pos + 2 >= size keeps room for the two closing NULs at pos and pos + 1.
      if (pos + 2 >= size) {
        out[pos] = '\0';
        out[pos + 1] = '\0';
        return size - 2;
      }
      out[pos++] = c;
    }
    if (pos + 2 >= size) {
      out[pos] = '\0';
      out[pos + 1] = '\0';
      return size - 2;
    }
    out[pos++] = '\0';
  }
  // When everything fits, pos counts each name's NUL but not this final one.
  out[pos] = '\0';
  return pos;
}

uint32_t CopyText(const std::string& text, char* out, uint32_t size) {
  if (size == 0) return 0;
  // Cuts the text to size - 1 bytes so the NUL always fits; size 1 yields an empty string.
  uint32_t n = static_cast<uint32_t>(std::min<size_t>(text.size(), size - 1));
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return n;
}

// Used only on the caller's default, which is returned without its trailing whitespace.
std::string TrimRight(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  return s;
}

}  // namespace

std::string Profile::GetString(const std::string& file, const std::string& section, const std::string& key,
                               const std::string& def) {
  auto ini = Load(file);
  if (const Entry* e = FindEntry(ini.get(), section, key)) return e->value;
  return def;
}

// An empty value and a missing key both give def, while present text that is not a number gives 0.
int Profile::GetInt(const std::string& file, const std::string& section, const std::string& key, int def) {
  std::string text = GetString(file, section, key, "");
  if (text.empty()) return def;
  return ParseProfileInt(text);
}

bool Profile::HasKey(const std::string& file, const std::string& section, const std::string& key) {
  auto ini = Load(file);
  return FindEntry(ini.get(), section, key) != nullptr;
}

// Section names come in file order, with a repeated name listed once for each occurrence.
std::vector<std::string> Profile::SectionNames(const std::string& file) {
  std::vector<std::string> names;
  if (auto ini = Load(file))
    for (const IniSection& s : ini->sections) names.push_back(s.name);
  return names;
}

// Only keys of the first section with that name are listed, in file order, duplicates included.
std::vector<std::string> Profile::KeyNames(const std::string& file, const std::string& section) {
  std::vector<std::string> names;
  if (auto ini = Load(file))
    if (const IniSection* s = FindSection(*ini, section))
      for (const Entry& e : s->entries) names.push_back(e.key);
  return names;
}

std::vector<std::pair<std::string, std::string>> Profile::Section(const std::string& file,
                                                                  const std::string& section) {
  std::vector<std::pair<std::string, std::string>> pairs;
  if (auto ini = Load(file))
    if (const IniSection* s = FindSection(*ini, section))
      for (const Entry& e : s->entries) pairs.emplace_back(e.key, e.value);
  return pairs;
}

// A null section does nothing and fails. When the read yields no text the file is treated as empty
// and is created. A file too large to read is left unchanged and the call fails. Every change
// rewrites the whole file with CRLF endings.
bool Profile::Write(const std::string& file, const char* section, const char* key, const char* value) {
  if (!section) return false;
  std::lock_guard lock(WriteMutex());
  const std::string native = NativePath(file);
  std::vector<std::string> lines;
  bool tooLarge = false;
  if (auto text = ReadSettingsFile(native, &tooLarge)) lines = SplitLines(*text);
  if (tooLarge) return false;  // what it holds stays

  // Locate the section's header and the end of its lines.
  size_t header = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    // Headers are matched on trimmed lines the same way Parse reads them, so the section edited is
    // the first one, the same one reads see.
    auto name = SectionHeader(Trim(lines[i]));
    if (name && SameText(*name, section)) {
      header = i;
      break;
    }
  }
  if (header == lines.size()) {
    if (!key || !value) return true;  // nothing to remove
    // Keeps one blank line between the earlier content and the new section.
    if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
    lines.push_back(std::string("[") + section + "]");
    lines.push_back(std::string(key) + "=" + value);
    return WriteFileAtomic(native, JoinLinesCrlf(lines));
  }
  // The section runs up to the next header or the end, so comment and blank lines inside it belong
  // to it.
  size_t end = header + 1;
  while (end < lines.size() && !SectionHeader(Trim(lines[end]))) ++end;

  if (!key) {
    // Removing a section takes its header and every line up to the next header, blank lines and
    // comments included.
    lines.erase(lines.begin() + static_cast<long>(header), lines.begin() + static_cast<long>(end));
    return WriteFileAtomic(native, JoinLinesCrlf(lines));
  }
  for (size_t i = header + 1; i < end; ++i) {
    auto entry = KeyLine(Trim(lines[i]));
    // Only the first matching key is changed or erased, which is the one reads return.
    if (entry && SameText(entry->key, key)) {
      if (value) lines[i] = std::string(key) + "=" + value;
      else lines.erase(lines.begin() + static_cast<long>(i));
      return WriteFileAtomic(native, JoinLinesCrlf(lines));
    }
  }
  // A null value for a key that is absent needs no write and counts as success.
  if (!value) return true;
  // Append after the section's last non-blank line.
  size_t insertAt = end;
  while (insertAt > header + 1 && Trim(lines[insertAt - 1]).empty()) --insertAt;
  lines.insert(lines.begin() + static_cast<long>(insertAt), std::string(key) + "=" + value);
  return WriteFileAtomic(native, JoinLinesCrlf(lines));
}

uint32_t GetPrivateProfileString(const char* section, const char* key, const char* def, char* out, uint32_t size,
                                 const char* file) {
  // A null out or zero size returns 0 without writing anything. Otherwise the value, or the
  // default, is copied and cut to fit.
  if (!out || size == 0) return 0;
  const std::string path = file ? file : "";
  if (!section) return CopyList(Profile::SectionNames(path), out, size);
  if (!key) return CopyList(Profile::KeyNames(path, section), out, size);
  auto ini = Load(path);
  if (const Entry* e = FindEntry(ini.get(), section, key)) return CopyText(e->value, out, size);
  // A null default reads as "".
  return CopyText(TrimRight(def ? def : ""), out, size);
}

uint32_t GetPrivateProfileInt(const char* section, const char* key, int def, const char* file) {
  // Null arguments return the default unchanged; the int result passes through as unsigned, so -1
  // comes back as 0xFFFFFFFF.
  if (!section || !key || !file) return static_cast<uint32_t>(def);
  return static_cast<uint32_t>(Profile::GetInt(file, section, key, def));
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file) {
  // Only a null file is rejected here; Write itself handles a null section, key or value.
  if (!file) return false;
  return Profile::Write(file, section, key, value);
}

}  // namespace platform
