/*
 * Creates the drive-monitor sheet once in the view's frame, hands it the document's services and
 * starts its update cycle. On close, the document first gets to stop a running update, and the
 * sheet's pages are closed only when the window really closes.
 */
#include "monitor/monitor2view.h"

#include <wx/dc.h>
#include <wx/mdi.h>

#include "dialogs.h"
#include "monitor/core/monitorids.h"
#include "monitor/drivemonitorpropsheet.h"
#include "monitor/mnt2doc.h"
#include "shell/core/appstate.h"

wxIMPLEMENT_DYNAMIC_CLASS(CMonitor2View, wxView);

wxBEGIN_EVENT_TABLE(CMonitor2View, wxView)
  EVT_UPDATE_UI(wxID_CLOSE, CMonitor2View::OnUpdateFileCommand)
  EVT_UPDATE_UI(wxID_SAVE, CMonitor2View::OnUpdateFileCommand)
  EVT_UPDATE_UI(wxID_SAVEAS, CMonitor2View::OnUpdateFileCommand)
  EVT_UPDATE_UI(wxID_PAGE_SETUP, CMonitor2View::OnUpdateFileCommand)
  EVT_UPDATE_UI(wxID_PRINT_SETUP, CMonitor2View::OnUpdateFileCommand)
  EVT_UPDATE_UI(wxID_PRINT, CMonitor2View::OnUpdateFileCommand)
  EVT_UPDATE_UI(wxID_PREVIEW, CMonitor2View::OnUpdateFileCommand)
wxEND_EVENT_TABLE()

bool CMonitor2View::OnCreate(wxDocument*, long) {
  wxWindow* frame = GetFrame();
  if (!frame) return false;
  if (!m_sheet) m_sheet = new CDriveMonitorPropSheet(monitor::kTxtSheetCaption, nullptr, 0);
  if (auto* doc = dynamic_cast<CTavrelDoc*>(GetDocument())) m_sheet->SetServices(doc->Services());
  // g_menuColor holds red in its low byte, so 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
  frame->SetBackgroundColour(wxColour(g_menuColor & 0xFF, (g_menuColor >> 8) & 0xFF, (g_menuColor >> 16) & 0xFF));
  m_sheet->Start(platform::ui::ScrollHost(frame), monitor::kUpdatePeriodMs);
  platform::ui::FillFrame(GetFrame(), m_sheet);
  return true;
}

void CMonitor2View::OnDraw(wxDC*) {}

bool CMonitor2View::OnClose(bool deleteWindow) {
  auto* doc = dynamic_cast<CMnt2Doc*>(GetDocument());
  if (doc && !doc->CanCloseFrame(GetFrame())) return false;
  // Closing one of several windows of the document leaves the document open.
  const bool closes = (GetDocument() && GetDocument()->GetViewsVector().size() > 1) || wxView::OnClose(deleteWindow);
  // The pages are closed only when the close goes through, never when it is refused.
  if (closes && m_sheet) m_sheet->ClosePages();
  return closes;
}

// Every file command in the event table is greyed out for this view.
void CMonitor2View::OnUpdateFileCommand(wxUpdateUIEvent& event) { event.Enable(false); }
