// The alarm page as text: the lines of its printout and of its CSV file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "monitor/core/drivebreakdownmntdata.h"

namespace monitor {

// The page's own texts: its row labels and the CSV section headings.
struct AlarmTexts {
  std::string currentLabels[kAlarmCurrentRows];
  std::string historyLabels[kAlarmHistoryRows];
  std::string currentHeading;  // text 10833
  std::string itemsHeading;    // text 10819
  std::string historyHeading;  // text 10832
};

inline constexpr int kAlarmSectionCurrent = 0;
inline constexpr int kAlarmSectionItems = 1;
inline constexpr int kAlarmSectionHistory = 2;
inline constexpr int kAlarmPrintSections = 3;

// The line of a section's row, or nothing when the section has no such row.
// A name stands left in a column of 40 characters, a value right in one of
// 20 and a unit after it; a column is as wide as its longest text where that
// is longer, in every row and heading of its section (the current alarms
// and the history alike), so that each column keeps its alignment.
std::optional<std::string> AlarmPrintLine(const AlarmDisplay& display, const AlarmTexts& texts, int section, int row);
// The three heading rows of the printout, in the columns of the lines.
std::vector<std::string> AlarmPrintHeadings(const AlarmDisplay& display, const AlarmTexts& texts);

// The CSV file's lines, without their line ends.
std::vector<std::string> AlarmCsvLines(const AlarmDisplay& display, const AlarmTexts& texts);
// Writes the lines with CRLF through a temporary file; false when the file
// could not be written (an older file then stays as it was).
bool WriteAlarmCsv(const std::string& path, const AlarmDisplay& display, const AlarmTexts& texts);

}  // namespace monitor
