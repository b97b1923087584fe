/*
 * Reads the initialization-mode list from the application settings. ReadInitModes keeps the named
 * entries whose conceal mask matches the set type or a concealed level, and keeps each one's mode
 * number. InitModeSelection maps a position in that filtered list back to the mode number to read
 * its overrides. Defaults follow the list position, not the mode number, so filtering changes
 * which defaults a mode gets.
 */
#include "shell/core/initmodes.h"

#include <algorithm>
#include <cctype>

#include "shell/core/appsettings.h"

namespace shell {

namespace {

constexpr int kLastGroupFourPosition = 5;
constexpr int kGroupFour = 4;
constexpr int kPositionSixKind = 250;
constexpr int kLaterPositionsKind = 251;
constexpr int kLaterPositionsValue = 2;

// Worked: position 0 gives kind 4 and value 1, position 5 gives kind 4 and value 6, position 6
// gives kind 250 and value 2, and position 7 onward gives kind 251 and value 2.
void DefaultsOfPosition(int position, int* funcKind, int* value) {
  if (position <= kLastGroupFourPosition) {
    *funcKind = kGroupFour;
    *value = position + 1;
  } else {
    *funcKind = position == kLastGroupFourPosition + 1 ? kPositionSixKind : kLaterPositionsKind;
    *value = kLaterPositionsValue;
  }
}

std::string Key(const char* name, int n) { return name + std::to_string(n); }

}  // namespace

int ParseHexMask(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  if (text.compare(i, 2, "0x") == 0 || text.compare(i, 2, "0X") == 0) i += 2;
  int mask = 0;
  // Reading stops at the first non-hex character or once the value reaches 0x1000000. At most
  // seven significant digits are taken, so the result stays below 0x10000000 and fits an int.
  for (; i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])) && mask < 0x1000000; ++i) {
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    mask = mask * 16 + (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'a' + 10);
  }
  return mask;
}

std::vector<InitModeEntry> ReadInitModes(int setType, bool concealLevel1, bool concealLevel2) {
  std::vector<InitModeEntry> entries;
  int count = std::clamp(ReadAppIniInt(kInitModeSection, "NumOfList", 0), 0, kMaxInitModes);
  for (int n = 0; n < count; ++n) {
    std::string name = ReadAppIniString(kInitModeSection, Key("Mode", n).c_str());
    int mask = ParseHexMask(ReadAppIniString(kInitModeSection, Key("Conceals", n).c_str()));
    // One matching condition is enough; a mask with none of the three bits is never offered,
    // whatever the set type.
    bool offered = (setType == kSetTypeElevator && (mask & kConcealForElevatorSet)) ||
                   (concealLevel1 && (mask & kConcealForLevel1)) || (concealLevel2 && (mask & kConcealForLevel2));
    if (!name.empty() && offered) entries.push_back({name, n});
  }
  return entries;
}

int InitModeSelection(const std::vector<InitModeEntry>& entries, int position, int* funcKind) {
  if (position < 0 || position >= static_cast<int>(entries.size())) {
    if (funcKind) *funcKind = -1;
    return -1;
  }
  int kind = 0, value = 0;
  DefaultsOfPosition(position, &kind, &value);
  int mode = entries[position].modeNumber;
  kind = ReadAppIniInt(kInitModeSection, Key("FuncKind", mode).c_str(), kind);
  value = ReadAppIniInt(kInitModeSection, Key("SetVal", mode).c_str(), value);
  if (funcKind) *funcKind = kind;
  return value;
}

}  // namespace shell
