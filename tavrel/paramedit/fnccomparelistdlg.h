// The window that shows a comparison: one row per function code that
// differs between the document's set and the other side (a drive or a
// parameter file), exists on one side only, or that the drive would not
// give. It runs the comparison again, exports the rows as a text report or
// a CSV file, and shows a selected row's code in the information window.
// The compare page creates it hidden and keeps it until the page goes.
#pragma once

#include <wx/dialog.h>

#include <string>

#include "paramedit/core/compare.h"

class CPrmEditView;
class wxListCtrl;
class wxListEvent;
class wxStaticText;

class CFncCompareListDlg : public wxDialog {
 public:
  CFncCompareListDlg(int fileKind, CPrmEditView* owner);

  // Makes the window from its template as a modeless window of parent,
  // hidden; false when the template cannot be loaded.
  bool CreateFromTemplate(wxWindow* parent);

  // Sets both sides and runs the comparison; true when it succeeded.
  bool RunCompare(paramedit::CPrmDataSet* set, const std::string& path, int connection);
  // Runs again with the same sides.
  bool RunAgain();
  // Writes the rows to path (text report, or CSV by the extension).
  bool ExportTo(const std::string& path);

  const paramedit::CompareSession& Session() const { return m_session; }
  int GetRowCount() const { return static_cast<int>(m_session.Rows().size()); }
  wxListCtrl* GetList() const { return m_list; }
  wxString GetStatusText() const;
  wxString GetSidesText() const;

 private:
  bool Run();
  void ShowResults();
  void FillList();
  void OnAgain(wxCommandEvent& event);
  void OnExport(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnItemChanged(wxListEvent& event);

  int m_fileKind;
  CPrmEditView* m_pOwner;
  bool m_filling = true;
  paramedit::CompareSession m_session;
  wxListCtrl* m_list = nullptr;
  wxStaticText* m_sides = nullptr;
  wxStaticText* m_status = nullptr;
  wxWindow* m_again = nullptr;
  wxWindow* m_export = nullptr;
};
