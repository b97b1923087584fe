// The question before a changed parameter document closes: write the set
// to the drive, save it to a file, both or neither. "No" closes without
// either once the user confirms.
#pragma once

#include <wx/dialog.h>

class wxCheckBox;

class CPrmSaveModifiedDlg : public wxDialog {
 public:
  explicit CPrmSaveModifiedDlg(wxWindow* parent);

  int ShowModal() override;

  int m_saveToFile = 0;
  int m_writeToDrive = 0;
  wxString m_name;

 private:
  bool TransferDataToWindow() override;
  bool TransferDataFromWindow() override;
  void OnOK(wxCommandEvent& event);
  void OnNo(wxCommandEvent& event);

  bool m_loaded = false;

  wxDECLARE_EVENT_TABLE();
};
