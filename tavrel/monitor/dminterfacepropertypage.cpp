#include "monitor/dminterfacepropertypage.h"

#include "dialogs.h"
#include "monitor/drivemonitorpropsheet.h"
#include "shell/core/messages.h"
#include "wxresources.h"

wxIMPLEMENT_DYNAMIC_CLASS(CDMInterfacePropertyPage, wxPanel);

CDMInterfacePropertyPage::CDMInterfacePropertyPage(CDriveMonitorPropSheet* sheet, int templateId)
    : m_pSheet(sheet), m_templateId(templateId) {}

bool CDMInterfacePropertyPage::CreatePage(wxWindow* parent) {
  bool made = m_templateId ? platform::ui::LoadPanel(this, parent, m_templateId) : Create(parent);
  // The system page has controls numbered like the page templates (12289,
  // 12290): the page itself takes another id, so that looking a control up
  // by its number finds the control.
  if (made) SetId(wxWindow::NewControlId());
  if (made) OnInitDialog();
  return made;
}

wxString CDMInterfacePropertyPage::Caption() const {
  return m_templateId ? platform::ui::LoadText(m_templateId) : wxString();
}

monitor::PageUpdateTask CDMInterfacePropertyPage::UpdateFromDrive() { return {}; }

int CDMInterfacePropertyPage::ShowUpdate(const monitor::PageReading&) { return monitor::kUpdatePageGone; }

int CDMInterfacePropertyPage::CancelUpdate() { return -1; }

void CDMInterfacePropertyPage::OnKillActive() {
  CancelUpdate();
  if (m_pSheet) m_pSheet->ShowStatus(FALSE);
}

void CDMInterfacePropertyPage::ShowWithFirstRead() {
  if (!m_firstActivation) {
    m_firstActivation = 1;
    if (m_pSheet) m_pSheet->UpdateNow();
  }
  if (m_pSheet) m_pSheet->ShowStatus(TRUE);
}

bool CDMInterfacePropertyPage::IsSheetBusy() const { return m_pSheet && m_pSheet->IsBusy(); }

void CDMInterfacePropertyPage::SetSheetBusy(bool busy) {
  if (m_pSheet) m_pSheet->SetBusy(busy ? TRUE : FALSE);
}

void CDMInterfacePropertyPage::AskAfterFailedRead(const monitor::PageReading& reading) {
  if (!reading.readFailed || !m_pSheet) return;
  // The messages stand over the status that tells the failure, never over
  // the last good read's.
  m_pSheet->ShowStatusOf(reading.result);
  m_pSheet->AskAfterFailedRead(reading.connection, m_pSheet->ShownUpdateStart(), monitor::kTxtReadFailedRetry,
                               reading.failure);
}

void CDMInterfacePropertyPage::ClearSheetValues() {
  if (m_pSheet) m_pSheet->ClearPageValues();
  else ClearValues();
}
