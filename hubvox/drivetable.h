// The simulated drive's code table: which function codes it has, their
// values and the function-table record it reports for each. Loaded once at
// start; every simulated station starts from a copy.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "codenames.h"

namespace hubvox {

// Flag word of a function-table record: bit 0 listed, bit 1 readable,
// bit 2 set = writable (clear = protected), bit 8 set = may change while the
// drive runs, bit 10 "not set" marker, bit 11 zero accepted outside range.
inline constexpr uint16_t kDefaultCodeFlags = 0x0107;

struct CodeRecord {
  uint16_t value = 0;
  uint16_t factory = 0;
  uint16_t upper = 0xFFFF;
  uint16_t lower = 0;
  uint8_t format = 1;
  uint8_t unit = 0;
  uint16_t flags = kDefaultCodeFlags;
};

struct DriveTable {
  std::map<CodeAddress, CodeRecord> codes;
  std::string source;  // the file it came from
};

// Reads a hubvox drive file: every code of the definition file that its
// [Definition] section names (File=, relative to the drive file), and the
// codes of its [Codes] section, which take precedence. Each [Codes] line is
//   name = value [, factory [, upper [, lower [, format [, unit [, flags]]]]]]
// with decimal (negative allowed) or 0x-hexadecimal numbers; a missing
// factory setting equals the value. False with a message naming the file
// and line for anything it cannot read.
bool LoadDriveTable(const std::string& path, DriveTable& table, std::string& error);

}  // namespace hubvox
