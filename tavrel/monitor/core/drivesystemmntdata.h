// The data of the system monitor page: nineteen fixed entries (versions,
// option, model, instruction sources, running times, counters, energy,
// currents, temperatures). The monitor table file's [SystemMonitor] says
// per entry which code carries it, its display format and whether it is
// shown; it is reloaded at every read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "monitor/core/dminterface.h"
#include "monitor/core/monitortables.h"

namespace monitor {

// How an entry's value is shown.
enum class SystemDisplayKind { FourDigits, OptionName, ModelText, InstructionText, Number, Converted };

struct SystemMonitorRow {
  const char* key;
  int label;  // control ids
  int value;
  SystemDisplayKind display;
};

inline constexpr int kSystemRows = 19;
inline constexpr int kSystemListMax = 42;
inline constexpr int kSystemOptionRow = 2;
inline constexpr int kSystemDefaultItems = 32;
extern const SystemMonitorRow kSystemMonitorTable[kSystemRows];

struct SystemMonitorItem {
  std::string name;  // function-code name, up to 19 characters
  BYTE group = 0;
  BYTE format = 1;
  WORD enable = 0;
  WORD optionList = 0;  // row 2 only
  uint16_t value = 0;
};

// What the page shows per row in use.
struct SystemRowDisplay {
  bool shown = false;
  std::string text;
};
struct SystemDisplay {
  bool read = false;                   // the last reply carried items
  std::vector<SystemRowDisplay> rows;  // one per row in use
};

}  // namespace monitor

class CDriveSystemMntData : public CDMInterface {
 public:
  explicit CDriveSystemMntData(monitor::DriveAccess* access = nullptr);

  // 0, or -1 when M23 cannot be read or the monitor read fails
  // (ShortReply() when the reply's item count was wrong).
  int ReadFromDrive();
  bool ShortReply() const { return m_shortReply; }

  void LoadItems();
  void BuildCodeList();
  // Hands the reply's values (after u97) to the shown items in row order.
  void StoreValues();
  // Bit 0x20 of the mask for a drive of kind 14, else 0.
  int IsItemShown(WORD enableMask) const;
  std::string FormatValue(int row) const;
  monitor::SystemDisplay Display() const;

  void SetStation(int16_t station) { m_station = station; }
  int16_t Station() const { return m_station; }
  int ItemCount() const { return static_cast<int>(m_items.size()); }
  const monitor::SystemMonitorItem& Item(int row) const { return m_items[row]; }
  const monitor::CodeList<monitor::kSystemListMax>& Codes() const { return m_list; }

 private:
  int16_t m_station = 0;
  monitor::CodeList<monitor::kSystemListMax> m_list;
  monitor::MonitorReply<monitor::kSystemListMax> m_reply;
  std::vector<monitor::SystemMonitorItem> m_items;
  int16_t m_driveKind = 0;
  int16_t m_k69 = 0;
  uint16_t m_m23 = 0;
  bool m_shortReply = false;
};
