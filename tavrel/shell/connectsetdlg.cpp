/*
 * Shows the connection list in a grid where the user edits, deletes and polls rows, and OK writes
 * the list. Initialise reads the list into m_connections, reports a damaged or partly read file,
 * and fills the grid from the records. From then on the grid holds the user's edits, and TakeGrid
 * pushes them into m_connections before a poll or a save. DeleteRow changes m_connections directly
 * and redraws only its own row. OK refuses while tool windows are open. When the current station
 * changed, it also refuses while the trace window is open or the former station is busy, and only
 * then writes the file.
 */
#include "shell/connectsetdlg.h"

#include <wx/utils.h>

#include <cstdlib>

#include "dialogs.h"
#include "flexgrid.h"
#include "shell/core/connectionlistnotice.h"
#include "shell/core/messages.h"
#include "shell/core/shellids.h"
#include "shell/inverterentrydlg.h"
#include "textformat.h"

using platform::ui::CellCheck;

namespace {

// Edit and delete ignore a current row above this, as well as any row past ShownRows.
constexpr int kLastRowCommand = 64;  // rows the row commands accept

// Any state other than ticked or cleared, kNone included, shows no check box in the cell.
CellCheck GridCheck(shell::RowCheck check) {
  switch (check) {
    case shell::RowCheck::kTicked: return CellCheck::kChecked;
    case shell::RowCheck::kCleared: return CellCheck::kUnchecked;
    default: return CellCheck::kNone;
  }
}

// The inverse of GridCheck, so a row read back from the grid keeps the check state it was filled
// with.
shell::RowCheck RowCheckOf(CellCheck check) {
  switch (check) {
    case CellCheck::kChecked: return shell::RowCheck::kTicked;
    case CellCheck::kUnchecked: return shell::RowCheck::kCleared;
    default: return shell::RowCheck::kNone;
  }
}

}  // namespace

wxBEGIN_EVENT_TABLE(CConnectSetDlg, wxDialog)
  EVT_BUTTON(shell::kCtlConnectEdit, CConnectSetDlg::OnEditRow)
  EVT_BUTTON(shell::kCtlConnectDelete, CConnectSetDlg::OnDeleteRow)
  EVT_BUTTON(shell::kCtlConnectPoll, CConnectSetDlg::OnPollStates)
  EVT_BUTTON(wxID_OK, CConnectSetDlg::OnOK)
wxEND_EVENT_TABLE()

CConnectSetDlg::CConnectSetDlg(shell::ShellServices& services, bool singleStation, wxWindow* parent)
    : m_services(services), m_singleStation(singleStation) {
  // A failed load leaves m_loaded false, and ShowModal then returns Cancel without showing
  // anything.
  m_loaded = platform::ui::LoadDialog(this, parent, shell::kIddConnectSet);
  if (!m_loaded) return;
  // The grid is created here and bound to the template's control of the same id; if binding fails
  // the dialog counts as not loaded.
  m_grid = new platform::ui::FlexGrid(this, shell::kCtlConnectGrid);
  m_loaded = platform::ui::AttachControl(this, m_grid, shell::kCtlConnectGrid);
  if (!m_loaded) return;
  m_grid->SetSelectionMode(wxGrid::wxGridSelectRows);
  // Double-clicking a row runs the same command as the edit button.
  m_grid->onDblClick = [this] { EditRow(); };
  m_texts.inUse = LangText(shell::kTxtStateNotProbed);
  m_texts.connected = LangText(shell::kTxtStateConnected);
  m_texts.notConnected = LangText(shell::kTxtStateFailed);
}

int CConnectSetDlg::ShowModal() {
  // Initialise runs on every ShowModal, so the grid is filled afresh each time the dialog opens.
  if (!m_loaded || !Initialise()) return wxID_CANCEL;
  return wxDialog::ShowModal();
}

bool CConnectSetDlg::Initialise() {
  // Only Yes goes on: Escape is no answer to go on with.
  if (m_services.IsTraceWindowOpen() && MsgBoxId(shell::kTxtConnTraceOpenQuestion, MB_YESNO) != IDYES) return false;
  // readData returns 0 on a full read; report collects the failing line and notes on rows read
  // otherwise than written.
  CConnectedSetData::ReadReport report;
  const int read = m_connections.readData(nullptr, &report);
  bool withStates = false;
  bool toldDamage = false;
  // A clean read with no row notes clears the once-only notice, so a later damage is told again;
  // states are polled only when m_connections reports its first reading.
  if (read == 0) {
    if (report.rowNotes.empty()) shell::ForgetDamagedListNotice();
    if (m_connections.IsReadingFirstTime()) {
      PollOnline();
      withStates = true;
    }
  } else if (!ToldAlready()) {
    toldDamage = true;
    // A list read up to a bad line shows the connections before it: the
    // user learns which are missing, not that the list starts empty.
    if (report.failingLine > shell::kFirstConnectionLine)
      ShowListMessage(shell::DamagedListMessage(m_connections.FilePath(), report.failingLine));
    else
      InfoBoxId(shell::kTxtConnListUnreadable);
  }
  // A connection read otherwise than written shows as it was read (without
  // its station, its name cut), and OK stores it so.
  if (!report.rowNotes.empty() && (toldDamage || shell::TakeDamagedListNotice()))
    ShowListMessage(shell::ConnectionRowsMessage(m_connections.FilePath(), report.rowNotes));
  // OnOK compares the station current after the edits with this one to decide whether the trace
  // window and the former station must be checked.
  m_startStation = m_connections.getConnectionKNo();
  if (wxWindow* del = FindWindow(shell::kCtlConnectDelete)) del->Enable(!m_singleStation);
  m_grid->SetFormatString(LangText(m_singleStation ? shell::kTxtConnHeaderSingle : shell::kTxtConnHeaderAll));
  // Data rows come after the grid's fixed rows: with one fixed row and every connection shown, the
  // grid gets kConnectionCount + 1 rows.
  m_grid->SetRows(ShownRows() + m_grid->GetFixedRows());
  FillGrid(withStates);
  SelectFirstStationRow();
  return true;
}

void CConnectSetDlg::ShowListMessage(const shell::DamagedListText& message) {
  MsgBoxIdText(message.id, message.text, MB_OK | MB_ICONINFORMATION);
}

// A list that is there but no connection list is told once; the user may
// have heard of it as the program started.
bool CConnectSetDlg::ToldAlready() {
  // For an existing regular file within the size limit the notice is taken here, so the first call
  // returns false and every later call returns true until the notice is forgotten.
  return shell::IsDamagedConnectionFile(m_connections.FilePath()) && !shell::TakeDamagedListNotice();
}

// Single-station mode shows only connection 1.
int CConnectSetDlg::ShownRows() const { return m_singleStation ? 1 : kConnectionCount; }

void CConnectSetDlg::PollOnline() {
  // The busy cursor lasts until readStateFromAmp returns.
  wxBusyCursor wait;
  m_connections.readStateFromAmp();
}

void CConnectSetDlg::FillGrid(bool withStates) {
  // Redraw is off while all rows are filled, so the grid paints once instead of once per cell.
  m_grid->SetRedraw(false);
  for (int n = 1; n <= ShownRows(); ++n) FillRow(n, withStates);
  m_grid->SetRedraw(true);
}

void CConnectSetDlg::FillRow(int n, bool withStates) {
  stConnectedSet record{};
  // The record is copied out of the list and turned into display texts by RowOfRecord; the station
  // column is written only when it is shown.
  m_connections.getInformation(n, &record);
  shell::ConnectionRow row = shell::RowOfRecord(n, record, m_singleStation, withStates, m_texts);
  m_grid->SetTextMatrix(n, kColNumber, wxString::FromUTF8(row.number));
  m_grid->SetCellChecked(n, kColNumber, GridCheck(row.check));
  m_grid->SetTextMatrix(n, kColState, wxString::FromUTF8(row.state));
  m_grid->SetTextMatrix(n, kColName, wxString::FromUTF8(row.name));
  if (!m_singleStation) m_grid->SetTextMatrix(n, kColStation, wxString::FromUTF8(row.station));
}

void CConnectSetDlg::SelectFirstStationRow() {
  // Falls back to row 1 when no shown record has a station number above zero.
  int row = 1;
  for (int n = 1; n <= ShownRows(); ++n) {
    stConnectedSet record{};
    m_connections.getInformation(n, &record);
    if (record.stationNo > 0) {
      row = n;
      break;
    }
  }
  m_grid->SetRow(row);
  m_grid->SetCol(kColNumber);
}

std::vector<shell::ConnectionRow> CConnectSetDlg::RowsOfGrid() const {
  std::vector<shell::ConnectionRow> rows;
  // Reads only the grid's cells, never m_connections, so TakeRows sees the edits exactly as they
  // stand on screen.
  for (int n = 1; n <= ShownRows(); ++n) {
    shell::ConnectionRow row;
    row.check = RowCheckOf(m_grid->GetCellChecked(n, kColNumber));
    row.number = m_grid->GetTextMatrix(n, kColNumber).utf8_string();
    row.state = m_grid->GetTextMatrix(n, kColState).utf8_string();
    row.name = m_grid->GetTextMatrix(n, kColName).utf8_string();
    if (!m_singleStation) row.station = m_grid->GetTextMatrix(n, kColStation).utf8_string();
    rows.push_back(row);
  }
  return rows;
}

bool CConnectSetDlg::TakeGrid(std::vector<int>* notKept) {
  // On refusal the message is shown and the failing row becomes current and selected, while the
  // grid keeps every edit.
  shell::TakeResult result = shell::TakeRows(RowsOfGrid(), m_connections, m_singleStation, m_texts);
  if (notKept) *notKept = result.notKept;
  if (result.ok) return true;
  InfoBoxId(result.message);
  ShowRow(result.failingRow);
  return false;
}

// The row a refusal is about becomes the selected one: the cursor alone
// would leave the highlight on the row the user clicked last.
void CConnectSetDlg::ShowRow(int row) {
  m_grid->SetRow(row);
  m_grid->ClearSelection();
  // SelectRow and MakeCellVisible are given the row less the fixed rows, while SetRow takes it as
  // it stands: with one fixed row, row 3 is selected as 2.
  m_grid->SelectRow(row - m_grid->GetFixedRows());
  m_grid->MakeCellVisible(row - m_grid->GetFixedRows(), 0);
}

void CConnectSetDlg::EditRow() {
  if (m_services.IsAnyToolWindowOpen()) {
    InfoBoxId(shell::kTxtConnToolWindowsOpen);
    return;
  }
  int row = m_grid->GetRow();
  // The row must be between 1 and both ShownRows and kLastRowCommand; otherwise nothing happens.
  if (row < 1 || row > kLastRowCommand || row > ShownRows()) return;
  int station = 0;
  // The single-station grid has no station column, so the station comes from the list's record.
  // Otherwise the station is parsed from the grid, and text without a number, which atoi reads as
  // 0, starts the entry at station 1.
  if (m_singleStation) {
    stConnectedSet record{};
    m_connections.getInformation(row, &record);
    station = record.stationNo;
  } else {
    station = std::atoi(m_grid->GetTextMatrix(row, kColStation).utf8_string().c_str());
    if (station == 0) station = 1;
  }
  CInverterEntryDlg entry(this);
  entry.Setup(row, m_grid->GetTextMatrix(row, kColName).utf8_string(), station, m_singleStation);
  if (entry.ShowModal() != wxID_OK) return;
  int chosen = entry.GetStation();
  // A station outside 1 to 255 leaves the row untouched even after OK in the entry dialog.
  if (chosen < 1 || chosen > 255) return;
  m_grid->SetTextMatrix(row, kColName, wxString::FromUTF8(entry.GetEntryName()));
  if (!m_singleStation) {
    // Editing a row ticks its in-use box, and the state column gets m_texts.inUse.
    m_grid->SetCellChecked(row, kColNumber, CellCheck::kChecked);
    m_grid->SetTextMatrix(row, kColStation, wxString::Format("%d", chosen));
  }
  m_grid->SetTextMatrix(row, kColState, wxString::FromUTF8(m_texts.inUse));
  // The edited grid is taken at once; a refusal shows its message and selects the row but leaves
  // the edits in the grid.
  TakeGrid();
}

void CConnectSetDlg::DeleteRow() {
  int row = m_grid->GetRow();
  if (row < 1 || row > kLastRowCommand || row > ShownRows()) return;
  std::string question = platform::CheckedFormat(LangText(shell::kTxtConnDeleteQuestion), "No.%d", "d", row);
  if (MsgBoxIdText(shell::kTxtConnDeleteQuestion, question, MB_OKCANCEL) != IDOK) return;
  stConnectedSet cleared{};
  cleared.stationNo = -1;
  m_connections.setConntectionInf(row, &cleared);
  // Only the deleted row is shown anew: the other rows keep what the user
  // changed and the list has not taken yet.
  FillRow(row, false);
}

void CConnectSetDlg::PollStates() {
  // The grid is taken first, so the list being polled holds the user's edits; a refused row stops
  // the poll.
  if (!TakeGrid()) return;
  PollOnline();
  // Only the states change; the other columns stay as the user left them.
  for (int n = 1; n <= ShownRows(); ++n) {
    stConnectedSet record{};
    m_connections.getInformation(n, &record);
    shell::ConnectionRow row = shell::RowOfRecord(n, record, m_singleStation, true, m_texts);
    m_grid->SetTextMatrix(n, kColState, wxString::FromUTF8(row.state));
  }
}

// A row given a station but no name keeps its record as read: the user
// learns which rows lose their changes before the list is written, and
// may go back to name them.
bool CConnectSetDlg::ConfirmRowsNotKept(const std::vector<int>& rows) {
  std::string names;
  // Rows 3 and 7 give "No.3, No.7".
  for (int row : rows) names += (names.empty() ? "No." : ", No.") + std::to_string(row);
  const std::string text =
      platform::CheckedFormat(LangText(shell::kTxtConnRowsNotKept), "Not kept: %s", "s", names.c_str());
  if (MsgBoxIdText(shell::kTxtConnRowsNotKept, text, MB_OKCANCEL | MB_ICONWARNING) == IDOK) return true;
  // On Cancel the first row not kept becomes current and selected.
  ShowRow(rows.front());
  return false;
}

void CConnectSetDlg::OnEditRow(wxCommandEvent&) { EditRow(); }
void CConnectSetDlg::OnDeleteRow(wxCommandEvent&) { DeleteRow(); }
void CConnectSetDlg::OnPollStates(wxCommandEvent&) { PollStates(); }

void CConnectSetDlg::OnOK(wxCommandEvent&) {
  if (m_services.IsAnyToolWindowOpen()) {
    InfoBoxId(shell::kTxtConnToolWindowsOpen);
    return;
  }
  std::vector<int> notKept;
  // The grid is taken before the station comparison, so getConnectionKNo reads the list as edited;
  // a refusal keeps the dialog open.
  if (!TakeGrid(&notKept)) return;
  if (!notKept.empty() && !ConfirmRowsNotKept(notKept)) return;
  // Only a change of the current station needs the trace window closed and the former station
  // idle.
  if (m_connections.getConnectionKNo() != m_startStation) {
    if (m_services.IsTraceWindowOpen()) {
      InfoBoxId(shell::kTxtConnTraceOpenRefused);
      return;
    }
    wxBusyCursor wait;
    if (m_connections.IsProcessing(m_startStation)) {
      InfoBoxId(shell::kTxtConnFormerStationBusy);
      return;
    }
  }
  // A nonzero result keeps the dialog open with its edits after the message.
  if (m_connections.writeData() != 0) {
    InfoBoxId(shell::kTxtConnListNotWritten);
    return;
  }
  EndModal(wxID_OK);
}
