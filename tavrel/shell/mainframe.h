// The main window: menus, tool bar and accelerators from resource 10128 of
// the language module, a three-pane status bar, the commands that open the
// windows of every kind, the concealed levels, and the services other
// windows call (suspend polling around drive writes, ask before a trace
// takes the link, is a trial-run or drive-monitor window open).
#pragma once

#include <wx/docmdi.h>
#include <wx/timer.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "connectioncheck.h"
#include "stationpolling.h"
#include "wintypes.h"

class CTavrelDocTemplate;

// Concealed function-code levels, switched on by an access code.
extern int g_bConcealLevel1;
extern int g_bConcealLevel2;
// The connection whose drive the next new parameter document reads; -1 for
// none (the document is built from the initial data).
extern int g_nNewDocReadStation;

namespace shell {

inline constexpr int kShowNormal = 1;
inline constexpr int kShowMaximized = 3;

struct WindowPlacement {
  bool zoomed = false;
  int x = -1, y = -1, width = 800, height = 600;
};

// Whether a saved rectangle is used on a screen of that size: both corners
// at least 0, the left and top edges 50 pixels inside the screen, and at
// least 100 pixels wide and high.
bool PlacementFits(const WindowPlacement& p, int screenWidth, int screenHeight);

}  // namespace shell

class CMainFrame : public wxDocMDIParentFrame {
 public:
  CMainFrame();
  ~CMainFrame() override;

  // Builds the window from resource 10128; false when the language module
  // does not have it.
  bool Create(wxDocManager* manager);

  // Services for other windows.
  // Stops (TRUE) or resumes (FALSE) the station polling; stopping waits
  // until a running probe has finished. Returns the new polling switch.
  BOOL SuspendPolling(BOOL suspend);
  BOOL RequestConcealLevel1();
  BOOL RequestConcealLevel2();
  // Asks before a trace takes the drive link while another drive window is
  // open or the connection check is on; TRUE to go on.
  BOOL ConfirmLinkInUse();
  BOOL IsTrialOpen() const;
  BOOL IsMonitorOpen() const;
  // The function-code information window; null while there is none.
  wxWindow* GetInfoWindow();
  // A new parameter document that reads the drive of a connection; 0, or
  // -20 when there is no such kind or another such opening runs.
  int NewFncFromDrive(int connection, const char* ext);
  void RestorePlacement(int showState);
  void SavePlacement();
  // Status pane 2: the station of the last poll and its state.
  void UpdateStationPane();
  // The frame title: the application title and that of the active window.
  void OnUpdateFrameTitle();

  CConnectionCheck& GetConnectionCheck() { return m_connectionCheck; }
  // Switches the connection check; switching it off first waits for a
  // running probe, so that none runs once the switch is off.
  void SetConnectionCheck(bool on, bool notify);
  bool IsPollingOn() const { return m_pollingOn.load(); }
  // The polling states (window thread).
  const CStationPolling& GetPolling() const { return m_polling; }

  // What the new-data command leaves for the next new parameter document.
  int GetNextGroupCount() const { return m_nextGroupCount; }
  void SetNextGroupCount(int count) { m_nextGroupCount = count; }
  const std::string& GetNextInitialDataPath() const { return m_nextInitialDataPath; }
  void SetNextInitialDataPath(const std::string& path) { m_nextInitialDataPath = path; }
  int GetNextRegionIndex() const { return m_nextRegionIndex; }
  void SetNextRegionIndex(int index) { m_nextRegionIndex = index; }
  bool IsPromptCancelled() const { return m_promptCancelled != 0; }

  // A new window of a kind found by extension; null when none came.
  wxDocument* OpenNewWindow(const char* ext);

 private:
  enum class PromptResult { kRight, kWrong, kCancelled };

  void CreateStatusPanes();
  void CreateToolBarFromResource();
  void AttachRecentFiles(wxDocManager* manager);
  void OpenTraceWindow(const char* ext);
  void RunConcealLevel(int level);
  PromptResult RunAccessCodePrompt(int level);
  void WaitForProbe();
  void ShowNotAvailable();
  void StartPoll();
  void OnPollFinished(const shell::PollOutcome& outcome);
  // Stops the timers and waits for a running poll to end.
  void StopPolling();
  void RestartPolling();
  void JoinPollWorker();
  void RaiseAlarm(int index);
  void ShowAlarmPane(const shell::AlarmPane& pane);

  void OnClose(wxCloseEvent& event);
  void OnPollTimer(wxTimerEvent& event);
  void OnAlarmTimer(wxTimerEvent& event);
  void OnSysColourChanged(wxSysColourChangedEvent& event);
  void OnDropFiles(wxDropFilesEvent& event);
  void OnCommSettings(wxCommandEvent& event);
  void OnNewFncData(wxCommandEvent& event);
  void OnHistTrace(wxCommandEvent& event);
  void OnRealTrace(wxCommandEvent& event);
  void OnDriveMonitor(wxCommandEvent& event);
  void OnMultiMonitor(wxCommandEvent& event);
  void OnTrialRun(wxCommandEvent& event);
  void OnLauncher(wxCommandEvent& event);
  void OnConnSettings(wxCommandEvent& event);
  void OnOptionProgram(wxCommandEvent& event);
  void OnToolBar(wxCommandEvent& event);
  void OnInfoWindow(wxCommandEvent& event);
  void OnConnectionCheck(wxCommandEvent& event);
  void OnConcealLevel1(wxCommandEvent& event);
  void OnConcealLevel2(wxCommandEvent& event);
  void OnDefaultHelp(wxCommandEvent& event);
  void OnUpdateHistTrace(wxUpdateUIEvent& event);
  void OnUpdateRealTrace(wxUpdateUIEvent& event);
  void OnUpdateTrialRun(wxUpdateUIEvent& event);
  void OnUpdateToolBar(wxUpdateUIEvent& event);
  void OnUpdateInfoWindow(wxUpdateUIEvent& event);
  void OnUpdateConnectionCheck(wxUpdateUIEvent& event);

  int m_nextGroupCount = 0;
  std::string m_nextInitialDataPath;
  int m_nextRegionIndex = 0;
  CConnectionCheck m_connectionCheck;
  // The polling switch is shared with the worker; the states are kept on
  // the window thread only (the worker posts what it found).
  std::atomic<bool> m_pollingOn{false};
  CStationPolling m_polling;
  std::mutex m_criticalSection;
  std::thread m_pollWorker;
  wxTimer m_pollTimer;
  wxTimer m_alarmTimer;
  bool m_closing = false;
  wxWindow* m_infoWindow = nullptr;
  int m_promptCancelled = 0;

  wxDECLARE_DYNAMIC_CLASS(CMainFrame);
  wxDECLARE_EVENT_TABLE();
};

// The main window of the running application, or null.
CMainFrame* GetMainFrame();
