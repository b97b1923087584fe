/*
 * Builds the time-out list as text and converts between entries and milliseconds by parsing each
 * entry's own text, so the list and its values cannot drift apart.
 */
#include "shell/core/timeouts.h"

#include <cctype>

#include "textformat.h"

namespace shell {

std::vector<std::string> TimeoutEntries() {
  std::vector<std::string> entries = {"100 [ms]", "300 [ms]", "500 [ms]"};
  // Ten entries, 1.0 [s] to 1.9 [s], the tenth digit appended after the literal prefix.
  for (int tenth = 0; tenth <= 9; ++tenth) entries.push_back(platform::Format("%s%d [s]", "1.", tenth));
  for (int s = 2; s <= 9; ++s) entries.push_back(platform::Format("%d.0 [s]", s));
  for (int s = 10; s <= 60; s += 10) entries.push_back(platform::Format("%d.0 [s]", s));
  return entries;
}

int TimeoutEntryValue(const std::string& entry) {
  size_t i = 0;
  while (i < entry.size() && entry[i] == ' ') ++i;
  long long whole = 0;
  for (; i < entry.size() && std::isdigit(static_cast<unsigned char>(entry[i])); ++i) whole = whole * 10 + (entry[i] - '0');
  if (entry.find("ms") != std::string::npos) return static_cast<int>(whole);
  // Seconds with up to three decimals make whole milliseconds; further
  // decimals are cut off.
  long long ms = whole * 1000;
  if (i < entry.size() && entry[i] == '.') {
    int scale = 100;
    // Each decimal digit adds digit times 100, 10, then 1, e.g. 1.25 [s] gives 1000 + 200 + 50 =
    // 1250.
    for (++i; i < entry.size() && std::isdigit(static_cast<unsigned char>(entry[i])) && scale > 0; ++i, scale /= 10)
      ms += (entry[i] - '0') * scale;
  }
  return static_cast<int>(ms);
}

int TimeoutEntryIndex(const std::vector<std::string>& entries, int ms) {
  int found = 0;
  // No break: a later entry of equal value wins, and no match leaves index 0.
  for (size_t i = 0; i < entries.size(); ++i)
    if (TimeoutEntryValue(entries[i]) == ms) found = static_cast<int>(i);
  return found;
}

}  // namespace shell
