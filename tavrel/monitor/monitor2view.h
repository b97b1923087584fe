// The view of the drive-monitor window: it makes the sheet in its frame,
// starts the sheet's update cycle and fits the frame to the sheet.
#pragma once

#include <wx/docview.h>

class CDriveMonitorPropSheet;

class CMonitor2View : public wxView {
 public:
  bool OnCreate(wxDocument* doc, long flags) override;
  void OnDraw(wxDC* dc) override;
  bool OnClose(bool deleteWindow) override;

  CDriveMonitorPropSheet* GetSheet() const { return m_sheet; }

 private:
  void OnUpdateFileCommand(wxUpdateUIEvent& event);

  // A child window of the frame, which owns it.
  CDriveMonitorPropSheet* m_sheet = nullptr;

  wxDECLARE_DYNAMIC_CLASS(CMonitor2View);
  wxDECLARE_EVENT_TABLE();
};
