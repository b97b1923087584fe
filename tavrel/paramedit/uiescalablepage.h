// The base of every page of the parameter-editing sheet: a page that
// follows its sheet when the user resizes the window. After each size
// change it calls Relayout, in which a derived page moves each of its
// controls with MoveCtrl and an anchor code (paramedit/core/anchors.h).
#pragma once

#include <wx/panel.h>

#include "scalablelayout.h"

class CUieScalablePage : public wxPanel {
 public:
  CUieScalablePage() = default;
  // templateId: the page's resource; captionId: the language text of its tab.
  CUieScalablePage(wxWindow* parent, int templateId = 0, int captionId = 0);

  bool Create(wxWindow* parent, int templateId = 0, int captionId = 0);

  int GetTemplateId() const { return m_templateId; }
  // The tab's text.
  wxString GetCaption() const;

  // Called after every size change once the page has controls.
  virtual void Relayout() {}
  void MoveCtrl(int id, int anchor);
  void MoveCtrl(wxWindow* control, int anchor);

  // What the sheet asks of its active page before it lets the user choose
  // another station: a tuning state other than 0 forbids it.
  virtual int GetTuningState() const { return 0; }
  // Run when the sheet's tab control brings the page to the front (a tab
  // change does not show or hide pages on every platform).
  virtual void OnActivated() {}
  virtual void OnStationChanged() {}

  const paramedit::SizeHistory& Sizes() const { return m_layout.Sizes(); }

 private:
  void OnSize(wxSizeEvent& event);

  paramedit::CScalableLayout m_layout;
  int m_templateId = 0;
  int m_captionId = 0;

  wxDECLARE_DYNAMIC_CLASS(CUieScalablePage);
  wxDECLARE_EVENT_TABLE();
};
