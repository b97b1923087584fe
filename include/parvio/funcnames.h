// Function-code names ("F03": a group letter and two digits), the group
// index order of the drive's bitmaps and function table, and the protocol
// group numbers the drive link addresses codes by.
#pragma once

#include "parvio/paraset.h"
#include "wintypes.h"

constexpr int kGroupIndexCount = 27;
// Group letters by group index; '-' marks an index without a letter.
constexpr char kGroupLetters[] = "FECPHAJyoLbdrU--SMWXZiuKq-n";
static_assert(sizeof(kGroupLetters) == kGroupIndexCount + 1);
// Protocol group numbers by group index.
constexpr int kGroupNumbers[kGroupIndexCount] = {0,  1,  2,  3,   4,   5,   13,  14,  6,   9,  18, 19, 10, 11,
                                                 20, 21, 7,  8,   15,  16,  17,  249, 250, 253, 248, 12, 251};
constexpr int kGroupNumberBeyondTable = 128;  // group number of an index of 27 or more
constexpr int kGroupNumberS = 7;              // the S codes are never written in the full write modes
constexpr int kGroupNumberY = 14;

// Group number of a group index (128 beyond the table).
constexpr int GroupNumberOfIndex(int index) {
  return (index >= 0 && index < kGroupIndexCount) ? kGroupNumbers[index] : kGroupNumberBeyondTable;
}

// Group index of a group letter, -1 for a character without one.
constexpr int GroupIndexOfLetter(char letter) {
  if (letter == '-' || letter == '\0') return -1;
  for (int i = 0; i < kGroupIndexCount; ++i)
    if (kGroupLetters[i] == letter) return i;
  return -1;
}

// Write class of the codes of a group index when entries are built from a
// drive: i and u are 1, K, q, the unnamed index 25 and n are 2.
constexpr int WriteClassOfIndex(int index) {
  if (index == 21 || index == 22) return 1;
  if (index >= 23 && index <= 26) return 2;
  return 0;
}

extern "C" {

// Group number of the letter in the low byte of letter into groupOut (may
// be null, one byte). 0, or -1 with 0 stored for a character without group.
TAVREL_EXPORT int srvPrd_getAdrH(int letter, BYTE* groupOut);

// 1-based index of the first entry named name, or -1 (0xFFFF in the low
// word) when none is.
TAVREL_EXPORT int srvPrd_Func_Get(const stParaSet* set, const char* name);

// The setup codes listed in "Kemrin.INI" [SetupFunc]: their count, and
// item i copied to out ("" outside 0..count-1); returns its length plus 1.
TAVREL_EXPORT int srvPrd_getSetupCodeCount();
TAVREL_EXPORT int srvPrd_getSetupCode(int index, char* out);
}
