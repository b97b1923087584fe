/*
 * Turns the drive's status and alarm words into text, using name tests and alarm names from
 * settings files. LoadStatusNames reads each name's mask and and-value once. FormatDriveStatus
 * applies them to a status word and calls AlarmText, which reads the alarm table on every call.
 */
#include "monitor/core/drivestatus.h"

#include <string>

#include "shell/core/appsettings.h"

namespace monitor {

namespace {

constexpr const char* kBasicInfoTable = "IniFile\\BasicInfoTable.ini";
constexpr const char* kAlarmCodeSection = "AlarmCode";

}  // namespace

StatusNames LoadStatusNames() {
  StatusNames names;
  for (int i = 0; i < kStatusNameCount; ++i) {
    const std::string name = kStatusNameTexts[i];
    names[i].name = name;
    names[i].mask = static_cast<uint16_t>(
        ReadAppIniInt(kTrialSection, (name + "_Monitor_Mask").c_str(), kStatusDefaultMask));
    names[i].andValue = static_cast<uint16_t>(
        ReadAppIniInt(kTrialSection, (name + "_Monitor_AndVal").c_str(), kStatusDefaultAndValue));
  }
  return names;
}

std::string AlarmText(uint16_t alarmWord) {
  const int number = alarmWord & kAlarmNumberMask;
  const int count = ReadIniInt("Alarm", "ItemCount", 0, kBasicInfoTable) & 0xFF;
  if (number < count) return ReadIniString(kAlarmCodeSection, ("Item" + std::to_string(number)).c_str(), kBasicInfoTable);
  return ReadIniString(kAlarmCodeSection, "ItemOver", kBasicInfoTable);
}

std::string FormatDriveStatus(const StatusNames& names, uint16_t status, uint16_t alarm, bool detailed) {
  std::string base;
  for (int i : {kStatusFwd, kStatusRev, kStatusStop})
    if (names[i].Passes(status)) {
      base = names[i].name;
      break;
    }
  std::string alarmText;
  if (names[kStatusAlm].Passes(status)) {
    alarmText = AlarmText(alarm);
    base = names[kStatusAlm].name;
  }
  // If the table gives an empty alarm name, the brief text falls back to "ALM".
  if (!detailed) return alarmText.empty() ? base : alarmText;
  std::string text = base;
  for (int i : {kStatusIl, kStatusVl, kStatusLu, kStatusTl})
    if (names[i].Passes(status)) text += " " + names[i].name;
  return text;
}

}  // namespace monitor
