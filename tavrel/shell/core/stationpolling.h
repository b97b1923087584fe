// The polling of the configured stations, apart from the window that runs
// it. A worker thread reads the connection file, picks the next connection
// in use with a station and probes it under the frame's critical section;
// it hands what it found to the window thread, which alone keeps the
// per-station states and turns a newly set alarm bit into one question and
// a blinking alarm pane.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "parvio/connectedset.h"
#include "shell/core/shellids.h"

namespace shell {

inline constexpr int kPolledStations = kConnectionCount;

// What one poll found, handed from the worker to the window thread.
struct PollOutcome {
  bool fileRead = false;        // the whole connection list read
  bool fileDamaged = false;     // the connection file is there but is no connection list
  // Damaged after some connections: those before the damage are polled, as
  // the connection settings and the monitors use them.
  bool rowsKept = false;
  std::string connectionFile;   // the file read
  int failingLine = 0;          // damaged: the file's line that stopped the reading, 0 the whole file
  // The connections read otherwise than written or unusable as written.
  std::vector<CConnectedSetData::ReadReport::RowNote> rowNotes;
  bool suspended = false;  // polling was switched off before the probe's turn
  int firstExamined = 0;   // the search ran from here up to the chosen index
  int chosenIndex = -1;    // -1: no connection up to the last qualified
  int16_t station = 0;
  int probeResult = 1;     // CConnectionCheck::Probe's result
  uint8_t statusByte = 0;
};

// Timer 219's findings for the station of the last poll.
struct AlarmCheck {
  bool raise = false;  // a new alarm: ask (or tell) the user once
  int index = -1;
};

struct AlarmPane {
  bool changed = false;  // write the pane
  int code = kAlarmPaneEmpty;
  int index = -1;        // the station whose alarm the text names
};

}  // namespace shell

class CStationPolling {
 public:
  using ProbeFn = std::function<int(int16_t station, uint8_t* statusByte)>;

  // Worker thread. Reads the connection file (null: the default one) and
  // searches from startIndex up to the last connection for the first in use
  // with a station (of a list damaged after some connections, among those); probes it holding criticalSection, unless pollingOn was
  // switched off by the time the section was taken.
  static shell::PollOutcome PollNextStation(int startIndex, const ProbeFn& probe, const std::atomic<bool>& pollingOn,
                                            std::mutex& criticalSection, const char* connectionFile = nullptr);

  // Window thread from here on.
  void Apply(const shell::PollOutcome& outcome);
  // Evaluates the alarm bit of the station of the last poll; remembers a
  // raised alarm as shown at once, so that it is not raised twice while its
  // question is open.
  shell::AlarmCheck CheckAlarm();
  // After the question: the alarm counts as shown while it stays set.
  void AlarmAnswered(int index);
  // The next blink step of the alarm pane; changed only when the pane's
  // code differs from the one written last.
  shell::AlarmPane StepAlarmPane();

  int StartIndex() const { return m_startIndex; }
  int CurrentIndex() const { return m_currentIndex; }
  int16_t ProbeAddress() const { return m_probeAddress; }
  int State(int index) const { return Valid(index) ? m_state[index] : -1; }
  uint8_t StatusByte(int index) const { return Valid(index) ? m_statusBytes[index] : 0; }
  bool PolledNow(int index) const { return Valid(index) && m_polledNow[index] != 0; }
  bool AlarmShown(int index) const { return Valid(index) && m_alarmShown[index] != 0; }

 private:
  static bool Valid(int index) { return index >= 0 && index < shell::kPolledStations; }

  std::array<uint8_t, shell::kPolledStations> m_statusBytes{};
  std::array<uint8_t, shell::kPolledStations> m_alarmShown{};
  std::array<uint8_t, shell::kPolledStations> m_alarmNow{};
  std::array<int, shell::kPolledStations> m_state{};
  std::array<int, shell::kPolledStations> m_polledNow{};
  int m_currentIndex = 0;
  int16_t m_probeAddress = 0;
  int m_startIndex = 0;
  bool m_blinkOn = false;
  int m_lastPaneCode = shell::kAlarmPaneEmpty;
};
