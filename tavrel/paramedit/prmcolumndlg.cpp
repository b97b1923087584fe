/*
 * A dialog that picks which table columns are shown. The fixed items come first, then a heading
 * for each extra column that the set flags. A bit mask kept in the user's settings checks the
 * items when the dialog opens, and the mask is rebuilt and written back when the dialog is
 * accepted. If the template fails to load, m_loaded is false, and the dialog refuses to show or to
 * transfer data.
 */
#include "prmcolumndlg.h"

#include <wx/checklst.h>

#include <iterator>

#include "dialogs.h"
#include "paramedit/core/chartmodel.h"
#include "paramedit/core/paramids.h"
#include "shell/core/appsettings.h"
#include "wxresources.h"

using namespace paramedit;

CPrmColumnDlg::CPrmColumnDlg(wxWindow* parent, const stParaSet& set) : m_set(set) {
  using platform::ui::FindControl;
  // The list is looked up only if the template loaded. If either step fails, m_loaded stays false.
  m_loaded = platform::ui::LoadDialog(this, parent, kDlgColumns) &&
             (m_list = FindControl<wxCheckListBox>(this, kIdColumnList)) != nullptr;
}

uint32_t CPrmColumnDlg::StoredMask() { return ParseColumnMask(ReadSettingString(kColumnSection, kColumnKey)); }

int CPrmColumnDlg::ItemCount(const stParaSet& set) {
  int count = static_cast<int>(std::size(kColumnItemTexts));
  for (int i = 0; i < kParaColumnFlagCount; ++i)
    if (set.columnFlags[i]) ++count;
  return count;
}

int CPrmColumnDlg::ShowModal() {
  if (!m_loaded) return wxID_CANCEL;
  return wxDialog::ShowModal();
}

bool CPrmColumnDlg::TransferDataToWindow() {
  if (!m_loaded) return false;
  m_list->Clear();
  for (uint32_t text : kColumnItemTexts) m_list->Append(platform::ui::LoadText(text));
  // Headings are fixed-width fields that may lack a terminator, so strnlen caps each one at
  // kParaHeadingChars.
  for (int i = 0; i < kParaColumnFlagCount; ++i)
    if (m_set.columnFlags[i])
      m_list->Append(wxString::FromUTF8(std::string(m_set.headings[i], strnlen(m_set.headings[i], kParaHeadingChars))));
  const uint32_t mask = StoredMask();
  // Item i follows bit i, so a mask of 0x5 checks items 0 and 2. Items past the 32nd have no bit
  // and stay unchecked.
  for (unsigned i = 0; i < m_list->GetCount() && i < 32; ++i) m_list->Check(i, (mask >> i) & 1u);
  return true;
}

bool CPrmColumnDlg::TransferDataFromWindow() {
  if (!m_loaded) return false;
  uint32_t mask = 0;
  for (unsigned i = 0; i < m_list->GetCount() && i < 32; ++i)
    if (m_list->IsChecked(i)) mask |= 1u << i;
  WriteSettingString(kColumnSection, kColumnKey, FormatColumnMask(mask).c_str());
  return true;
}
