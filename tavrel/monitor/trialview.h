// The view of the trial-run window: it makes the dialog in its frame
// and fits the frame to it.
#pragma once

#include <wx/docview.h>

class CTrialDlg;

class CTrialView : public wxView {
 public:
  bool OnCreate(wxDocument* doc, long flags) override;
  void OnDraw(wxDC* dc) override;
  bool OnClose(bool deleteWindow) override;
  void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;

  CTrialDlg* GetDialog() const { return m_dialog; }

 private:
  void OnUpdateFileCommand(wxUpdateUIEvent& event);

  // A child window of the frame, which owns it.
  CTrialDlg* m_dialog = nullptr;

  wxDECLARE_DYNAMIC_CLASS(CTrialView);
  wxDECLARE_EVENT_TABLE();
};
