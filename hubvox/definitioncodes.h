// The simulated drive's codes from the installation's definition
// (initial-data) file, so that the drive, the definition and the
// parameter files describe one and the same drive.
#pragma once

#include <map>
#include <string>

#include "drivetable.h"

namespace hubvox {

// Reads every record of a definition file into codes: values and factory
// settings of the initial-setting variant that the region bits of u96
// choose, limits, format, unit number (by the unit names of
// "IniFile\BasicInfoTable.ini" in programFolder) and the flag word. False
// with a message for a file it cannot read.
bool LoadDefinitionCodes(const std::string& path, const std::string& programFolder,
                         std::map<CodeAddress, CodeRecord>& codes, std::string& error);

}  // namespace hubvox
