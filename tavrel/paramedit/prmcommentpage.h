// The base of the information page: a page from template 10241 that owns
// the file comment field and hands the page's controls to its derived
// page (the comment, the region, voltage and capacity lists, the rebuild
// from a definition file).
#pragma once

#include <wx/string.h>

#include "uiescalablepage.h"

class wxTextCtrl;

class CPrmCommentPage : public CUieScalablePage {
 public:
  CPrmCommentPage() = default;
  // Loads the page's template into a page of the sheet's tab control.
  bool CreatePage(wxWindow* parent);

  // Fills the page from the document; nothing here. (wxWindow has a Refresh
  // of its own, hence the name.)
  virtual void RefreshPage() {}
  virtual void OnCommentChanged() = 0;
  virtual void OnRegionChanged() = 0;
  virtual void OnVoltageChanged() = 0;
  virtual void OnCapacityChanged() = 0;
  virtual void OnReadCsvDefinition() = 0;

  void OnActivated() override;
  bool IsInitialised() const { return m_initialised != 0; }

 protected:
  // Puts text into the comment field without it counting as the user's.
  void ShowComment(const wxString& text);
  wxString TakeComment();

  wxString m_comment;
  unsigned char m_initialised = 0;

 private:
  void OnShow(wxShowEvent& event);

  wxDECLARE_ABSTRACT_CLASS(CPrmCommentPage);
};
