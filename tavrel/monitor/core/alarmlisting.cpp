#include "monitor/core/alarmlisting.h"

#include "textfile.h"
#include "textformat.h"

namespace monitor {
namespace {

std::string TwoColumns(const std::string& left, const std::string& right) {
  return platform::Format("%-40s %20s", left.c_str(), right.c_str());
}

std::string ItemLine(const AlarmItemRow& item) {
  return platform::Format("%-40s %20s   %s", item.name.c_str(), item.value.c_str(), item.unit.c_str());
}

}  // namespace

std::optional<std::string> AlarmPrintLine(const AlarmDisplay& display, const AlarmTexts& texts, int section, int row) {
  if (row < 0) return std::nullopt;
  switch (section) {
    case kAlarmSectionCurrent:
      if (row >= kAlarmCurrentRows || !display.current[row].shown) return std::nullopt;
      return TwoColumns(texts.currentLabels[row], display.current[row].value);
    case kAlarmSectionItems:
      if (row >= static_cast<int>(display.items.size())) return std::nullopt;
      return ItemLine(display.items[row]);
    case kAlarmSectionHistory:
      if (row >= kAlarmHistoryRows || !display.history[row].shown) return std::nullopt;
      return TwoColumns(texts.historyLabels[row], display.history[row].value);
    default: return std::nullopt;
  }
}

std::vector<std::string> AlarmPrintHeadings() {
  return {TwoColumns("Alarm", "Code"), platform::Format("%-40s %20s   %s", "Data Name", "Data", "Unit"),
          TwoColumns("Alarm History", "Code")};
}

std::vector<std::string> AlarmCsvLines(const AlarmDisplay& display, const AlarmTexts& texts) {
  std::vector<std::string> lines;
  lines.push_back(texts.currentHeading);
  for (int r = 0; r <= display.lastCurrentRow && r < kAlarmCurrentRows; ++r)
    lines.push_back(texts.currentLabels[r] + "," + display.current[r].value);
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
