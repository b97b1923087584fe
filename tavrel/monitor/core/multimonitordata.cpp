/*
 * Turns the multi-monitor items of the settings into grid columns and a row request, reads each
 * connection's row and turns the reply words into cell texts. Items 0 and 1 are the name and
 * station columns and are never read from the drive. Every shown item from index 2 on takes one
 * request position in item order, and FillRow walks the items in that same order to match each
 * reply word to its cell. K69, u97, F03 and M16 are appended after those positions only when some
 * item needs them. UpdateRow falls back to the fixed cells when the station is not connected,
 * nothing is requested or the read fails.
 */
#include "monitor/core/multimonitordata.h"

#include <cstdio>
#include <cstring>

#include "monitor/core/monitorblocks.h"
#include "monitor/core/monitorids.h"
#include "parvio/attributes.h"
#include "parvio/models.h"
#include "shell/core/appsettings.h"
#include "shell/core/messages.h"
#include "textformat.h"
#include "textfile.h"

namespace monitor {

namespace {

constexpr DriveCode kCodeM16{16, 8};
constexpr const char* kRunStateCode = "M14";
constexpr const char* kModelCode = "M23";
constexpr const char* kCapacityCode = "u98";
constexpr const char* kF03Codes[] = {"W05", "W08", "W09", "W10"};
constexpr size_t kModelTextChars = 300;

std::string NameOf(const stConnectedSet& record) {
  // strnlen is bounded by the array, so a name that fills the field without a terminator is still
  // cut at its size.
  return std::string(record.name, strnlen(record.name, sizeof record.name));
}

std::string Key(const char* stem, int index) { return stem + std::to_string(index); }

bool SameCode(const std::string& a, const char* b) { return a == b; }

std::string CutCell(const std::string& text) { return platform::CutUtf8(text, kMultiCellChars); }

// A value word as its display text in a format; nothing when the format
// cannot convert it.
std::optional<std::string> ConvertedText(uint16_t format, uint16_t raw, double f03, int u97) {
  char text[kAttributeTextChars + 1] = {};
  double value = 0;
  // A nonzero return means the format could not convert the word; the caller then leaves the cell
  // as it was.
  if (srvPrd_wZokusei_XRd(format, raw, &value, 0, nullptr, nullptr, nullptr, text, f03, u97, 0, 0) != 0)
    return std::nullopt;
  return std::string(text);
}

std::optional<std::string> ItemText(const MultiMonitorItem& item, uint16_t word, uint16_t alarm, uint16_t k69,
                                    double f03, int u97, const StatusNames& statusNames) {
  // The drive-status mode wins over any format, with the M16 word passed as the alarm.
  if (item.mode & kModeDriveStatus) return FormatDriveStatus(statusNames, word, alarm, false);
  switch (item.format) {
    case kFormatModel: {
      char type[kModelTextChars] = {};
      char voltage[kModelTextChars] = {};
      srvPrd_Fnc_GetInvTypeString(word, k69, type, voltage);
      return std::string(type) + " " + voltage;
    }
    case kFormatRunState: return FormatRunState(word).first;
    case kFormatCapacity: {
      char capacity[kModelTextChars] = {};
      srvPrd_Para_getCapacityString(word, capacity);
      return std::string(capacity);
    }
    default: return ConvertedText(item.format, word, f03, u97);
  }
}

}  // namespace

int MultiMonitorItemCount() { return ReadAppIniInt(kMultiMonitorSection, "NumOfItem", kMultiDefaultItemCount); }

bool GetMultiMonitorItem(int index, MultiMonitorItem& item) {
  // The count is read again from the settings on each call, so an index is checked against the
  // current "NumOfItem".
  if (index < 0 || index >= MultiMonitorItemCount()) return false;
  item.func = platform::CutUtf8(ReadAppIniString(kMultiMonitorSection, Key("Func", index).c_str()), kMultiCodeChars);
  item.name = platform::CutUtf8(ReadAppIniString(kMultiMonitorSection, Key("Item", index).c_str()), kMultiNameChars);
  item.mode = static_cast<uint16_t>(ReadAppIniInt(kMultiMonitorSection, Key("Mode", index).c_str(), kMultiDefaultMode));
  item.format =
      static_cast<uint16_t>(ReadAppIniInt(kMultiMonitorSection, Key("DataType", index).c_str(), kMultiDefaultFormat));
  // The choice comes from the user settings, not from the item file; an item is shown when its
  // mode always shows it or its check is exactly 1.
  const int check = ReadSettingInt(kMultiMonitorSection, Key("Check", index).c_str(), kMultiDefaultCheck);
  item.group = ParseCodeName(item.func).group;
  item.shown = (item.mode & kModeAlwaysShown) || check == 1 ? 1 : 0;
  return true;
}

std::vector<MultiMonitorItem> LoadMultiMonitorItems() {
  std::vector<MultiMonitorItem> items;
  const int count = MultiMonitorItemCount();
  for (int i = 0; i < count; ++i) {
    MultiMonitorItem item;
    if (GetMultiMonitorItem(i, item)) items.push_back(item);
  }
  return items;
}

void SaveMultiMonitorChecks(const std::vector<MultiMonitorItem>& items, const std::vector<bool>& checked) {
  size_t next = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    if (!items[i].Selectable()) continue;
    // next counts only selectable items, so checked[0] belongs to the first item without the
    // always-shown bit; a missing flag writes 0.
    const bool on = next < checked.size() && checked[next];
    ++next;
    WriteSettingInt(kMultiMonitorSection, Key("Check", static_cast<int>(i)).c_str(), on ? 1 : 0);
  }
}

RunStateTexts FormatRunState(uint16_t value) {
  RunStateTexts texts;
  // Forward is tested first, so 0x03 reads "FWD"; for example 0x12 gives "REV" and "BRK".
  texts.first = (value & 0x01) ? "FWD" : (value & 0x02) ? "REV" : "STOP";
  texts.second = (value & 0x10) ? "BRK" : "";
  return texts;
}

std::vector<MultiColumn> SetupColumns(const std::vector<MultiMonitorItem>& items) {
  std::vector<MultiColumn> columns;
  for (size_t i = 0; i < items.size(); ++i) {
    const MultiMonitorItem& item = items[i];
    if (!item.shown) continue;
    const int k = static_cast<int>(i) + 1;
    // Widths follow the item's index in the full list, not its place among shown columns, so
    // hiding item 0 does not give its width to the next one.
    int width = k == 1 ? kMultiWidthName : k == 2 ? kMultiWidthStation : k == 3 ? kMultiWidthThird : kMultiWidthOther;
    // A title of 17 or more characters sizes its column by length: 20 characters give 7 * 20 = 140
    // units, that is 1960 twips.
    if (item.name.size() >= kMultiLongTitleChars) width = kMultiWidthPerChar * static_cast<int>(item.name.size());
    columns.push_back({item.name, width * kMultiTwipsPerUnit, (item.mode & kModeAlignLeft) != 0});
  }
  return columns;
}

RowRequest BuildRowRequest(const std::vector<MultiMonitorItem>& items) {
  RowRequest request;
  bool k69 = false, u97 = false, f03 = false, m16 = false;
  for (size_t i = kMultiFixedItems; i < items.size(); ++i) {
    const MultiMonitorItem& item = items[i];
    if (!item.shown) continue;
    const CodeRef code = ParseCodeName(item.func);
    // The position Add returns is not kept; FillRow relies on the shown items filling positions 0,
    // 1, 2 and so on in order.
    request.list.Add(code.code, item.group);
    ++request.monitorItems;
    if (SameCode(item.func, kModelCode)) k69 = true;
    if (SameCode(item.func, kCapacityCode)) u97 = true;
    for (const char* name : kF03Codes)
      if (SameCode(item.func, name)) f03 = true;
    if (item.mode & kModeDriveStatus) m16 = true;
  }
  // With no shown monitor items nothing is read, so no helper codes are added.
  if (request.monitorItems == 0) return request;
  // Add returns -1 when the list is full, which leaves that helper unrequested.
  if (k69) request.k69 = request.list.Add(kCodeK69.code, kCodeK69.group);
  if (u97) request.u97 = request.list.Add(kCodeU97.code, kCodeU97.group);
  if (f03) request.f03 = request.list.Add(kCodeF03.code, kCodeF03.group);
  if (m16) request.m16 = request.list.Add(kCodeM16.code, kCodeM16.group);
  return request;
}

RowReadResult ReadRow(CDMInterface& gate, int16_t station, const RowRequest& request,
                      MonitorReply<kMultiRequestCapacity>& reply) {
  switch (ReadBlocks(gate, station, request.list, reply)) {
    case BlockRead::Ok: return RowReadResult::Ok;
    case BlockRead::Short: return RowReadResult::Short;
    default: return RowReadResult::Failed;
  }
}

RowCells FixedCells(const std::vector<MultiMonitorItem>& items, const std::string& name,
                    const std::string& stationText) {
  RowCells cells;
  for (size_t i = 0; i < items.size(); ++i) {
    const MultiMonitorItem& item = items[i];
    if (!item.shown) continue;
    if (i == 0)
      cells.emplace_back(CutCell(name));
    else if (i == 1)
      cells.emplace_back(stationText);
    else if (item.mode & kModeKeepText)
      cells.emplace_back(std::nullopt);
    else
      cells.emplace_back(std::string());
  }
  return cells;
}

RowCells FillRow(const std::vector<MultiMonitorItem>& items, const RowRequest& request,
                 const MonitorReply<kMultiRequestCapacity>& reply, const std::string& name,
                 const std::string& stationText, const StatusNames& statusNames) {
  RowCells cells = FixedCells(items, name, stationText);
  // Each helper word is 0 when it was not requested or the drive did not answer that far.
  const int u97 = request.u97 >= 0 ? reply.Word(request.u97) : 0;
  const uint16_t k69 = request.k69 >= 0 ? reply.Word(request.k69) : 0;
  const uint16_t alarm = request.m16 >= 0 ? reply.Word(request.m16) : 0;
  double f03 = 0;
  size_t column = 0;
  int position = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const MultiMonitorItem& item = items[i];
    if (!item.shown) continue;
    // The column counter advances for every shown item, including the two fixed ones, so cell
    // indexes match the columns of SetupColumns.
    const size_t cell = column++;
    if (i < kMultiFixedItems) continue;
    const int at = position++;
    // A read item starts as "leave as is", so a word past the reply or one that cannot be
    // converted keeps the cell's previous text instead of showing a blank.
    cells[cell] = std::nullopt;
    if (at >= reply.count) continue;  // beyond what one row can read
    const uint16_t word = reply.Word(at);
    if (item.format == kFormatRelativeF03 && request.f03 >= 0) {
      double value = 0;
      srvPrd_wZokusei_XRd(kF03DecodeFormat, reply.Word(request.f03), &value, 0, nullptr, nullptr, nullptr, nullptr, 0,
                          0, 0, 0);
      f03 = value;
    }
    std::optional<std::string> text = ItemText(item, word, alarm, k69, f03, u97, statusNames);
    if (!text) continue;
    // An "M14" item without the run-state-first bit shows the brake text, "BRK" or empty.
    if (SameCode(item.func, kRunStateCode) && !(item.mode & kModeRunStateFirst)) text = FormatRunState(word).second;
    cells[cell] = CutCell(*text);
  }
  return cells;
}

RowUpdate UpdateRow(CDMInterface& gate, const MultiMonitorRefresh& refresh, int connection,
                    const RowRequest& request, const StatusNames& statusNames) {
  RowUpdate row;
  row.connection = connection;
  row.number = std::to_string(connection);
  const stConnectedSet& record = refresh.records[connection - 1];
  // A disabled connection or a station number outside 1 to kStationSimulator returns a row with
  // inUse false.
  if (!record.enabled || record.stationNo < 1 || record.stationNo > kStationSimulator) return row;
  row.inUse = true;
  const std::string& stationText = refresh.stationTexts[connection - 1];
  row.name = NameOf(record);
  row.stationText = stationText;
  // A row with nothing to read or a station that is not connected still shows its name and
  // station, with no drive access.
  if (request.monitorItems == 0 || record.nState != kConnectionConnected) {
    row.cells = FixedCells(refresh.items, record.name, stationText);
    return row;
  }
  MonitorReply<kMultiRequestCapacity> reply;
  const RowReadResult result = ReadRow(gate, static_cast<int16_t>(record.stationNo), request, reply);
  if (result == RowReadResult::Ok) {
    row.cells = FillRow(refresh.items, request, reply, record.name, stationText, statusNames);
    row.read = true;
    return row;
  }
  row.cells = FixedCells(refresh.items, record.name, stationText);
  row.readFailed = true;
  // Only a failed read sets readFailed, which makes RefreshRows stop after this row.
  row.failure =
      FailureAfterRead(gate, static_cast<int16_t>(record.stationNo), result == RowReadResult::Short);
  return row;
}

int NextFirstRow(const std::vector<RowUpdate>& rows, bool retryFailed) {
  if (rows.empty()) return 1;
  const RowUpdate& last = rows.back();
  // The failed connection is only repeated when the user chose retry; otherwise the refresh moves
  // on.
  if (last.readFailed && retryFailed) return last.connection;
  // After connection 32 the next refresh starts again at 1.
  return last.connection >= kMultiRows ? 1 : last.connection + 1;
}

}  // namespace monitor
