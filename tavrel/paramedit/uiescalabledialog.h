// The twin of the scalable page for a dialog that lives as a child inside
// a page: it follows its parent's size the same way, and Enter and Escape
// inside it close nothing (it is a panel, not a window of its own).
#pragma once

#include <wx/panel.h>

#include "scalablelayout.h"

class CUieScalableDialog : public wxPanel {
 public:
  CUieScalableDialog() = default;
  CUieScalableDialog(int templateId, wxWindow* parent);

  bool Create(int templateId, wxWindow* parent);
  int GetTemplateId() const { return m_templateId; }

  virtual void Relayout() {}
  void MoveCtrl(int id, int anchor);
  void MoveCtrl(wxWindow* control, int anchor);

  const paramedit::SizeHistory& Sizes() const { return m_layout.Sizes(); }

 private:
  void OnSize(wxSizeEvent& event);
  // Enter and Escape end nothing here.
  void OnCharHook(wxKeyEvent& event);

  paramedit::CScalableLayout m_layout;
  int m_templateId = 0;

  wxDECLARE_DYNAMIC_CLASS(CUieScalableDialog);
  wxDECLARE_EVENT_TABLE();
};
