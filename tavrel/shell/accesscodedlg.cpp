#include "accesscodedlg.h"

#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "messages.h"
#include "shellids.h"

CAccessCodeDlg::CAccessCodeDlg(wxWindow* parent) {
  m_loaded = wxXmlResource::Get()->LoadDialog(this, parent, wxString::Format("%d", shell::kIddAccessCode));
  if (m_loaded) m_edit = wxDynamicCast(FindWindow(shell::kCtlAccessCode), wxTextCtrl);
}

int CAccessCodeDlg::ShowModal() {
  if (!m_loaded || !m_edit) return wxID_CANCEL;
  m_edit->SetFocus();
  return wxDialog::ShowModal();
}

std::string CAccessCodeDlg::GetEntered() const { return m_edit ? m_edit->GetValue().utf8_string() : std::string(); }

int RunAccessCodePrompt(const std::optional<shell::AccessCodeHash>& expected, wxWindow* parent) {
  if (!expected) {
    InfoBoxId(shell::kTxtAccessCodeNotSet);
    return shell::kAccessCancelled;
  }
  CAccessCodeDlg prompt(parent);
  if (prompt.ShowModal() != wxID_OK) return shell::kAccessCancelled;
  // A language module withholds a level by carrying its code as this text.
  std::string withheld = LangText(shell::kTxtAccessLevelWithheldCode);
  if (!withheld.empty() && shell::AccessCodeMatches(*expected, withheld)) {
    InfoBoxId(shell::kTxtAccessLevelWithheld);
    return shell::kAccessCancelled;
  }
  if (shell::AccessCodeMatches(*expected, prompt.GetEntered())) return shell::kAccessRight;
  InfoBoxId(shell::kTxtAccessCodeWrong);
  return shell::kAccessWrong;
}
