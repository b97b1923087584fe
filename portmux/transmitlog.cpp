/*
 * Formats frame bytes as a dated hex dump and appends it to a log file in the program folder, only
 * while a marker file is there. FormatTransmitLogEntry takes the time as a parameter and builds
 * text with LF line ends. WriteTransmitLog converts it to CRLF and appends it, starting the file
 * anew once it reaches kLogRestartSize.
 */
#include "transmitlog.h"

#include <cstdio>

#include "markerfile.h"
#include "paths.h"
#include "portmuxconst.h"
#include "textfile.h"

namespace portmux {

std::string FormatTransmitLogEntry(const std::tm& when, const std::string& title, const uint8_t* bytes, int count) {
  char date[16], time[16];
  std::strftime(date, sizeof date, "%m/%d/%y", &when);
  std::strftime(time, sizeof time, "%H:%M:%S", &when);
  std::string out = date + std::string(" ") + time + " " + title + "\n\n";
  out += " Data Size " + std::to_string(count) + " [BYTE]\n";
  char cell[8];
  std::string line;
  for (int i = 0; i < count; ++i) {
    // Every line holds 16 bytes, and the ninth is marked with a colon: " 00 01 02 03 04 05 06
    // 07:08 09 …".
    std::snprintf(cell, sizeof cell, i % 16 == 8 ? ":%02x" : " %02x", bytes[i]);
    line += cell;
    if (i % 16 == 15) {
      out += line + "\n";
      line.clear();
    }
  }
  // A last partial line, and a count of zero adds no byte line.
  if (!line.empty()) out += line + "\n";
  out += "\n";
  return out;
}

void WriteTransmitLog(const std::string& folder, const std::string& title, const uint8_t* bytes, int count) {
  if (!platform::MarkerPresent(folder, kLogMarker)) return;
  const std::string path = platform::NativePath(folder + kLogFile);
  const long long size = platform::FileSize(path);
  // A missing or unreadable file (negative size), or one at the size limit, is opened with "wb"
  // and truncated; otherwise the entry is appended.
  FILE* f = std::fopen(path.c_str(), size >= 0 && size < kLogRestartSize ? "ab" : "wb");
  if (!f) return;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r is the POSIX thread-safe form.
  localtime_r(&now, &local);
  // Text-mode writing as on the system the log is read on: lines end with CRLF.
  const std::string entry =
      platform::JoinLinesCrlf(platform::SplitLines(FormatTransmitLogEntry(local, title, bytes, count)));
  std::fwrite(entry.data(), 1, entry.size(), f);
  std::fclose(f);
}

}  // namespace portmux
