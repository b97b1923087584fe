/*
 * Reads the alarm page's data from the drive and turns it into display rows. ReadFromDrive first
 * reads K69, which picks the monitor table file. LoadItemTables then reloads the code names and
 * data items from the settings files, and BuildCodeList lays them out as one request list that
 * ReadBlocks fills into m_reply in the same order. Display reads m_reply by the list positions
 * that BuildCodeList recorded, so the list must not be rebuilt between a read and its display. The
 * reset and clear commands are built straight from the settings and sent with WriteCommand.
 */
#include "monitor/core/drivebreakdownmntdata.h"

#include <algorithm>
#include <cstring>

#include "monitor/core/monitorblocks.h"
#include "parvio/attributes.h"
#include "textformat.h"

namespace monitor {
namespace {

constexpr const char* kSection = "AlarmMonitor";
// Length limits passed to IniText for code names, item names and units.
constexpr size_t kCodeNameChars = 19;
constexpr size_t kItemNameChars = 79;
constexpr size_t kUnitChars = 9;
// Shown for a history alarm number past the table's count, where a current alarm gets the table's
// "ItemOver" text instead.
constexpr const char* kHistoryError = "Err";

std::string Key(const char* format, int n) { return platform::Format(format, n); }
std::string Key(const char* format, int n, int m) { return platform::Format(format, n, m); }

// The value text of a raw word by a display format.
std::string ValueText(int format, uint16_t raw, double f03) {
  double value = 0;
  char text[kAttributeTextChars + 1] = "";
  // Only the text output is used, and the decoded number in value is dropped; f03 is handed on for
  // formats shown relative to F03.
  srvPrd_wZokusei_XRd(static_cast<WORD>(format), raw, &value, 0, nullptr, nullptr, nullptr, text, f03, 0, 0, 0);
  text[kAttributeTextChars] = '\0';
  return text;
}

// Decodes the raw F03 word in attribute format 3 to a number, not text; Display passes it to every
// item's ValueText.
double DecodeF03(uint16_t raw) {
  double value = 0;
  srvPrd_wZokusei_XRd(kAttributeF03, raw, &value, 0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0);
  return value;
}

}  // namespace
}  // namespace monitor

using namespace monitor;

CDriveBreakDownMntData::CDriveBreakDownMntData(DriveAccess* access) : CDMInterface(access) {}

// Reloads every setting on each read. The item table comes from the file chosen by m_k69, so K69
// must be read first. Items past m_itemCount keep their old contents but are never listed or
// shown.
void CDriveBreakDownMntData::LoadItemTables() {
  std::string app = ProgramFile(kAppIniFile);
  for (int i = 0; i < kAlarmCodeCount; ++i)
    m_alarmCodes[i] = IniText(app, kSection, Key("Alarm%d", i + 1).c_str(), kCodeNameChars);
  // With the default mask 0 the alarm count shows 0 until the setting is present.
  m_alarmCountMask = static_cast<WORD>(IniHex(app, kSection, "AlarmCnt_MaskHexVal", 0));
  // The shift is kept to 0..15 so the shift in Display stays inside a 16-bit word; e.g. 20 becomes
  // 15.
  m_alarmCountShift = std::clamp(IniInt(app, kSection, "AlarmCnt_ShiftBit", 8), 0, 15);
  m_resetCode = IniText(app, kSection, "AlarmReset", kCodeNameChars);
  m_resetBit = std::clamp(IniInt(app, kSection, "AlarmReset_BitPosi", 15), 0, 15);
  m_clearCode = IniText(app, kSection, "AlarmInit", kCodeNameChars);
  m_clearValue = static_cast<int16_t>(IniInt(app, kSection, "AlarmInit_Val", 1));
  for (int i = 0; i < kAlarmHistoryCodes; ++i)
    m_historyCodes[i] = IniText(app, kSection, Key("AlarmCareer%d", i + 1).c_str(), kCodeNameChars);

  std::string table = MonitorTableFile(m_k69);
  // At most kAlarmDataItemsMax items; a missing or negative count gives none.
  m_itemCount = std::clamp(IniInt(table, kSection, "NumOfItem", 0), 0, kAlarmDataItemsMax);
  for (int i = 0; i < m_itemCount; ++i) {
    AlarmDataItem& item = m_items[i];
    int n = i + 1;
    item.name = IniText(table, kSection, Key("DataNo%d", n).c_str(), kItemNameChars);
    item.format = static_cast<BYTE>(IniInt(table, kSection, Key("DataNo%d_Format", n).c_str(), 1));
    item.unit = IniText(table, kSection, Key("DataNo%d_Unit", n).c_str(), kUnitChars);
    for (int f = 0; f < kAlarmFunctionPositions; ++f)
      item.functions[f] = IniText(table, kSection, Key("DataNo%d_Func%d", n, f).c_str(), kCodeNameChars);
    // Used as a bit set: Display shows the value only when kItemShownBit is set in it.
    item.enable = static_cast<WORD>(IniInt(table, kSection, Key("DataNo%d_Enable", n).c_str(), 31));
  }
}

void CDriveBreakDownMntData::AddCode(const std::string& name) {
  CodeRef ref = ParseCodeName(name);
  m_list.Add(ref.code, ref.group);
}

// Records where each part of the list starts. For example, with 3 items and function position 0:
// U96 at 0, F03 at 1, alarms at 2 and 3, reset at 4, items at 5 to 7, history at 8 to 10.
void CDriveBreakDownMntData::BuildCodeList() {
  m_list.count = 0;
  m_list.Add(kCodeU96.code, kCodeU96.group);
  m_list.Add(kCodeF03.code, kCodeF03.group);
  m_firstAlarmPosition = m_list.count;
  // The count shares the first alarm's word: Display masks the count out of it and takes its low
  // byte as the alarm number.
  m_alarmCountPosition = m_firstAlarmPosition;
  for (const std::string& code : m_alarmCodes) AddCode(code);
  AddCode(m_resetCode);
  m_firstItemPosition = m_list.count;
  // When the position is out of range (e.g. -1), no item codes are listed and the history follows
  // the reset code directly; Display checks the same range before reading item words.
  if (m_functionPosition >= 0 && m_functionPosition < kAlarmFunctionPositions)
    for (int i = 0; i < m_itemCount; ++i) AddCode(m_items[i].functions[m_functionPosition]);
  m_firstHistoryPosition = m_list.count;
  for (const std::string& code : m_historyCodes) AddCode(code);
}

int CDriveBreakDownMntData::ReadFromDrive() {
  m_shortReply = false;
  if (!ReadOptionalCode(*this, m_station, kCodeK69, m_k69)) return kReadFailed;
  LoadItemTables();
  BuildCodeList();
  // The reply starts empty before ReadBlocks fills it.
  m_reply.count = 0;
  switch (ReadBlocks(*this, m_station, m_list, m_reply)) {
    case BlockRead::Ok: return kReadOk;
    case BlockRead::Short: m_shortReply = true; return kReadFailed;
    default: return kReadFailed;
  }
}

// Reads the basic information table again on each call. For example, with ItemCount 40, number 12
// gives "Item12", while 45 gives "ItemOver" for a current alarm or "Err" for a history one.
std::string CDriveBreakDownMntData::AlarmName(uint8_t number, bool history) const {
  std::string table = ProgramFile(kBasicInfoTableFile);
  int known = IniInt(table, "Alarm", "ItemCount", 0);
  if (number < known) return IniText(table, "AlarmCode", Key("Item%d", number).c_str(), kIniTextChars - 1);
  return history ? kHistoryError : IniText(table, "AlarmCode", "ItemOver", kIniTextChars - 1);
}

// Words 0 and 1 of the reply are U96 and F03. Alarm rows and item values appear only for
// kDriveKindLift; for other kinds no rows are shown and both last-row fields become -1.
monitor::AlarmDisplay CDriveBreakDownMntData::Display() const {
  AlarmDisplay display;
  display.driveKind = DriveKindOf(m_reply.Word(0));
  double f03 = DecodeF03(m_reply.Word(1));
  bool lift = display.driveKind == kDriveKindLift;
  display.shownCurrentRows = lift ? kAlarmShownRowsKind14 : 0;
  display.shownHistoryRows = lift ? kAlarmShownRowsKind14 : 0;
  display.lastCurrentRow = display.shownCurrentRows - 1;
  display.lastHistoryRow = display.shownHistoryRows - 1;
  display.read = true;

  for (int r = 0; r < display.shownCurrentRows; ++r)
    display.current[r] = {true, AlarmName(m_reply.Word(m_firstAlarmPosition + r) & 0xFF, false)};
  uint16_t countWord = m_reply.Word(m_alarmCountPosition);
  // Example: word 0x0305 with mask 0xFF00 and shift 8 gives "3".
  display.alarmCount = platform::Format("%d", (countWord & m_alarmCountMask) >> m_alarmCountShift);

  bool itemsRead = m_functionPosition >= 0 && m_functionPosition < kAlarmFunctionPositions;
  for (int i = 0; i < m_itemCount; ++i) {
    const AlarmDataItem& item = m_items[i];
    AlarmItemRow row;
    row.name = item.name;
    // A row keeps only its name when the kind differs, the enable bit is clear or no function
    // position was listed.
    if (lift && (item.enable & kItemShownBit) && itemsRead) {
      uint16_t word = m_reply.Word(m_firstItemPosition + i);
      // Items of format kFormatMaskedCount use the alarm count's mask and shift before formatting.
      if (item.format == kFormatMaskedCount) word = (word & m_alarmCountMask) >> m_alarmCountShift;
      row.value = ValueText(item.format, word, f03);
      row.unit = item.unit;
    }
    display.items.push_back(row);
  }

  for (int r = 0; r < display.shownHistoryRows; ++r)
    display.history[r] = {true, AlarmName(m_reply.Word(m_firstHistoryPosition + r) & 0xFF, true)};
  return display;
}

namespace {
// known is false when the name's letter names no group, so callers can check it before writing.
monitor::AlarmCommand CommandOf(const std::string& name, int16_t value) {
  CodeRef ref = ParseCodeName(name);
  AlarmCommand command;
  command.known = ref.groupKnown;
  command.code = ref.code;
  command.group = ref.group;
  command.value = value;
  return command;
}
}  // namespace

monitor::AlarmCommand CDriveBreakDownMntData::ResetCommand() {
  std::string app = ProgramFile(kAppIniFile);
  // Reads the settings again rather than m_resetBit. For example, bit 15 gives a word with only
  // bit 15 set.
  int bit = std::clamp(IniInt(app, kSection, "AlarmReset_BitPosi", 15), 0, 15);
  return CommandOf(IniText(app, kSection, "AlarmReset", kCodeNameChars), static_cast<int16_t>(1u << bit));
}

monitor::AlarmCommand CDriveBreakDownMntData::HistoryClearCommand() {
  std::string app = ProgramFile(kAppIniFile);
  return CommandOf(IniText(app, kSection, "AlarmInit", kCodeNameChars),
                   static_cast<int16_t>(IniInt(app, kSection, "AlarmInit_Val", 1)));
}

// Sends command.value to one function code with attribute 0 and returns WriteOneFuncCode's result.
int CDriveBreakDownMntData::WriteCommand(int16_t station, const AlarmCommand& command, short* replyStatus) {
  stParaEntry entry{};
  entry.groupNo = command.group;
  entry.codeNo = command.code;
  entry.attribute = 0;
  entry.value = command.value;
  return WriteOneFuncCode(station, &entry, replyStatus);
}
