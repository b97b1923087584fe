// The drive initialization modes of "Kemrin.INI" [InitializationMode]
// that a set type and the concealed levels allow, and the function kind and
// value a chosen mode writes.
#pragma once

#include <string>
#include <vector>

namespace shell {

inline constexpr const char* kInitModeSection = "InitializationMode";
inline constexpr int kSetTypeElevator = 4;
inline constexpr int kConcealForElevatorSet = 0x40;
inline constexpr int kConcealForLevel1 = 0x10;
inline constexpr int kConcealForLevel2 = 0x20;
// More entries than any installation lists; a runaway count stops here.
inline constexpr int kMaxInitModes = 256;

struct InitModeEntry {
  std::string name;
  int modeNumber = 0;
};

// The modes offered, in the order of their mode numbers.
std::vector<InitModeEntry> ReadInitModes(int setType, bool concealLevel1, bool concealLevel2);
// A "%X" mask value; 0 for text without hex digits.
int ParseHexMask(const std::string& text);
// The value to write for a list position and its function kind: the
// defaults of the position, overridden by "FuncKind%d" and "SetVal%d" of
// the position's mode number. -1 (function kind -1) for a position that is
// not in the list.
int InitModeSelection(const std::vector<InitModeEntry>& entries, int position, int* funcKind);

}  // namespace shell
