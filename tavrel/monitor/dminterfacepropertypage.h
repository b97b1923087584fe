// The base of the pages of the drive-monitor sheet. A page that reads the
// drive gives the sheet a task for its worker (UpdateFromDrive, window
// thread), shows what the task brought back (ShowUpdate, window thread)
// and stops waiting for the drive when it is left (CancelUpdate). A page
// made by name has no sheet and no template.
#pragma once

#include <wx/panel.h>

#include "monitor/core/pageupdate.h"

class CDriveMonitorPropSheet;

class CDMInterfacePropertyPage : public wxPanel {
 public:
  CDMInterfacePropertyPage() = default;
  CDMInterfacePropertyPage(CDriveMonitorPropSheet* sheet, int templateId);

  // Makes the page's window from its template in the sheet's page area and
  // then initialises it (OnInitDialog); false when the template is missing.
  bool CreatePage(wxWindow* parent);
  int TemplateId() const { return m_templateId; }
  // The tab caption: the text of the template's id.
  wxString Caption() const;

  // The task the sheet's worker runs for this page; an empty task (the
  // base) when the page does not read the drive through the sheet.
  virtual monitor::PageUpdateTask UpdateFromDrive();
  // Shows a reading of this page's task and answers the update's result
  // (kUpdateRead, kUpdateFailed, kUpdateOtherState; kUpdatePageGone when
  // the page's window is gone). The base answers -1.
  virtual int ShowUpdate(const monitor::PageReading& reading);
  // Stops waiting for the drive; the base answers -1.
  virtual int CancelUpdate();

  // The sheet's page changes.
  virtual void OnSetActive() {}
  virtual void OnKillActive();
  // The drive's values shown go: it stopped answering, or another station
  // is chosen. The next good read fills the page again.
  virtual void ClearValues() {}
  // The window closes (not the page's destruction): a page keeps what the
  // user chose here, where it can still say that it could not.
  virtual void OnClosing() {}

  bool IsSheetBusy() const;
  void SetSheetBusy(bool busy);

 protected:
  virtual void OnInitDialog() {}
  // The question after a failed read (Retry/Cancel), asked through the
  // sheet; Cancel marks the station not connected in the connection file.
  void AskAfterFailedRead(const monitor::PageReading& reading);
  // OnSetActive of a page whose values are read once on the first showing
  // rather than waiting for the sheet's next period.
  void ShowWithFirstRead();
  // ShowUpdate of a reading page: show() with the page's own reading after
  // a good read; otherwise the pages show no values, and a failed read
  // asks. The update's result.
  template <class Reading, class Show>
  int ShowReading(const monitor::PageReading& reading, Show show) {
    auto* own = dynamic_cast<const Reading*>(&reading);
    if (own && reading.result == monitor::kUpdateRead) show(*own);
    else ClearSheetValues();
    AskAfterFailedRead(reading);
    return reading.result;
  }
  // ClearValues of every page of the sheet (this page's alone without one).
  void ClearSheetValues();

  CDriveMonitorPropSheet* m_pSheet = nullptr;

 private:
  int m_templateId = 0;
  int m_firstActivation = 0;

  wxDECLARE_DYNAMIC_CLASS(CDMInterfacePropertyPage);
};
