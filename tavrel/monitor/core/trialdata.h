// The data of the trial-run window. "Kemrin.INI" [TrialRun] names the codes
// that carry the speed instruction, the acceleration and deceleration
// times, the operation command word, the operation switch, the reset
// request, the drive's status word and its alarm number, and lists the
// values that can be watched; the monitor table file lists the terminal
// items that may be operated bit by bit. CTrialData reads the values in
// monitor blocks, turns the status word into a short text and writes the
// commands, every write with the gate closed.
//
// Threads: the monitor read runs on the window's worker with a request
// built on the window thread and brings its reply back by value
// (TrialReading); everything else runs on the window thread. The I/O read
// keeps its own reply, so the two reads never share a field.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "monitor/core/driveiomntdata.h"
#include "monitor/core/drivestatus.h"
#include "monitor/core/monitortables.h"

namespace monitor {

inline constexpr int kTrialMonitorItems = 16;  // 15 values and the drive status
inline constexpr int kTrialStatusItem = 15;    // item 16, the drive status
inline constexpr int kTrialChoosableOperationItems = 15;
inline constexpr int kTrialOperationItems = 13;
inline constexpr int kTrialListMax = 210;
inline constexpr int kTrialWatchedMonitors = 3;
inline constexpr int kTrialSwitchPositions = 4;
inline constexpr int kTrialDefaultElapseMs = 1000;
inline constexpr int kTrialMinElapseMs = 100;
inline constexpr int kTrialDefaultCodeFormat = 1;
inline constexpr int kTrialDefaultMonitorFormat = 5;
inline constexpr int kTrialDefaultStatusFormat = 16;
inline constexpr int kTrialDefaultEnableType = 15;
inline constexpr int kTrialDefaultValueNames = 18;
inline constexpr double kTrialPerUnitMax = 20000.0;  // the per-unit speed instruction's highest value
inline constexpr const char* kPerUnitSpeedCode = "S01";
inline constexpr size_t kTrialNameChars = 79;
inline constexpr size_t kTrialCodeChars = 19;
inline constexpr size_t kTrialUnitChars = 9;
inline constexpr size_t kTrialCaptionChars = 19;
inline constexpr int kTopStatusBits = 0xF000;  // the reply status class: 0 when the drive took the request

// WriteSetting's values.
inline constexpr int kSettingSpeed = 0;
inline constexpr int kSettingAcceleration = 1;
inline constexpr int kSettingDeceleration = 2;

// A code of the settings: its name ("S01") and the format it is written
// and shown in.
struct TrialCode {
  std::string text;
  uint16_t code = 0;
  BYTE group = 0;
  int format = kTrialDefaultCodeFormat;
  bool Given() const { return text.size() >= 2; }
};

struct TrialMonitorItem {
  std::string name;
  TrialCode code;
  std::string unit;
};

struct TrialOperationItem {
  int shown = 0;
  WORD enableType = kTrialDefaultEnableType;
  int contactState = 0;
  uint16_t code = 0;
  BYTE group = 0;
  bool hasCode = false;
  std::string caption;
  int bitPosition = 0;
  int valueRef = -1;  // position in the I/O reply
  // Bit 0 is the forward command: an item there is never operated.
  bool Operable() const { return shown && bitPosition > 0; }
};

// The codes of one monitor read and where each wanted value lies.
struct TrialMonitorRequest {
  CodeList<kTrialListMax> list;
  int alarm = -1, status = -1, frequencyMax = -1, operationMonitor = -1, firstMonitor = -1;
  int frequency = -1, acceleration = -1, deceleration = -1, operationWord = -1;
  int f03 = -1;  // position of F03 when requested
  int operationItem = 0;
  std::array<int, kTrialWatchedMonitors> monitorItems{};
  int16_t station = 0;
  bool missingCode = false;  // a code was missing for the first time: show message 43335
};

// What a monitor read brought back.
struct TrialReading {
  int result = -1;  // 0 read; -1 failed or short; 0 with skipped set when the window closes
  bool skipped = false;
  TrialMonitorRequest request;
  MonitorReply<kTrialListMax> reply;
};

// What the window shows after a successful read.
struct TrialDisplay {
  uint16_t replyStatus = 0;
  std::string status;  // brief
  std::string operationText;
  std::string operationUnit;
  std::array<std::string, kTrialWatchedMonitors> monitorTexts;
  double frequencyMax = 0;
  uint16_t operationWord = 0;
  bool operationWordRead = false;
  std::string speedText, accelerationText, decelerationText;
};

}  // namespace monitor

class CTrialData : public CDriveIOMntData {
 public:
  explicit CTrialData(monitor::DriveAccess* access = nullptr);

  void LoadSettings();
  // S19 (are the times writable), K69, then the operation items and names
  // again (the table file may change with K69). 0, or -1 when the drive did
  // not answer S19 (the times then count as not writable).
  int LoadDriveTables();

  // Window thread: the codes of the next monitor read.
  monitor::TrialMonitorRequest BuildMonitorRequest();
  // Worker: reads the request in blocks of 21 codes through the gate.
  monitor::TrialReading ReadMonitors(const monitor::TrialMonitorRequest& request);
  // Window thread: keeps a reading as the last read. Returns its result.
  int ApplyReading(const monitor::TrialReading& reading);
  // Both in one (tests and the window thread's first read).
  int ReadMonitors();

  // Window thread: the terminals (M23, K68 when K69 is 1, the items' codes
  // and, when asked, the operation word).
  int ReadIO(BOOL withOperationWord);
  // The I/O read's reply came back with another number of items than asked.
  bool IoShortReply() const { return m_ioShort; }
  BOOL IsReadOk() const { return m_readOk ? TRUE : FALSE; }

  int ReadOperationWord(short* out, BOOL read);
  int WriteCommandWord(unsigned short word);
  int WriteSetting(int which, double value);
  int WriteSwitch(double position);
  int WriteReset(double value);
  BOOL IsOperationBitSet(int item, unsigned short word) const;
  int SetOperationBit(int item, short* word, BOOL on) const;
  int IsTrialItemEnabled(WORD enableType) const;
  std::string FormatDriveStatus(uint16_t status, uint16_t alarm, BOOL detailed) const;

  // What the last successful read shows, with the current choices.
  monitor::TrialDisplay Display() const;
  // The function value of item n (1 to 13) from the last I/O read; false
  // when it is not known.
  bool OperationItemValue(int item, uint16_t& value) const;

  // Settings.
  int Elapse() const { return m_elapse; }
  bool PerUnitSpeed() const { return m_frequency.text == monitor::kPerUnitSpeedCode; }
  const monitor::TrialCode& FrequencyCode() const { return m_frequency; }
  const monitor::TrialCode& AccelerationCode() const { return m_acceleration; }
  const monitor::TrialCode& DecelerationCode() const { return m_deceleration; }
  const std::string& SwitchText(int position) const { return m_switchTexts[position]; }
  const monitor::TrialMonitorItem& MonitorItem(int index) const { return m_monitors[index]; }
  int OperationItemCount() const { return m_operationCount; }
  const monitor::TrialOperationItem& OperationItem(int n) const { return m_operation[n - 1]; }
  BOOL AccDecWritable() const { return m_accDecWritable ? TRUE : FALSE; }
  uint16_t OperationWord() const { return m_operationWord; }
  // The settings name a command code: the window can run the drive.
  bool CanCommand() const { return m_command.Given(); }
  uint16_t IoReplyStatus() const { return static_cast<uint16_t>(m_ioReply.status); }

  void SetOperationMonitor(int item) { m_operationMonitor = item; }
  int OperationMonitor() const { return m_operationMonitor; }
  void SetWatchedMonitor(int which, int item) { m_watched[which] = item; }
  int WatchedMonitor(int which) const { return m_watched[which]; }

  // Set while the window closes: the next monitor read is skipped.
  std::atomic<bool> m_closing{false};

 private:
  void LoadOperationItems();
  void LoadTrialValueNames();
  int WriteCode(const monitor::TrialCode& code, int attribute, double value);
  std::string ValueText(const monitor::TrialMonitorItem& item, int position, double f03) const;

  int m_elapse = monitor::kTrialDefaultElapseMs;
  monitor::TrialCode m_frequency, m_acceleration, m_deceleration, m_frequencyMax;
  monitor::TrialCode m_switch, m_operationWordCode, m_reset, m_command, m_alarm, m_status;
  std::array<std::string, monitor::kTrialSwitchPositions> m_switchTexts;
  std::array<monitor::TrialMonitorItem, monitor::kTrialMonitorItems> m_monitors;
  monitor::StatusNames m_statusNames;
  monitor::TrialOperationItem m_operation[monitor::kTrialOperationItems];
  int m_operationCount = 0;

  int m_operationMonitor = 0;
  std::array<int, monitor::kTrialWatchedMonitors> m_watched{};
  int m_accDecWritable = 0;
  uint16_t m_operationWord = 0;
  bool m_missingShown = false;
  std::atomic<bool> m_readOk{false};

  monitor::TrialReading m_last;  // the last monitor read that succeeded
  monitor::CodeList<monitor::kTrialListMax> m_ioList;
  monitor::MonitorReply<monitor::kTrialListMax> m_ioReply;
  int m_ioOperationWord = -1;
  bool m_ioShort = false;
};
