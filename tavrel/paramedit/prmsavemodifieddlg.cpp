#include "prmsavemodifieddlg.h"

#include <wx/artprov.h>
#include <wx/checkbox.h>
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

bool CPrmSaveModifiedDlg::TransferDataToWindow() {
  const std::string question = platform::CheckedFormat(LangText(kTxtSaveModifiedQuestion), "%s", "s",
                                                       m_name.utf8_string().c_str());
  if (!m_loaded) return false;
  m_question->SetLabel(wxString::FromUTF8(question));
  m_driveText->SetLabel(platform::ui::LoadText(m_writeToDrive ? kTxtWillWriteDrive : kTxtWillNotWriteDrive));
  m_fileText->SetLabel(platform::ui::LoadText(m_saveToFile ? kTxtWillSaveFile : kTxtWillNotSaveFile));
  m_driveBox->SetValue(m_writeToDrive != 0);
  m_fileBox->SetValue(m_saveToFile != 0);
  m_icon->SetBitmap(wxArtProvider::GetBitmap(wxART_WARNING, wxART_MESSAGE_BOX));
  SetTitle(wxString::FromUTF8(AppTitle()));
  Layout();
  Fit();
  return true;
}

bool CPrmSaveModifiedDlg::TransferDataFromWindow() {
  if (!m_loaded) return false;
  m_writeToDrive = m_driveBox->GetValue() ? 1 : 0;
  m_saveToFile = m_fileBox->GetValue() ? 1 : 0;
  return true;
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
