#include "fnccomparelistdlg.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "dialogs.h"
#include "paramedit/core/codeinformation.h"
#include "paramedit/core/host.h"
#include "paramedit/core/paramids.h"
#include "paramedit/core/prmdataset.h"
#include "prmeditview.h"
#include "shell/core/messages.h"
#include "shell/core/messageservice.h"
#include "textformat.h"

using namespace paramedit;

namespace {
constexpr int kColumnCode = 0;
constexpr int kColumnSource = 1;
constexpr int kColumnDest = 2;
const wxColour kUnreadColour(0xB0, 0x00, 0x00);

wxString FromUtf8(const std::string& text) { return wxString::FromUTF8(text); }
}  // namespace

CFncCompareListDlg::CFncCompareListDlg(int fileKind, CPrmEditView* owner) : m_fileKind(fileKind), m_pOwner(owner) {}

bool CFncCompareListDlg::CreateFromTemplate(wxWindow* parent) {
  using platform::ui::FindControl;
  if (!platform::ui::LoadDialog(this, parent, kTplCompareList)) return false;
  m_list = FindControl<wxListCtrl>(this, kIdCompareListRows);
  m_sides = FindControl<wxStaticText>(this, kIdCompareListSides);
  m_status = FindControl<wxStaticText>(this, kIdCompareListStatus);
  m_again = FindControl<wxButton>(this, kIdCompareListAgain);
  m_export = FindControl<wxButton>(this, kIdCompareListExport);
  if (!m_list || !m_sides || !m_status || !m_again || !m_export) return false;
  m_list->AppendColumn(FromUtf8(Text(kTxtCompareColumnCode)), wxLIST_FORMAT_LEFT, FromDIP(kCompareColumnCodeWidth));
  m_list->AppendColumn(FromUtf8(Text(kTxtCompareColumnSource)), wxLIST_FORMAT_LEFT,
                       FromDIP(kCompareColumnValueWidth));
  m_list->AppendColumn(FromUtf8(Text(kTxtCompareColumnDest)), wxLIST_FORMAT_LEFT, FromDIP(kCompareColumnValueWidth));
  Bind(wxEVT_BUTTON, &CFncCompareListDlg::OnAgain, this, kIdCompareListAgain);
  Bind(wxEVT_BUTTON, &CFncCompareListDlg::OnExport, this, kIdCompareListExport);
  Bind(wxEVT_BUTTON, &CFncCompareListDlg::OnCancel, this, wxID_CANCEL);
  Bind(wxEVT_CLOSE_WINDOW, &CFncCompareListDlg::OnClose, this);
  m_list->Bind(wxEVT_LIST_ITEM_SELECTED, &CFncCompareListDlg::OnItemChanged, this);
  return true;
}

bool CFncCompareListDlg::RunCompare(CPrmDataSet* set, const std::string& path, int connection) {
  m_session.SetSides(set, path, connection);
  return Run();
}

bool CFncCompareListDlg::RunAgain() {
  if (!m_session.DataSet()) return false;
  return Run();
}

bool CFncCompareListDlg::Run() {
  SetTitle(FromUtf8(Text(kTxtCompareWindowTitle)));
  // A run that does not come through (stopped, or a side failed) leaves
  // the last comparison's rows, and its line says what they are.
  const wxString shown = m_status ? m_status->GetLabel() : wxString();
  if (m_status) m_status->SetLabel(FromUtf8(Text(kTxtCompareRunning)));
  CompareSession::Outcome outcome;
  {
    wxBusyCursor wait;
    outcome = m_session.Run();
  }
  if (m_sides) m_sides->SetLabel(FromUtf8(m_session.SidesText()));
  if (!outcome.ok) {
    if (m_status) m_status->SetLabel(shown);
    // The status itself is not shown: the text says which side failed.
    if (outcome.contextText == kTxtCompareNoMemory) InfoBoxId(outcome.contextText);
    else if (outcome.contextText) InfoBoxIdType(outcome.contextText, MB_OK | MB_ICONINFORMATION);
    return false;
  }
  ShowResults();
  Show();
  Raise();
  return true;
}

void CFncCompareListDlg::ShowResults() {
  FillList();
  m_list->Show();
  m_again->Show();
  m_export->Show();
  m_status->SetLabel(FromUtf8(m_session.ResultText()));
  Layout();
}

void CFncCompareListDlg::FillList() {
  m_filling = true;
  m_list->Freeze();
  m_list->DeleteAllItems();
  const auto& rows = m_session.Rows();
  for (size_t i = 0; i < rows.size(); ++i) {
    const CompareRow& row = rows[i];
    const long item = m_list->InsertItem(static_cast<long>(i),
                                         FromUtf8(platform::Format("%3s: %s", row.name.c_str(), row.title.c_str())));
    m_list->SetItemData(item, static_cast<long>(i + 1));
    m_list->SetItem(item, kColumnSource, FromUtf8(row.source));
    m_list->SetItem(item, kColumnDest, FromUtf8(row.dest));
    if (row.unread) m_list->SetItemTextColour(item, kUnreadColour);
  }
  m_list->Thaw();
  m_filling = false;
  m_list->SetFocus();
  if (m_list->GetItemCount() > 0) {
    long focused = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    m_list->SetItemState(focused < 0 ? 0 : focused, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
  }
}

wxString CFncCompareListDlg::GetStatusText() const { return m_status ? m_status->GetLabel() : wxString(); }
wxString CFncCompareListDlg::GetSidesText() const { return m_sides ? m_sides->GetLabel() : wxString(); }

bool CFncCompareListDlg::ExportTo(const std::string& path) {
  if (m_session.Export(path) == 0) return true;
  // A report that was not written must not pass for one that was.
  MsgBoxIdText(kTxtCompareExportFailed,
               platform::CheckedFormat(LangText(kTxtCompareExportFailed), "The comparison could not be saved as \"%s\".",
                                       "s", path.c_str()),
               MB_OK | MB_ICONWARNING);
  return false;
}

void CFncCompareListDlg::OnAgain(wxCommandEvent&) {
  // The window is one of the parameter window's commands: a value still
  // being typed into its table is compared as Return would take it, and a
  // value the cell refuses leaves the last comparison as it is.
  if (m_pOwner && !m_pOwner->BeforeCommand(kIdCompareListAgain)) return;
  RunAgain();
}

void CFncCompareListDlg::OnExport(wxCommandEvent&) {
  FileRequest request;
  request.save = true;
  request.filter = LangText(kTxtCompareExportFilter);
  request.defaultExt = "cmp";
  request.overwritePrompt = true;
  request.owner = this;
  if (CPrmEditDoc* doc = m_pOwner ? m_pOwner->GetPrmDocument() : nullptr) request.folder = doc->SaveFolder();
  const std::string path = GetMessageService().ChooseFile(request);
  if (!path.empty()) ExportTo(path);
}

// Closing keeps the comparison's rows: the compare page prints them, and a
// printed comparison without them would read as one that found nothing.
// The next comparison replaces them.
void CFncCompareListDlg::OnCancel(wxCommandEvent&) { Hide(); }

void CFncCompareListDlg::OnClose(wxCloseEvent& event) {
  // The page keeps the window for the next comparison; only the
  // application's end destroys it with the page.
  if (!event.CanVeto()) {
    event.Skip();
    return;
  }
  Hide();
}

void CFncCompareListDlg::OnItemChanged(wxListEvent& event) {
  event.Skip();
  if (m_fileKind != kCompareFileKind || m_filling || !HasCodeInformation() || !m_session.DataSet()) return;
  const int row = static_cast<int>(event.GetData()) - 1;
  const int index = m_session.EntryIndexOfRow(row);
  if (index > 0) ShowCodeInformation(index, *m_session.DataSet());
}
