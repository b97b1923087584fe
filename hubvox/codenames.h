// Function-code names of the drive: a group letter and two digits ("F03").
// The group letters in index order are "FECPHAJyoLbdrU--SMWXZiuKq-n"; on the
// wire a code is addressed by its protocol group number and code number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace hubvox {

inline constexpr int kGroupCount = 27;
inline constexpr int kCodesPerGroup = 100;
inline constexpr const char* kGroupLetters = "FECPHAJyoLbdrU--SMWXZiuKq-n";

// Protocol group number of a group index (0 to 26).
uint8_t GroupNumberOfIndex(int groupIndex);
// Group index of a protocol group number, or -1.
int GroupIndexOfNumber(uint8_t groupNumber);

struct CodeAddress {
  uint8_t group = 0;  // protocol group number
  uint8_t code = 0;
  bool operator<(const CodeAddress& o) const { return group != o.group ? group < o.group : code < o.code; }
  bool operator==(const CodeAddress& o) const { return group == o.group && code == o.code; }
};

// "F03" -> group 0, code 3; also "247:0" for a raw group number and code.
std::optional<CodeAddress> ParseCodeName(const std::string& name);
std::string CodeName(CodeAddress address);

}  // namespace hubvox
