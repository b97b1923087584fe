// The question before a changed parameter document closes: write the set
// to the drive, save it to a file, both or neither. "No" closes without
// either once the user confirms.
#pragma once

#include <wx/dialog.h>

class wxCheckBox;
class wxStaticBitmap;
class wxStaticText;

class CPrmSaveModifiedDlg : public wxDialog {
 public:
  explicit CPrmSaveModifiedDlg(wxWindow* parent);

  int ShowModal() override;

  int m_saveToFile = 0;
  int m_writeToDrive = 0;
  wxString m_name;

 private:
  bool TransferDataToWindow() override;
  // The widest the dialog may be on the screen it opens on.
  int WidestDialog() const;
  // The name as the question shows it: shortened to what fits the room.
  wxString ShownName(int room) const;
  bool TransferDataFromWindow() override;
  void OnOK(wxCommandEvent& event);
  void OnNo(wxCommandEvent& event);
  void OnBox(wxCommandEvent& event);
  // The two sentences from the boxes as they are ticked.
  void SayWhatWillHappen();

  bool m_loaded = false;
  wxStaticText* m_question = nullptr;
  wxStaticText* m_driveText = nullptr;
  wxStaticText* m_fileText = nullptr;
  wxCheckBox* m_driveBox = nullptr;
  wxCheckBox* m_fileBox = nullptr;
  wxStaticBitmap* m_icon = nullptr;

  wxDECLARE_EVENT_TABLE();
};
