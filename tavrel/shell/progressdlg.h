// The modal window in which long drive transfers run. The caller sets the
// members below, then runs the dialog: it starts the worker on a thread of
// its own, asks the progress function for a percentage on a timer, closes
// itself shortly after 100 % once the worker has ended, and on Cancel asks
// the worker to stop. A
// worker that does not stop within the stop time-out is never killed: the
// dialog ends, tells the user the transfer is still stopping, and no new
// transfer starts until it has ended (CTransferGate).
#pragma once

#include <wx/dialog.h>
#include <wx/timer.h>

#include <cstdint>
#include <functional>
#include <memory>

class CWorkerThread;
class wxAnimationCtrl;
class wxButton;
class wxGauge;
class wxStaticBitmap;
class wxStaticText;

class CProgressDlg : public wxDialog {
 public:
  enum State { kCreated = 0, kRunning = 1, kFinished = 2, kEnded = 3 };
  // cancelRequest 0 asks for the percentage (0 to 100, negative = failed),
  // 1 asks the worker to stop. Called on the window thread; must not block.
  using ProgressFn = std::function<int32_t(int cancelRequest, void* argument)>;
  using WorkerFn = std::function<unsigned(void* argument)>;

  explicit CProgressDlg(wxWindow* parent);
  ~CProgressDlg() override;

  // Runs the dialog; always wxID_CANCEL. The outcome is in result.
  int ShowModal() override;

  wxString title;                      // empty keeps the template's caption
  wxString message;                    // text of control 11010
  bool cancelAllowed = true;           // Cancel enabled at the start
  uint32_t iconId = 0;                 // icon shown when there is no animation
  wxString animationPath;              // "" shows the icon instead
  int closeDelayMs = 1500;             // from 100 % to closing
  int stopTimeoutMs = 15000;           // time the worker gets to stop after Cancel
  int pollPeriodMs = 400;              // period of the progress query
  WorkerFn worker;                     // null: no thread
  ProgressFn progress;                 // null: nothing to ask
  void* argument = nullptr;            // passed to both functions
  int32_t result = -1;                 // 0 once 100 % was reached

  State GetState() const { return m_state; }
  int GetLastPercentage() const { return m_lastPercentage; }
  // True when the last run ended with a worker that had not stopped.
  bool WasStopOverdue() const { return m_stopOverdue; }

  // The file played for a path: the path itself, or for an ".avi" path
  // the ".gif" of the same name beside it (what this platform can play).
  static wxString PlayableAnimation(const wxString& path);

 private:
  void Start();
  void ShowIconOrAnimation();
  void EndDialog();
  void HandOverWorker();
  void OnProgressQuery(wxTimerEvent& event);
  void OnCloseTimer(wxTimerEvent& event);
  void OnStopTimeout(wxTimerEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnCloseWindow(wxCloseEvent& event);
  void SetMessageText(const wxString& text);
  void FitMessageTexts();

  bool m_loaded = false;
  State m_state = kCreated;
  int m_lastPercentage = 0;
  bool m_stopOverdue = false;
  std::unique_ptr<CWorkerThread> m_thread;
  wxTimer m_queryTimer;
  wxTimer m_closeTimer;
  wxTimer m_stopTimer;
  wxStaticText* m_messageCtrl = nullptr;
  wxStaticBitmap* m_iconCtrl = nullptr;
  wxAnimationCtrl* m_animationCtrl = nullptr;
  wxGauge* m_gauge = nullptr;
  wxButton* m_cancelButton = nullptr;

  wxDECLARE_EVENT_TABLE();
};
