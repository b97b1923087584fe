#include "monitor/multimonitordlg.h"

#include <wx/button.h>
#include <wx/utils.h>

#include "dialogs.h"
#include "flexgrid.h"
#include "monitor/core/dminterface.h"
#include "monitor/core/driveanswers.h"
#include "monitor/core/monitorids.h"
#include "monitor/monitorframe.h"
#include "monitor/multimonitoritemdlg.h"
#include "shell/core/messages.h"
#include "shell/core/shellids.h"

namespace {

// The least the grid shrinks to with its window, in pixels at 96 dpi: a
// few rows and columns.
constexpr int kGridLeastWidth = 240;
constexpr int kGridLeastHeight = 120;

constexpr int kCloseRetryMs = 50;
constexpr const char* kNumberTitle = "No.";

}  // namespace

CMultiMonitorDlg::CMultiMonitorDlg()
    : m_gate(std::make_shared<CDMInterface>()),
      m_worker(monitor::kTimerMultiMonitor,
               {[this] { return PrepareRefresh(); },
                [job = m_job, gate = m_gate](const shell::StopToken& stop) {
                  monitor::MultiMonitorRefresh refresh;
                  {
                    std::lock_guard<std::mutex> hold(job->lock);
                    refresh = job->refresh;
                  }
                  return monitor::RefreshRows(*gate, refresh, stop);
                },
                [this](std::vector<monitor::RowUpdate> rows) { ShowRows(std::move(rows)); }}) {
  m_closeRetry.SetOwner(this);
  Bind(wxEVT_TIMER, &CMultiMonitorDlg::OnCloseRetry, this, m_closeRetry.GetId());
}

// A read in flight is waited for (within the link's time-out); a worker
// that still does not end keeps the gate it shares and ends on its own.
CMultiMonitorDlg::~CMultiMonitorDlg() {
  wxBusyCursor wait;
  m_stopped = true;
  m_closeRetry.Stop();
  m_gate->CancelAndWait();
  if (!m_worker.StopAndJoin(shell::kWorkerJoinLimitMs)) InfoBoxId(shell::kTxtTransferStillStopping);
}

int CMultiMonitorDlg::Create(wxWindow* parent) {
  if (GetHandle()) {
    Show();
    m_worker.Start(monitor::kMultiPeriodMs);
    return 0;
  }
  if (!platform::ui::LoadPanel(this, parent, monitor::kIddMultiMonitor)) return 0;
  m_grid = new platform::ui::FlexGrid(this, monitor::kCtlMultiGrid);
  if (!platform::ui::AttachControl(this, m_grid, monitor::kCtlMultiGrid)) m_grid = nullptr;
  Bind(wxEVT_BUTTON, &CMultiMonitorDlg::OnSelectItems, this, monitor::kCtlMultiSelectItems);
  Bind(wxEVT_BUTTON, &CMultiMonitorDlg::OnCloseButton, this, monitor::kCtlMultiClose);
  if (m_grid) {
    // The grid follows its window and scrolls its rows and columns with
    // scroll bars of its own inside it. At the template's size, which it
    // kept as its least, a window narrower than that cut the grid off: its
    // last columns and its own scroll bars lay beyond the window's edge.
    const wxSize least = FromDIP(wxSize(kGridLeastWidth, kGridLeastHeight));
    m_grid->SetMinSize(least);
    if (m_grid->GetParent() != this) m_grid->GetParent()->SetMinSize(least);
    m_grid->SetFixedRows(1);
    m_grid->SetFixedCols(1);
    m_grid->SetRows(monitor::kMultiRows + 1);
    m_grid->Bind(wxEVT_MOUSEWHEEL, &CMultiMonitorDlg::OnMouseWheel, this);
  }
  LoadItems(true);
  {
    wxBusyCursor wait;
    m_connections.readData();
    m_connections.readStateFromAmp();  // every station in use, once
    m_learned.LearnAll(m_connections);
  }
  SetupColumns();
  m_worker.Start(monitor::kMultiPeriodMs);
  m_worker.RunNow();
  return 0;
}

void CMultiMonitorDlg::LoadItems(bool withTitles) {
  m_items = monitor::LoadMultiMonitorItems();
  if (!m_grid) return;
  m_grid->SetCols(static_cast<int>(m_items.size()) + 1);
  m_grid->SetTextMatrix(0, 0, kNumberTitle);
  m_grid->SetColWidthTwips(0, monitor::kMultiNumberColTwips);
  m_grid->SetColAlignment(0, platform::ui::ColAlign::kRight);
  int column = 1;
  for (const monitor::MultiMonitorItem& item : m_items)
    if (item.shown && withTitles) m_grid->SetTextMatrix(0, column++, wxString::FromUTF8(item.name));
  m_usedCols = column;
}

void CMultiMonitorDlg::SetupColumns() {
  if (!m_grid) return;
  const std::vector<monitor::MultiColumn> columns = monitor::SetupColumns(m_items);
  m_grid->SetCols(static_cast<int>(columns.size()) + 1);
  int column = 1;
  for (const monitor::MultiColumn& c : columns) {
    // At least as wide as its title, so that no heading is cut.
    const int titlePixels = m_grid->GetTextExtent(wxString::FromUTF8(c.title)).x + FromDIP(12);
    m_grid->SetColWidthTwips(column, c.widthTwips);
    if (m_grid->GetColSize(column - 1) < titlePixels) m_grid->SetColSize(column - 1, titlePixels);
    m_grid->SetColAlignment(column, c.alignLeft ? platform::ui::ColAlign::kLeft : platform::ui::ColAlign::kRight);
    ++column;
  }
  m_usedCols = column;
}

// Window thread, before each refresh: a changed item choice, a changed
// connection file, then the refresh's own copy of both.
bool CMultiMonitorDlg::PrepareRefresh() {
  if (m_stopped || m_asking) return false;
  if (m_reload) {
    m_reload = false;
    if (m_grid) m_grid->ClearTexts();
    LoadItems(true);
    SetupColumns();
  }
  if (m_connections.IsChange()) m_connections.readData();
  monitor::MultiMonitorRefresh refresh;
  refresh.items = m_items;
  refresh.first = m_nextRow;
  for (int n = 1; n <= monitor::kMultiRows; ++n) {
    stConnectedSet& record = refresh.records[n - 1];
    if (m_connections.getInformation(n, &record) != 0) record = stConnectedSet{};
    record.nState = m_retried[n - 1] ? kConnectionConnected : m_learned.StateOf(n, record);
    char text[16] = {};
    m_connections.getStringOfIDNumber(record.stationNo, text);
    refresh.stationTexts[n - 1] = text;
  }
  std::lock_guard<std::mutex> hold(m_job->lock);
  m_job->refresh = std::move(refresh);
  return true;
}

void CMultiMonitorDlg::ShowRows(std::vector<monitor::RowUpdate> rows) {
  if (!m_grid || m_stopped) return;
  const int top = m_grid->GetTopRow();
  m_grid->SetRedraw(false);
  for (const monitor::RowUpdate& row : rows) ShowRow(row);
  m_grid->SetRedraw(true);
  m_grid->SetTopRow(top);
  for (const monitor::RowUpdate& row : rows)
    if (row.read) RowAnswered(row.connection);
  const bool retry = !rows.empty() && rows.back().readFailed && AskAboutFailedRow(rows.back());
  m_nextRow = monitor::NextFirstRow(rows, retry);
}

void CMultiMonitorDlg::ShowRow(const monitor::RowUpdate& row) {
  const int r = row.connection;
  if (m_grid->GetTextMatrix(r, 0) != row.number) m_grid->SetTextMatrix(r, 0, row.number);
  if (!row.inUse) {
    for (int c = 1; c < m_usedCols; ++c) m_grid->SetTextMatrix(r, c, wxString());
    return;
  }
  int column = 1;
  for (const std::optional<std::string>& cell : row.cells) {
    if (column >= m_usedCols) break;
    if (cell) m_grid->SetTextMatrix(r, column, wxString::FromUTF8(*cell));
    ++column;
  }
}

// A failed row: question 10997, naming the row; Cancel marks the
// connection not connected. No refresh starts while it is open.
bool CMultiMonitorDlg::AskAboutFailedRow(const monitor::RowUpdate& row) {
  if (m_stopped) return false;
  m_asking = true;
  if (row.failure == monitor::ReadFailure::kWrongItemCount) MsgBoxId(monitor::kTxtShortReply, MB_OK | MB_ICONWARNING);
  const std::string question =
      monitor::ReadFailedQuestion(monitor::kTxtMultiReadFailedRetry, monitor::WindowTitleOf(this), row.connection,
                                  row.name, row.stationText, row.failure);
  const bool retry = MsgBoxIdText(monitor::kTxtMultiReadFailedRetry, question, MB_RETRYCANCEL | MB_ICONWARNING) == IDRETRY;
  m_asking = false;
  if (m_stopped) return false;
  const uint64_t noted = monitor::DriveAnswers::Instance().Note(row.connection);
  m_retried[row.connection - 1] = retry ? noted : 0;
  m_retryToStore[row.connection - 1] = retry;
  if (!retry) {
    stConnectedSet record{};
    if (m_connections.getInformation(row.connection, &record) == 0)
      m_learned.Learn(row.connection, record.stationNo, kConnectionNotConnected);
    monitor::StoreConnectionState(m_connections, row.connection, kConnectionNotConnected);
  }
  return retry;
}

// The row is read on after its Retry until its own Cancel; when another
// window's answer came after that Retry, the list keeps that answer's state.
void CMultiMonitorDlg::RowAnswered(int connection) {
  if (connection < 1 || connection > monitor::kMultiRows || !m_retryToStore[connection - 1]) return;
  if (monitor::StoreAnsweredRetry(m_connections, connection, m_retried[connection - 1]))
    m_retryToStore[connection - 1] = false;
}

BOOL CMultiMonitorDlg::IsBusy() const { return m_worker.IsWorking() ? TRUE : FALSE; }

int CMultiMonitorDlg::CancelAndWait() { return m_gate->CancelAndWait(); }

void CMultiMonitorDlg::OnSelectItems(wxCommandEvent&) {
  CMultiMonitorItemDlg dialog(this);
  if (!dialog.IsLoaded() || dialog.ShowModal() != wxID_OK) return;
  wxBusyCursor wait;
  RequestReload();
  SetFocus();
}

void CMultiMonitorDlg::OnCloseButton(wxCommandEvent&) {
  if (wxWindow* frame = monitor::FrameOf(this)) frame->GetEventHandler()->CallAfter([frame] { frame->Close(); });
}

void CMultiMonitorDlg::OnMouseWheel(wxMouseEvent& event) {
  // A sideways turn is the grid's own, and past its last column the page's.
  if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL) {
    event.Skip();
    return;
  }
  if (m_grid) {
    const int top = m_grid->GetTopRow();
    m_grid->SetTopRow(event.GetWheelRotation() < 0 ? top + 1 : std::max(1, top - 1));
  }
}

void CMultiMonitorDlg::CloseWhenIdle(wxWindow* frame) {
  m_closingFrame = frame;
  if (!m_closeRetry.IsRunning()) m_closeRetry.StartOnce(kCloseRetryMs);
}

void CMultiMonitorDlg::OnCloseRetry(wxTimerEvent&) {
  if (m_closingFrame) m_closingFrame->Close();
}
