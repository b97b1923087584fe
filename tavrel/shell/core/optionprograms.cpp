/*
 * Turns a typed option line into the program to start and its words, and keeps the list of lines
 * started before. SplitOptionLine gives a first split by the dot rule; ChooseOptionProgram keeps
 * it only when the exists callback accepts its program, else it probes prefixes of the line.
 * SplitArguments then cuts the argument text into words. ReadOptionPrograms, FindOptionLine and
 * RememberOptionProgram share numbered Path/Args keys and a count key in one settings section.
 */
#include "shell/core/optionprograms.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>

#include "paths.h"
#include "shell/core/appsettings.h"
#include "shell/core/shellids.h"

namespace shell {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return TrimRight(text);
}

OptionProgram SplitAt(std::string_view line, size_t at) {
  // The character at `at` belongs to neither part: "a.exe -x" split at 5 gives path "a.exe" and
  // args "-x".
  return {std::string(TrimRight(line.substr(0, at))), std::string(Trim(line.substr(at + 1)))};
}

// Fills a one-number key name, so "Path%d" with 3 gives "Path3"; text past 31 characters would be
// cut.
std::string Key(const char* format, int n) {
  char key[32];
  std::snprintf(key, sizeof key, format, n);
  return key;
}

}  // namespace

std::string OptionLine(const OptionProgram& entry) {
  // An entry without arguments yields "path " with a trailing blank; FindOptionLine trims it away
  // before comparing.
  if (!entry.path.empty()) return entry.path + " " + entry.args;
  return entry.args;
}

OptionProgram SplitOptionLine(std::string_view line) {
  const size_t dot = line.find('.');
  if (dot != std::string_view::npos) {
    // A tab is looked for only when no blank follows the dot, so "C:\My Tools\run.exe -a" splits
    // after "run.exe".
    size_t end = line.find(' ', dot);
    if (end == std::string_view::npos) end = line.find('\t', dot);
    if (end != std::string_view::npos) return SplitAt(line, end);
  }
  return {std::string(TrimRight(line)), {}};
}

OptionProgram ChooseOptionProgram(std::string_view line, const std::function<bool(const std::string&)>& exists) {
  OptionProgram split = SplitOptionLine(line);
  if (split.path.empty() || exists(split.path)) return split;
  // Blanks are tried from the left, so the shortest existing prefix wins: for "a b c" it tries
  // "a", then "a b".
  for (size_t at = 0; at < line.size(); ++at) {
    if (!IsBlank(line[at])) continue;
    OptionProgram candidate = SplitAt(line, at);
    if (!candidate.path.empty() && exists(candidate.path)) return candidate;
  }
  const std::string whole(Trim(line));
  if (exists(whole)) return {whole, {}};
  return split;
}

std::vector<std::string> SplitArguments(std::string_view args) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  size_t i = 0;
  while (i < args.size()) {
    const char c = args[i];
    if (IsBlank(c) && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
      ++i;
      continue;
    }
    inWord = true;
    if (c == '\\') {
      // A run of backslashes is measured whole. Before a quote, each pair gives one backslash and
      // an odd last one escapes the quote, so three backslashes and a quote give one backslash and
      // a literal quote. Elsewhere the run is copied unchanged.
      size_t end = i;
      while (end < args.size() && args[end] == '\\') ++end;
      const size_t count = end - i;
      if (end < args.size() && args[end] == '"') {
        word.append(count / 2, '\\');
        if (count % 2) {
          word.push_back('"');  // an escaped quote
          ++end;
        }
      } else {
        word.append(count, '\\');
      }
      i = end;
      continue;
    }
    if (c == '"') {
      // Inside quotes a doubled quote gives one quote and the word stays quoted.
      if (quoted && i + 1 < args.size() && args[i + 1] == '"') {
        word.push_back('"');
        i += 2;
        continue;
      }
      quoted = !quoted;
      ++i;
      continue;
    }
    word.push_back(c);
    ++i;
  }
  if (inWord) words.push_back(word);
  return words;
}

std::string ResolveOptionProgram(const std::string& path, const std::string& folder) {
  if (path.empty()) return {};
  std::string native = platform::NativePath(path);
  // A path not starting at the root is taken relative to the folder and made native again after
  // joining.
  if (native.front() != '/') native = platform::NativePath(platform::JoinPath(folder, native));
  return platform::FileExists(native) && !platform::IsDirectory(native) ? native : std::string();
}

std::vector<OptionProgram> ReadOptionPrograms() {
  // A hand-edited count never makes the list longer than a write would.
  const int count = std::clamp(ReadSettingInt(kSectionOptionFolder, kKeyOptionCount, 0), 0, kOptionListMax);
  std::vector<OptionProgram> entries;
  for (int n = 0; n < count; ++n)
    entries.push_back({ReadSettingString(kSectionOptionFolder, Key(kKeyOptionPath, n).c_str()),
                       ReadSettingString(kSectionOptionFolder, Key(kKeyOptionArgs, n).c_str())});
  return entries;
}

int FindOptionLine(const std::vector<OptionProgram>& entries, std::string_view line) {
  const std::string wanted(Trim(line));
  for (size_t n = 0; n < entries.size(); ++n) {
    const std::string listed(Trim(OptionLine(entries[n])));
    if (listed.size() == wanted.size() && strcasecmp(listed.c_str(), wanted.c_str()) == 0)
      return static_cast<int>(n);
  }
  return -1;
}

bool RememberOptionProgram(const std::vector<OptionProgram>& entries, std::string_view line,
                           const OptionProgram& started) {
  // An already listed line, compared case-insensitively, is not written again and counts as
  // success.
  if (FindOptionLine(entries, line) >= 0) return true;
  int count = static_cast<int>(entries.size()) + 1;
  int index = count - 1;
  // With the list full (10 entries) the count stays 10 and the new program overwrites entry 0.
  if (count > kOptionListMax) {
    count = kOptionListMax;
    index = 0;
  }
  // The entry first: a count that reached the file without its entry would
  // list an empty program.
  return WriteSettingString(kSectionOptionFolder, Key(kKeyOptionPath, index).c_str(), started.path.c_str()) &&
         WriteSettingString(kSectionOptionFolder, Key(kKeyOptionArgs, index).c_str(), started.args.c_str()) &&
         WriteSettingInt(kSectionOptionFolder, kKeyOptionCount, count);
}

}  // namespace shell
