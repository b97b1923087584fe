// The data of the meter page: the monitor items that "Kemrin.INI"
// [AnalogMeter] offers, what the user chose for the left and right meter
// (kept in "LoaderSetting.INI" [AnalogMeter]), and the one monitor request
// that reads both items through the gate of CDMInterface.
//
// The page reads from its own timer; the request is built on the window
// thread and handed to the read by value (MeterRequest), so a read in
// flight never sees a choice the user is changing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "monitor/core/dminterface.h"

namespace monitor {

inline constexpr const char* kMeterSection = "AnalogMeter";
inline constexpr int kMeterDefaultPeriodMs = 1000;
inline constexpr int kMeterMinPeriodMs = 100;
inline constexpr int kMeterDefaultItemCount = 15;
inline constexpr int kMeterMaxItemCount = 1000;
inline constexpr int kMeterDefaultFormat = 5;
inline constexpr int kMeterFormatRelativeF03 = 37;
inline constexpr int kMeterF03Format = 3;
inline constexpr int kMeterDefaultAlertPercent = 100;
inline constexpr int kMeterCodeChars = 19;
inline constexpr int kMeterNameChars = 79;
inline constexpr int kMeterUnitChars = 9;
inline constexpr int kMeterRequestCapacity = 6;
inline constexpr int kMeterSides = 2;
inline constexpr int kMeterLeft = 0;
inline constexpr int kMeterRight = 1;

// Decimals and step of an item's display format.
int DecimalsOfFormat(int format);
double ResolutionOfFormat(int format);

struct MeterItem {
  std::string code;  // a function-code name, "M09"
  std::string name;
  int format = kMeterDefaultFormat;
  std::string unit;
  double minimum = 0;
  double maximum = 0;
};

// What the user chose for one meter.
struct MeterUserValues {
  double shownMinimum = 0;
  double shownMaximum = 0;
  int valueDecimals = 0;
  int scaleDecimals = 0;
  int alertPercent = kMeterDefaultAlertPercent;
  int peakNeedle = 0;
  int selectedItem = 0;
};

// One monitor request for both meters and its reply.
struct MeterRequest {
  int count = 0;
  BYTE codes[kMeterRequestCapacity] = {};
  BYTE groups[kMeterRequestCapacity] = {};
  int f03Requested = 0;
  int leftFormat = kMeterDefaultFormat;
  int rightFormat = kMeterDefaultFormat;
  int replyCount = 0;
  int16_t replyStatus = 0;
  int16_t values[kMeterRequestCapacity] = {};
  int16_t statuses[kMeterRequestCapacity] = {};

  // Appends a function-code name ("F03"): its number after the first
  // letter, its group from the letter when the letter names one.
  void AddCode(const std::string& name);
};

// The request for the two items: F03 first when either is shown relative
// to it, then the left and the right item's codes (twice the same code
// when both meters show one item).
MeterRequest BuildMeterRequest(const MeterItem& left, const MeterItem& right);
// The display values of a reply: 0, or -1 when F03 could not be taken
// (then the value that needs it is left as it was). A reply shorter than
// the request gives -1 and changes nothing.
int ConvertMeterReply(const MeterRequest& request, double* left, double* right);

// Limits of one side's values, derived from its item and the user values.
struct MeterSideState {
  double itemMinimum = 0;
  double itemMaximum = 0;
  double shownMinimum = 0;
  double shownMaximum = 0;
  double resolution = 1;
  int itemDecimals = 0;
  int maxDecimals = 0;
  int valueDecimals = 0;  // in use
  int scaleDecimals = 0;  // in use
  int alertPercent = kMeterDefaultAlertPercent;
  double alertValue = 0;
};
// The side as the page shows it: shown range within the item's, decimals
// no finer than the item's format, alert percentage within 1 to 100.
MeterSideState SideStateOf(const MeterItem& item, const MeterUserValues& user);
double AlertValueOf(double shownMinimum, double shownMaximum, int alertPercent);

class CMeterMntData : public CDMInterface {
 public:
  explicit CMeterMntData(monitor::DriveAccess* access = nullptr);

  void LoadSettings();
  // Writes the user values of both meters. False when the settings file
  // does not hold them afterwards (a write failed and the file held
  // something else): the choice would be lost. Its owner saves at the
  // window's close, where that can still be said.
  bool SaveSettings() const;

  // The request of the selected items into the request block.
  void BuildCodeList();
  // Reads the request block for the stored station: 0, or -1 on a failed
  // read.
  int ReadFromDrive();
  int ConvertValues(double* left, double* right) const;
  // Reads request for station through the gate (any thread).
  int Read(int16_t station, MeterRequest& request);

  const std::vector<MeterItem>& Items() const { return m_items; }
  int ItemCount() const { return static_cast<int>(m_items.size()); }
  // The selected item of a side; null without items.
  const MeterItem* SelectedItem(int side) const;
  void SelectItem(int side, int index);

  MeterUserValues& User(int side) { return m_user[side]; }
  const MeterUserValues& User(int side) const { return m_user[side]; }
  int Period() const { return m_period; }
  void SetStation(int16_t station) { m_station = station; }
  int16_t Station() const { return m_station; }
  const MeterRequest& Request() const { return m_request; }

  int m_peakReset = 0;

 private:
  void LoadItems();
  void LoadUserValues(int side);
  void SaveUserValues(int side) const;

  std::vector<MeterItem> m_items;
  int16_t m_station = 0;
  MeterRequest m_request;
  int m_period = kMeterDefaultPeriodMs;
  MeterUserValues m_user[kMeterSides];
};

}  // namespace monitor
