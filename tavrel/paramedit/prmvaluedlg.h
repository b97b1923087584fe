// The value of one function code, typed or stepped with a spin by the
// code's scale; OK only with a value the code takes.
#pragma once

#include <wx/dialog.h>

#include "paramedit/core/chartmodel.h"

class CNumSpinCtrl;
class wxSpinEvent;
class wxTextCtrl;

namespace paramedit {
class CPrmDataSet;
}
class CPrmEditDoc;

class CPrmValueDlg : public wxDialog {
 public:
  // entry: the code's index in the set (1-based); the set outlives the dialog.
  CPrmValueDlg(wxWindow* parent, paramedit::CPrmDataSet* dataSet, int entry, CPrmEditDoc* document);

  int ShowModal() override;
  bool IsLoaded() const { return m_loaded; }

  // The result after OK.
  wxString m_text;
  double m_value = 0.0;
  wxString m_name;

  // One step of the spin (+1 raises the value), as its arrows do.
  void Step(int delta);
  wxTextCtrl* GetValueEdit() const { return m_edit; }

 private:
  bool TransferDataToWindow() override;
  void OnOK(wxCommandEvent& event);
  void OnSpin(wxSpinEvent& event);
  const stParaEntry* Entry() const;

  paramedit::CPrmDataSet* m_pDataSet;
  int m_entry;
  CPrmEditDoc* m_pDocument;
  bool m_loaded = false;
  wxTextCtrl* m_edit = nullptr;
  wxTextCtrl* m_nameEdit = nullptr;
  CNumSpinCtrl* m_spin = nullptr;
  int m_spinMiddle = 0;

  wxDECLARE_EVENT_TABLE();
};
