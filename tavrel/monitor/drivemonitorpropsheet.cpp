/*
 * Hosts the monitor pages in a notebook with a status text, a station list and a close button, and
 * drives their periodic reads from the drive. Each timer tick runs three steps. PrepareUpdate, on
 * the window thread, asks the active page for a task and stores it with the chosen station's
 * request in the shared m_job under its mutex. RunUpdate, on the worker thread, copies those out
 * and runs the task. ShowOutcome, back on the window thread, hands the reading to the page at that
 * index and turns the result into status text and a stop decision. Pages are created in the
 * constructor but get windows only in Start.
 */
#include "monitor/drivemonitorpropsheet.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>

#include "monitor/core/driveanswers.h"
#include "monitor/core/monitorids.h"
#include "monitor/core/multimonitordata.h"
#include "monitor/core/sheetstate.h"
#include "monitor/dminterfacepropertypage.h"
#include "monitor/drivebreakdownmntpage.h"
#include "monitor/driveiomntpage.h"
#include "monitor/drivesystemmntpage.h"
#include "monitor/meterpage.h"
#include "monitor/monitorframe.h"
#include "shell/core/messages.h"
#include "shell/core/shellids.h"
#include "stockids.h"
#include "wxresources.h"

namespace {

// The face comes from a language text; the size is given in tenths of a point, so a value of 90
// gives 9.0 points.
wxFont ControlFont() {
  wxString face = platform::ui::LoadText(monitor::kTxtFontFace);
  return wxFont(wxFontInfo(monitor::kControlFontTenths / 10.0).FaceName(face));
}

}  // namespace

// The run step captures the m_job pointer, not this, so a worker that outlives the sheet still
// owns its job. m_job must already be initialised when this capture copies it.
CDriveMonitorPropSheet::CDriveMonitorPropSheet(UINT captionId, wxWindow* parent, UINT firstPage)
    : m_caption(platform::ui::LoadText(captionId)),
      m_worker(monitor::kTimerUpdate,
               {[this] { return PrepareUpdate(); }, [job = m_job](const shell::StopToken&) { return RunUpdate(job); },
                [this](Outcome outcome) { ShowOutcome(std::move(outcome)); }}) {
  Construct(firstPage);
}

// The same as the constructor above, with the caption given as text.
CDriveMonitorPropSheet::CDriveMonitorPropSheet(const wxString& caption, wxWindow* parent, UINT firstPage)
    : m_caption(caption),
      m_worker(monitor::kTimerUpdate,
               {[this] { return PrepareUpdate(); }, [job = m_job](const shell::StopToken&) { return RunUpdate(job); },
                [this](Outcome outcome) { ShowOutcome(std::move(outcome)); }}) {
  Construct(firstPage);
}

// Adds the pages and reads the connection data; no window exists yet.
void CDriveMonitorPropSheet::Construct(UINT firstPage) {
  m_firstPage = firstPage;
  AddPages();
  m_connections.readData();
}

// The update stops before any page or data goes: a read in flight is
// waited for (within the link's time-out), a worker that still does not
// end is left to end on its own with what it shares.
CDriveMonitorPropSheet::~CDriveMonitorPropSheet() {
  // Stopping comes first, so no reading reaches a page while the pages are deleted. The remaining
  // pages are destroyed with the notebook as its children.
  StopUpdates();
  // Pages without a window were never handed to the tab control.
  for (CDMInterfacePropertyPage* page : m_pages)
    if (!page->GetParent()) delete page;
}

// The tab order is I/O, system, alarm history, meters.
void CDriveMonitorPropSheet::AddPages() {
  // The order here is the order of the notebook's tabs, and so of its page indexes.
  AddPage(new CDriveIOMntPage(this));
  AddPage(new CDriveSystemMntPage(this));
  AddPage(new CDriveBreakDownMntPage(this));
  AddPage(new CMeterPage(this));
}

// A null page is ignored.
void CDriveMonitorPropSheet::AddPage(CDMInterfacePropertyPage* page) {
  if (page) m_pages.push_back(page);
}

// The window and controls are built only on the first call; later calls show it again, reset the
// state and restart the worker. The result is always 0.
int CDriveMonitorPropSheet::Start(wxWindow* parent, int periodMs) {
  wxBusyCursor wait;
  if (!GetHandle()) {
    Create(parent, wxID_ANY);
    SetFont(ControlFont());
    m_notebook = new wxNotebook(this, wxID_ANY);
    for (CDMInterfacePropertyPage* page : m_pages)
      if (page->CreatePage(m_notebook)) m_notebook->AddPage(page, page->Caption());
    CreateStatusControls();
    CreateStationCombo();
    FillStationCombo();
    m_notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &CDriveMonitorPropSheet::OnPageChanging, this);
    m_notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CDriveMonitorPropSheet::OnPageChanged, this);
  }
  Show();
  // The states of the configured stations, checked once (only this copy
  // of the connection list changes).
  m_connections.readStateFromAmp();
  m_learned.LearnAll(m_connections);
  m_period = periodMs;
  // An out-of-range first page keeps the notebook's selection. ChangeSelection sends no
  // page-change events, so OnSetActive is called directly below.
  if (m_firstPage < m_notebook->GetPageCount()) m_notebook->ChangeSelection(m_firstPage);
  if (CDMInterfacePropertyPage* page = GetActivePage()) page->OnSetActive();
  // The timer starts with the period, and UpdateNow runs the first update at once instead of after
  // one period.
  m_worker.Start(m_period);
  UpdateNow();
  return 0;
}

void CDriveMonitorPropSheet::CreateStatusControls() {
  wxFont font = ControlFont();
  m_closeButton = new wxButton(this, monitor::kCtlCloseButton, platform::ui::LoadText(monitor::kTxtCloseButton));
  m_closeButton->SetFont(font);
  m_closeButton->SetMinSize(wxSize(monitor::kCloseButtonWidth, -1));
  // Shows "?" until the first result sets the status.
  m_status = new wxStaticText(this, monitor::kCtlStatusText, "?");
  m_status->SetFont(font);
  m_status->SetMinSize(wxSize(monitor::kStatusTextRight - monitor::kStatusTextLeft, -1));
  Bind(wxEVT_BUTTON, &CDriveMonitorPropSheet::OnCloseButton, this, monitor::kCtlCloseButton);
}

// Also builds the whole layout, so the notebook and status controls must exist before this runs.
void CDriveMonitorPropSheet::CreateStationCombo() {
  if (!m_notebook) return;
  wxFont font = ControlFont();
  m_stationList = new wxChoice(this, platform::ui::ToWxId(monitor::kCtlStationList));
  m_stationList->SetFont(font);
  m_stationList->SetMinSize(wxSize(monitor::kStationListWidth, -1));
  m_stationLabel = new wxStaticText(this, platform::ui::ToWxId(monitor::kCtlStationLabel), platform::ui::LoadText(monitor::kTxtStationLabel));
  m_stationLabel->SetFont(font);
  m_stationList->Bind(wxEVT_CHOICE, &CDriveMonitorPropSheet::OnSelChangeStation, this);
  m_stationList->Bind(wxEVT_SET_FOCUS, &CDriveMonitorPropSheet::OnSetFocusStation, this);

  // The strip under the pages: status text on the left, the station list
  // and the close button on the right.
  auto* strip = new wxBoxSizer(wxHORIZONTAL);
  strip->Add(m_status, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, monitor::kStatusTextLeft);
  strip->AddStretchSpacer();
  strip->Add(m_stationLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  strip->Add(m_stationList, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, monitor::kStationListGap);
  strip->Add(m_closeButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, monitor::kCloseButtonRightInset);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(m_notebook, 1, wxEXPAND);
  sizer->Add(strip, 0, wxEXPAND | wxTOP, monitor::kStationListTopGap);
  sizer->AddSpacer(monitor::kCloseButtonBottomInset);
  SetSizerAndFit(sizer);
}

void CDriveMonitorPropSheet::ReadConnections() { m_connections.readData(); }

// Re-reads the connection list and refills the choice. The first line is then selected and its
// connection chosen; with no lines, m_stationIndex stays -1.
void CDriveMonitorPropSheet::FillStationCombo() {
  if (!m_stationList) return;
  m_stationList->Clear();
  ReadConnections();
  m_stationIndex = -1;
  for (const monitor::StationLine& line : monitor::ListStations(m_connections))
    m_stationList->Append(wxString::FromUTF8(line.text));
  // At least its own width, and as wide as its longest line.
  m_stationList->SetMinSize(wxDefaultSize);
  m_stationList->InvalidateBestSize();
  m_stationList->SetMinSize(wxSize(std::max(monitor::kStationListWidth, m_stationList->GetBestSize().x), -1));
  Layout();
  if (m_stationList->GetCount() == 0) return;
  m_stationList->SetSelection(0);
  // The connection number is parsed from the line's text.
  ChooseConnection(monitor::ConnectionOfLine(m_stationList->GetString(0).utf8_string()), 0);
  m_connections.setConnectionNo(m_connectionNo);
}

// Page values are cleared only when the connection number changes; the same connection at another
// index only updates the index.
void CDriveMonitorPropSheet::ChooseConnection(int connection, int index) {
  const bool changed = connection != m_connectionNo;
  m_connectionNo = connection;
  m_stationIndex = index;
  if (changed) ClearPageValues();
}

void CDriveMonitorPropSheet::ClearPageValues() {
  for (CDMInterfacePropertyPage* page : m_pages) page->ClearValues();
}

void CDriveMonitorPropSheet::ClosePages() {
  for (CDMInterfacePropertyPage* page : m_pages) page->OnClosing();
}

void CDriveMonitorPropSheet::OnSetFocusStation(wxFocusEvent& event) {
  event.Skip();
  FillStationCombo();
  int index = m_stationList->GetSelection();
  if (index == wxNOT_FOUND) return;
  ChooseConnection(monitor::ConnectionOfLine(m_stationList->GetString(index).utf8_string()), index);
}

void CDriveMonitorPropSheet::OnSelChangeStation(wxCommandEvent&) {
  int index = m_stationList->GetSelection();
  if (index == wxNOT_FOUND) return;
  int connection = monitor::ConnectionOfLine(m_stationList->GetString(index).utf8_string());
  stConnectedSet record{};
  // An unknown connection or the same line as before changes nothing.
  if (m_connections.getInformation(connection, &record) != 0 || index == m_stationIndex) return;
  // While the current connection is processing, the change is refused and the previous line is
  // selected again.
  if (m_connections.IsProcessing(m_connections.getConnectionKNo())) {
    MsgBoxId(monitor::kTxtStationBusy, MB_OK | MB_ICONWARNING);
    m_stationList->SetSelection(m_stationIndex);
    return;
  }
  m_connections.setConnectionNo(connection);
  ChooseConnection(connection, index);
}

int CDriveMonitorPropSheet::GetStationOf(int connection) {
  stConnectedSet record{};
  // Unknown connections give station 0.
  return m_connections.getInformation(connection, &record) == 0 ? record.stationNo : 0;
}

int CDriveMonitorPropSheet::GetStateOf(int connection) {
  stConnectedSet record{};
  if (m_connections.getInformation(connection, &record) != 0) return 0;
  // A nonzero m_retried entry, set by a Retry answer, makes the connection count as connected
  // whatever state was learned.
  if (m_retried[connection - 1]) return kConnectionConnected;
  return m_learned.StateOf(connection, record);
}

void CDriveMonitorPropSheet::ResetState(int connection) {
  m_connections.resetnState(connection);
  // The learned state is set to not connected, and any pending Retry for the connection is
  // dropped.
  m_learned.Learn(connection, GetStationOf(connection), kConnectionNotConnected);
  if (connection >= 1 && connection <= kConnectionCount) {
    m_retried[connection - 1] = 0;
    m_retryToStore[connection - 1] = false;
  }
}

bool CDriveMonitorPropSheet::AskAfterFailedRead(int connection, uint64_t startedAt, uint32_t textId,
                                                monitor::ReadFailure failure) {
  // Asks nothing while a question is open or updates are stopped, or for a read prepared before
  // the latest answer: a read prepared at count 3 is stale once an answer has raised it to 4.
  if (m_asking || m_stopped || startedAt != m_answerCount) return false;
  m_asking = true;
  // A short reply is warned about before the question itself.
  if (failure == monitor::ReadFailure::kWrongItemCount) MsgBoxId(monitor::kTxtShortReply, MB_OK | MB_ICONWARNING);
  stConnectedSet record{};
  // An unknown connection is described with an empty record.
  if (m_connections.getInformation(connection, &record) != 0) record = stConnectedSet{};
  const std::string question =
      monitor::ReadFailedQuestion(textId, monitor::WindowTitleOf(this), connection, record, failure);
  const int answer = MsgBoxIdText(textId, question, MB_RETRYCANCEL | MB_ICONWARNING);
  m_asking = false;
  // Raised after every answer, so failures of reads prepared before it are not asked again.
  ++m_answerCount;
  const uint64_t noted = monitor::DriveAnswers::Instance().Note(connection);
  // Cancel marks the connection not connected and stores that; Retry keeps the noted value and
  // leaves its storing to ReadAnswered.
  if (answer == IDCANCEL) {
    ResetState(connection);
    monitor::StoreConnectionState(m_connections, connection, kConnectionNotConnected);
  } else if (connection >= 1 && connection <= kConnectionCount) {
    m_retried[connection - 1] = noted;
    m_retryToStore[connection - 1] = true;
  }
  return true;
}

// The window reads on after its Retry until its own Cancel; when another
// window's answer came after that Retry, the list keeps that answer's state.
void CDriveMonitorPropSheet::ReadAnswered(int connection) {
  if (connection < 1 || connection > kConnectionCount || !m_retryToStore[connection - 1]) return;
  // The pending flag is cleared only when the store succeeds, so the next successful read tries
  // again.
  if (monitor::StoreAnsweredRetry(m_connections, connection, m_retried[connection - 1]))
    m_retryToStore[connection - 1] = false;
}

int CDriveMonitorPropSheet::GetCurrentStation() { return m_connections.getConnectionKNo(); }

// Busy also covers a worker still running a read.
BOOL CDriveMonitorPropSheet::IsBusy() const { return (m_busy || m_worker.IsWorking()) ? TRUE : FALSE; }

int CDriveMonitorPropSheet::GetActiveIndex() const {
  return m_notebook ? m_notebook->GetSelection() : wxNOT_FOUND;
}

CDMInterfacePropertyPage* CDriveMonitorPropSheet::GetPage(int index) const {
  // Returns null without a notebook or for an out-of-range index; the cast gives null for a page
  // of another type.
  if (!m_notebook || index < 0 || index >= static_cast<int>(m_notebook->GetPageCount())) return nullptr;
  return dynamic_cast<CDMInterfacePropertyPage*>(m_notebook->GetPage(index));
}

CDMInterfacePropertyPage* CDriveMonitorPropSheet::GetActivePage() const { return GetPage(GetActiveIndex()); }

void CDriveMonitorPropSheet::CancelActivePageUpdate() {
  if (CDMInterfacePropertyPage* page = GetActivePage()) page->CancelUpdate();
}

void CDriveMonitorPropSheet::UpdateNow() { m_worker.RunNow(); }

// Window thread, at each tick: the connection file again when it changed,
// then the active page's task with the chosen station. A page without a
// task (the meters) starts no worker; the timer keeps its period.
bool CDriveMonitorPropSheet::PrepareUpdate() {
  // Once stopped, no task is prepared.
  if (m_stopped) return false;
  if (m_connections.IsChange()) ReadConnections();
  CDMInterfacePropertyPage* page = GetActivePage();
  // A missing page gives an empty task, which ends the tick like a page without one.
  monitor::PageUpdateTask task = page ? page->UpdateFromDrive() : monitor::PageUpdateTask();
  if (!task) return false;
  // The request is built before the lock, which is held only while m_job is written.
  monitor::StationRequest request = monitor::RequestOf(m_connections, m_connectionNo);
  request.state = GetStateOf(m_connectionNo);
  std::lock_guard<std::mutex> hold(m_job->lock);
  m_job->pageIndex = GetActiveIndex();
  m_job->task = std::move(task);
  m_job->request = request;
  // The answer count at preparation lets a failure of this read be recognised as stale later.
  m_job->answers = m_answerCount;
  return true;
}

// Worker thread.
CDriveMonitorPropSheet::Outcome CDriveMonitorPropSheet::RunUpdate(const std::shared_ptr<Job>& job) {
  // Copies the job under the lock and runs the task without it, so PrepareUpdate is not held up
  // during the drive read.
  monitor::PageUpdateTask task;
  monitor::StationRequest request;
  Outcome outcome;
  {
    std::lock_guard<std::mutex> hold(job->lock);
    task = job->task;
    request = job->request;
    outcome.pageIndex = job->pageIndex;
    outcome.answers = job->answers;
  }
  outcome.reading = task(request);
  return outcome;
}

// Window thread: the page shows what its task read; the result sets the
// status text and ends the cycle when the page is gone.
void CDriveMonitorPropSheet::ShowOutcome(Outcome outcome) {
  // The page is found by the index saved at preparation, so the reading goes to the page whose
  // task made it.
  CDMInterfacePropertyPage* page = GetPage(outcome.pageIndex);
  m_shownUpdateStart = outcome.answers;
  // A page that is gone or an empty reading gives kUpdatePageGone.
  int result = page && outcome.reading ? page->ShowUpdate(*outcome.reading) : monitor::kUpdatePageGone;
  // Only a successful read may store a pending Retry's state.
  if (result == monitor::kUpdateRead) ReadAnswered(outcome.reading->connection);
  ShowResult(result);
}

void CDriveMonitorPropSheet::ShowStatusOf(int result) {
  const monitor::SheetStatus status = monitor::StatusOfResult(result);
  // The label changes only while the status is shown; a text id of 0 empties it.
  if (m_statusShown && m_status)
    m_status->SetLabel(status.textId ? platform::ui::LoadText(status.textId) : wxString());
}

void CDriveMonitorPropSheet::ShowResult(int result) {
  ShowStatusOf(result);
  // A result whose status does not go on stops the worker.
  if (!monitor::StatusOfResult(result).goOn) m_worker.Stop();
}

void CDriveMonitorPropSheet::OnPageChanging(wxBookCtrlEvent& event) {
  event.Skip();
  // The page being left gets OnKillActive before the switch.
  if (CDMInterfacePropertyPage* page = GetPage(event.GetOldSelection())) page->OnKillActive();
}

void CDriveMonitorPropSheet::OnPageChanged(wxBookCtrlEvent& event) {
  event.Skip();
  if (CDMInterfacePropertyPage* page = GetPage(event.GetSelection())) page->OnSetActive();
}

void CDriveMonitorPropSheet::OnCloseButton(wxCommandEvent&) {
  // CallAfter closes the frame after this event handler has returned.
  if (wxWindow* frame = monitor::FrameOf(this)) frame->GetEventHandler()->CallAfter([frame] { frame->Close(); });
}

// Repeated calls do nothing. m_stopped is set first so PrepareUpdate and AskAfterFailedRead refuse
// from then on. The active page's read is cancelled, then the worker is waited for up to the
// limit; if it has not ended, the user is told.
void CDriveMonitorPropSheet::StopUpdates() {
  if (m_stopped) return;
  wxBusyCursor wait;
  m_stopped = true;
  CancelActivePageUpdate();
  if (!m_worker.StopAndJoin(shell::kWorkerJoinLimitMs)) InfoBoxId(shell::kTxtTransferStillStopping);
}
