// The table's shown columns: a check item for each switchable column of
// the function-code table (5 to 16 and the set's extra definition columns),
// kept in the user's settings as a hexadecimal mask.
#pragma once

#include <wx/dialog.h>

#include <cstdint>

#include "parvio/paraset.h"

class wxCheckListBox;

class CPrmColumnDlg : public wxDialog {
 public:
  CPrmColumnDlg(wxWindow* parent, const stParaSet& set);

  int ShowModal() override;
  bool IsLoaded() const { return m_loaded; }
  wxCheckListBox* GetList() const { return m_list; }

  // The mask the user keeps (all columns when there is none).
  static uint32_t StoredMask();
  // The items' count for a set: the fixed ones and its extra columns.
  static int ItemCount(const stParaSet& set);

 private:
  bool TransferDataToWindow() override;
  bool TransferDataFromWindow() override;

  const stParaSet& m_set;
  bool m_loaded = false;
  wxCheckListBox* m_list = nullptr;
};
