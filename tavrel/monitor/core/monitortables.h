// The installed files the monitor data read at every update: the program
// settings file "Kemrin.INI", the monitor table file that the drive's K69
// selects and the basic information table. Readers follow the settings
// functions: a missing file, section or key reads as the default, texts
// are read into 200 characters and cut to the caller's field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "wintypes.h"

namespace monitor {

inline constexpr const char* kAppIniFile = "Kemrin.INI";
inline constexpr const char* kMonitorTableFile = "IniFile\\Ravo.ini";
inline constexpr const char* kMonitorTableFileR = "IniFile\\RavoR.ini";  // when K69 reads 1
inline constexpr const char* kBasicInfoTableFile = "IniFile\\BasicInfoTable.ini";
inline constexpr size_t kIniTextChars = 200;
inline constexpr int kK69SelectsR = 1;
// Room for a model text of Parvio: four table texts of at most 259
// characters and the fixed letters.
inline constexpr size_t kModelTextChars = 1100;

// What the monitor data read to know the drive.
struct DriveCode {
  uint16_t code;
  BYTE group;
};
inline constexpr DriveCode kCodeU96{96, 250};
inline constexpr DriveCode kCodeU97{97, 250};
inline constexpr DriveCode kCodeF03{3, 0};
inline constexpr DriveCode kCodeM23{23, 8};
inline constexpr DriveCode kCodeW40{40, 15};
inline constexpr DriveCode kCodeK68{68, 253};
inline constexpr DriveCode kCodeK69{69, 253};
inline constexpr int kDriveKindLift = 14;  // only this kind shows I/O, system and alarm items
inline constexpr WORD kItemShownBit = 0x20;
// The drive kind: bits 12 to 15 of u96 or M23.
constexpr int DriveKindOf(uint16_t typeWord) { return (typeWord & 0xF000) >> 12; }

// Full native path of an installed file of the program folder.
std::string ProgramFile(const char* name);
// The monitor table file the K69 value selects.
std::string MonitorTableFile(int k69);

// A text cut to at most maxChars bytes (never inside a character).
std::string IniText(const std::string& file, const char* section, const char* key, size_t maxChars);
int IniInt(const std::string& file, const char* section, const char* key, int def);
// A hexadecimal text read as "%X"; def when missing or not hexadecimal.
unsigned IniHex(const std::string& file, const char* section, const char* key, unsigned def);

// A function-code name such as "F03": the code number is the number after
// the first letter, the group the protocol group of the letter (0 when it
// is none).
struct CodeRef {
  uint16_t code = 0;
  BYTE group = 0;
  bool named = false;       // the text had more than one character
  bool groupKnown = false;  // its first letter names a group
};
CodeRef ParseCodeName(const std::string& name);

// A list of codes to read with the monitor service, and its reply.
template <int N>
struct CodeList {
  static constexpr int kCapacity = N;
  int count = 0;
  BYTE codes[N] = {};
  BYTE groups[N] = {};

  // Appends a code; its position, or -1 when the list is full.
  int Add(uint16_t code, BYTE group) {
    if (count >= N) return -1;
    codes[count] = static_cast<BYTE>(code);
    groups[count] = group;
    return count++;
  }
  int Find(uint16_t code, BYTE group) const {
    for (int i = 0; i < count; ++i)
      if (codes[i] == static_cast<BYTE>(code) && groups[i] == group) return i;
    return -1;
  }
};

template <int N>
struct MonitorReply {
  int count = 0;  // items the drive answered
  int16_t status = 0;
  int16_t values[N] = {};
  int16_t statuses[N] = {};

  // The value word at a list position, 0 beyond what the drive answered.
  uint16_t Word(int position) const {
    return position >= 0 && position < count ? static_cast<uint16_t>(values[position]) : 0;
  }
};

}  // namespace monitor
