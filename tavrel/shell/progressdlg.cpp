/*
 * Runs a worker function on a thread of its own while the modal dialog polls a progress function
 * on a timer. Three timers work together: the query timer polls, the close timer ends the dialog
 * shortly after 100 %, and the stop timer bounds the wait after Cancel. The state moves from
 * kCreated through kRunning (Start) and kFinished (100 % with the worker ended) to kEnded
 * (EndDialog), and every handler checks it, so a late timer event does nothing. A worker still
 * running at the end is handed to CTransferGate instead of being destroyed, and ShowModal waits on
 * that gate before starting another.
 */
#include "shell/progressdlg.h"

#include <algorithm>

#include <wx/animate.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "dialogs.h"
#include "shell/core/messages.h"
#include "paths.h"
#include "shell/core/shellids.h"
#include "shell/core/transfergate.h"
#include "wxresources.h"

namespace {
// The gauge's range; while the worker runs, the shown value is capped one below it.
constexpr int kFullPercentage = 100;
}

wxBEGIN_EVENT_TABLE(CProgressDlg, wxDialog)
  EVT_TIMER(shell::kTimerProgressQuery, CProgressDlg::OnProgressQuery)
  EVT_TIMER(shell::kTimerProgressClose, CProgressDlg::OnCloseTimer)
  EVT_TIMER(shell::kTimerProgressStop, CProgressDlg::OnStopTimeout)
  EVT_BUTTON(wxID_CANCEL, CProgressDlg::OnCancel)
  EVT_CLOSE(CProgressDlg::OnCloseWindow)
wxEND_EVENT_TABLE()

CProgressDlg::CProgressDlg(wxWindow* parent)
    : animationPath(wxString::FromUTF8(platform::ProgramFolder() + "pc2amp.avi")),
      m_queryTimer(this, shell::kTimerProgressQuery),
      m_closeTimer(this, shell::kTimerProgressClose),
      m_stopTimer(this, shell::kTimerProgressStop) {
  // Controls missing from the template stay null, and each use checks for that.
  m_loaded = platform::ui::LoadDialog(this, parent, shell::kIddProgress);
  if (!m_loaded) return;
  m_messageCtrl = platform::ui::FindControl<wxStaticText>(this, shell::kCtlProgressMessage);
  m_iconCtrl = platform::ui::FindControl<wxStaticBitmap>(this, shell::kCtlProgressIcon);
  m_animationCtrl = platform::ui::FindControl<wxAnimationCtrl>(this, shell::kCtlProgressAnimation);
  m_gauge = platform::ui::FindControl<wxGauge>(this, shell::kCtlProgressBar);
  m_cancelButton = platform::ui::FindControl<wxButton>(this, wxID_CANCEL);
}

CProgressDlg::~CProgressDlg() {
  if (m_thread) {
    // A worker still owned at destruction is first asked to stop (request 1), then freed if it has
    // ended or else handed to the gate; it is never deleted while running.
    if (progress) progress(1, argument);
    HandOverWorker();
  }
}

wxString CProgressDlg::PlayableAnimation(const wxString& path) {
  if (path.empty()) return {};
  std::string native = platform::NativePath(path.utf8_string());
  if (!path.Lower().EndsWith(".avi")) return wxString::FromUTF8(native);
  // The last four characters are the ".avi": "/x/run.avi" becomes "/x/run.gif", and that file is
  // used only when it exists.
  std::string gif = platform::NativePath(native.substr(0, native.size() - 4) + ".gif");
  return wxString::FromUTF8(platform::FileExists(gif) ? gif : native);
}

int CProgressDlg::ShowModal() {
  // Reset before the load check, so WasStopOverdue always describes the latest call.
  m_stopOverdue = false;
  if (!m_loaded) return wxID_CANCEL;
  // A worker that ended a moment ago may still be leaving its thread.
  constexpr int kSettleMs = 250;
  // Only a run with a worker waits, up to kSettleMs, for the gate to go idle; an earlier worker
  // still adopted there blocks the new transfer with a message.
  if (worker && !CTransferGate::Instance().WaitIdle(kSettleMs)) {
    InfoBoxId(shell::kTxtTransferBlocked);
    return wxID_CANCEL;
  }
  Start();
  wxDialog::ShowModal();
  // Told only after the modal loop has ended; the loop's own return value is ignored and the
  // outcome is left in result.
  if (m_stopOverdue) MsgBoxId(shell::kTxtTransferStillStopping, MB_OK | MB_ICONERROR);
  return wxID_CANCEL;
}

void CProgressDlg::Start() {
  // Reset so a second run starts the gauge at zero.
  m_lastPercentage = 0;
  if (m_gauge) {
    m_gauge->SetRange(kFullPercentage);
    m_gauge->SetValue(0);
  }
  if (!title.empty()) SetTitle(title);
  if (!message.empty()) SetMessageText(message);
  if (m_cancelButton) m_cancelButton->Enable(cancelAllowed);
  ShowIconOrAnimation();
  FitMessageTexts();
  // The worker and argument are captured by value, so changing the members later does not affect
  // the running thread.
  if (worker) m_thread = std::make_unique<CWorkerThread>([work = worker, arg = argument] { work(arg); });
  m_queryTimer.Start(pollPeriodMs);
  // Timer events arrive only from the event loop, so the state is kRunning before the first query.
  m_state = kRunning;
}

void CProgressDlg::ShowIconOrAnimation() {
  if (animationPath.empty()) {
    if (m_animationCtrl) m_animationCtrl->Hide();
    // An iconId of 0, or an icon that fails to load, leaves the icon control as the template has
    // it.
    wxIcon icon = iconId ? platform::ui::LoadIcon(iconId) : wxIcon();
    if (m_iconCtrl && icon.IsOk()) {
      m_iconCtrl->SetIcon(icon);
      m_iconCtrl->Show();
    }
  } else {
    if (m_iconCtrl) m_iconCtrl->Hide();
    if (m_animationCtrl) {
      m_animationCtrl->Show();
      // The animation plays only if the file loaded; otherwise the control is shown but still.
      if (m_animationCtrl->LoadFile(PlayableAnimation(animationPath))) m_animationCtrl->Play();
    }
  }
  Layout();
}

void CProgressDlg::SetMessageText(const wxString& text) {
  if (!m_messageCtrl) return;
  m_messageCtrl->SetLabel(text);
  FitMessageTexts();
}

// The message takes the room of the longest text the dialog shows while it
// runs (its own, the end's and the stop's), so that none of them is cut and
// the window does not change its size under the user's pointer.
void CProgressDlg::FitMessageTexts() {
  if (!m_messageCtrl) return;
  wxSize needed(0, 0);
  for (const wxString& text : {m_messageCtrl->GetLabel(), platform::ui::LoadText(shell::kTxtProgressDone),
                               platform::ui::LoadText(shell::kTxtProgressStopping)}) {
    // Width and height are maximised separately: extents of 120x15 and 90x30 give 120x30.
    const wxSize size = m_messageCtrl->GetTextExtent(text);
    needed.x = std::max(needed.x, size.x);
    needed.y = std::max(needed.y, size.y);
  }
  const wxSize shown = m_messageCtrl->GetMinSize();
  // The minimum size only ever grows; SetSizeHints refits the dialog to the larger text.
  if (needed.x > shown.x || needed.y > shown.y) {
    m_messageCtrl->SetMinSize(wxSize(std::max(needed.x, shown.x), std::max(needed.y, shown.y)));
    if (GetSizer()) GetSizer()->SetSizeHints(this);
  }
  Layout();
}

void CProgressDlg::OnProgressQuery(wxTimerEvent&) {
  if (m_state != kRunning || !progress) return;
  int32_t percentage = progress(0, argument);
  // A negative value ends the dialog at once; result is not set here.
  if (percentage < 0) {
    EndDialog();
    return;
  }
  // The worker's counters may reach their end before the worker does (a
  // write that reads the codes back counts the written codes first): the
  // transfer is complete only once the worker has ended.
  const bool workerRunning = m_thread && !m_thread->IsFinished();
  // If the counters report 100 while the thread still runs, the gauge shows 99, and finishing
  // waits for a later query after the thread has ended.
  if (workerRunning) percentage = std::min(percentage, kFullPercentage - 1);
  // The gauge never moves backwards except after Cancel, which resets m_lastPercentage.
  if (percentage >= m_lastPercentage) {
    if (m_gauge) m_gauge->SetValue(std::min(percentage, kFullPercentage));
    m_lastPercentage = percentage;
  }
  // Only a full percentage moves to kFinished: reached with the worker ended, or with no thread at
  // all.
  if (percentage < kFullPercentage) return;
  m_state = kFinished;
  result = 0;
  m_queryTimer.Stop();
  m_stopTimer.Stop();
  // The close timer ends the dialog after closeDelayMs; before then, Cancel turns into Close and
  // ends it at once.
  m_closeTimer.StartOnce(closeDelayMs);
  if (m_cancelButton) {
    m_cancelButton->Enable();
    m_cancelButton->SetLabel(platform::ui::LoadText(shell::kTxtProgressClose));
  }
  SetMessageText(platform::ui::LoadText(shell::kTxtProgressDone));
  if (m_animationCtrl && m_animationCtrl->IsPlaying()) m_animationCtrl->Stop();
}

void CProgressDlg::OnCloseTimer(wxTimerEvent&) {
  if (m_state == kFinished) EndDialog();
}

void CProgressDlg::OnCancel(wxCommandEvent&) {
  if (m_state == kRunning) {
    SetMessageText(platform::ui::LoadText(shell::kTxtProgressStopping));
    // Reset so that the progress reported after the stop request, possibly lower, is shown.
    m_lastPercentage = 0;
    // The query timer keeps running, so the worker's own reports can still end the dialog before
    // the stop time-out.
    m_stopTimer.StartOnce(stopTimeoutMs);
    if (progress) progress(1, argument);
  } else if (m_state == kFinished) {
    EndDialog();
  }
}

void CProgressDlg::OnCloseWindow(wxCloseEvent&) {
  // The close event is not skipped, so the default close does not run; closing the window acts as
  // Cancel, and the dialog ends only through EndDialog.
  wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
  OnCancel(cancel);
}

void CProgressDlg::OnStopTimeout(wxTimerEvent&) {
  if (m_state != kRunning) return;
  // The worker did not stop when asked. It is not killed (that could leave
  // the drive link or the data half written); it is left to end on its own.
  m_stopOverdue = m_thread && !m_thread->IsFinished();
  EndDialog();
}

void CProgressDlg::HandOverWorker() {
  if (!m_thread) return;
  // A finished thread is freed here; a running one goes to the gate, which keeps new transfers out
  // until it ends.
  if (m_thread->IsFinished()) m_thread.reset();
  else CTransferGate::Instance().Adopt(std::move(m_thread));
}

void CProgressDlg::EndDialog() {
  // The timers are stopped and the state set to kEnded, so no late tick acts; EndModal is called
  // only while the modal loop runs.
  HandOverWorker();
  m_queryTimer.Stop();
  m_closeTimer.Stop();
  m_stopTimer.Stop();
  m_state = kEnded;
  if (IsModal()) EndModal(wxID_CANCEL);
}
