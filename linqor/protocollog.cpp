/*
 * Composes and writes one entry of the per-call log. LogCall looks for the marker in the program
 * folder and picks append or restart by the file's size. It then writes what Entry builds: date,
 * time and result, then the request and reply bytes in hexadecimal, each section under a heading
 * from Protocol().LogText. Line endings are turned into CRLF before the single write.
 */
#include "protocollog.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "linqorconst.h"
#include "oncprotocol.h"
#include "markerfile.h"
#include "paths.h"
#include "textfile.h"
#include "textformat.h"

namespace linqor {
namespace {

// A heading with its arguments; conversions lists what the text must hold.
template <typename... Args>
std::string Heading(int id, const char* fallback, const char* conversions, Args... args) {
  std::string text = Protocol().LogText(id);
  // A heading the language module lacks adds nothing to the entry, not even the fallback text.
  if (text.empty()) return {};
  return platform::CheckedFormat(text, fallback, conversions, args...);
}

std::string HexBytes(const uint8_t* bytes, size_t count) {
  std::string out;
  char cell[8];
  for (size_t i = 0; i < count; ++i) {
    // Each byte takes five characters, e.g. 10 becomes "0x0A ", so the eight bytes of cell hold it
    // together with the terminator.
    std::snprintf(cell, sizeof cell, "0x%02X ", bytes[i]);
    out += cell;
  }
  return out;
}

std::string Entry(int result, const uint8_t* request, size_t requestCount, const uint8_t* reply,
                  size_t replyCount) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills local instead of the shared static result that std::localtime would return.
  localtime_r(&now, &local);
  char date[16], time[16];
  std::strftime(date, sizeof date, "%m/%d/%y", &local);
  std::strftime(time, sizeof time, "%H:%M:%S", &local);

  std::string out = "*************************************>>>\n";
  // The conversions "ssd" list the arguments date, time and result in the order they are passed.
  out += Heading(kTextTitle, "%s %s Result: %d\n", "ssd", date, time, result);
  out += Heading(kTextRequestHeading, "Request: %d bytes\n", "d", static_cast<int>(requestCount));
  if (requestCount == 0)
    out += Heading(kTextNoRequest, "(no request data)\n\n", "");
  else
    out += Heading(kTextRequestBytes, "Request bytes:\n", "") + HexBytes(request, requestCount) + "\n\n";
  out += Heading(kTextReplyHeading, "Reply: %d bytes\n", "d", static_cast<int>(replyCount));
  if (replyCount == 0)
    out += Heading(kTextNoReply, "(no reply data)\n", "");
  else
    out += Heading(kTextReplyBytes, "Reply bytes:\n", "") + HexBytes(reply, replyCount) + "\n";
  out += "<<<*************************************\n\n";
  return out;
}

}  // namespace

void LogCall(const char* callName, int result, const uint8_t* request, size_t requestCount, const uint8_t* reply,
             size_t replyCount) {
  const std::string folder = Protocol().ProgramFolder();
  if (!platform::MarkerPresent(folder, kLogMarker)) return;
  const std::string path = platform::NativePath(folder + callName + ".txt");
  const long long size = platform::FileSize(path);
  // A size of 2,000,000 or more, or a negative size, opens the file with "wb", which empties it
  // before the entry is written.
  FILE* f = std::fopen(path.c_str(), size >= 0 && size < kLogRestartSize ? "ab" : "wb");
  if (!f) return;
  // Text-mode writing as on the system the log is read on: lines end with CRLF.
  const std::string entry =
      platform::JoinLinesCrlf(platform::SplitLines(Entry(result, request, requestCount, reply, replyCount)));
  std::fwrite(entry.data(), 1, entry.size(), f);
  std::fclose(f);
}

}  // namespace linqor
