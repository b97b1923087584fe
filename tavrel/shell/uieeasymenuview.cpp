#include "shell/uieeasymenuview.h"

#include <wx/dcclient.h>
#include <wx/scrolwin.h>

#include "controls/dccanvas.h"
#include "shell/core/appstate.h"
#include "shell/easymenudlg.h"
#include "shell/tavreldoc.h"

wxIMPLEMENT_DYNAMIC_CLASS(CUieEasyMenuView, wxView);

wxBEGIN_EVENT_TABLE(CUieEasyMenuView, wxView)
  EVT_UPDATE_UI(wxID_CLOSE, CUieEasyMenuView::OnUpdateFileCommand)
  EVT_UPDATE_UI(wxID_SAVE, CUieEasyMenuView::OnUpdateFileCommand)
  EVT_UPDATE_UI(wxID_SAVEAS, CUieEasyMenuView::OnUpdateFileCommand)
  EVT_UPDATE_UI(wxID_PAGE_SETUP, CUieEasyMenuView::OnUpdateFileCommand)
  EVT_UPDATE_UI(wxID_PRINT_SETUP, CUieEasyMenuView::OnUpdateFileCommand)
  EVT_UPDATE_UI(wxID_PRINT, CUieEasyMenuView::OnUpdateFileCommand)
  EVT_UPDATE_UI(wxID_PREVIEW, CUieEasyMenuView::OnUpdateFileCommand)
wxEND_EVENT_TABLE()

bool CUieEasyMenuView::OnCreate(wxDocument* doc, long) {
  wxWindow* frame = GetFrame();
  auto* tavrelDoc = dynamic_cast<CTavrelDoc*>(doc);
  shell::ShellServices* services = tavrelDoc ? tavrelDoc->Services() : nullptr;
  if (!frame || !services) return false;

  m_scroller = new wxScrolledWindow(frame, wxID_ANY);
  m_scroller->SetBackgroundColour(controls::ToWxColour(g_menuColor));
  auto* panel = new CEasyMenuDlg(*services, this);
  if (!panel->Create(m_scroller)) {
    delete panel;
    return false;  // the launcher window is not opened
  }
  m_panel = panel;
  panel->OnClosed([frame = wxWeakRef<wxWindow>(frame)] {
    if (frame) frame->Close();
  });
  panel->Move(0, 0);
  const wxSize size = panel->GetSize();
  m_scroller->SetVirtualSize(size);
  m_scroller->SetScrollRate(10, 10);
  // Where the platform lets child windows have a size of their own, the
  // launcher window fits the panel exactly.
  frame->SetClientSize(size);
  return true;
}

void CUieEasyMenuView::OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) {
  wxView::OnActivateView(activate, activeView, deactiveView);
  if (activate && m_panel) m_panel->SetFocus();
}

// Once Esc has taken the panel away, the window is an empty one like any
// other and closes as any other does.
void CUieEasyMenuView::OnUpdateFileCommand(wxUpdateUIEvent& event) {
  event.Enable(event.GetId() == wxID_CLOSE && !m_panel);
}
