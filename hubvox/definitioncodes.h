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
// choose (of typeWord when it is given, else of the file's u96), limits, format, unit number (by the unit names of
// "IniFile\BasicInfoTable.ini" in programFolder) and the flag word. False
// with a message for a file it cannot read.
bool LoadDefinitionCodes(const std::string& path, const std::string& programFolder,
                         std::map<CodeAddress, CodeRecord>& codes, std::string& error, int typeWord = -1);

// The value of one raw step of a format: those of formats 19 and 22
// follow the drive's capacity code u98 and its maximum speed F03.
double Scale(int format, double f03, double u98);

// The installation's definition file of an initial-data version in a
// folder: "fnc_vx3t_" and the four digits of the version, any case, the
// last revision letter; empty when there is none.
std::string FindDefinitionOfVersion(const std::string& folder, int version);

}  // namespace hubvox
