// The open text of a channel, as the protocol layer builds it:
//   "<port> <baud> <retries> <time-out> <flow> <station>"  (flow may be empty)
//   "USB <n> <time-out>"
#pragma once

#include <optional>
#include <string>

namespace portmux {

struct OpenText {
  std::string portKey;  // the first word, cut to 31 characters
  bool usb = false;     // the first word is exactly "USB"
  int baud = 0;
  int retries = 0;
  int timeoutMs = 0;
  std::string flow;     // cut to 15 characters
  int station = 0;      // USB: 1
};

// nullopt when a field is missing or a number is not a 32-bit decimal.
std::optional<OpenText> ParseOpenText(const char* text);

// The decimal number after the first three characters of a port word
// ("COM12" gives 12); nullopt when none is there.
std::optional<int> ComNumberOf(const std::string& portWord);

}  // namespace portmux
