// The simulated drive's code table: which function codes it has, their
// values and the function-table record it reports for each. Loaded once at
// start; every simulated station starts from a copy.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// How the drive keeps its alarms ([Alarm] of the drive file): which codes
// carry the current alarm and the history, which write resets the alarm or
// empties the history, and which live codes an alarm records.
struct AlarmSetup {
  bool present = false;
  CodeAddress current;              // low byte the alarm (0 none), high byte the alarms so far
  CodeAddress second;               // a second alarm raised with the first
  CodeAddress reset;                // a write with resetBit set resets the current alarm
  int resetBit = 15;
  CodeAddress clear;                // a write of anything but 0 empties the history
  std::vector<CodeAddress> history; // latest first
  std::vector<CodeAddress> data;    // first code of the data recorded with each history entry
  std::vector<CodeAddress> record;  // live codes copied into an entry's data, in order
};

// The drive's self-tuning: a write of a non-zero word to a command code
// runs it for a while (the status code counts 1, 2, 3), then the status
// reads 0 and the tuned codes hold their new words; a tuning that fails
// leaves its alarm in the alarm code and changes nothing.
struct TuningRule {
  CodeAddress command;
  std::vector<std::pair<CodeAddress, uint16_t>> tuned;
};
struct TuningTable {
  std::optional<CodeAddress> status;
  std::optional<CodeAddress> alarm;
  int ms = 1500;
  std::vector<TuningRule> rules;
  const TuningRule* RuleFor(CodeAddress command) const;
};

struct DriveTable {
  std::map<CodeAddress, CodeRecord> codes;
  AlarmSetup alarm;
  TuningTable tuning;
  std::string source;      // the file it came from
  std::string definition;  // the definition file [Definition] names (native path), empty without one
  std::map<CodeAddress, CodeRecord> listed;  // the codes of [Codes], which a drive of another model keeps too
};

// Reads a hubvox drive file: every code of the definition file that its
// [Definition] section names (File=, relative to the drive file), and the
// codes of its [Codes] section, which take precedence. Each [Codes] line is
//   name = value [, factory [, upper [, lower [, format [, unit [, flags]]]]]]
// with decimal (negative allowed) or 0x-hexadecimal numbers; a missing
// factory setting equals the value. [Alarm] describes the alarm keeping
// (see AlarmSetup; hubvox/README.md lists its keys); every code it names
// must be a code of the drive. Its [Tuning] section names the status
// code (Status=), the alarm code (Alarm=), the time a tuning runs in ms
// (Time=) and, one line per command code, the tuned codes with their words
// after a tuning ("P04 = P06:160, P07:480"). False with a message naming the file
// and line for anything it cannot read.
bool LoadDriveTable(const std::string& path, DriveTable& table, std::string& error);

}  // namespace hubvox
