#include "uiescalabledialog.h"

#include "dialogs.h"

wxIMPLEMENT_DYNAMIC_CLASS(CUieScalableDialog, wxPanel);

wxBEGIN_EVENT_TABLE(CUieScalableDialog, wxPanel)
  EVT_SIZE(CUieScalableDialog::OnSize)
  EVT_CHAR_HOOK(CUieScalableDialog::OnCharHook)
wxEND_EVENT_TABLE()

CUieScalableDialog::CUieScalableDialog(int templateId, wxWindow* parent) { Create(templateId, parent); }

bool CUieScalableDialog::Create(int templateId, wxWindow* parent) {
  m_templateId = templateId;
  // As a page: the controls come from the template at their places, and the
  // template's size is the one the first size change is measured from.
  if (templateId) {
    if (!platform::ui::LoadPanel(this, parent, templateId)) return false;
    m_layout.OnSize(this, GetSize());
    return true;
  }
  return wxPanel::Create(parent, wxID_ANY);
}

void CUieScalableDialog::MoveCtrl(int id, int anchor) { MoveCtrl(FindWindow(id), anchor); }

void CUieScalableDialog::MoveCtrl(wxWindow* control, int anchor) { m_layout.MoveCtrl(this, control, anchor); }

void CUieScalableDialog::OnSize(wxSizeEvent& event) {
  event.Skip();
  if (m_layout.OnSize(this, event.GetSize())) Relayout();
}

void CUieScalableDialog::OnCharHook(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if (key == WXK_ESCAPE || key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
    // The focused control still gets the key; a dialog around us does not.
    event.DoAllowNextEvent();
    return;
  }
  event.Skip();
}
