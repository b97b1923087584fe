/*
 * Shows the drive's system data on this page. UpdateFromDrive returns a task that has the shared
 * data object store its values and build a SystemDisplay into a SystemReading. ShowUpdate passes
 * that reading on to RefreshDisplay, and ClearValues blanks the values while the drive does not
 * answer. The last display shown is kept in m_shown, which sets how many rows ClearValues blanks.
 * OnInitDialog looks up the label and value controls once, and a row without its control is
 * skipped later.
 */
#include "monitor/drivesystemmntpage.h"

#include <wx/stattext.h>

#include "dialogs.h"
#include "monitor/drivemonitorpropsheet.h"

wxIMPLEMENT_DYNAMIC_CLASS(CDriveSystemMntPage, CDMInterfacePropertyPage);

namespace {
// What the read task hands to ShowUpdate: the display built from the values it stored.
struct SystemReading : monitor::PageReading {
  monitor::SystemDisplay display;
};
}  // namespace

CDriveSystemMntPage::CDriveSystemMntPage(CDriveMonitorPropSheet* sheet)
    : CDMInterfacePropertyPage(sheet, monitor::kIddSystemPage) {}

void CDriveSystemMntPage::OnInitDialog() {
  // Each row of the system monitor table names its label and value controls. The later null checks
  // cover a control the page does not have.
  for (int row = 0; row < monitor::kSystemRows; ++row) {
    m_labels[row] = platform::ui::FindControl<wxStaticText>(this, monitor::kSystemMonitorTable[row].label);
    m_values[row] = platform::ui::FindControl<wxStaticText>(this, monitor::kSystemMonitorTable[row].value);
  }
}

monitor::PageUpdateTask CDriveSystemMntPage::UpdateFromDrive() {
  return monitor::DataReadTask<SystemReading, CDriveSystemMntData>(
      m_data, nullptr, [](CDriveSystemMntData& data, SystemReading& reading) {
        // Display is taken after StoreValues, so it reflects what StoreValues kept.
        data.StoreValues();
        reading.display = data.Display();
      });
}

int CDriveSystemMntPage::ShowUpdate(const monitor::PageReading& reading) {
  return ShowReading<SystemReading>(reading, [this](const SystemReading& own) { RefreshDisplay(own.display); });
}

// Rows beyond those in use keep what they show.
void CDriveSystemMntPage::RefreshDisplay(const monitor::SystemDisplay& display) {
  // A display that was not read leaves the page as it is, m_shown included.
  if (!display.read) return;
  m_shown = display;
  for (size_t row = 0; row < display.rows.size() && row < monitor::kSystemRows; ++row) {
    const monitor::SystemRowDisplay& shown = display.rows[row];
    if (m_labels[row]) m_labels[row]->Enable(shown.shown);
    if (!m_values[row]) continue;
    wxString text = wxString::FromUTF8(shown.text);
    // The label is set only when the text differs, so an unchanged value is not redrawn on every
    // update.
    if (m_values[row]->GetLabel() != text) m_values[row]->SetLabel(text);
    m_values[row]->Enable(shown.shown);
  }
}

// The entries' names stay; their values go.
void CDriveSystemMntPage::ClearValues() {
  // Only rows of the last shown display that are not yet empty are blanked. Resetting m_shown
  // afterwards makes a second call do nothing.
  for (size_t row = 0; row < m_shown.rows.size() && row < monitor::kSystemRows; ++row)
    if (m_values[row] && !m_values[row]->GetLabel().empty()) m_values[row]->SetLabel(wxString());
  m_shown = monitor::SystemDisplay();
}

// Returns what the data object's CancelAndWait reports, after any running read of m_data has
// ended.
int CDriveSystemMntPage::CancelUpdate() { return m_data->CancelAndWait(); }

void CDriveSystemMntPage::OnSetActive() {
  ShowWithFirstRead();
}
