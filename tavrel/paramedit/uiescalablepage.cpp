#include "uiescalablepage.h"

#include <wx/bookctrl.h>
#include <wx/notebook.h>

#include "dialogs.h"
#include "wxresources.h"

wxIMPLEMENT_DYNAMIC_CLASS(CUieScalablePage, wxPanel);

wxBEGIN_EVENT_TABLE(CUieScalablePage, wxPanel)
  EVT_SIZE(CUieScalablePage::OnSize)
wxEND_EVENT_TABLE()

CUieScalablePage::CUieScalablePage(wxWindow* parent, int templateId, int captionId) {
  Create(parent, templateId, captionId);
}

bool CUieScalablePage::Create(wxWindow* parent, int templateId, int captionId) {
  m_templateId = templateId;
  m_captionId = captionId;
  // A page with a template takes its controls, at their places, from it;
  // the template's size is the one they were placed for, so the first size
  // the sheet gives the page moves them by the difference from it.
  if (templateId) {
    if (!platform::ui::LoadPanel(this, parent, templateId)) return false;
    m_layout.OnSize(this, GetSize());
    parent->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
      event.Skip();
      auto* tabs = dynamic_cast<wxBookCtrlBase*>(event.GetEventObject());
      if (tabs && tabs->GetCurrentPage() == this) OnActivated();
    });
    return true;
  }
  return wxPanel::Create(parent, wxID_ANY);
}

wxString CUieScalablePage::GetCaption() const {
  return m_captionId ? platform::ui::LoadText(m_captionId) : GetName();
}

void CUieScalablePage::MoveCtrl(int id, int anchor) { MoveCtrl(FindWindow(id), anchor); }

void CUieScalablePage::MoveCtrl(wxWindow* control, int anchor) { m_layout.MoveCtrl(this, control, anchor); }

void CUieScalablePage::OnSize(wxSizeEvent& event) {
  event.Skip();
  if (m_layout.OnSize(this, event.GetSize())) Relayout();
}
