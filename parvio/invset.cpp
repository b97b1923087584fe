/*
 * Reads and writes the serial link settings kept in the settings file "INV.SET". A read fills in
 * defaults, keeps at most three lines and parses the last of them as comma-separated fields by
 * position. A write first reads the old settings, then rewrites three lines: the file's first line
 * (or the heading), the heading, and a new settings line. That new line keeps the name field of
 * the old third line and the four spare values of the old read.
 */
#include "parvio/invset.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "fieldreaders.h"
#include "onlineconstants.h"
#include "parvio/fileservices.h"
#include "settingsfiles.h"
#include "textfile.h"
#include "textlines.h"

namespace parvio {
namespace {

// Every read sets kind 4, whatever field 0 holds.
constexpr int kSettingsKind = 4;
constexpr int kLineChars = 500;
constexpr size_t kFirstLineChars = 200;
constexpr size_t kHeadingChars = 150;
// Heading used when the language module has no text for it.
constexpr const char* kFallbackHeading = "Serial settings";

// Defaults are COM1 (index 0), baud index 2 ("9600"), 5 retries and timeout 2; a missing file or
// missing fields leave them.
stInvSet Defaults() {
  stInvSet s{};
  s.kind = kSettingsKind;
  s.portIndex = 0;
  s.baudIndex = 2;
  s.retries = 5;
  s.timeout = 2;
  return s;
}

// strtoll results beyond int are capped rather than wrapped.
int ToInt(long long value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

int DecimalNumber(const char* text) { return ToInt(std::strtoll(text, nullptr, 10)); }

// A number of seconds such as "1.5s" in milliseconds, cut toward zero. The
// decimal digits are taken as written: going through a binary fraction
// would turn "2.3s" into 2,299 ms.
int SecondsTextToMs(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  long long ms = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    // Each integer digit adds whole seconds: "12" reaches 12000. The loop stops once past INT_MAX,
    // and ToInt then caps the result.
    ms = ms * 10 + (*text - '0') * 1000LL;
    if (ms > INT_MAX) break;
  }
  if (*text == '.') {
    ++text;
    // Decimals add 100, 10 and 1 ms, and later digits are dropped: "1.2345s" gives 1234.
    long long step = 100;
    for (; *text >= '0' && *text <= '9' && step > 0; ++text, step /= 10) ms += (*text - '0') * step;
  }
  return ToInt(negative ? -ms : ms);
}

void ApplyField(int position, const char* field, stInvSet& s) {
  switch (position) {
    case 0:
      s.kind = kSettingsKind;
      break;
    case 1:
      // "COM3" gives index 2; "COM0" or "COMx" give -1, which the writer turns into COM1.
      if (std::strncmp(field, "COM", 3) == 0) s.portIndex = DecimalNumber(field + 3) - 1;
      break;
    case 2:
      // A rate text that matches none of the entries leaves the earlier index.
      for (int i = 0; i < kBaudCount; ++i)
        if (std::strcmp(field, kBaudTexts[i]) == 0) s.baudIndex = i;
      break;
    case 3:
      s.retries = std::clamp(DecimalNumber(field), 0, kInvSetRetriesMax);
      break;
    case 4:
      // A field containing "ms" is read as milliseconds and any other as seconds: "500ms" gives
      // 500 and "1.5s" gives 1500, and both are then clamped to the allowed range.
      s.timeout = std::clamp(std::strstr(field, "ms") ? DecimalNumber(field) : SecondsTextToMs(field),
                             kInvSetTimeoutMinMs, kInvSetTimeoutMaxMs);
      break;
    case 5:
      s.spare1 = DecimalNumber(field);
      break;
    case 6:
      s.spare2 = DecimalNumber(field);
      break;
    case 7:
      s.spare3 = DecimalNumber(field);
      break;
    case 8:
      s.spare4 = DecimalNumber(field);
      break;
    case 9:
      s.flowControl = DecimalNumber(field);
      break;
    case 10:
      s.usb = DecimalNumber(field);
      break;
    default:
      break;
  }
}

void ParseSettingsLine(const std::string& line, stInvSet& s) {
  char field[kShortFieldChars + 1];
  const char* p = line.c_str();
  // Field 0 is the name; the loop ends when the field reader returns null.
  for (int position = 0; p; ++position) {
    p = srvPrd_YukouChar_Get(p, field);
    if (!p) break;
    ApplyField(position, field, s);
  }
}

// The first lines of a file, each cut to the reader's line length.
std::optional<std::vector<std::string>> ReadLines(const std::string& path, size_t count) {
  std::optional<std::string> contents = platform::ReadSettingsFile(path);
  if (!contents) return std::nullopt;
  std::vector<std::string> lines = platform::SplitLines(*contents);
  // Only the first count lines are kept, each cut to the reader's line length.
  if (lines.size() > count) lines.resize(count);
  for (std::string& line : lines) line = CutText(line, kLineChars - 1);
  return lines;
}

std::string TimeoutText(int ms) {
  char text[32];
  // Times below 1 s are written in ms, and others in seconds with tenths cut: 2350 gives "2.3s",
  // which reads back as 2300.
  if (ms < 1000) std::snprintf(text, sizeof text, "%dms", ms);
  else std::snprintf(text, sizeof text, "%d.%ds", ms / 1000, (ms % 1000) / 100);
  return text;
}

std::string SettingsLine(const std::string& name, const stInvSet& s, const stInvSet& old) {
  // A port index out of range is written as COM1.
  int port = (s.portIndex < 0 || s.portIndex > kPortIndexMax) ? 1 : s.portIndex + 1;
  char line[kLineChars + 300];
  // The spare fields come from old, so callers cannot change them through this write.
  std::snprintf(line, sizeof line, "%s, COM%d,%s,%d,%s,%d,%d,%d,%d,%d,%d", name.c_str(), port, BaudText(s.baudIndex),
                s.retries, TimeoutText(s.timeout).c_str(), old.spare1, old.spare2, old.spare3, old.spare4, s.flowControl,
                s.usb);
  return line;
}

std::string Heading() { return HeadingLine(kTextSerialSettingsHeading, kHeadingChars).value_or(kFallbackHeading); }

}  // namespace
}  // namespace parvio

using namespace parvio;

extern "C" int srvPrd_Set_Rd(stInvSet* settings) {
  if (!settings) return kStatusBadArgument;
  *settings = Defaults();
  bool haveFolder = false;
  std::string path = SettingsFilePath(kSerialSettingsFileName, &haveFolder);
  if (!haveFolder) return kStatusBadArgument;
  std::optional<std::vector<std::string>> lines = ReadLines(path, 3);
  if (!lines) return kStatusFileOpen;
  // The last of up to three lines is parsed, so a one-line file is read as settings too.
  if (!lines->empty()) ParseSettingsLine(lines->back(), *settings);
  return kStatusOk;
}

extern "C" int srvPrd_SetOnc_Wt(const stInvSet* settings) {
  if (!settings) return kStatusBadArgument;
  stInvSet old;
  // old holds the defaults even when this read fails, and its status becomes the write's result.
  int readResult = srvPrd_Set_Rd(&old);
  bool haveFolder = false;
  std::string path = SettingsFilePath(kSerialSettingsFileName, &haveFolder);
  if (!haveFolder) return kStatusBadArgument;
  if (platform::SettingsFileTooLarge(path)) return kStatusFileOpen;

  std::string firstLine = Heading();
  std::string name;
  if (std::optional<std::vector<std::string>> lines = ReadLines(path, 3)) {
    // A file without a first line gets the heading there, so that the
    // settings stay on line 3.
    if (!lines->empty()) firstLine = CutText((*lines)[0], kFirstLineChars);
    if (lines->size() >= 3) {
      char field[kShortFieldChars + 1] = "";
      // The name is the first field of the old third line.
      srvPrd_YukouChar_Get((*lines)[2].c_str(), field);
      name = field;
    }
  }
  std::vector<std::string> out = {firstLine, Heading(), SettingsLine(name, *settings, old)};
  // The write is atomic, and a success still returns the earlier read's status.
  if (!platform::WriteFileAtomic(path, platform::JoinLinesCrlf(out))) return kStatusFileOpen;
  return readResult;
}
