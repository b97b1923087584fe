/*
 * Reads system values from the drive and formats each one for the system monitor.
 * kSystemMonitorTable fixes each row's key and display kind, and LoadItems reads from the table
 * file chosen by K69 which rows exist and which are enabled. ReadFromDrive lists U97 and then each
 * shown row's code. StoreValues copies the reply words back into the rows in that same order, and
 * Display formats them, so StoreValues must run between a read and Display.
 */
#include "monitor/core/drivesystemmntdata.h"

#include <algorithm>

#include "monitor/core/monitorblocks.h"
#include "parvio/attributes.h"
#include "parvio/models.h"
#include "textformat.h"

namespace monitor {

using D = SystemDisplayKind;
// Row order matters: LoadItems takes the first NumOfFunc rows, and kSystemOptionRow is an index
// into this table.
const SystemMonitorRow kSystemMonitorTable[kSystemRows] = {
    {"S_CPU", 2433, 12260, D::FourDigits},
    {"KeypadCPU", 2435, 12261, D::FourDigits},
    {"Option1", 2614, 2615, D::OptionName},
    {"Capacity_Type", 2436, 12262, D::ModelText},
    {"Drive_Instruction", 2438, 13310, D::InstructionText},
    {"Frequency_Instruction", 2439, 13320, D::InstructionText},
    {"M_Drive_Time", 2440, 12281, D::Number},
    {"M_PT", 2441, 12282, D::Number},
    {"M_Fan_Time", 2442, 12283, D::Number},
    {"M_Drive_Cnt", 2772, 12289, D::Number},
    {"AmountEPower", 2444, 12290, D::Converted},
    {"M_Main_Capacitor", 2445, 12284, D::Converted},
    {"M_MAX_Current", 2446, 12285, D::Converted},
    {"M_Inv_Temperature", 2447, 12286, D::Number},
    {"M_Fin_Temperature", 2773, 2774, D::Number},
    {"CNV_Input_Power", 2450, 12291, D::Converted},
    {"CNV_Input_Current", 2768, 2769, D::Converted},
    {"CNV_Input_Volt", 2453, 12294, D::Converted},
    {"CNV_Fin_Temperature", 2770, 2771, D::Number},
};

namespace {
constexpr const char* kSection = "SystemMonitor";
constexpr size_t kCodeNameChars = 19;
constexpr const char* kNoInstruction = "---";
constexpr WORD kOptionListOn = 1;
}  // namespace

}  // namespace monitor

using namespace monitor;

CDriveSystemMntData::CDriveSystemMntData(DriveAccess* access) : CDMInterface(access) { LoadItems(); }

void CDriveSystemMntData::LoadItems() {
  std::string table = MonitorTableFile(m_k69);
  // Clamped to the table's row count; the same index picks both an item and its table row.
  int count = std::clamp(IniInt(table, kSection, "NumOfFunc", kSystemDefaultItems), 0, kSystemRows);
  m_items.assign(static_cast<size_t>(count), SystemMonitorItem{});
  for (int row = 0; row < count; ++row) {
    const char* key = kSystemMonitorTable[row].key;
    SystemMonitorItem& item = m_items[row];
    item.name = IniText(table, kSection, key, kCodeNameChars);
    // Only the group is kept here; BuildCodeList parses the code from the name again.
    if (!item.name.empty()) item.group = ParseCodeName(item.name).group;
    item.format = static_cast<BYTE>(IniInt(table, kSection, (std::string(key) + "_Format").c_str(), 1));
    item.enable = static_cast<WORD>(IniInt(table, kSection, (std::string(key) + "_Enable").c_str(), 0));
    // Only the option row reads an item-list flag, and it reads it from the application settings
    // file, not the table file.
    if (row == kSystemOptionRow)
      item.optionList = static_cast<WORD>(
          IniInt(ProgramFile(kAppIniFile), kSection, (std::string(key) + "_ItemList").c_str(), 0));
  }
}

// Returns 0 for every row unless the drive kind is kDriveKindLift.
int CDriveSystemMntData::IsItemShown(WORD enableMask) const {
  return m_driveKind == kDriveKindLift ? ((enableMask & kItemShownBit) ? 1 : 0) : 0;
}

void CDriveSystemMntData::BuildCodeList() {
  m_list.count = 0;
  m_list.Add(kCodeU97.code, kCodeU97.group);
  // The order must match StoreValues, which walks the rows with the same test.
  for (const SystemMonitorItem& item : m_items)
    if (IsItemShown(item.enable)) m_list.Add(ParseCodeName(item.name).code, item.group);
}

int CDriveSystemMntData::ReadFromDrive() {
  m_shortReply = false;
  short value = 0, status = 0;
  if (ReadOneFuncCode(m_station, kCodeM23.code, kCodeM23.group, &value, &status) != 0) return -1;
  m_m23 = static_cast<uint16_t>(value);
  m_driveKind = static_cast<int16_t>(DriveKindOf(m_m23));
  if (!ReadOptionalCode(*this, m_station, kCodeK69, m_k69)) return -1;
  LoadItems();
  BuildCodeList();
  m_reply.count = 0;
  switch (ReadBlocks(*this, m_station, m_list, m_reply)) {
    case BlockRead::Ok: return 0;
    case BlockRead::Short: m_shortReply = true; return -1;
    default: return -1;
  }
}

void CDriveSystemMntData::StoreValues() {
  // Word 0 is U97; an empty reply leaves every value as it was.
  if (m_reply.count < 1) return;
  int position = 1;  // after u97
  // Hidden rows keep their earlier value and take no position.
  for (SystemMonitorItem& item : m_items)
    if (IsItemShown(item.enable)) item.value = m_reply.Word(position++);
}

std::string CDriveSystemMntData::FormatValue(int row) const {
  const SystemMonitorItem& item = m_items[row];
  const char* key = kSystemMonitorTable[row].key;
  std::string app = ProgramFile(kAppIniFile);
  switch (kSystemMonitorTable[row].display) {
    // Zero-padded; e.g. 7 gives "0007".
    case D::FourDigits: return platform::Format("%04d", item.value);
    case D::OptionName:
      if (item.optionList != kOptionListOn) return platform::Format("%d", item.value);
      // For example, value 2 looks up "Option1_ItemList_Name2"; without the list flag the plain
      // number is shown.
      return IniText(app, kSection, platform::Format("%s%s%d", key, "_ItemList_Name", item.value).c_str(),
                     kIniTextChars - 1);
    case D::ModelText: {
      char model[kModelTextChars] = "";
      srvPrd_Para_CreateInvModel(model, m_m23, item.value, m_k69);
      model[kModelTextChars - 1] = '\0';
      return model;
    }
    case D::InstructionText: {
      // For example, value 3 looks up "Drive_Instruction_Val3"; an empty or missing entry gives
      // "---".
      std::string text =
          IniText(app, kSection, platform::Format("%s%s%d", key, "_Val", item.value).c_str(), kIniTextChars - 1);
      return text.empty() ? kNoInstruction : text;
    }
    case D::Converted: {
      double value = 0;
      char text[kAttributeTextChars + 1] = "";
      // Decoded by the item's own format, with no F03 value.
      srvPrd_wZokusei_XRd(item.format, item.value, &value, 0, nullptr, nullptr, nullptr, text, 0, 0, 0, 0);
      return text;
    }
    default: return platform::Format("%d", item.value);
  }
}

monitor::SystemDisplay CDriveSystemMntData::Display() const {
  SystemDisplay display;
  // At least the U97 word must have come back; until then no rows are returned.
  display.read = m_reply.count >= 1;
  if (!display.read) return display;
  for (int row = 0; row < ItemCount(); ++row) {
    SystemRowDisplay shown;
    shown.shown = IsItemShown(m_items[row].enable) != 0;
    if (shown.shown) shown.text = FormatValue(row);
    display.rows.push_back(shown);
  }
  return display;
}
