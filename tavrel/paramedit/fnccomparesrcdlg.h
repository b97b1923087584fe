// The compare page's file pane: the user names a parameter file (typed or
// chosen), and Compare compares the document's set with it in the page's
// compare list.
#pragma once

#include <string>

#include "uiescalabledialog.h"

class CFncComparePage;
class wxTextCtrl;

class CFncCompareSrcDlg : public CUieScalableDialog {
 public:
  CFncCompareSrcDlg(int fileKind, CFncComparePage* page);

  bool CreateInside(wxWindow* parent);
  void Relayout() override;

  wxTextCtrl* GetPathEdit() const { return m_path; }
  // What the buttons do.
  void Browse();
  bool Compare();

 private:
  void OnBrowse(wxCommandEvent& event);
  void OnCompare(wxCommandEvent& event);

  int m_fileKind;
  CFncComparePage* m_pPage;
  wxTextCtrl* m_path = nullptr;
};
