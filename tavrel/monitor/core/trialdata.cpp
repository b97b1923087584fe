/*
 * Holds the trial-run window's codes from the application settings and the terminal table, reads
 * the drive's values and terminals, and writes its commands. A monitor read goes in three steps:
 * BuildMonitorRequest notes where each wanted value will lie in the list, ReadMonitors reads that
 * list on the worker, and ApplyReading keeps a good reading in m_last, from which Display decodes
 * the texts. ReadIO keeps its own list and reply for the operation items, which OperationItemValue
 * and the cached operation word draw on. Every write goes through WriteCode with the gate closed.
 */
#include "monitor/core/trialdata.h"

#include <algorithm>
#include <cmath>

#include "monitor/core/monitorblocks.h"
#include "monitor/core/monitorids.h"
#include "parvio/attributes.h"
#include "shell/core/appsettings.h"
#include "shell/core/messages.h"
#include "textfile.h"

using namespace monitor;

namespace {

constexpr const char* kIoSection = "IOMonitorListItem";
// Read by LoadDriveTables to decide whether the acceleration and deceleration times can be
// written.
constexpr DriveCode kCodeS19{19, 7};
// The same format is used when the switch and command codes are loaded and when they are written.
constexpr int kSwitchAttribute = 0;
constexpr int kCommandAttribute = 0;
// The highest bit of a 16-bit word; OpeBitPosi values above it are dropped.
constexpr int kLastBit = 15;

std::string AppText(const std::string& key, size_t chars) {
  return platform::CutUtf8(ReadAppIniString(kTrialSection, key.c_str()), chars);
}

// Reads the code name under key and its format under key + "_Format", so "AccTime" keeps its
// format in "AccTime_Format"; defaultFormat is passed as the default for that read.
TrialCode LoadCode(const std::string& key, int defaultFormat) {
  TrialCode code;
  code.text = AppText(key, kTrialCodeChars);
  const CodeRef ref = ParseCodeName(code.text);
  code.code = ref.code;
  code.group = ref.group;
  code.format = ReadAppIniInt(kTrialSection, (key + "_Format").c_str(), defaultFormat);
  return code;
}

// Turns a raw word into a value and, when text is given, the text the format shows. f03 is passed
// along for formats decoded relative to F03. The zeroed buffer leaves text empty if nothing is
// written into it.
double Decode(int format, uint16_t raw, double f03, std::string* text = nullptr) {
  char buffer[kAttributeTextChars + 1] = {};
  double value = 0;
  srvPrd_wZokusei_XRd(static_cast<WORD>(format), raw, &value, 0, nullptr, nullptr, nullptr, buffer, f03, 0, 0, 0);
  if (text) *text = buffer;
  return value;
}

}  // namespace

CTrialData::CTrialData(DriveAccess* access) : CDriveIOMntData(access) {
  // The operation items loaded here use the table of m_k69 as it stands before any drive read;
  // LoadDriveTables loads them again.
  Reset();
  LoadSettings();
}

void CTrialData::LoadSettings() {
  // The poll period never falls below kTrialMinElapseMs: a setting of 50 becomes 100.
  m_elapse = std::max(kTrialMinElapseMs, ReadAppIniInt(kTrialSection, "Elapse", kTrialDefaultElapseMs));
  m_frequency = LoadCode("Frequency_Instruction", kTrialDefaultCodeFormat);
  m_acceleration = LoadCode("AccTime", kTrialDefaultCodeFormat);
  m_deceleration = LoadCode("DecTime", kTrialDefaultCodeFormat);
  m_frequencyMax = LoadCode("Frequency_Instruction_MaxFunc", kTrialDefaultCodeFormat);
  m_switch = LoadCode("Instruction_Switch", kSwitchAttribute);
  for (int i = 0; i < kTrialSwitchPositions; ++i)
    m_switchTexts[i] = AppText("Instruction_Switch_Item" + std::to_string(i), kTrialNameChars);
  m_operationWordCode = LoadCode("Instruction_Operation", kCommandAttribute);
  m_reset = LoadCode("Reset_Operation", kTrialDefaultCodeFormat);
  m_alarm = LoadCode("Alarm", kTrialDefaultCodeFormat);
  // Only items 1 to 15 come from Opration_ParaN and fill m_monitors[0..14]; the sixteenth, the
  // status, is filled from the Monitor code below.
  for (int n = 1; n < kTrialMonitorItems; ++n) {
    const std::string key = "Opration_Para" + std::to_string(n);
    TrialMonitorItem& item = m_monitors[n - 1];
    item.code = LoadCode(key, kTrialDefaultMonitorFormat);
    item.name = AppText(key + "_Name", kTrialNameChars);
    item.unit = AppText(key + "_Unit", kTrialUnitChars);
  }
  m_status = LoadCode("Monitor", kTrialDefaultStatusFormat);
  // The status item is never read as a monitor value; Display formats it from the status and alarm
  // words instead.
  TrialMonitorItem& statusItem = m_monitors[kTrialStatusItem];
  statusItem.code = m_status;
  statusItem.name = AppText("Monitor_Name", kTrialNameChars);
  statusItem.unit.clear();
  m_statusNames = LoadStatusNames();
  LoadOperationItems();
  LoadTrialValueNames();
}

// The table file depends on m_k69, so this runs again once K69 is read.
void CTrialData::LoadOperationItems() {
  const std::string table = MonitorTableFile(m_k69);
  m_command = TrialCode{};
  m_command.text = IniText(table, kIoSection, "OpeFunc_X", kTrialCodeChars);
  const CodeRef command = ParseCodeName(m_command.text);
  m_command.code = command.code;
  m_command.group = command.group;
  m_command.format = kCommandAttribute;
  // The count is clamped to 0..13, so a larger table never overruns m_operation; only the first
  // m_operationCount items are reset and read.
  m_operationCount = std::clamp(GetItemCount(kIoSideX), 0, kTrialOperationItems);
  for (int n = 1; n <= m_operationCount; ++n) {
    TrialOperationItem& item = m_operation[n - 1];
    item = TrialOperationItem{};
    const std::string x = std::to_string(n);
    item.enableType = static_cast<WORD>(IniInt(table, kIoSection, ("TraialEnableTypeX" + x).c_str(), kTrialDefaultEnableType));
    const CodeRef code = ParseCodeName(IniText(table, kIoSection, ("FuncX" + x).c_str(), kTrialCodeChars));
    item.hasCode = code.named;
    item.code = code.code;
    item.group = code.group;
    // A position outside the word drives no bit; it reads as bit 0, which
    // is never operated.
    const int bit = IniInt(table, kIoSection, ("OpeBitPosi" + x).c_str(), 0);
    item.bitPosition = bit >= 0 && bit <= kLastBit ? bit : 0;
    item.caption = IniText(table, kIoSection, ("CaptionX" + x).c_str(), kTrialCaptionChars);
  }
}

void CTrialData::LoadTrialValueNames() { LoadValueNameTable(kIoSideX, kTrialDefaultValueNames); }

int CTrialData::LoadDriveTables() {
  short value = 0, status = 0;
  const int s19 = ReadOneFuncCode(m_station, kCodeS19.code, kCodeS19.group, &value, &status);
  // Writable only when S19 was read and its status has none of the kTopStatusBits set; any other
  // outcome leaves the times read-only.
  m_accDecWritable = s19 == 0 && (static_cast<uint16_t>(status) & kTopStatusBits) == 0 ? 1 : 0;
  value = 0;
  // A failed K69 read gives 0, and so the table for 0.
  m_k69 = ReadOneFuncCode(m_station, kCodeK69.code, kCodeK69.group, &value, &status) == 0 ? value : 0;
  LoadOperationItems();
  LoadTrialValueNames();
  // The result depends only on whether the drive answered S19, not on K69.
  return DriveAnswered(s19) ? 0 : -1;
}

// Each position is the index list.Add returns, kept in the request so Display can find its value
// in the reply. Alarm, status and maximum frequency go first. The first time one of them lacks a
// code, m_missingShown is set, missingCode asks the caller to show the message, and the monitor
// values are left out of this request. Later requests only skip the code that is missing.
TrialMonitorRequest CTrialData::BuildMonitorRequest() {
  TrialMonitorRequest request;
  request.station = m_station;
  request.operationItem = m_operationMonitor;
  request.monitorItems = m_watched;
  auto& list = request.list;
  auto add = [&list](const TrialCode& code) { return list.Add(code.code, code.group); };

  bool stopped = false;
  for (auto [code, position] : {std::pair{&m_alarm, &request.alarm}, std::pair{&m_status, &request.status},
                                std::pair{&m_frequencyMax, &request.frequencyMax}}) {
    if (code->Given()) {
      *position = add(*code);
      continue;
    }
    if (!m_missingShown) {
      m_missingShown = true;
      request.missingCode = true;
      stopped = true;
      break;
    }
  }
  if (!stopped) {
    const TrialMonitorItem* operation =
        m_operationMonitor >= 0 && m_operationMonitor < kTrialChoosableOperationItems ? &m_monitors[m_operationMonitor]
                                                                                      : nullptr;
    // F03 is added at most once: the watched-item search runs only when the operation item did not
    // already add it.
    if (operation && operation->code.format == kFormatRelativeF03) request.f03 = list.Add(kCodeF03.code, kCodeF03.group);
    if (operation && operation->code.Given()) request.operationMonitor = add(operation->code);
    if (request.f03 < 0)
      for (int item : m_watched)
        if (item >= 0 && item < kTrialMonitorItems && m_monitors[item].code.format == kFormatRelativeF03) {
          request.f03 = list.Add(kCodeF03.code, kCodeF03.group);
          break;
        }
    // firstMonitor marks where the watched values start. Display walks them in the same order and
    // skips the same items, so the two loops must stay in step.
    request.firstMonitor = list.count;
    for (int item : m_watched)
      if (item >= 0 && item < kTrialStatusItem && m_monitors[item].code.Given()) add(m_monitors[item].code);
  }
  if (m_operationMonitor >= 0 && m_operationMonitor < kTrialChoosableOperationItems &&
      m_monitors[m_operationMonitor].code.Given())
    add(m_monitors[m_operationMonitor].code);
  if (m_frequency.Given()) request.frequency = add(m_frequency);
  if (m_acceleration.Given()) request.acceleration = add(m_acceleration);
  if (m_deceleration.Given()) request.deceleration = add(m_deceleration);
  if (m_operationWordCode.Given()) request.operationWord = add(m_operationWordCode);
  return request;
}

// Runs on the worker. m_closing is checked and cleared both before and after the block read, so a
// close during the read discards the reply. An empty list reads nothing and counts as a success
// with an empty reply.
TrialReading CTrialData::ReadMonitors(const TrialMonitorRequest& request) {
  TrialReading reading;
  reading.request = request;
  if (m_closing.exchange(false)) {
    reading.result = 0;
    reading.skipped = true;
    return reading;
  }
  if (request.list.count == 0) {
    reading.result = 0;
    return reading;
  }
  const BlockRead read = ReadBlocks(*this, request.station, request.list, reading.reply);
  if (m_closing.exchange(false)) {
    reading.result = 0;
    reading.skipped = true;
    return reading;
  }
  reading.result = read == BlockRead::Ok ? 0 : -1;
  return reading;
}

// m_last changes only on a successful reading that was not skipped. After a failure, Display keeps
// showing the last good values while IsReadOk turns false.
int CTrialData::ApplyReading(const TrialReading& reading) {
  if (reading.skipped) {
    m_readOk = false;
    return reading.result;
  }
  m_readOk = reading.result == 0;
  if (m_readOk) m_last = reading;
  return reading.result;
}

int CTrialData::ReadMonitors() {
  TrialMonitorRequest request = BuildMonitorRequest();
  if (request.missingCode) MsgBoxId(kTxtTrialCodeMissing, MB_OK);
  return ApplyReading(ReadMonitors(request));
}

// A failing M23 read returns -1 before the list is rebuilt, leaving the previous reply in place.
int CTrialData::ReadIO(BOOL withOperationWord) {
  m_readOk = false;
  m_ioShort = false;
  short value = 0, status = 0;
  if (ReadOneFuncCode(m_station, kCodeM23.code, kCodeM23.group, &value, &status) != 0) return -1;
  // The drive kind must be known before the loop, because IsTrialItemEnabled shows items only on a
  // lift drive.
  m_driveKind = static_cast<int16_t>(DriveKindOf(static_cast<uint16_t>(value)));
  if (m_k69 == kK69SelectsR) {
    value = 0;
    m_k68 = ReadOneFuncCode(m_station, kCodeK68.code, kCodeK68.group, &value, &status) == 0 ? value : 0;
  }
  m_ioList.count = 0;
  m_ioOperationWord = -1;
  for (int n = 0; n < m_operationCount; ++n) {
    TrialOperationItem& item = m_operation[n];
    item.shown = IsTrialItemEnabled(item.enableType) != 0 && item.hasCode ? 1 : 0;
    item.valueRef = -1;
    if (!item.shown) continue;
    // Items that share a code share one list entry and so one valueRef.
    const int found = m_ioList.Find(item.code, item.group);
    item.valueRef = found >= 0 ? found : m_ioList.Add(item.code, item.group);
  }
  if (withOperationWord && m_operationWordCode.Given())
    m_ioOperationWord = m_ioList.Add(m_operationWordCode.code, m_operationWordCode.group);
  m_ioReply = MonitorReply<kTrialListMax>{};
  const BlockRead read = ReadBlocks(*this, m_station, m_ioList, m_ioReply);
  m_readOk = read == BlockRead::Ok;
  m_ioShort = read == BlockRead::Short;
  // m_operationWord changes only when the word was asked for and came back valid; otherwise it
  // keeps its cached value.
  if (m_readOk && m_ioOperationWord >= 0 && m_ioReply.statuses[m_ioOperationWord] == kItemStatusValid)
    m_operationWord = m_ioReply.Word(m_ioOperationWord);
  return m_readOk ? 0 : -1;
}

bool CTrialData::OperationItemValue(int item, uint16_t& value) const {
  if (item < 1 || item > m_operationCount) return false;
  const TrialOperationItem& operation = m_operation[item - 1];
  // A short reply leaves valueRef at or past count, which this check turns into false.
  if (!operation.shown || operation.valueRef < 0 || operation.valueRef >= m_ioReply.count) return false;
  if (m_ioReply.statuses[operation.valueRef] != kItemStatusValid) return false;
  value = m_ioReply.Word(operation.valueRef);
  return true;
}

// A failed read keeps the cached word, and the call returns 0 either way.
int CTrialData::ReadOperationWord(short* out, BOOL read) {
  if (read && m_operationWordCode.Given()) {
    short value = 0, status = 0;
    if (ReadOneFuncCode(m_station, m_operationWordCode.code, m_operationWordCode.group, &value, &status) == 0)
      m_operationWord = static_cast<uint16_t>(value);
  }
  if (out) *out = static_cast<short>(m_operationWord);
  return 0;
}

int CTrialData::WriteCode(const TrialCode& code, int attribute, double value) {
  // A code with fewer than two characters of name is not written and gives -1.
  if (!code.Given()) return -1;
  stParaEntry entry{};
  entry.attribute = static_cast<WORD>(attribute);
  entry.codeNo = static_cast<BYTE>(code.code);
  entry.groupNo = code.group;
  entry.value = value;
  short status = 0;
  // The gate stays closed for as long as closed lives, which covers the write.
  CDMGateClosed closed(*this);
  return WriteOneFuncCode(m_station, &entry, &status) == 0 ? 0 : -1;
}

int CTrialData::WriteCommandWord(unsigned short word) {
  if (WriteCode(m_command, kCommandAttribute, static_cast<double>(word)) != 0) return -1;
  // The cache changes only after the drive accepted the word, so the stored word
  // ComposeCommandWord starts from matches what was written.
  m_operationWord = word;
  return 0;
}

int CTrialData::WriteSetting(int which, double value) {
  switch (which) {
    case kSettingSpeed: return WriteCode(m_frequency, m_frequency.format, value);
    case kSettingAcceleration: return WriteCode(m_acceleration, m_acceleration.format, value);
    case kSettingDeceleration: return WriteCode(m_deceleration, m_deceleration.format, value);
    // Any other value writes nothing and reports 0.
    default: return 0;
  }
}

int CTrialData::WriteSwitch(double position) { return WriteCode(m_switch, kSwitchAttribute, position); }

int CTrialData::WriteReset(double value) { return WriteCode(m_reset, m_reset.format, value); }

BOOL CTrialData::IsOperationBitSet(int item, unsigned short word) const {
  if (item < 1 || item > kTrialOperationItems) return FALSE;
  const int bit = m_operation[item - 1].bitPosition;
  // Bit 0 never counts as set, matching SetOperationBit, which never drives it. Example:
  // bitPosition 4 with word 0x0011 gives TRUE.
  return bit != 0 && (word & (1u << bit)) ? TRUE : FALSE;
}

int CTrialData::SetOperationBit(int item, short* word, BOOL on) const {
  if (item < 1 || item > kTrialOperationItems) return -1;
  const TrialOperationItem& operation = m_operation[item - 1];
  // An item at bit 0 would drive the forward command: it is not operable.
  if (!operation.Operable() || !word) return 0;
  const auto bit = static_cast<uint16_t>(1u << operation.bitPosition);
  *word = static_cast<short>(on ? (static_cast<uint16_t>(*word) | bit) : (static_cast<uint16_t>(*word) & ~bit));
  return 0;
}

int CTrialData::IsTrialItemEnabled(WORD enableType) const {
  // Returns the masked bit rather than 1, so callers must compare it with 0.
  return m_driveKind == kDriveKindLift ? (enableType & kItemShownBit) : 0;
}

std::string CTrialData::FormatDriveStatus(uint16_t status, uint16_t alarm, BOOL detailed) const {
  return monitor::FormatDriveStatus(m_statusNames, status, alarm, detailed != FALSE);
}

std::string CTrialData::ValueText(const TrialMonitorItem& item, int position, double f03) const {
  const auto& reply = m_last.reply;
  // "-" marks a value outside the reply or not valid; Display relies on this text to leave the
  // unit off.
  if (position < 0 || position >= reply.count || reply.statuses[position] != kItemStatusValid) return "-";
  std::string text;
  Decode(item.code.format, reply.Word(position), f03, &text);
  return text;
}

// Built only from m_last. With an empty reply, only replyStatus is filled in. F03 is decoded with
// the speed instruction's format and then passed to every decode.
TrialDisplay CTrialData::Display() const {
  TrialDisplay display;
  const TrialMonitorRequest& request = m_last.request;
  const auto& reply = m_last.reply;
  display.replyStatus = static_cast<uint16_t>(reply.status);
  if (reply.count <= 0) return display;
  const uint16_t status = request.status >= 0 ? reply.Word(request.status) : 0;
  const uint16_t alarm = request.alarm >= 0 ? reply.Word(request.alarm) : 0;
  display.status = FormatDriveStatus(status, alarm, FALSE);
  const double f03 = request.f03 >= 0 ? Decode(m_frequency.format, reply.Word(request.f03), 0) : 0;
  // With a per-unit speed instruction the maximum is fixed at kTrialPerUnitMax, whatever the drive
  // reports.
  display.frequencyMax = PerUnitSpeed() ? kTrialPerUnitMax
                         : request.frequencyMax >= 0 ? Decode(m_frequencyMax.format, reply.Word(request.frequencyMax), f03)
                                                     : 0;
  const int operation = request.operationItem;
  if (operation >= 0 && operation < kTrialChoosableOperationItems) {
    display.operationText = ValueText(m_monitors[operation], request.operationMonitor, f03);
    display.operationUnit = m_monitors[operation].unit;
  }
  int position = request.firstMonitor;
  for (int k = 0; k < kTrialWatchedMonitors; ++k) {
    const int item = request.monitorItems[k];
    if (item == kTrialStatusItem) {
      display.monitorTexts[k] = FormatDriveStatus(status, alarm, TRUE);
      continue;
    }
    if (item < 0 || item >= kTrialStatusItem || !m_monitors[item].code.Given()) continue;
    const std::string text = ValueText(m_monitors[item], position++, f03);
    // Example: "12.3" with unit "Hz" gives "12.3 Hz", while "-" and empty texts get no unit.
    display.monitorTexts[k] = text == "-" || text.empty() ? text : text + " " + m_monitors[item].unit;
  }
  if (request.operationWord >= 0 && request.operationWord < reply.count) {
    display.operationWord = reply.Word(request.operationWord);
    display.operationWordRead = true;
  }
  // An invalid setting leaves its text empty rather than "-".
  auto setting = [&](int at, const TrialCode& code) {
    std::string text;
    if (at >= 0 && at < reply.count && reply.statuses[at] == kItemStatusValid)
      Decode(code.format, reply.Word(at), f03, &text);
    return text;
  };
  display.speedText = setting(request.frequency, m_frequency);
  display.accelerationText = setting(request.acceleration, m_acceleration);
  display.decelerationText = setting(request.deceleration, m_deceleration);
  return display;
}
