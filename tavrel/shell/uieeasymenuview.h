// The launcher menu's window: a scrolled area in the application's
// background colour that hosts the launcher panel (CEasyMenuDlg). While
// it is the active window, the file commands that have nothing to act on
// here (close, save, save as, page and print setup, print, preview) are
// off. The window closes when the panel is left with OK; after Esc it stays
// empty, and closes as any child window does (File > Close is on again).
#pragma once

#include <wx/docview.h>
#include <wx/weakref.h>

class CEasyMenuDlg;
class wxScrolledWindow;

class CUieEasyMenuView : public wxView {
 public:
  bool OnCreate(wxDocument* doc, long flags) override;
  void OnDraw(wxDC*) override {}
  void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;

  // The panel while it is there.
  CEasyMenuDlg* GetPanel() const { return m_panel.get(); }

 private:
  void OnUpdateFileCommand(wxUpdateUIEvent& event);

  wxScrolledWindow* m_scroller = nullptr;
  wxWeakRef<CEasyMenuDlg> m_panel;

  wxDECLARE_DYNAMIC_CLASS(CUieEasyMenuView);
  wxDECLARE_EVENT_TABLE();
};
