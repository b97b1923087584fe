// The main window: menus, tool bar and accelerators from resource 10128 of
// the language module, a three-pane status bar, the commands that open the
// windows of every kind, the concealed levels, the station polling, and the
// services other windows call (shell::ShellServices).
#pragma once

#include <wx/docmdi.h>
#include <wx/timer.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "dialogs.h"
#include "shell/areatools.h"
#include "shell/core/connectioncheck.h"
#include "shell/core/placement.h"
#include "shell/core/shellservices.h"
#include "shell/core/stationpolling.h"
#include "shell/periodicworker.h"
#include "wintypes.h"

class CTavrelDocManager;

// The main window's menu bar (resource 10128), as the main window and a
// window with a menu bar of its own show it; null without the language
// module. File > Close shows the desktop's close key, Ctrl+W, and also
// takes Ctrl+F4, the close key of child windows elsewhere.
wxMenuBar* LoadMainMenuBar();

class CMainFrame : public wxDocMDIParentFrame, public shell::ShellServices {
 public:
  CMainFrame();
  ~CMainFrame() override;

  // Builds the window from resource 10128; false when the language module
  // does not have it.
  bool Create(CTavrelDocManager* manager);
  // The trial-run command is offered only when the installation allows it.
  void SetTrialRunEnabled(bool enabled) { m_trialRunEnabled = enabled; }

  // shell::ShellServices.
  bool IsKindOpen(const std::string& ext) const override;
  bool OpenKind(const std::string& ext) override;
  bool ConfirmLinkInUse() override;
  bool IsConnectionCheckOn() const override { return m_link->check.IsEnabled(); }
  // Switching the check off first waits for a running probe, so that none
  // runs once the switch is off.
  void SetConnectionCheck(bool on, bool notify) override;
  bool SuspendPolling(bool suspend) override;
  void RefreshStationPane() override { UpdateStationPane(); }
  bool RequestConcealLevel(int level) override {
    return (level == 1 ? RequestConcealLevel1() : RequestConcealLevel2()) != FALSE;
  }
  shell::NewDataChoice NextNewDataChoice() const override {
    return {m_nextGroupCount, m_nextInitialDataPath, m_nextRegionIndex};
  }
  void PostCommand(int commandId) override;
  bool IsTrialRunEnabled() const override { return m_trialRunEnabled; }

  // The services under the names other windows know them by.
  BOOL SuspendPolling(BOOL suspend) { return SuspendPolling(suspend != FALSE) ? TRUE : FALSE; }
  BOOL RequestConcealLevel1();
  BOOL RequestConcealLevel2();
  BOOL IsTrialOpen() const { return ShellServices::IsTrialOpen() ? TRUE : FALSE; }
  BOOL IsMonitorOpen() const { return ShellServices::IsMonitorOpen() ? TRUE : FALSE; }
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

  CConnectionCheck& GetConnectionCheck() { return m_link->check; }
  bool IsPollingOn() const { return m_link->pollingOn.load(); }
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

  // What the polling worker shares with the window. A worker that outlives
  // the window (it did not end within the join limit) keeps it alive.
  struct PollLink {
    CConnectionCheck check;
    std::atomic<bool> pollingOn{false};
    std::atomic<int> startIndex{0};  // where the next poll starts its search
    std::mutex criticalSection;      // held by a running probe
  };

  CTavrelDocManager* DocManager() const;
  void CreateStatusPanes();
  void CreateToolBarFromResource();
  void AttachRecentFiles(wxDocManager* manager);
  void OpenTraceWindow(const char* ext);
  void RunConcealLevel(int level);
  PromptResult RunAccessCodePrompt(int level);
  void WaitForProbe();
  void ShowNotAvailable();
  bool OnPollTick();
  static shell::PollOutcome Poll(PollLink& link);
  void ApplyPoll(const shell::PollOutcome& outcome);
  // Stops the timers and waits for a running poll to end.
  void StopPolling();
  void RestartPolling();
  void RaiseAlarm(int index);
  void ShowAlarmPane(const shell::AlarmPane& pane);

  void OnClose(wxCloseEvent& event);
  // Asks every document's question; false, with every document kept as it
  // was, when one of them is to stay.
  bool AskEveryDocumentBeforeQuit();
  // A later close of any window asks its question again.
  void ForgetQuitAnswers();
  void OnIdle(wxIdleEvent& event);
  // Whether a press at a point of the windows' tabs may turn them.
  bool MayTurnWindowTab(const wxPoint& at);
  void OnAlarmTimer(wxTimerEvent& event);
  void OnSysColourChanged(wxSysColourChangedEvent& event);
  wxVisualAttributes GetDefaultAttributes() const override;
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
  bool m_trialRunEnabled = false;
  std::shared_ptr<PollLink> m_link = std::make_shared<PollLink>();
  CStationPolling m_polling;  // window thread only; the worker hands over what it found
  wxTimer m_alarmTimer;
  bool m_closing = false;
  wxWindow* m_infoWindow = nullptr;
  AreaTools m_tools;  // the areas' dialogs and windows this window hosts
  platform::ui::DefaultLook m_look;
  wxString m_appTitle;
  int m_promptCancelled = 0;
  // Last, so that a running poll is stopped before the rest goes.
  CPeriodicWorker<shell::PollOutcome> m_poller;

  wxDECLARE_DYNAMIC_CLASS(CMainFrame);
  wxDECLARE_EVENT_TABLE();
};
