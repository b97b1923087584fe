/*
 * Converts between register group numbers and their positions in a fixed table, and between a code
 * address and its text name. A name is either "group:code" in decimal or three characters: a group
 * letter and a two-digit code.
 */
#include "codenames.h"

#include <cstdio>
#include <cstdlib>

namespace hubvox {
namespace {
constexpr uint8_t kGroupNumbers[kGroupCount] = {0, 1,  2,  3,  4,  5,  13, 14,  6,   9,   18,  19,  10, 11,
                                                20, 21, 7, 8, 15, 16, 17, 249, 250, 253, 248, 12, 251};

bool ParseNumber(const std::string& text, long lo, long hi, long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtol(text.c_str(), &end, 10);
  // The text must be fully consumed; an overflowing value clamps to the long limits and so fails
  // the range check.
  return *end == '\0' && out >= lo && out <= hi;
}
}  // namespace

uint8_t GroupNumberOfIndex(int groupIndex) {
  // An index outside the table gives 128.
  return groupIndex >= 0 && groupIndex < kGroupCount ? kGroupNumbers[groupIndex] : 128;
}

// A linear search that returns the first matching position, or -1 when the number is not in the
// table.
int GroupIndexOfNumber(uint8_t groupNumber) {
  for (int i = 0; i < kGroupCount; ++i)
    if (kGroupNumbers[i] == groupNumber) return i;
  return -1;
}

std::optional<CodeAddress> ParseCodeName(const std::string& name) {
  long group = 0, code = 0;
  // A name with a colon is read as "group:code", for example "7:12" gives group 7, code 12, each
  // limited to 0–255.
  if (size_t colon = name.find(':'); colon != std::string::npos) {
    if (!ParseNumber(name.substr(0, colon), 0, 255, group) || !ParseNumber(name.substr(colon + 1), 0, 255, code))
      return std::nullopt;
    return CodeAddress{static_cast<uint8_t>(group), static_cast<uint8_t>(code)};
  }
  // '-' marks a group with no letter, so it cannot start a name.
  if (name.size() != 3 || name[0] == '-') return std::nullopt;
  const char* letters = kGroupLetters;
  int index = -1;
  for (int i = 0; i < kGroupCount; ++i)
    if (letters[i] == name[0]) index = i;
  if (index < 0 || !ParseNumber(name.substr(1), 0, 99, code)) return std::nullopt;
  return CodeAddress{kGroupNumbers[index], static_cast<uint8_t>(code)};
}

std::string CodeName(CodeAddress address) {
  char buf[16];
  int index = GroupIndexOfNumber(address.group);
  // The letter form is used only when the group has a letter and the code has two digits; a code
  // of 100 or more, or a group with no letter, prints as "group:code".
  if (index >= 0 && kGroupLetters[index] != '-' && address.code < 100)
    std::snprintf(buf, sizeof buf, "%c%02d", kGroupLetters[index], address.code);
  else
    std::snprintf(buf, sizeof buf, "%u:%u", address.group, address.code);
  return buf;
}

}  // namespace hubvox
