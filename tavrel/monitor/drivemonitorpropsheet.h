// The drive-monitor sheet: one drive at a time on tabbed pages (I/O
// terminals, system data, alarm history, meters) with a strip under them
// that holds the status text, the station list and the close button. A
// window timer starts one worker at a time that reads the active page's
// drive; the result decides the status text and whether the cycle goes on.
//
// The sheet keeps its own copy of the connection list. A worker never
// reads it: the window thread hands each worker the station it reads.
//
// A failed read of any page, the meters' included, is asked about once for
// the window (AskAfterFailedRead); while the drive does not answer, no page
// shows values as the drive's (ClearPageValues).
#pragma once

#include <wx/panel.h>
#include <wx/timer.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "monitor/core/driveanswers.h"
#include "monitor/core/pageupdate.h"
#include "parvio/connectedset.h"
#include "shell/core/connectionrows.h"
#include "shell/periodicworker.h"
#include "wintypes.h"

class CDMInterfacePropertyPage;
namespace shell {
class ShellServices;
}
class wxButton;
class wxChoice;
class wxNotebook;
class wxBookCtrlEvent;
class wxStaticText;

class CDriveMonitorPropSheet : public wxPanel {
 public:
  // The pages are made here; their windows and the sheet's come with Start.
  CDriveMonitorPropSheet(UINT captionId, wxWindow* parent, UINT firstPage = 0);
  CDriveMonitorPropSheet(const wxString& caption, wxWindow* parent, UINT firstPage = 0);
  ~CDriveMonitorPropSheet() override;

  // Adds a page before Start (the sheet owns it).
  void AddPage(CDMInterfacePropertyPage* page);
  // Makes the sheet's window as a child of parent, lists the stations,
  // checks their states once and starts the update cycle at once and then
  // every periodMs. 0.
  int Start(wxWindow* parent, int periodMs);

  // For the pages.
  int GetConnectionNo() const { return m_connectionNo; }
  int GetStationOf(int connection);
  // The state a page reads the connection by: connected after this
  // window's Retry, whatever the connection list says.
  int GetStateOf(int connection);
  void ResetState(int connection);
  int GetCurrentStation();

  // The question after a failed read of connection, for a read that began
  // when AnswerCount() was startedAt: textId, naming the window, the
  // connection and what the read met (a reply of the wrong size, or none).
  // It is asked once for the window: not while a question is open and not
  // for a read that began before the last answer, which answers it too.
  // Retry reads the connection again whatever the connection list says;
  // Cancel marks it not connected there. Whether it asked.
  bool AskAfterFailedRead(int connection, uint64_t startedAt, uint32_t textId, monitor::ReadFailure failure);
  // The answers given to the window's questions so far.
  uint64_t AnswerCount() const { return m_answerCount; }
  // AnswerCount() when the update being shown began.
  uint64_t ShownUpdateStart() const { return m_shownUpdateStart; }
  bool IsAsking() const { return m_asking; }
  // A read of connection succeeded: after this window's Retry the list
  // says connected again, unless the user answered otherwise since.
  void ReadAnswered(int connection);
  // The drive does not answer (or another station is chosen): no page
  // shows values as the drive's until its next good read.
  void ClearPageValues();
  BOOL IsBusy() const;
  void SetBusy(BOOL busy) { m_busy = busy ? 1 : 0; }
  void ShowStatus(BOOL show) { m_statusShown = show ? 1 : 0; }
  BOOL IsStatusShown() const { return m_statusShown; }
  void CancelActivePageUpdate();
  // The status text of an update result (when status texts are shown).
  void ShowStatusOf(int result);
  // Starts an update of the active page now unless one runs.
  void UpdateNow();

  int GetActiveIndex() const;
  CDMInterfacePropertyPage* GetActivePage() const;
  CDMInterfacePropertyPage* GetPage(int index) const;
  int GetPageCount() const { return static_cast<int>(m_pages.size()); }
  wxNotebook* GetTabControl() const { return m_notebook; }
  wxString GetCaption() const { return m_caption; }
  bool IsCycleRunning() const { return m_worker.IsRunning(); }

  // What the main window offers (polling pause); null without one.
  void SetServices(shell::ShellServices* services) { m_services = services; }
  shell::ShellServices* Services() const { return m_services; }

  // Ends the update cycle for good: the active page stops waiting for the
  // drive and a running update is waited for (within the shell's limit).
  void StopUpdates();
  // The window closes: each page keeps what it must (OnClosing).
  void ClosePages();

 private:
  struct Job {
    std::mutex lock;
    int pageIndex = -1;
    monitor::PageUpdateTask task;
    monitor::StationRequest request;
    uint64_t answers = 0;
  };
  struct Outcome {
    int pageIndex = -1;
    monitor::PageReadingPtr reading;
    uint64_t answers = 0;  // AnswerCount() when the update began
  };

  void Construct(UINT firstPage);
  void AddPages();
  void CreateStatusControls();
  void CreateStationCombo();
  void FillStationCombo();
  void ReadConnections();
  // Makes connection (at index of the list) the chosen one; the pages hear
  // of it when it is another connection.
  void ChooseConnection(int connection, int index);
  bool PrepareUpdate();
  static Outcome RunUpdate(const std::shared_ptr<Job>& job);
  void ShowOutcome(Outcome outcome);
  void ShowResult(int result);

  void OnCloseButton(wxCommandEvent& event);
  void OnSelChangeStation(wxCommandEvent& event);
  void OnSetFocusStation(wxFocusEvent& event);
  void OnPageChanging(wxBookCtrlEvent& event);
  void OnPageChanged(wxBookCtrlEvent& event);

  wxString m_caption;
  shell::ShellServices* m_services = nullptr;
  UINT m_firstPage = 0;
  int m_connectionNo = 0;
  wxStaticText* m_status = nullptr;
  std::vector<CDMInterfacePropertyPage*> m_pages;
  int m_period = 0;
  wxButton* m_closeButton = nullptr;
  int m_busy = 0;
  wxChoice* m_stationList = nullptr;
  wxStaticText* m_stationLabel = nullptr;
  int m_stationIndex = -1;
  CConnectionList m_connections;
  // States this sheet learned (its own check, a Cancel after a failed
  // read), kept for a station whose state the file does not know.
  monitor::LearnedStates m_learned;
  int m_statusShown = 1;
  bool m_asking = false;
  uint64_t m_answerCount = 0;
  uint64_t m_shownUpdateStart = 0;
  // Per connection, this window's Retry (its place among all answers) while
  // it reads the connection whatever the list says; 0 for none.
  uint64_t m_retried[kConnectionCount] = {};
  // The Retry's "connected" is still to be written to the list.
  bool m_retryToStore[kConnectionCount] = {};
  wxNotebook* m_notebook = nullptr;
  std::shared_ptr<Job> m_job = std::make_shared<Job>();
  bool m_stopped = false;
  // Last, so that it is stopped and joined before the rest goes.
  CPeriodicWorker<Outcome> m_worker;
};
