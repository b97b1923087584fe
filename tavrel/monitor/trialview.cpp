#include "monitor/trialview.h"

#include <wx/utils.h>

#include "dialogs.h"
#include "monitor/trialdlg.h"
#include "monitor/trialdoc.h"
#include "shell/core/appstate.h"

wxIMPLEMENT_DYNAMIC_CLASS(CTrialView, wxView);

wxBEGIN_EVENT_TABLE(CTrialView, wxView)
  EVT_UPDATE_UI(wxID_SAVE, CTrialView::OnUpdateFileCommand)
  EVT_UPDATE_UI(wxID_SAVEAS, CTrialView::OnUpdateFileCommand)
  EVT_UPDATE_UI(wxID_PAGE_SETUP, CTrialView::OnUpdateFileCommand)
  EVT_UPDATE_UI(wxID_PRINT_SETUP, CTrialView::OnUpdateFileCommand)
  EVT_UPDATE_UI(wxID_PRINT, CTrialView::OnUpdateFileCommand)
  EVT_UPDATE_UI(wxID_PREVIEW, CTrialView::OnUpdateFileCommand)
wxEND_EVENT_TABLE()

bool CTrialView::OnCreate(wxDocument*, long) {
  wxWindow* frame = GetFrame();
  if (!frame) return false;
  wxBusyCursor wait;
  frame->SetBackgroundColour(wxColour(g_menuColor & 0xFF, (g_menuColor >> 8) & 0xFF, (g_menuColor >> 16) & 0xFF));
  if (!m_dialog) m_dialog = new CTrialDlg();
  if (m_dialog->CreateTrialDialog(platform::ui::ScrollHost(frame)) != 0) {
    frame->GetEventHandler()->CallAfter([frame] { frame->Close(); });
    return true;
  }
  platform::ui::FillFrame(GetFrame(), m_dialog);
  return true;
}

void CTrialView::OnDraw(wxDC*) {}

void CTrialView::OnActivateView(bool activate, wxView*, wxView*) {
  if (activate && m_dialog) m_dialog->SetFocus();
}

bool CTrialView::OnClose(bool deleteWindow) {
  // A close of the frame waits for a running read; the document closing
  // all its views (the main window going) cannot wait: the dialog then
  // stops the drive and its read as it goes.
  auto* doc = dynamic_cast<CTrialDoc*>(GetDocument());
  if (!deleteWindow && doc && !doc->CanCloseFrame(GetFrame())) return false;
  // The drive stops while the window still stands, so that a stop the
  // drive did not take is told over it; the close goes on all the same.
  if (m_dialog) m_dialog->StopDrive();
  if (GetDocument() && GetDocument()->GetViewsVector().size() > 1) return true;
  return wxView::OnClose(deleteWindow);
}

void CTrialView::OnUpdateFileCommand(wxUpdateUIEvent& event) { event.Enable(false); }
