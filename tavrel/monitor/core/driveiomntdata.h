// The data of the I/O monitor page: the drive's input (X) and output (Y)
// terminals with lamp, caption, assigned function and contact kind. The
// items come from the monitor table file's [IOMonitorListItem], the names
// of the terminal functions from "Kemrin.INI" [IOMonitorListItem]; both are
// reloaded at every read (Reset).
//
// The trial-run data derives from this class and uses its item tables, its
// value-name tables, its drive fields (K69, K68) and Reset, GetItemCount
// and GetValueName; those stay protected or public here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "monitor/core/dminterface.h"
#include "monitor/core/monitortables.h"

namespace monitor {

inline constexpr int kIoSideX = 0;
inline constexpr int kIoSideY = 1;
inline constexpr int kIoItemsX = 13;
inline constexpr int kIoItemsY = 11;
inline constexpr int kIoListMax = 84;
inline constexpr int kIoValueNumbers = 127;  // terminal function numbers 0 to 126
inline constexpr size_t kIoValueNameCharsX = 79;
inline constexpr size_t kIoValueNameCharsY = 59;
inline constexpr size_t kIoCaptionChars = 19;
inline constexpr int kIoDefaultCountX = 11;
inline constexpr int kIoDefaultCountY = 6;
inline constexpr int kIoDefaultValueNames = 127;
inline constexpr WORD kEnableNeedsK68 = 0x80;  // shown only when K68 has bit 0 or 1
inline constexpr int kW40LampFlag = 0x400;
inline constexpr int kFunctionClosedBase = 1000;  // function values from it on: normally closed
inline constexpr int kFunctionNumberMask = 0x7F;
inline constexpr int16_t kItemStatusValid = 0x80;

// One X or Y terminal.
struct IOMonitorItem {
  int lampShown = 0;
  int funcShown = 0;
  WORD lampEnableType = 0;
  WORD funcEnableType = 0;
  int lampState = 0;     // 1 lit
  int contactState = 0;  // 1 normally closed
  uint16_t lampCode = 0;
  BYTE lampGroup = 0;
  int lampBitPosi = 0;
  uint16_t funcCode = 0;
  BYTE funcGroup = 0;
  int lampRef = -1;  // list position of the lamp code's value, -1 none
  int funcRef = -1;  // list position of the function code's value, -1 none
  std::string caption;
};

// A terminal function's name by its number.
struct IOValueName {
  int16_t number = 0;
  std::string name;
};

// What the page shows for one terminal.
struct IoItemDisplay {
  bool lampShown = false;
  bool funcShown = false;
  bool lampKnown = false;  // a value for the lamp came
  bool lampLit = false;
  std::string caption;     // "" until the lamp's value came
  bool funcKnown = false;  // the function's item status was valid
  std::string function;    // "" unless funcKnown
  std::string contact;     // "Open", "Close" or ""
};
struct IoDisplay {
  std::vector<IoItemDisplay> x;
  std::vector<IoItemDisplay> y;
};

}  // namespace monitor

class CDriveIOMntData : public CDMInterface {
 public:
  explicit CDriveIOMntData(monitor::DriveAccess* access = nullptr);

  // Clears the item tables and the W40 flag and reloads items and names.
  void Reset();
  // 0; 1 when M23 or W40 cannot be read or there is nothing to read; -1
  // when a monitor block fails (ShortReply() when it came back short).
  int ReadFromDrive();
  bool ShortReply() const { return m_shortReply; }

  // "XControls" (side 0) or "YControls" (side 1) of the monitor table file,
  // kept to the items that exist.
  int GetItemCount(int side);
  // 0 unless the drive kind is 14; with bit 0x80, 0 unless K68 has bit 0
  // or 1; else bit 0x20 of the type.
  int IsItemEnabled(WORD enableType) const;
  // The name of a terminal function number, "" when there is none.
  std::string GetValueName(int side, int number) const;
  // "Open" for 0, "Close" for 1; -1 and "" for any other kind.
  static int OpenCloseText(int kind, std::string& text);

  void LoadItems();
  void LoadValueNames();
  void BuildCodeList();
  // What the page shows after a read; sets the items' lamp and contact states.
  monitor::IoDisplay Display();

  void SetStation(int16_t station) { m_station = station; }
  int16_t Station() const { return m_station; }
  int ItemCountX() const { return m_countX; }
  int ItemCountY() const { return m_countY; }
  const monitor::IOMonitorItem& ItemX(int i) const { return m_itemsX[i]; }
  const monitor::IOMonitorItem& ItemY(int i) const { return m_itemsY[i]; }
  const monitor::CodeList<monitor::kIoListMax>& Codes() const { return m_list; }
  int16_t K69() const { return m_k69; }
  int16_t K68() const { return m_k68; }

 protected:
  monitor::IOMonitorItem* Items(int side) { return side == monitor::kIoSideX ? m_itemsX : m_itemsY; }
  void LoadItem(int side, int n);
  // Fills a side's value-name table from "Kemrin.INI" [IOMonitorListItem]
  // ("XNumVal" or "YNumVal" entries at most, defaultCapacity when missing).
  void LoadValueNameTable(int side, int defaultCapacity);
  monitor::IoItemDisplay ItemDisplay(int side, monitor::IOMonitorItem& item);

  int m_countX = 0;
  int m_countY = 0;
  monitor::IOMonitorItem m_itemsX[monitor::kIoItemsX];
  monitor::IOMonitorItem m_itemsY[monitor::kIoItemsY];
  int m_valueNameCapacityX = 0;
  int m_valueNameCapacityY = 0;
  std::vector<monitor::IOValueName> m_valueNamesX;
  std::vector<monitor::IOValueName> m_valueNamesY;
  int16_t m_driveKind = 0;
  int16_t m_station = 0;
  int m_w40Flag = 0;
  int16_t m_k69 = 0;
  int16_t m_k68 = 0;
  monitor::CodeList<monitor::kIoListMax> m_list;
  monitor::MonitorReply<monitor::kIoListMax> m_reply;
  bool m_shortReply = false;
};
