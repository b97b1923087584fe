// The access-code prompt (template 10277): one masked entry field. The
// main frame runs it through RunAccessCodePrompt before it switches a
// concealed function-code level on.
#pragma once

#include <wx/dialog.h>

#include <string>

#include "shell/core/accesscode.h"

class wxTextCtrl;

class CAccessCodeDlg : public wxDialog {
 public:
  explicit CAccessCodeDlg(wxWindow* parent);

  bool IsLoaded() const { return m_loaded; }
  // The entry field (control 11904) has the focus when the prompt opens.
  int ShowModal() override;
  // The text as entered.
  std::string GetEntered() const;

 private:
  bool m_loaded = false;
  wxTextCtrl* m_edit = nullptr;
};

namespace shell {
// Results of the prompt.
inline constexpr int kAccessRight = 1;
inline constexpr int kAccessCancelled = 2;
inline constexpr int kAccessWrong = 7;
}  // namespace shell

// Asks for the access code of a level whose stored code is expected:
// kAccessRight for the right code, kAccessWrong (after message 15436) for
// a wrong one, kAccessCancelled when the user cancelled, the language
// module withholds the level (message 15483) or the installation has no
// code for it (a message says so; nothing is asked).
int RunAccessCodePrompt(const std::optional<shell::AccessCodeHash>& expected, wxWindow* parent);
