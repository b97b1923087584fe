/*
 * Renders the alarm page as printed lines and as a CSV file. Printed lines are two padded columns,
 * a name and a value, and item lines add a unit. Column widths are recomputed from the whole
 * display on every call, so each line and heading of a section agrees without any stored width.
 * The CSV lines join the same fields with commas in three blocks separated by empty lines.
 * WriteAlarmCsv writes them with CRLF through the platform's atomic file write.
 */
#include "monitor/core/alarmlisting.h"

#include <algorithm>

#include "controls/core/listlayout.h"
#include "monitor/core/monitorids.h"
#include "textfile.h"

namespace monitor {
namespace {

constexpr const char* kUnitGap = "   ";  // between a data item's value and its unit

// The widths of a table's two columns: the name's, left-aligned, and the
// value's, right-aligned.
struct ColumnWidths {
  // Starting from the minimum widths, Take only ever widens a column, up to the longest text it
  // has been given.
  int name = kPrintNameChars;
  int value = kPrintValueChars;
  void Take(const std::string& nameText, const std::string& valueText) {
    name = std::max(name, controls::CharCount(nameText));
    value = std::max(value, controls::CharCount(valueText));
  }
};

std::string Padded(const std::string& text, int width, bool right) {
  // Clamping at 0 keeps a text that is longer than the width whole instead of cutting it. For
  // width 40 and an 8-character name, 32 blanks follow the name.
  const std::string blanks(std::max(0, width - controls::CharCount(text)), ' ');
  return right ? blanks + text : text + blanks;
}

std::string TwoColumns(const std::string& left, const std::string& right, const ColumnWidths& widths) {
  return Padded(left, widths.name, false) + " " + Padded(right, widths.value, true);
}

// The current alarms and the history share one width: the names of both
// stand under "Code" however long the longest is, where a name longer than
// the column's width ran past the column to its right.
ColumnWidths AlarmWidths(const AlarmDisplay& display, const AlarmTexts& texts) {
  ColumnWidths widths;
  // The headings are measured too, so a column is never narrower than its heading text.
  widths.Take(kHeadingCurrent, kHeadingCode);
  widths.Take(kHeadingHistory, kHeadingCode);
  for (int r = 0; r < kAlarmCurrentRows; ++r)
    if (display.current[r].shown) widths.Take(texts.currentLabels[r], display.current[r].value);
  for (int r = 0; r < kAlarmHistoryRows; ++r)
    if (display.history[r].shown) widths.Take(texts.historyLabels[r], display.history[r].value);
  return widths;
}

ColumnWidths ItemWidths(const AlarmDisplay& display) {
  ColumnWidths widths;
  widths.Take(kHeadingItemName, kHeadingItemValue);
  for (const AlarmItemRow& item : display.items) widths.Take(item.name, item.value);
  return widths;
}

std::string ItemLine(const std::string& name, const std::string& value, const std::string& unit,
                     const ColumnWidths& widths) {
  return TwoColumns(name, value, widths) + kUnitGap + unit;
}

}  // namespace

std::optional<std::string> AlarmPrintLine(const AlarmDisplay& display, const AlarmTexts& texts, int section, int row) {
  if (row < 0) return std::nullopt;
  switch (section) {
    case kAlarmSectionCurrent:
      // A row that is not shown yields nothing, just as a row past the end does.
      if (row >= kAlarmCurrentRows || !display.current[row].shown) return std::nullopt;
      return TwoColumns(texts.currentLabels[row], display.current[row].value, AlarmWidths(display, texts));
    case kAlarmSectionItems: {
      if (row >= static_cast<int>(display.items.size())) return std::nullopt;
      const AlarmItemRow& item = display.items[row];
      // Items have no shown flag: every entry of display.items is a printable row.
      return ItemLine(item.name, item.value, item.unit, ItemWidths(display));
    }
    case kAlarmSectionHistory:
      if (row >= kAlarmHistoryRows || !display.history[row].shown) return std::nullopt;
      return TwoColumns(texts.historyLabels[row], display.history[row].value, AlarmWidths(display, texts));
    default: return std::nullopt;
  }
}

std::vector<std::string> AlarmPrintHeadings(const AlarmDisplay& display, const AlarmTexts& texts) {
  const ColumnWidths alarms = AlarmWidths(display, texts);
  return {TwoColumns(kHeadingCurrent, kHeadingCode, alarms),
          ItemLine(kHeadingItemName, kHeadingItemValue, kHeadingItemUnit, ItemWidths(display)),
          TwoColumns(kHeadingHistory, kHeadingCode, alarms)};
}

std::vector<std::string> AlarmCsvLines(const AlarmDisplay& display, const AlarmTexts& texts) {
  std::vector<std::string> lines;
  lines.push_back(texts.currentHeading);
  // Rows are listed up to lastCurrentRow, bounded by the array size, whether or not each is marked
  // shown. With lastCurrentRow at -1 the block holds only its heading.
  for (int r = 0; r <= display.lastCurrentRow && r < kAlarmCurrentRows; ++r)
    lines.push_back(texts.currentLabels[r] + "," + display.current[r].value);
  // An empty line separates the blocks, and each block opens with its heading text.
  lines.emplace_back();
  lines.push_back(texts.itemsHeading);
  for (const AlarmItemRow& item : display.items) lines.push_back(item.name + "," + item.value + "," + item.unit);
  lines.emplace_back();
  lines.push_back(texts.historyHeading);
  for (int r = 0; r <= display.lastHistoryRow && r < kAlarmHistoryRows; ++r)
    lines.push_back(texts.historyLabels[r] + "," + display.history[r].value);
  return lines;
}

bool WriteAlarmCsv(const std::string& path, const AlarmDisplay& display, const AlarmTexts& texts) {
  return platform::WriteFileAtomic(path, platform::JoinLinesCrlf(AlarmCsvLines(display, texts)));
}

}  // namespace monitor
