/*
 * Builds full native paths of installed files under the program folder, reads settings keys as
 * texts, integers or hexadecimal numbers, and splits a function-code name into its code number and
 * protocol group. All readers go through platform::Profile, so a missing key gives the settings
 * layer's default.
 */
#include "monitor/core/monitortables.h"

#include <cctype>
#include <cstdlib>

#include "parvio/funcnames.h"
#include "paths.h"
#include "profile.h"
#include "textfile.h"

namespace monitor {

std::string ProgramFile(const char* name) {
  return platform::NativePath(platform::JoinPath(platform::ProgramFolder(), name));
}

std::string MonitorTableFile(int k69) {
  // Only a K69 of exactly 1 picks the R table; any other value, including the 0 a row gets when
  // K69 was not read, picks the default table.
  return ProgramFile(k69 == kK69SelectsR ? kMonitorTableFileR : kMonitorTableFile);
}

std::string IniText(const std::string& file, const char* section, const char* key, size_t maxChars) {
  // The text is cut twice: first to the 199-byte read room, then to the caller's field, so a
  // maxChars above 199 still gives at most 199 bytes.
  std::string text = platform::CutUtf8(platform::Profile::GetString(file, section, key), kIniTextChars - 1);
  return platform::CutUtf8(text, maxChars);
}

int IniInt(const std::string& file, const char* section, const char* key, int def) {
  return platform::Profile::GetInt(file, section, key, def);
}

unsigned IniHex(const std::string& file, const char* section, const char* key, unsigned def) {
  std::string text = IniText(file, section, key, kIniTextChars - 1);
  size_t start = text.find_first_not_of(" \t");
  // Leading spaces and tabs are skipped; an empty text or one whose first other character is not a
  // hex digit gives def.
  if (start == std::string::npos || !std::isxdigit(static_cast<unsigned char>(text[start]))) return def;
  // strtoul stops at the first non-hex character, so "1Ag" reads 0x1A.
  return static_cast<unsigned>(std::strtoul(text.c_str() + start, nullptr, 16));
}

CodeRef ParseCodeName(const std::string& name) {
  CodeRef ref;
  if (name.empty()) return ref;
  // A one-letter name keeps code 0 and named false; for "F03", atoi of "03" gives code 3.
  ref.named = name.size() > 1;
  ref.code = static_cast<uint16_t>(std::atoi(name.c_str() + 1));
  // groupKnown is true only when the lookup of the first letter returns 0; the group it writes is
  // kept either way.
  ref.groupKnown = srvPrd_getAdrH(static_cast<unsigned char>(name[0]), &ref.group) == 0;
  return ref;
}

}  // namespace monitor
