/*
 * Splits each poll into a worker half and a window half. PollNextStation reads the connection file
 * and returns a PollOutcome without touching any member. Apply then folds that outcome into the
 * per-station arrays and moves the start index on for the next poll. CheckAlarm and StepAlarmPane
 * act on the station Apply chose last, so they follow Apply, and AlarmAnswered settles the shown
 * flag after the user's answer.
 */
#include "shell/core/stationpolling.h"

#include <algorithm>

#include "parvio.h"
#include "shell/core/connectionlistnotice.h"
#include "shell/core/connectionrows.h"

shell::PollOutcome CStationPolling::PollNextStation(int startIndex, const ProbeFn& probe,
                                                    const std::atomic<bool>& pollingOn, std::mutex& criticalSection,
                                                    const char* connectionFile) {
  shell::PollOutcome outcome;
  // A start outside the list is pulled into range, e.g. -3 becomes 0.
  outcome.firstExamined = std::clamp(startIndex, 0, shell::kPolledStations - 1);
  CConnectionList connections;
  CConnectedSetData::ReadReport report;
  const int read = connections.readData(connectionFile, &report);
  outcome.connectionFile = connections.FilePath();
  outcome.rowNotes = report.rowNotes;
  if (read != 0) {
    outcome.fileDamaged = shell::IsDamagedConnectionFile(outcome.connectionFile);
    outcome.failingLine = report.failingLine;
    // Rows before the damage are polled only when reading stopped past the first connection line;
    // otherwise the outcome returns unread.
    outcome.rowsKept = outcome.fileDamaged && report.failingLine > shell::kFirstConnectionLine;
    if (!outcome.rowsKept) return outcome;
  } else {
    outcome.fileRead = true;
  }
  for (int i = outcome.firstExamined; i < shell::kPolledStations; ++i) {
    stConnectedSet record{};
    // getInformation counts connections from 1, so index i asks for connection i+1; a row it
    // cannot give is skipped.
    if (connections.getInformation(i + 1, &record) != 0) continue;
    if (record.enabled == 1 && record.stationNo > 0) {
      outcome.chosenIndex = i;
      outcome.station = static_cast<int16_t>(record.stationNo);
      break;
    }
  }
  if (outcome.chosenIndex < 0) return outcome;

  std::lock_guard<std::mutex> probing(criticalSection);
  // A suspension that came while this poll read the file has waited for
  // the section; the drive now belongs to its writer.
  if (!pollingOn.load()) {
    outcome.suspended = true;
    return outcome;
  }
  if (probe) outcome.probeResult = probe(outcome.station, &outcome.statusByte);
  return outcome;
}

void CStationPolling::Apply(const shell::PollOutcome& outcome) {
  if (outcome.suspended) return;
  m_polledNow.fill(0);
  if (!outcome.fileRead && !outcome.rowsKept) return;
  // Stations the search passed over are marked not probed, up to but not including the chosen one,
  // or to the end when none was found; e.g. first 3, chosen 6 marks 3 to 5.
  int end = outcome.chosenIndex >= 0 ? outcome.chosenIndex : shell::kPolledStations;
  for (int i = outcome.firstExamined; i < end; ++i) m_state[i] = shell::kPollNotProbed;
  if (outcome.chosenIndex < 0) {
    m_startIndex = 0;
    return;
  }
  int index = outcome.chosenIndex;
  m_currentIndex = index;
  m_probeAddress = outcome.station;
  m_polledNow[index] = 1;
  // Wraps, so the search after the last station restarts at 0.
  m_startIndex = (index + 1) % shell::kPolledStations;
  switch (outcome.probeResult) {
    case 0:
      m_statusBytes[index] = outcome.statusByte;
      m_state[index] = (outcome.statusByte & shell::kStatusBusy) ? shell::kPollBusy : shell::kPollConnected;
      break;
    // Also the result left by a missing probe, which keeps the default of 1.
    case 1: m_state[index] = shell::kPollNotProbed; break;
    default: m_state[index] = shell::kPollFailed; break;
  }
}

shell::AlarmCheck CStationPolling::CheckAlarm() {
  shell::AlarmCheck check;
  int index = m_currentIndex;
  check.index = index;
  if (!Valid(index)) return check;
  if (m_state[index] != shell::kPollConnected && m_state[index] != shell::kPollBusy) return check;
  m_alarmNow[index] = (m_statusBytes[index] & shell::kStatusAlarm) ? 1 : 0;
  // A raise needs a fresh poll and a set bit not yet shown; otherwise shown simply follows the
  // bit, so an alarm that clears can raise again later.
  if (m_polledNow[index] && !m_alarmShown[index] && m_alarmNow[index]) {
    m_alarmShown[index] = 1;
    check.raise = true;
    return check;
  }
  m_alarmShown[index] = m_alarmNow[index];
  return check;
}

void CStationPolling::AlarmAnswered(int index) {
  if (Valid(index)) m_alarmShown[index] = m_alarmNow[index];
}

shell::AlarmPane CStationPolling::StepAlarmPane() {
  shell::AlarmPane pane;
  int index = m_currentIndex;
  pane.index = index;
  int code = shell::kAlarmPaneEmpty;
  // The code alternates text and blank on each step while the current station, polled now, has its
  // alarm set; otherwise the pane goes empty.
  if (Valid(index) && m_polledNow[index] && m_alarmNow[index]) {
    m_blinkOn = !m_blinkOn;
    code = m_blinkOn ? shell::kAlarmPaneText : shell::kAlarmPaneBlank;
  }
  pane.code = code;
  if (code != m_lastPaneCode) {
    m_lastPaneCode = code;
    pane.changed = true;
  }
  return pane;
}
