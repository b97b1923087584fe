// The initialization-mode dialog (template 327): the drive initialization
// modes of "Kemrin.INI" [InitializationMode] that the document's set type
// and the concealed levels allow, in a list (control 11030). The parameter
// view writes the chosen function kind and value to the drive.
#pragma once

#include <wx/dialog.h>

#include <vector>

#include "shell/core/initmodes.h"

class wxChoice;


class CInitModeDlg : public wxDialog {
 public:
  // setType: the set type of the owner view's parameter set; -1 without
  // an owner view.
  CInitModeDlg(wxWindow* ownerView, int setType);

  bool IsLoaded() const { return m_loaded; }
  int ShowModal() override;
  // After the dialog ended with OK: the value to write, the function kind
  // in *funcKind.
  int GetSelection(int* funcKind) const;

 private:
  void Initialise();
  void OnOK(wxCommandEvent& event);

  bool m_loaded = false;
  int m_setType;
  int m_chosen = -1;
  std::vector<shell::InitModeEntry> m_entries;
  wxChoice* m_list = nullptr;

  wxDECLARE_EVENT_TABLE();
};
