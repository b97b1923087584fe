// The trial-run window: one drive run by hand. It shows the drive's status,
// an operation value on the seven-segment display and three more values,
// sends a speed instruction with its times, the operation switch, forward,
// reverse and stop, the command bits of the terminal functions and a reset.
//
// Timer 200 starts one monitor read at a time on the shell's periodic
// worker; its reading comes back by value and is shown here. Commands go
// out on the window thread with the data object's gate closed. The window
// says "Connected", shows the drive's values and runs the drive only while
// the drive answers its reads, its terminals are read and its connection
// is marked connected; otherwise it shows no value as the drive's and
// sends nothing but STOP, which stays for a drive this window ran. A drive
// that answers again has its tables and terminals read again, and the
// speed, time boxes and toggles take what the drive has; Reconnect either
// brings the window back or asks whether to retry. Toggles behave the same
// whichever way they changed (a click, or the window setting them), as
// GTK's toggle buttons report only clicks. Closing the window in any way
// stops the drive: command word 0, speed 0 (and the times) and switch 0.
#pragma once

#include <wx/panel.h>

#include <array>
#include <memory>
#include <mutex>
#include <string>

#include "monitor/core/driveanswers.h"
#include "monitor/core/monitorids.h"
#include "monitor/core/trialcommands.h"
#include "monitor/core/trialdata.h"
#include "parvio/connectedset.h"
#include "shell/core/connectionrows.h"
#include "shell/periodicworker.h"

class CSevenSegDisplay;
class wxChoice;
class wxSpinButton;
class wxSpinEvent;
class wxStaticText;
class wxTextCtrl;
class wxToggleButton;

class CTrialDlg : public wxPanel {
 public:
  // access: the drive calls (null for Parvio's; tests pass their own).
  explicit CTrialDlg(monitor::DriveAccess* access = nullptr);
  ~CTrialDlg() override;

  // Makes the window in parent and starts the cycle (the first read after
  // 10 ms). 0, or -1 when the window could not be made.
  int CreateTrialDialog(wxWindow* parent);

  BOOL IsBusy() const;
  int CancelWorker();
  // Closes frame once the running read has ended.
  void CloseWhenIdle(wxWindow* frame);

  // For the view's close and for tests.
  CTrialData& Data() { return *m_data; }
  bool IsConnected() const { return m_connected; }
  // The terminals shown were read from the chosen station's drive.
  bool TerminalsLive() const { return m_terminalsLive; }
  int ChosenConnection() const { return m_connection; }
  uint16_t CommandWord() const { return m_commandWord; }
  wxToggleButton* Toggle(int id) const;
  // Sets a toggle as the window does; its change runs as after a click.
  void SetToggleValue(int id, bool pressed);
  // A click on a toggle as the user makes it.
  void ClickToggle(int id);
  // Writes the zeros of a close (once): the view's close calls it and
  // tells the user when the stop did not reach the drive; the destructor
  // calls it too, for a window that goes without a close.
  void StopDrive();

 private:
  struct Job {
    std::mutex lock;
    monitor::TrialMonitorRequest request;
  };

  bool FindControls();
  void InitControls();
  void FillStationList();
  void ChooseConnection(int connection);
  // The read-failed question about the connection, naming the window, the
  // connection and what the read met.
  std::string ReadFailedQuestion(monitor::ReadFailure failure);
  int StationOf(int connection);
  int StateOf(int connection);

  bool PrepareRead();
  void ShowReading(monitor::TrialReading reading);
  // The drive answered, its terminals are read and its connection is
  // connected: the window shows it and may run it.
  void ShowLive();
  // Otherwise: no value shown as the drive's, no command but a stop.
  void ShowNotLive();
  void TakeDriveSettings();
  // A stop may still go to the drive: this window had it running since it
  // was chosen.
  bool StopAvailable() const;
  // Write's or Set's text colour (a COLORREF), shown while it is enabled.
  void SetButtonColour(int id, uint32_t colorref);
  wxString StatusText(int state) const;
  void UpdateEnables();
  void RefreshDisplay();
  // The drive's tables again; the terminals are not live until read.
  void LoadTables();
  // Reads the terminals when the chosen connection is connected; whether
  // they are live.
  bool RefreshIO(bool withOperationWord);
  // The terminals as the last terminal read has them, none while they are
  // not live.
  void ShowTerminals();
  bool ItemShown(int n) const;
  void ShowOperationWord(uint16_t word);
  void ShowStatus(const wxString& text);
  void ShowDriveStatus(const wxString& text);

  void OnToggleEvent(wxCommandEvent& event);
  void OnToggleChanged(int id);
  void OnDirection(int id);
  void OnStop();
  void OnWriteSettings();
  // One value of the write (kSettingSpeed and on) was refused and not
  // written; the others are written all the same.
  void TellValueNotWritten(int which, const wxString& typed, double maximum);
  void OnWriteSwitch();
  void OnReset();
  // False when the word was sent and the drive did not take it. stop: the
  // word of STOP, which goes out while a stop is available.
  bool SendCommand(bool stop = false);
  bool MayCommand() const;
  // The speed (and the times when they are writable) set to 0: for each of
  // the three, whether the drive has it at 0 now (times that are not
  // writable count as 0).
  std::array<bool, 3> ZeroSettings();
  // Command word 0, the zeros and switch 0 to the data's station; the user
  // is told at once when the command word did not reach the drive.
  void WriteStop();
  void TellStopNotDelivered();

  void OnSelChangeStation(wxCommandEvent& event);
  void OnSetFocusStation(wxFocusEvent& event);
  void OnEditChange(wxCommandEvent& event);
  void OnSpin(wxSpinEvent& event);
  void OnReconnect(wxCommandEvent& event);
  void OnCloseButton(wxCommandEvent& event);
  void OnCloseRetry(wxTimerEvent& event);

  std::shared_ptr<CTrialData> m_data;
  CConnectionList m_connections;
  int m_connection = 0;  // the chosen connection, 0 for none
  int m_stationIndex = -1;
  uint16_t m_commandWord = 0;
  bool m_operationAllowed = false;
  bool m_settingAllowed = false;
  bool m_connected = false;       // the window runs the drive (ShowLive)
  bool m_everConnected = false;  // the chosen station answered since it was chosen
  bool m_tablesRead = false;     // the drive answered when the tables were loaded
  bool m_terminalsLive = false;  // the terminals were read since the tables were loaded
  uint32_t m_writeColour = monitor::kTrialColorBlack;
  uint32_t m_switchColour = monitor::kTrialColorBlack;
  bool m_writeOk = true;
  bool m_switchOk = true;
  bool m_showingWord = false;  // toggles follow a word: their changes send nothing
  bool m_stopping = false;     // stop releases the directions: one command follows
  bool m_driveStopped = false;
  bool m_stopped = false;
  monitor::TrialDisplay m_shown;
  int m_lastState = 0;

  wxChoice* m_station = nullptr;
  wxStaticText* m_statusText = nullptr;
  wxStaticText* m_driveStatus = nullptr;
  wxString m_driveStatusShown;  // without the line breaks of its wrapping
  wxChoice* m_operationMonitor = nullptr;
  CSevenSegDisplay* m_sevenSeg = nullptr;
  wxStaticText* m_operationUnit = nullptr;
  std::array<wxChoice*, 3> m_monitorLists{};
  std::array<wxStaticText*, 3> m_monitorValues{};
  std::array<wxTextCtrl*, 3> m_edits{};
  std::array<wxSpinButton*, 3> m_spins{};
  wxStaticText* m_speedUnit = nullptr;
  wxChoice* m_switchList = nullptr;
  std::array<wxStaticText*, monitor::kTrialItemToggles> m_functionLabels{};
  std::array<wxStaticText*, monitor::kTrialItemToggles> m_contactLabels{};
  std::array<bool, monitor::kTrialItemToggles> m_itemsShown{};
  bool m_forwardLocked = false;
  bool m_reverseLocked = false;

  wxTimer m_closeRetry;
  wxWindow* m_closingFrame = nullptr;
  std::shared_ptr<Job> m_job = std::make_shared<Job>();
  // Last, so that it is stopped and joined before the rest goes.
  CPeriodicWorker<monitor::TrialReading> m_worker;
};
