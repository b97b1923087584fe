// Control commands that look at a simulated drive as a whole: every code it
// has with its function-table record, and the account of what the line
// carried, which tells a client how close it came to the line's own speed.
#include <cstdio>

#include "server.h"

namespace hubvox {

// codes <station>: one line per code, "name value factory upper lower format
// unit flags" (numbers as the drive holds them: raw words, decimal).
std::string Server::DriveCodes(const std::vector<std::string>& w) {
  long long station = 0;
  if (w.size() != 2 || !ControlNumber(w[1], 0, 65535, station)) return "error usage: codes <station>";
  std::string out = "ok";
  for (const auto& [address, r] : DriveFor(static_cast<int>(station)).Codes()) {
    char line[96];
    std::snprintf(line, sizeof line, "\n%s %u %u %u %u %u %u %u", CodeName(address).c_str(), r.value, r.factory,
                  r.upper, r.lower, r.format, r.unit, r.flags);
    out += line;
  }
  return out;
}

// wire: the exchanges the simulated drives answered since the start (or the
// last reset), their request and reply frame bytes, and the time those take
// on the line: 11 bits a byte at the channel's baud rate plus the drive's
// turnaround, whether or not line timing is on (USB channels take none).
std::string Server::Wire() {
  char text[128];
  std::snprintf(text, sizeof text, "ok exchanges=%llu bytes=%llu line_us=%.0f",
                static_cast<unsigned long long>(wire_.exchanges), static_cast<unsigned long long>(wire_.bytes),
                wire_.lineSeconds * 1e6);
  return text;
}

int64_t LineTimeUs(size_t bytes, int baud) {
  if (baud <= 0) return 0;
  return static_cast<int64_t>(bytes) * 11 * 1000000 / baud + int64_t{kTurnaroundMs} * 1000;
}

void Server::CountExchange(const ChannelInfo& ch, size_t requestBytes, size_t replyBytes) {
  ++wire_.exchanges;
  wire_.bytes += requestBytes + replyBytes;
  if (!ch.usb) wire_.lineSeconds += static_cast<double>(LineTimeUs(requestBytes + replyBytes, ch.baud)) / 1e6;
}

}  // namespace hubvox
