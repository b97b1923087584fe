// Page 3 of the parameter-editing window: compares the document's set with
// the drive of the station chosen below the tabs (first tab: a strip whose
// button gives the view's compare command) or with a parameter file
// (second tab). The page owns the compare list, makes it on first need,
// and fills the print block while it is the page in front.
#pragma once

#include "fnccomparelistdlg.h"
#include "parvio/printlines.h"
#include "uiescalablepage.h"

#include <wx/weakref.h>

class CFncCompareSrcDlg;
class COkCancelPage;
class CPrmEditView;
class wxNotebook;
namespace paramedit {
class CPrmDataSet;
}

class CFncComparePage : public CUieScalablePage {
 public:
  CFncComparePage(wxWindow* parent, int fileKind, CPrmEditView* owner);
  ~CFncComparePage() override;

  void Relayout() override;

  // The compare list, made hidden on first need; null for a file kind
  // other than 4 or when it cannot be made.
  CFncCompareListDlg* GetCompareList();
  CFncCompareListDlg* ExistingCompareList() const { return m_pCompareList.get(); }
  // The view's compare command: the document with the drive of the chosen station.
  void CompareWithDrive();
  // The comparison as print lines (the heading alone without one).
  void FillPrintBlock(stParaPrintBlock& block, bool shortForm) const;
  // The set's path as the comparison took it; empty without a comparison.
  std::string ComparedSetPath() const;

  paramedit::CPrmDataSet* GetDataSet() const;
  wxNotebook* GetTabs() const { return m_tabs; }
  CFncCompareSrcDlg* GetSourceDlg() const { return m_pSourceDlg; }
  COkCancelPage* GetOkCancel() const { return m_pOkCancel; }

 private:
  void OnTabKey(wxKeyEvent& event);

  wxNotebook* m_tabs = nullptr;
  int m_fileKind;
  wxWeakRef<CFncCompareListDlg> m_pCompareList;
  CFncCompareSrcDlg* m_pSourceDlg = nullptr;
  COkCancelPage* m_pOkCancel = nullptr;
  CPrmEditView* m_pOwner;
};
