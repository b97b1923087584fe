// File dialog filters written the platform's way: "label|patterns|label|
// patterns", the patterns of an entry separated by ';' ("*.fnc2;*.fnc").
#pragma once

#include <string>
#include <vector>

namespace platform {

struct FileFilterEntry {
  std::string label;
  std::vector<std::string> patterns;
};

// The entries of a filter; empty trailing entries ("...||") are dropped.
std::vector<FileFilterEntry> ParseFileFilter(const std::string& filter);
std::string JoinFileFilter(const std::vector<FileFilterEntry>& entries);

// A pattern that matches whatever the case of its letters: "*.rtm" gives
// "*.[rR][tT][mM]". A pattern that already holds a bracket is kept.
std::string CaseBlindPattern(const std::string& pattern);
// The filter with each entry's patterns followed by their case-blind
// forms, for a toolkit whose filters match case-sensitively. Each entry's
// first pattern stays first, as a save dialog takes the extension it adds
// from it.
std::string CaseBlindFilter(const std::string& filter);

// The index of the first entry with the pattern "*" + extension (".RTM"),
// compared without regard to case; 0 when no entry has it.
int FilterIndexOfExtension(const std::string& filter, const std::string& extension);

}  // namespace platform
