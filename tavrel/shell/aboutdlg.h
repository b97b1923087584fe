// The about box: the product name, maker and version that the installation
// keeps in the program's registry key.
#pragma once

#include <wx/dialog.h>

class CAboutDlg : public wxDialog {
 public:
  explicit CAboutDlg(wxWindow* parent);
  bool IsLoaded() const { return m_loaded; }
  int ShowModal() override;

 private:
  void FillFromRegistry();
  bool m_loaded = false;
};
