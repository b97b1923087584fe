/*
 * Shows the access-code prompt and compares what was entered with a stored hash, answering with
 * the shell's access results.
 */
#include "shell/accesscodedlg.h"

#include <wx/textctrl.h>

#include "dialogs.h"
#include "shell/core/messages.h"
#include "shell/core/shellids.h"

CAccessCodeDlg::CAccessCodeDlg(wxWindow* parent) {
  m_loaded = platform::ui::LoadDialog(this, parent, shell::kIddAccessCode);
  if (m_loaded) m_edit = platform::ui::FindControl<wxTextCtrl>(this, shell::kCtlAccessCode);
}

int CAccessCodeDlg::ShowModal() {
  // Without the loaded template or its entry field, the prompt counts as cancelled.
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
  // This runs after the user has confirmed. When the language text matches the expected code, the
  // level is refused whatever was typed; an empty text skips this check.
  if (!withheld.empty() && shell::AccessCodeMatches(*expected, withheld)) {
    InfoBoxId(shell::kTxtAccessLevelWithheld);
    return shell::kAccessCancelled;
  }
  if (shell::AccessCodeMatches(*expected, prompt.GetEntered())) return shell::kAccessRight;
  InfoBoxId(shell::kTxtAccessCodeWrong);
  return shell::kAccessWrong;
}
