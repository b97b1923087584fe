/*
 * Loads the item-choice dialog and its check list, fills the list from the stored items, and saves
 * the user's checks back.
 */
#include "monitor/multimonitoritemdlg.h"

#include <wx/checklst.h>

#include "monitor/core/monitorids.h"
#include "dialogs.h"

CMultiMonitorItemDlg::CMultiMonitorItemDlg(wxWindow* parent) {
  m_loaded = platform::ui::LoadDialog(this, parent, monitor::kIddMultiMonitorItems);
  if (m_loaded) m_list = platform::ui::FindControl<wxCheckListBox>(this, monitor::kCtlMultiItemList);
}

bool CMultiMonitorItemDlg::TransferDataToWindow() {
  m_items = monitor::LoadMultiMonitorItems();
  // The items are loaded even when the list control was not found, so GetItemCount still counts
  // them.
  if (!m_list) return false;
  m_list->Clear();
  for (const monitor::MultiMonitorItem& item : m_items) {
    // Unselectable items get no line, so the checks gathered on OK hold one entry per listed line
    // only, fewer than m_items whenever an item was skipped.
    if (!item.Selectable()) continue;
    const int index = m_list->Append(wxString::FromUTF8(item.name));
    m_list->Check(index, item.shown != 0);
  }
  return true;
}

bool CMultiMonitorItemDlg::TransferDataFromWindow() {
  if (!m_list) return false;
  std::vector<bool> checked;
  for (unsigned i = 0; i < m_list->GetCount(); ++i) checked.push_back(m_list->IsChecked(i));
  monitor::SaveMultiMonitorChecks(m_items, checked);
  return true;
}
