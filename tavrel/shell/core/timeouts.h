// The response time-outs the communication settings offer.
#pragma once

#include <string>
#include <vector>

namespace shell {
// The entries of the time-out list, in order: 100, 300 and 500 ms, 1.0 to
// 1.9 s, 2.0 to 9.0 s, then 10.0 to 60.0 s.
std::vector<std::string> TimeoutEntries();
// An entry's value in ms: the leading number of an entry with "ms", else
// its decimal number of seconds times 1,000, cut toward zero.
int TimeoutEntryValue(const std::string& entry);
// The last entry whose value is ms; the first entry when none is.
int TimeoutEntryIndex(const std::vector<std::string>& entries, int ms);
}  // namespace shell
