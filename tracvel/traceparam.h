// The trace parameter block and its settings files "LTRS.INI" and
// "HTRS.INI".
#pragma once

#include <string>

#include "tracvel.h"

namespace tracvel {

// The settings file of a mode in folder (which ends in its separator).
std::string SettingsFilePath(int mode, const char* folder);

// Reads file into block key by key; only the bits a key covers change, a
// missing key reads as 0.
void ReadTraceParam(const std::string& file, stTraceParam& block);

// Writes block into file, the digital conditions from codes; false at the
// first write that fails (later keys are not written).
bool WriteTraceParam(const std::string& file, const stTraceParam& block, const short codes[8]);

// Writes one key of a settings file as a decimal number; false when the
// file cannot be written.
bool WriteSettingsValue(const std::string& file, const std::string& section, const std::string& key, int value);

// The four digital condition bits (level mask, level pattern, edge mask,
// edge pattern) of one condition code; false for a code the file cannot
// express.
struct DigitalConditionBits {
  int levelMask = 0;
  int levelPattern = 0;
  int edgeMask = 0;
  int edgePattern = 0;
};
bool ConditionBits(int code, DigitalConditionBits& bits);

}  // namespace tracvel
