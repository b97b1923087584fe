#include "prmsavemodifieddlg.h"

#include <wx/artprov.h>
#include <wx/checkbox.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include "paramedit/core/paramids.h"
#include "shell/messages.h"
#include "textformat.h"
#include "wxresources.h"

using namespace paramedit;

wxBEGIN_EVENT_TABLE(CPrmSaveModifiedDlg, wxDialog)
  EVT_BUTTON(wxID_OK, CPrmSaveModifiedDlg::OnOK)
  EVT_BUTTON(kIdSaveModifiedNo, CPrmSaveModifiedDlg::OnNo)
wxEND_EVENT_TABLE()

CPrmSaveModifiedDlg::CPrmSaveModifiedDlg(wxWindow* parent) : m_name(platform::ui::LoadText(kTxtUntitledName)) {
  m_loaded = wxXmlResource::Get()->LoadDialog(this, parent, wxString::Format("%d", kDlgSaveModified));
}

int CPrmSaveModifiedDlg::ShowModal() {
  if (!m_loaded) return wxID_CANCEL;
  return wxDialog::ShowModal();
}

bool CPrmSaveModifiedDlg::TransferDataToWindow() {
  const std::string question = platform::CheckedFormat(LangText(kTxtSaveModifiedQuestion), "%s", "s",
                                                       m_name.utf8_string().c_str());
  if (auto* text = dynamic_cast<wxStaticText*>(FindWindow(kIdSaveModifiedName))) text->SetLabel(wxString::FromUTF8(question));
  if (auto* text = dynamic_cast<wxStaticText*>(FindWindow(kIdSaveModifiedDriveText)))
    text->SetLabel(platform::ui::LoadText(m_writeToDrive ? kTxtWillWriteDrive : kTxtWillNotWriteDrive));
  if (auto* text = dynamic_cast<wxStaticText*>(FindWindow(kIdSaveModifiedFileText)))
    text->SetLabel(platform::ui::LoadText(m_saveToFile ? kTxtWillSaveFile : kTxtWillNotSaveFile));
  if (auto* box = dynamic_cast<wxCheckBox*>(FindWindow(kIdWriteToDrive))) box->SetValue(m_writeToDrive != 0);
  if (auto* box = dynamic_cast<wxCheckBox*>(FindWindow(kIdSaveToFile))) box->SetValue(m_saveToFile != 0);
  if (auto* icon = dynamic_cast<wxStaticBitmap*>(FindWindow(kIdSaveModifiedIcon)))
    icon->SetBitmap(wxArtProvider::GetBitmap(wxART_WARNING, wxART_MESSAGE_BOX));
  SetTitle(wxString::FromUTF8(AppTitle()));
  Layout();
  Fit();
  return true;
}

bool CPrmSaveModifiedDlg::TransferDataFromWindow() {
  if (auto* box = dynamic_cast<wxCheckBox*>(FindWindow(kIdWriteToDrive))) m_writeToDrive = box->GetValue() ? 1 : 0;
  if (auto* box = dynamic_cast<wxCheckBox*>(FindWindow(kIdSaveToFile))) m_saveToFile = box->GetValue() ? 1 : 0;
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
