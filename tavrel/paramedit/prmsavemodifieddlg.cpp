#include "prmsavemodifieddlg.h"

#include <wx/artprov.h>
#include <algorithm>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "dialogs.h"
#include "paramedit/core/paramids.h"
#include "shell/core/messages.h"
#include "textformat.h"
#include "wxresources.h"

using namespace paramedit;

wxBEGIN_EVENT_TABLE(CPrmSaveModifiedDlg, wxDialog)
  EVT_BUTTON(wxID_OK, CPrmSaveModifiedDlg::OnOK)
  EVT_BUTTON(kIdSaveModifiedNo, CPrmSaveModifiedDlg::OnNo)
  EVT_CHECKBOX(kIdWriteToDrive, CPrmSaveModifiedDlg::OnBox)
  EVT_CHECKBOX(kIdSaveToFile, CPrmSaveModifiedDlg::OnBox)
wxEND_EVENT_TABLE()

CPrmSaveModifiedDlg::CPrmSaveModifiedDlg(wxWindow* parent) : m_name(platform::ui::LoadText(kTxtUntitledName)) {
  using platform::ui::FindControl;
  m_loaded = platform::ui::LoadDialog(this, parent, kDlgSaveModified) &&
             (m_question = FindControl<wxStaticText>(this, kIdSaveModifiedName)) != nullptr &&
             (m_driveText = FindControl<wxStaticText>(this, kIdSaveModifiedDriveText)) != nullptr &&
             (m_fileText = FindControl<wxStaticText>(this, kIdSaveModifiedFileText)) != nullptr &&
             (m_driveBox = FindControl<wxCheckBox>(this, kIdWriteToDrive)) != nullptr &&
             (m_fileBox = FindControl<wxCheckBox>(this, kIdSaveToFile)) != nullptr &&
             (m_icon = FindControl<wxStaticBitmap>(this, kIdSaveModifiedIcon)) != nullptr;
}

int CPrmSaveModifiedDlg::ShowModal() {
  if (!m_loaded) return wxID_CANCEL;
  return wxDialog::ShowModal();
}

namespace {
// The widest the dialog grows: the first size of the main window, and never
// more than the screen it opens on, so that its buttons stay in reach
// whatever the name it shows.
constexpr int kWidestDialog = 800;

wxString Question(const wxString& name) {
  return wxString::FromUTF8(
      platform::CheckedFormat(LangText(kTxtSaveModifiedQuestion), "%s", "s", name.utf8_string().c_str()));
}
}  // namespace

int CPrmSaveModifiedDlg::WidestDialog() const {
  const int shown = wxDisplay::GetFromWindow(GetParent() ? GetParent() : this);
  const wxRect area = wxDisplay(shown == wxNOT_FOUND ? 0u : static_cast<unsigned>(shown)).GetClientArea();
  return std::min(kWidestDialog, area.width);
}

wxString CPrmSaveModifiedDlg::ShownName(int room) const {
  // A long name gives up its middle: its start and its extension are what
  // tell one file from another. The whole name stays in the tooltip.
  wxClientDC dc(m_question);
  dc.SetFont(m_question->GetFont());
  return wxControl::Ellipsize(m_name, dc, wxELLIPSIZE_MIDDLE, std::max(room, dc.GetTextExtent("W...W").x),
                              wxELLIPSIZE_FLAGS_NONE);
}

bool CPrmSaveModifiedDlg::TransferDataToWindow() {
  if (!m_loaded) return false;
  m_driveBox->SetValue(m_writeToDrive != 0);
  m_fileBox->SetValue(m_saveToFile != 0);
  SayWhatWillHappen();
  m_icon->SetBitmap(wxArtProvider::GetBitmap(wxART_WARNING, wxART_MESSAGE_BOX));
  SetTitle(wxString::FromUTF8(AppTitle()));
  m_question->SetLabel(Question(wxString()));
  Layout();
  Fit();
  // What the question has beside the name: the icon, the borders, the frame
  // and the question's own words.
  const int widest = WidestDialog();
  const wxSizer* column = m_question->GetContainingSizer();
  const int beside = GetSize().x - (column ? column->GetSize().x : m_question->GetSize().x);
  int room = widest - beside - m_question->GetTextExtent(Question(wxString())).x;
  // The toolkit's measure of a label and of a text may differ by a few
  // pixels: what is still too wide comes off the name again.
  for (int pass = 0; pass < 4; ++pass) {
    m_question->SetLabel(Question(ShownName(room)));
    Layout();
    Fit();
    const int over = GetSize().x - widest;
    if (over <= 0) break;
    room -= over;
  }
  m_question->SetToolTip(Question(m_name));
  return true;
}

bool CPrmSaveModifiedDlg::TransferDataFromWindow() {
  if (!m_loaded) return false;
  m_writeToDrive = m_driveBox->GetValue() ? 1 : 0;
  m_saveToFile = m_fileBox->GetValue() ? 1 : 0;
  return true;
}

void CPrmSaveModifiedDlg::SayWhatWillHappen() {
  m_driveText->SetLabel(platform::ui::LoadText(m_driveBox->GetValue() ? kTxtWillWriteDrive : kTxtWillNotWriteDrive));
  m_fileText->SetLabel(platform::ui::LoadText(m_fileBox->GetValue() ? kTxtWillSaveFile : kTxtWillNotSaveFile));
}

void CPrmSaveModifiedDlg::OnBox(wxCommandEvent&) {
  // Each sentence says what its box will do as it is now ticked.
  SayWhatWillHappen();
  Layout();
}

void CPrmSaveModifiedDlg::OnOK(wxCommandEvent&) {
  TransferDataFromWindow();
  EndModal(wxID_OK);
}

void CPrmSaveModifiedDlg::OnNo(wxCommandEvent&) {
  if (MsgBoxId(kTxtDiscardConfirm, MB_OKCANCEL | MB_ICONWARNING) != IDOK) return;
  m_saveToFile = 0;
  m_writeToDrive = 0;
  EndModal(wxID_OK);
}
