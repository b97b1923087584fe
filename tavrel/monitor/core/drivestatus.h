// The drive's status word as a short text: which of the status names of
// "Kemrin.INI" [TrialRun] pass for the word (each name's test is
// (word AND mask) = and-value), and the alarm's name from the basic
// information table when the "ALM" test passes. The trial-run window shows
// it, and the multi-monitor for its status columns.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace monitor {

inline constexpr const char* kTrialSection = "TrialRun";

// The status names in their fixed order.
enum StatusNameIndex { kStatusFwd, kStatusRev, kStatusStop, kStatusIl, kStatusVl, kStatusLu, kStatusTl, kStatusAlm };
inline constexpr int kStatusNameCount = 8;
inline constexpr const char* kStatusNameTexts[kStatusNameCount] = {"FWD", "REV", "STOP", "IL",
                                                                   "VL",  "LU",  "TL",   "ALM"};
inline constexpr int kStatusDefaultMask = 1;
inline constexpr int kStatusDefaultAndValue = 1;
inline constexpr size_t kStatusNameChars = 19;
inline constexpr int kAlarmNumberMask = 0xFF;

// Values in format 37 are shown relative to F03, which the monitor windows
// then read along and decode in format 3.
inline constexpr int kFormatRelativeF03 = 37;
inline constexpr int kF03DecodeFormat = 3;

struct TrialStatusName {
  std::string name;
  uint16_t mask = kStatusDefaultMask;
  uint16_t andValue = kStatusDefaultAndValue;
  bool Passes(uint16_t word) const { return (word & mask) == andValue; }
};
using StatusNames = std::array<TrialStatusName, kStatusNameCount>;

// "<name>_Monitor_Mask" and "<name>_Monitor_AndVal" of "Kemrin.INI" [TrialRun].
StatusNames LoadStatusNames();

// The alarm's name: "Item<n>" of [AlarmCode] of "IniFile\BasicInfoTable.ini"
// for n = alarm word AND 0xFF below the low byte of [Alarm] "ItemCount",
// else "ItemOver".
std::string AlarmText(uint16_t alarmWord);

// Brief: the alarm's name when an alarm passes, else the first passing of
// FWD, REV and STOP. Detailed: that base text ("ALM" for an alarm) and the
// passing ones of IL, VL, LU and TL after a blank each.
std::string FormatDriveStatus(const StatusNames& names, uint16_t status, uint16_t alarm, bool detailed);

}  // namespace monitor
