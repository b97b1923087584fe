/*
 * Hosts one multi-monitor dialog filling its frame, gives it focus when the view is activated, and
 * greys out the save and print commands. Frame closes are first put to the document, which may
 * refuse them while a refresh runs.
 */
#include "monitor/multimonitorview.h"

#include <wx/utils.h>

#include "dialogs.h"
#include "monitor/multimonitordlg.h"
#include "monitor/multimonitordoc.h"
#include "shell/core/appstate.h"

wxIMPLEMENT_DYNAMIC_CLASS(CMultiMonitorView, wxView);

wxBEGIN_EVENT_TABLE(CMultiMonitorView, wxView)
  EVT_UPDATE_UI(wxID_SAVE, CMultiMonitorView::OnUpdateFileCommand)
  EVT_UPDATE_UI(wxID_SAVEAS, CMultiMonitorView::OnUpdateFileCommand)
  EVT_UPDATE_UI(wxID_PAGE_SETUP, CMultiMonitorView::OnUpdateFileCommand)
  EVT_UPDATE_UI(wxID_PRINT_SETUP, CMultiMonitorView::OnUpdateFileCommand)
  EVT_UPDATE_UI(wxID_PRINT, CMultiMonitorView::OnUpdateFileCommand)
  EVT_UPDATE_UI(wxID_PREVIEW, CMultiMonitorView::OnUpdateFileCommand)
wxEND_EVENT_TABLE()

bool CMultiMonitorView::OnCreate(wxDocument*, long) {
  wxWindow* frame = GetFrame();
  if (!frame) return false;
  wxBusyCursor wait;
  // g_menuColor holds red in its low byte, then green, then blue; for example 0x00C08040 gives red
  // 0x40, green 0x80 and blue 0xC0.
  frame->SetBackgroundColour(wxColour(g_menuColor & 0xFF, (g_menuColor >> 8) & 0xFF, (g_menuColor >> 16) & 0xFF));
  // A second OnCreate reuses the existing dialog instead of making another.
  if (!m_dialog) m_dialog = new CMultiMonitorDlg();
  m_dialog->Create(platform::ui::ScrollHost(frame));
  // The return of Create is not checked; only a dialog with no native window fails the view.
  if (!m_dialog->GetHandle()) return false;
  platform::ui::FillFrame(GetFrame(), m_dialog);
  return true;
}

void CMultiMonitorView::OnDraw(wxDC*) {}

void CMultiMonitorView::OnActivateView(bool activate, wxView*, wxView*) {
  if (activate && m_dialog) m_dialog->SetFocus();
}

bool CMultiMonitorView::OnClose(bool deleteWindow) {
  // A close of the frame waits for a running refresh; the document closing
  // all its views (the main window going) cannot wait: the dialog then
  // stops its refresh as it goes.
  auto* doc = dynamic_cast<CMultiMonitorDoc*>(GetDocument());
  if (!deleteWindow && doc && !doc->CanCloseFrame(GetFrame())) return false;
  // While other views remain, this one closes without wxView::OnClose, so the document stays open
  // for them.
  if (GetDocument() && GetDocument()->GetViewsVector().size() > 1) return true;
  return wxView::OnClose(deleteWindow);
}

void CMultiMonitorView::OnUpdateFileCommand(wxUpdateUIEvent& event) { event.Enable(false); }
