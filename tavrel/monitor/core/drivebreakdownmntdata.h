// The data of the alarm history page: current alarm codes, the alarm
// count, the data items recorded with an alarm and the alarm history, read
// from the drive in one request list. The codes come from "Kemrin.INI"
// [AlarmMonitor], the data items from the monitor table file's
// [AlarmMonitor]; both are read again at every read, so that changed files
// take effect at the next update.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "monitor/core/dminterface.h"
#include "monitor/core/monitortables.h"

namespace monitor {

inline constexpr int kAlarmCodeCount = 2;
inline constexpr int kAlarmDataItemsMax = 64;
inline constexpr int kAlarmHistoryCodes = 3;
inline constexpr int kAlarmFunctionPositions = 4;
inline constexpr int kAlarmListMax = 265;
inline constexpr int kAlarmCurrentRows = 5;
inline constexpr int kAlarmHistoryRows = 10;
inline constexpr int kAlarmShownRowsKind14 = 3;
inline constexpr int kFormatMaskedCount = 41;  // ')': the value is (word AND mask) >> shift
inline constexpr WORD kAttributeF03 = 3;

// One data item recorded with an alarm.
struct AlarmDataItem {
  std::string name;  // up to 79 characters
  BYTE format = 1;   // display format of the value
  std::string unit;  // up to 9 characters
  std::string functions[kAlarmFunctionPositions];  // code names, up to 19 characters each
  WORD enable = 31;
};

// What the page shows after a read.
struct AlarmRow {
  bool shown = false;
  std::string value;  // the alarm name ("" when not shown)
};
struct AlarmItemRow {
  std::string name;
  std::string value;  // "" when not shown
  std::string unit;   // "" when not shown
};
struct AlarmDisplay {
  int driveKind = 0;
  AlarmRow current[kAlarmCurrentRows];
  std::string alarmCount;  // "%d"
  std::vector<AlarmItemRow> items;
  AlarmRow history[kAlarmHistoryRows];
  int shownCurrentRows = 0;
  int shownHistoryRows = 0;
  // The last rows a listing takes (rows 0 to 0 before the first read, -1 for none).
  int lastCurrentRow = 0;
  int lastHistoryRow = 0;
  bool read = false;  // a read filled it
};

// A command word for the drive, taken from a code name of the settings.
struct AlarmCommand {
  bool known = false;  // the code's letter names a group
  uint16_t code = 0;
  BYTE group = 0;
  int16_t value = 0;
};

}  // namespace monitor

class CDriveBreakDownMntData : public CDMInterface {
 public:
  explicit CDriveBreakDownMntData(monitor::DriveAccess* access = nullptr);

  enum ReadResult { kReadOk = 0, kReadFailed = -1 };
  // Reads K69, reloads the tables, builds the list and reads it. 0, or -1
  // for a failed read; ShortReply() tells a reply of the wrong size apart.
  int ReadFromDrive();
  bool ShortReply() const { return m_shortReply; }

  void LoadItemTables();
  void BuildCodeList();
  // The display of the last successful read.
  monitor::AlarmDisplay Display() const;

  void SetStation(int16_t station) { m_station = station; }
  int16_t Station() const { return m_station; }
  // Which of an item's four function codes is read (-1: none).
  void SetFunctionPosition(int position) { m_functionPosition = position; }
  int ReplyItems() const { return m_reply.count; }
  int ItemCount() const { return m_itemCount; }
  const monitor::AlarmDataItem& Item(int i) const { return m_items[i]; }
  const monitor::CodeList<monitor::kAlarmListMax>& Codes() const { return m_list; }
  int K69() const { return m_k69; }

  // The reset and clear commands as "Kemrin.INI" names them, read when the
  // user asks (the window thread never reads what the worker fills).
  static monitor::AlarmCommand ResetCommand();
  static monitor::AlarmCommand HistoryClearCommand();
  // Writes a command word; the caller holds Lock(TRUE). The status word of
  // the drive's reply in *replyStatus.
  int WriteCommand(int16_t station, const monitor::AlarmCommand& command, short* replyStatus);

 private:
  void AddCode(const std::string& name);
  std::string AlarmName(uint8_t number, bool history) const;

  std::string m_alarmCodes[monitor::kAlarmCodeCount];
  int m_firstAlarmPosition = 0;
  WORD m_alarmCountMask = 0;
  int m_alarmCountShift = 8;
  int m_alarmCountPosition = 0;
  std::string m_resetCode;
  int m_resetBit = 15;
  std::string m_clearCode;
  int16_t m_clearValue = 1;
  int m_functionPosition = 0;
  monitor::AlarmDataItem m_items[monitor::kAlarmDataItemsMax];
  int m_firstItemPosition = 0;
  std::string m_historyCodes[monitor::kAlarmHistoryCodes];
  int m_firstHistoryPosition = 0;
  int m_itemCount = 0;
  int16_t m_station = 0;
  int16_t m_driveKind = 0;
  monitor::CodeList<monitor::kAlarmListMax> m_list;
  monitor::MonitorReply<monitor::kAlarmListMax> m_reply;
  int16_t m_k69 = 0;
  bool m_shortReply = false;
};
