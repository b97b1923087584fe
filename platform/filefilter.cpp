/*
 * Parses platform file filters into label-and-patterns entries and joins them back.
 * CaseBlindFilter parses, appends each pattern's bracketed form and joins again, while
 * FilterIndexOfExtension parses and scans entries in order.
 */
#include "filefilter.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  for (;;) {
    const std::string::size_type end = text.find(separator, start);
    // Empty fields are kept, so "a||b" yields "a", "", "b", which keeps labels and pattern lists
    // paired by position.
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

bool SameNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::vector<FileFilterEntry> ParseFileFilter(const std::string& filter) {
  std::vector<std::string> fields = Split(filter, '|');
  while (!fields.empty() && fields.back().empty()) fields.pop_back();
  std::vector<FileFilterEntry> entries;
  // Fields alternate label and patterns, so "Text|*.txt|" gives one entry, and an odd field count
  // leaves a last entry without patterns.
  for (std::size_t i = 0; i < fields.size(); i += 2) {
    FileFilterEntry entry{fields[i], {}};
    if (i + 1 < fields.size())
      for (std::string& pattern : Split(fields[i + 1], ';'))
        if (!pattern.empty()) entry.patterns.push_back(std::move(pattern));
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string JoinFileFilter(const std::vector<FileFilterEntry>& entries) {
  std::string filter;
  for (const FileFilterEntry& entry : entries) {
    if (!filter.empty()) filter += '|';
    filter += entry.label + '|';
    for (std::size_t p = 0; p < entry.patterns.size(); ++p) filter += (p ? ";" : "") + entry.patterns[p];
  }
  return filter;
}

std::string CaseBlindPattern(const std::string& pattern) {
  // Returning a pattern with '[' unchanged also keeps a second pass from nesting brackets.
  if (pattern.find('[') != std::string::npos) return pattern;
  std::string blind;
  for (char c : pattern) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x80 && std::isalpha(u)) {
      blind += '[';
      blind += static_cast<char>(std::tolower(u));
      blind += static_cast<char>(std::toupper(u));
      blind += ']';
    } else {
      blind += c;
    }
  }
  return blind;
}

std::string CaseBlindFilter(const std::string& filter) {
  std::vector<FileFilterEntry> entries = ParseFileFilter(filter);
  for (FileFilterEntry& entry : entries) {
    // Appending to a copy keeps the original patterns first and in order; the find skips a form
    // already present, such as "*", which has no letters.
    std::vector<std::string> patterns = entry.patterns;
    for (const std::string& pattern : entry.patterns) {
      std::string blind = CaseBlindPattern(pattern);
      if (std::find(patterns.begin(), patterns.end(), blind) == patterns.end()) patterns.push_back(std::move(blind));
    }
    entry.patterns = std::move(patterns);
  }
  return JoinFileFilter(entries);
}

int FilterIndexOfExtension(const std::string& filter, const std::string& extension) {
  if (extension.empty()) return 0;
  const std::vector<FileFilterEntry> entries = ParseFileFilter(filter);
  for (std::size_t i = 0; i < entries.size(); ++i)
    for (const std::string& pattern : entries[i].patterns)
      if (SameNoCase(pattern, "*" + extension)) return static_cast<int>(i);
  return 0;
}

}  // namespace platform
