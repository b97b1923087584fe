/*
 * Reads the drive's input and output terminals for the I/O monitor and turns them into lamp and
 * function rows. ReadFromDrive reads M23 for the drive kind and then K69. It calls Reset to reload
 * items and function names from the table chosen by K69, and for lift drives reads W40 and
 * sometimes K68. BuildCodeList then lists each shown lamp and function code once, and ReadBlocks
 * fills m_reply in list order. Each item keeps the list positions of its two codes, which
 * ItemDisplay uses to pick its words from the reply.
 */
#include "monitor/core/driveiomntdata.h"

#include <algorithm>

#include "monitor/core/monitorblocks.h"
#include "textformat.h"

namespace monitor {
namespace {

constexpr const char* kSection = "IOMonitorListItem";
// Enable type an item gets when its table sets none.
constexpr WORD kDefaultEnableType = 15;
// For types with kEnableNeedsK68, IsItemEnabled needs one of these K68 bits set.
constexpr int kK68Bits = 0x03;

char SideLetter(int side) { return side == kIoSideX ? 'X' : 'Y'; }

// Builds keys such as "LEDX3" from a format with %c then %d.
std::string SideKey(const char* format, int side, int n) { return platform::Format(format, SideLetter(side), n); }

}  // namespace
}  // namespace monitor

using namespace monitor;

CDriveIOMntData::CDriveIOMntData(DriveAccess* access) : CDMInterface(access) { Reset(); }

// Uses m_k69 to pick the table file, so it must come after the K69 read.
void CDriveIOMntData::Reset() {
  for (IOMonitorItem& item : m_itemsX) item = IOMonitorItem{};
  for (IOMonitorItem& item : m_itemsY) item = IOMonitorItem{};
  m_w40Flag = 0;
  LoadItems();
  LoadValueNames();
}

int CDriveIOMntData::GetItemCount(int side) {
  std::string table = MonitorTableFile(m_k69);
  // Clamped to the array sizes; e.g. "XControls" of 20 gives 13.
  if (side == kIoSideX) return std::clamp(IniInt(table, kSection, "XControls", kIoDefaultCountX), 0, kIoItemsX);
  return std::clamp(IniInt(table, kSection, "YControls", kIoDefaultCountY), 0, kIoItemsY);
}

void CDriveIOMntData::LoadItems() {
  m_countX = GetItemCount(kIoSideX);
  m_countY = GetItemCount(kIoSideY);
  for (int n = 1; n <= m_countX; ++n) LoadItem(kIoSideX, n);
  for (int n = 1; n <= m_countY; ++n) LoadItem(kIoSideY, n);
}

// n counts from 1, so item n sits at index n - 1.
void CDriveIOMntData::LoadItem(int side, int n) {
  std::string table = MonitorTableFile(m_k69);
  IOMonitorItem& item = Items(side)[n - 1];
  auto text = [&](const char* format, size_t chars) {
    return IniText(table, kSection, SideKey(format, side, n).c_str(), chars);
  };
  auto number = [&](const char* format, int def) { return IniInt(table, kSection, SideKey(format, side, n).c_str(), def); };
  item.lampEnableType = static_cast<WORD>(number("LEDEnableType%c%d", kDefaultEnableType));
  CodeRef lamp = ParseCodeName(text("LED%c%d", kIniTextChars - 1));
  item.lampCode = lamp.code;
  item.lampGroup = lamp.group;
  // Kept to 0..15 so the shift in ItemDisplay stays inside the word.
  item.lampBitPosi = std::clamp(number("LEDBitPosi%c%d", 0), 0, 15);
  item.funcEnableType = static_cast<WORD>(number("FuncEnableType%c%d", kDefaultEnableType));
  item.caption = text("Caption%c%d", kIoCaptionChars);
  CodeRef function = ParseCodeName(text("Func%c%d", kIniTextChars - 1));
  item.funcCode = function.code;
  item.funcGroup = function.group;
}

void CDriveIOMntData::LoadValueNames() {
  LoadValueNameTable(kIoSideX, kIoDefaultValueNames);
  LoadValueNameTable(kIoSideY, kIoDefaultValueNames);
}

void CDriveIOMntData::LoadValueNameTable(int side, int defaultCapacity) {
  std::string app = ProgramFile(kAppIniFile);
  bool x = side == kIoSideX;
  int capacity = IniInt(app, kSection, x ? "XNumVal" : "YNumVal", defaultCapacity);
  (x ? m_valueNameCapacityX : m_valueNameCapacityY) = capacity;
  if (capacity <= 0) return;
  // Only numbers 0 to 126 are read, so a larger table would stay empty.
  size_t room = static_cast<size_t>(std::min(capacity, kIoValueNumbers));
  std::vector<IOValueName>& names = x ? m_valueNamesX : m_valueNamesY;
  names.clear();
  // Keeps the first `room` numbers that have a name. For example, a capacity of 3 keeps the three
  // lowest numbers with a non-empty entry, however far apart they are.
  for (int number = 0; number < kIoValueNumbers && names.size() < room; ++number) {
    std::string key = platform::Format(x ? "XValName%d" : "YValName%d", number);
    std::string name = IniText(app, kSection, key.c_str(), x ? kIoValueNameCharsX : kIoValueNameCharsY);
    if (!name.empty()) names.push_back({static_cast<int16_t>(number), name});
  }
}

// Linear search: the first entry with the number wins, and "" is returned when none matches.
std::string CDriveIOMntData::GetValueName(int side, int number) const {
  const std::vector<IOValueName>& names = side == kIoSideX ? m_valueNamesX : m_valueNamesY;
  for (const IOValueName& entry : names)
    if (entry.number == number) return entry.name;
  return {};
}

int CDriveIOMntData::OpenCloseText(int kind, std::string& text) {
  if (kind == 0) text = "Open";
  else if (kind == 1) text = "Close";
  else {
    text.clear();
    return -1;
  }
  return 0;
}

int CDriveIOMntData::IsItemEnabled(WORD enableType) const {
  if (m_driveKind != kDriveKindLift) return 0;
  if ((enableType & kEnableNeedsK68) && !(m_k68 & kK68Bits)) return 0;
  return (enableType & kItemShownBit) ? 1 : 0;
}

// refer returns an existing position before adding, so items naming the same code share one list
// entry and one ref. A hidden lamp or function gets ref -1 and is not read.
void CDriveIOMntData::BuildCodeList() {
  m_list.count = 0;
  auto refer = [this](uint16_t code, BYTE group) {
    int position = m_list.Find(code, group);
    return position >= 0 ? position : m_list.Add(code, group);
  };
  auto build = [&](IOMonitorItem& item) {
    item.lampShown = IsItemEnabled(item.lampEnableType);
    item.lampRef = item.lampShown ? refer(item.lampCode, item.lampGroup) : -1;
    item.funcShown = IsItemEnabled(item.funcEnableType);
    item.funcRef = item.funcShown ? refer(item.funcCode, item.funcGroup) : -1;
  };
  for (int i = 0; i < m_countX; ++i) build(m_itemsX[i]);
  for (int i = 0; i < m_countY; ++i) build(m_itemsY[i]);
}

// Returns 1 before any block read (when M23, K69, W40 or K68 fails, or the list is empty) and -1
// when the block read fails.
int CDriveIOMntData::ReadFromDrive() {
  m_shortReply = false;
  short value = 0, status = 0;
  if (ReadOneFuncCode(m_station, kCodeM23.code, kCodeM23.group, &value, &status) != 0) return 1;
  m_driveKind = static_cast<int16_t>(DriveKindOf(static_cast<uint16_t>(value)));
  if (!ReadOptionalCode(*this, m_station, kCodeK69, m_k69)) return 1;
  // Runs after K69 so the tables follow the drive's current K69. It also clears the W40 flag,
  // which is read again below only for lift drives.
  Reset();
  if (m_driveKind == kDriveKindLift) {
    if (ReadOneFuncCode(m_station, kCodeW40.code, kCodeW40.group, &value, &status) != 0) return 1;
    m_w40Flag = value & kW40LampFlag;
    // K68 is read only when K69 equals kK69SelectsR.
    if (m_k69 == kK69SelectsR && !ReadOptionalCode(*this, m_station, kCodeK68, m_k68)) return 1;
  }
  BuildCodeList();
  if (m_list.count == 0) return 1;
  m_reply.count = 0;
  switch (ReadBlocks(*this, m_station, m_list, m_reply)) {
    case BlockRead::Ok: return 0;
    case BlockRead::Short: m_shortReply = true; return -1;
    default: return -1;
  }
}

// Also stores lampState and contactState back into the item.
monitor::IoItemDisplay CDriveIOMntData::ItemDisplay(int side, IOMonitorItem& item) {
  IoItemDisplay shown;
  shown.lampShown = item.lampShown != 0;
  shown.funcShown = item.funcShown != 0;
  if (shown.lampShown) {
    shown.caption = item.caption;
    if (item.lampRef >= 0 && item.lampRef < m_reply.count) {
      uint16_t word = m_reply.Word(item.lampRef);
      // X lamps OR in the W40 flag (0x400), so an X lamp at bit 10 reads lit whenever that flag is
      // set.
      if (side == kIoSideX) word |= static_cast<uint16_t>(m_w40Flag);
      // Example: word 0x0004 with bit position 2 gives 1, which is lit.
      item.lampState = (word >> item.lampBitPosi) & 1;
      shown.lampKnown = true;
      shown.lampLit = item.lampState != 0;
    }
  }
  // The function value also needs item status kItemStatusValid, besides a position inside the
  // reply.
  if (shown.funcShown && item.funcRef >= 0 && item.funcRef < m_reply.count &&
      m_reply.statuses[item.funcRef] == kItemStatusValid) {
    uint16_t v = m_reply.Word(item.funcRef);
    bool closed = v >= kFunctionClosedBase;
    // Example: 1005 gives number 5 and "Close", and 5 gives number 5 and "Open". 200 stays 200 and
    // has no name, since only 0 to 126 are loaded.
    int number = closed ? (v - kFunctionClosedBase) & kFunctionNumberMask : v;
    item.contactState = closed ? 1 : 0;
    shown.funcKnown = true;
    shown.function = GetValueName(side, number);
    OpenCloseText(item.contactState, shown.contact);
  }
  return shown;
}

// Meant for after a read: refs at or past m_reply.count leave that row's lamp and function
// unknown.
monitor::IoDisplay CDriveIOMntData::Display() {
  IoDisplay display;
  for (int i = 0; i < m_countX; ++i) display.x.push_back(ItemDisplay(kIoSideX, m_itemsX[i]));
  for (int i = 0; i < m_countY; ++i) display.y.push_back(ItemDisplay(kIoSideY, m_itemsY[i]));
  return display;
}
