// The multi-monitor without its window: the item list of "Kemrin.INI"
// [MultiMonitorListItem] with the user's choice of columns (kept in
// "LoaderSetting.INI" [MultiMonitorListItem] "Check%d"), the request of
// one row, its reading in blocks of 21 codes and the cell texts of a row.
//
// A refresh reads the rows of the 32 connections in order on the window's
// worker (RefreshRows) and hands the texts back by value. It ends at the
// first row whose read failed, so that the window empties that row and asks
// about it as soon as its failure is known (one link time-out), not after
// every other row has waited out the same silent link; the next refresh
// goes on from there (NextFirstRow).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "monitor/core/dminterface.h"
#include "monitor/core/driveanswers.h"
#include "monitor/core/drivestatus.h"
#include "monitor/core/monitortables.h"
#include "parvio/connectedset.h"

namespace monitor {

inline constexpr const char* kMultiMonitorSection = "MultiMonitorListItem";
inline constexpr int kMultiDefaultItemCount = 22;
inline constexpr int kMultiDefaultMode = 6;
inline constexpr int kMultiDefaultFormat = 8;
inline constexpr int kMultiDefaultCheck = 1;
inline constexpr size_t kMultiNameChars = 39;
inline constexpr size_t kMultiCodeChars = 19;
inline constexpr size_t kMultiCellChars = 19;
inline constexpr int kMultiFixedItems = 2;  // the name and the station columns
inline constexpr int kMultiMaxBlocks = 2;
inline constexpr int kMultiRequestCapacity = 42;  // two blocks of 21 codes
inline constexpr int kMultiRows = kConnectionCount;

// Mode bits of an item.
inline constexpr uint16_t kModeKeepText = 0x01;       // a row not read keeps the cell's text
inline constexpr uint16_t kModeAlwaysShown = 0x02;    // not offered for choice, always shown
inline constexpr uint16_t kModeAlignLeft = 0x04;
inline constexpr uint16_t kModeRunStateFirst = 0x08;  // "M14": the first text of the run state
inline constexpr uint16_t kModeDriveStatus = 0x10;    // the status text with M16 as the alarm

// Display formats with texts of their own.
inline constexpr int kFormatRunState = 16;
inline constexpr int kFormatModel = 17;
inline constexpr int kFormatCapacity = 28;

// Column widths (in the grid's units, times 14 for twips).
inline constexpr int kMultiNumberColTwips = 350;
inline constexpr int kMultiTwipsPerUnit = 14;
inline constexpr int kMultiWidthName = 195;
inline constexpr int kMultiWidthStation = 40;
inline constexpr int kMultiWidthThird = 60;
inline constexpr int kMultiWidthOther = 120;
inline constexpr int kMultiWidthPerChar = 7;
inline constexpr size_t kMultiLongTitleChars = 17;

struct MultiMonitorItem {
  std::string name;  // column title
  std::string func;  // function-code name
  int shown = 0;
  uint16_t mode = kMultiDefaultMode;
  BYTE group = 0;
  uint16_t format = kMultiDefaultFormat;
  bool Selectable() const { return (mode & kModeAlwaysShown) == 0; }
};

// "NumOfItem" of "Kemrin.INI" [MultiMonitorListItem] (22 when missing).
int MultiMonitorItemCount();
// Item index (from 0); false at or beyond the count.
bool GetMultiMonitorItem(int index, MultiMonitorItem& item);
std::vector<MultiMonitorItem> LoadMultiMonitorItems();
// Writes "Check%d" for every selectable item: checked holds one flag per
// selectable item, in order.
void SaveMultiMonitorChecks(const std::vector<MultiMonitorItem>& items, const std::vector<bool>& checked);

// The run state of an "M14" word: "FWD", "REV" or "STOP", and "BRK" or "".
struct RunStateTexts {
  std::string first;
  std::string second;
};
RunStateTexts FormatRunState(uint16_t value);

// The grid's columns after the number column, one per shown item.
struct MultiColumn {
  std::string title;
  int widthTwips = 0;
  bool alignLeft = false;
};
std::vector<MultiColumn> SetupColumns(const std::vector<MultiMonitorItem>& items);

// The codes one row reads: the shown monitor items (third item on), then
// K69, u97, F03 and M16 when an item needs them.
struct RowRequest {
  CodeList<kMultiRequestCapacity> list;
  int monitorItems = 0;  // shown items from the third on
  int k69 = -1, u97 = -1, f03 = -1, m16 = -1;  // positions, -1 when not requested
};
RowRequest BuildRowRequest(const std::vector<MultiMonitorItem>& items);

enum class RowReadResult { Ok, Failed, Short };
// Blocks of 21 codes; a failed block ends the read.
RowReadResult ReadRow(CDMInterface& gate, int16_t station, const RowRequest& request,
                      MonitorReply<kMultiRequestCapacity>& reply);

// A row's cells from column 1: a text, or nothing to leave the cell as it is.
using RowCells = std::vector<std::optional<std::string>>;
// The name and station cells, the others emptied unless their mode keeps them.
RowCells FixedCells(const std::vector<MultiMonitorItem>& items, const std::string& name,
                    const std::string& stationText);
// The cells of a row that was read.
RowCells FillRow(const std::vector<MultiMonitorItem>& items, const RowRequest& request,
                 const MonitorReply<kMultiRequestCapacity>& reply, const std::string& name,
                 const std::string& stationText, const StatusNames& statusNames);

// One refreshed row.
struct RowUpdate {
  int connection = 0;
  std::string number;
  bool inUse = false;  // false: only the number shows, every other cell is emptied
  RowCells cells;
  bool read = false;        // its values were read
  bool readFailed = false;  // ask whether to retry
  ReadFailure failure = ReadFailure::kNoAnswer;  // what the failed read met
  std::string name;         // the connection's, for the question
  std::string stationText;  // the number, or "SIM"
};

// What a refresh reads: the connection list and the item list are the
// refresh's own copies; the gate is the window's.
struct MultiMonitorRefresh {
  std::vector<MultiMonitorItem> items;
  std::array<stConnectedSet, kMultiRows> records{};
  std::array<std::string, kMultiRows> stationTexts;
  int first = 1;  // the connection the refresh starts with
};
// Worker thread: the rows from refresh.first on, in order, up to the last
// one or the first whose read failed (that one included); stop ends it
// between rows (the rows not reached are left out).
template <class StopToken>
std::vector<RowUpdate> RefreshRows(CDMInterface& gate, const MultiMonitorRefresh& refresh, const StopToken& stop);
RowUpdate UpdateRow(CDMInterface& gate, const MultiMonitorRefresh& refresh, int connection,
                    const RowRequest& request, const StatusNames& statusNames);

template <class StopToken>
std::vector<RowUpdate> RefreshRows(CDMInterface& gate, const MultiMonitorRefresh& refresh, const StopToken& stop) {
  const RowRequest request = BuildRowRequest(refresh.items);
  const StatusNames statusNames = LoadStatusNames();
  std::vector<RowUpdate> rows;
  for (int n = std::max(1, refresh.first); n <= kMultiRows && !stop.StopRequested(); ++n) {
    rows.push_back(UpdateRow(gate, refresh, n, request, statusNames));
    if (rows.back().readFailed) break;
  }
  return rows;
}

// The connection the refresh after one that brought rows starts with: the
// failed row again when the user chose Retry, so that it is read before
// anything else is asked; else the row after the last one, and 1 after the
// whole list.
int NextFirstRow(const std::vector<RowUpdate>& rows, bool retryFailed);

}  // namespace monitor
