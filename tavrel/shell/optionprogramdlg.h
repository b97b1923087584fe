// The option program dialog (template 326, command 32924): starts an
// outside program with arguments, chosen from the list of programs started
// before (combo box 11030, kept in "LoaderSetting.INI" [OptionFolder]) or
// typed or browsed for (button 2414). The program is started from an
// argument list without a shell, in the tool's program folder; one that
// cannot be started gets message 14192 and the dialog stays open; one that
// started closes the dialog, also when the list could not keep it (told).
#pragma once

#include <wx/dialog.h>

#include <vector>

#include "shell/core/optionprograms.h"

class wxComboBox;

class COptionProgramDlg : public wxDialog {
 public:
  explicit COptionProgramDlg(wxWindow* parent);

  bool IsLoaded() const { return m_loaded; }
  int ShowModal() override;

  // The dialog's commands.
  void Browse();
  // Starts the line; true when the dialog may close: nothing was to start,
  // or the program started.
  bool StartChosen();

 private:
  void Initialise();
  bool IsListed(const wxString& line) const;
  void OnBrowse(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);

  bool m_loaded = false;
  wxComboBox* m_list = nullptr;
  std::vector<shell::OptionProgram> m_entries;

  wxDECLARE_EVENT_TABLE();
};
