// The multi-monitor's item choice: every item that may be chosen, checked
// when it is shown; OK keeps the choice in "LoaderSetting.INI".
#pragma once

#include <wx/dialog.h>

#include <vector>

#include "monitor/core/multimonitordata.h"

class wxCheckListBox;

class CMultiMonitorItemDlg : public wxDialog {
 public:
  explicit CMultiMonitorItemDlg(wxWindow* parent);

  bool IsLoaded() const { return m_loaded; }
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  bool TransferDataToWindow() override;
  bool TransferDataFromWindow() override;

 private:
  bool m_loaded = false;
  wxCheckListBox* m_list = nullptr;
  std::vector<monitor::MultiMonitorItem> m_items;
};
