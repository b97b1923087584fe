/*
 * Parses the text a channel is opened with into an OpenText, and reads COM numbers out of port
 * words. The first blank splits off the port key, and the rest is cut into blank-separated fields.
 * Each number is read by Decimal, which accepts only a whole 32-bit decimal string.
 */
#include "opentext.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "portmuxconst.h"

namespace portmux {
namespace {

bool Decimal(const std::string& text, int& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(text.c_str(), &end, 10);
  // Trailing characters and values outside int are refused, so "12x" and "3000000000" both fail; a
  // leading sign is accepted.
  if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

// Fields separated by single blanks: two blanks in a row hold an empty field.
std::vector<std::string> Fields(const std::string& text) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    size_t blank = text.find(' ', start);
    fields.push_back(text.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
    if (blank == std::string::npos) return fields;
    start = blank + 1;
  }
}

}  // namespace

std::optional<OpenText> ParseOpenText(const char* text) {
  if (!text) return std::nullopt;
  std::string all(text);
  size_t blank = all.find(' ');
  // A text with no blank, or whose only blank is its last character, has no fields and is refused.
  if (blank == std::string::npos || blank + 1 >= all.size()) return std::nullopt;
  OpenText t;
  t.portKey = all.substr(0, std::min(blank, kPortKeySize - 1));
  std::vector<std::string> f = Fields(all.substr(blank + 1));
  if (t.portKey == "USB") {
    int ignored = 0;
    // The USB number must be decimal but is not kept. The time-out is the second field, and any
    // further fields are ignored.
    if (f.size() < 2 || !Decimal(f[0], ignored) || !Decimal(f[1], t.timeoutMs)) return std::nullopt;
    t.usb = true;
    t.station = 1;
    return t;
  }
  if (f.size() < 5 || !Decimal(f[0], t.baud) || !Decimal(f[1], t.retries) || !Decimal(f[2], t.timeoutMs) ||
      !Decimal(f[4], t.station))
    return std::nullopt;
  // The flow field may be empty: "COM1 9600 3 500  2" gives the fields 9600, 3, 500, "" and 2, so
  // flow "" and station 2.
  t.flow = f[3].substr(0, kFlowWordSize - 1);
  return t;
}

std::optional<int> ComNumberOf(const std::string& portWord) {
  if (portWord.size() <= 3) return std::nullopt;
  const char* digits = portWord.c_str() + 3;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(digits, &end, 10);
  // end == digits means no digit follows the prefix, as in "COMx". Characters after the digits are
  // allowed, so "COM3x" gives 3.
  if (end == digits || errno != 0 || v < INT_MIN || v > INT_MAX) return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace portmux
