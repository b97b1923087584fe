/*
 * Parses the text of a channel's open message into a ChannelInfo. The text is split on single
 * blanks, and each numeric field is checked against its own range; fields that are not parsed keep
 * the struct's defaults.
 */
#include "channels.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace hubvox {
namespace {

// Fields separated by single blanks; two blanks in a row give an empty field.
std::vector<std::string> SplitBlanks(const std::string& text) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    size_t blank = text.find(' ', start);
    // With no blank left, the rest of the text is the last field, so a trailing blank yields a
    // final empty field.
    fields.push_back(text.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
    if (blank == std::string::npos) break;
    start = blank + 1;
  }
  return fields;
}

bool Number(const std::string& text, long long lo, long long hi, int& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  // errno is cleared so that an overflow reported by strtoll can be told apart from a stale error.
  errno = 0;
  long long v = std::strtoll(text.c_str(), &end, 10);
  // The whole text must be a number: "12x" stops at 'x' and fails.
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

std::optional<ChannelInfo> ParseOpenText(const std::string& text) {
  std::vector<std::string> f = SplitBlanks(text);
  ChannelInfo ch;
  ch.openText = text;
  // The USB form needs exactly two fields; the second is not checked.
  if (f.size() == 2 && f[0] == "INVUSB") {
    ch.usb = true;
    ch.portKey = "USB";
    ch.station = kUsbStation;
    return ch;
  }
  // The drive link prints its numbers unsigned; anything beyond 32 bits is not ours.
  if (f.size() != 10 || f[0] != "V24COM" || f[1] != "COM") return std::nullopt;
  int timeout = 0;
  if (!Number(f[2], 0, INT_MAX, ch.comNumber) || !Number(f[3], 0, 65535, ch.station) ||
      !Number(f[4], 1, INT_MAX, ch.baud) || !Number(f[5], 5, 8, ch.dataBits) || !Number(f[6], 1, 2, ch.stopBits) ||
      !Number(f[7], 0, 2, ch.parity) || !Number(f[9], 0, UINT_MAX, timeout))
    return std::nullopt;
  ch.flow = f[8];
  ch.portKey = "COM" + f[2];
  return ch;
}

}  // namespace hubvox
