/*
 * The base of a notebook page. It builds the page from its template and routes the comment,
 * region, voltage, capacity and read-definition controls to pure virtual handlers that a derived
 * page supplies. After creation, the page refreshes from RefreshPage whenever it is activated or
 * shown. m_initialised stays 0 until creation finishes and again while ShowComment writes the
 * field, and IsInitialised reports it.
 */
#include "prmcommentpage.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include "dialogs.h"
#include "paramedit/core/modelchoices.h"
#include "paramedit/core/paramids.h"

using namespace paramedit;

wxIMPLEMENT_ABSTRACT_CLASS(CPrmCommentPage, CUieScalablePage);

bool CPrmCommentPage::CreatePage(wxWindow* parent) {
  if (!Create(parent, kTplInfoPage, kTxtInfoPageCaption)) return false;
  Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnCommentChanged(); }, kIdInfoComment);
  Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnRegionChanged(); }, kIdInfoRegion);
  Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnVoltageChanged(); }, kIdInfoVoltage);
  Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnCapacityChanged(); }, kIdInfoCapacity);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnReadCsvDefinition(); }, kIdInfoReadCsv);
  Bind(wxEVT_SHOW, &CPrmCommentPage::OnShow, this);
  RefreshPage();
  // The flag is set only after the first RefreshPage. Until then, an activation or show event does
  // not refresh the page a second time.
  m_initialised = 1;
  return true;
}

void CPrmCommentPage::OnActivated() {
  if (m_initialised) RefreshPage();
}

void CPrmCommentPage::OnShow(wxShowEvent& event) {
  event.Skip();
  if (event.IsShown() && m_initialised) RefreshPage();
}

void CPrmCommentPage::ShowComment(const wxString& text) {
  m_comment = text;
  auto* edit = platform::ui::FindControl<wxTextCtrl>(this, kIdInfoComment);
  if (!edit) return;
  m_initialised = 0;
  edit->ChangeValue(text);
  m_initialised = 1;
}

wxString CPrmCommentPage::TakeComment() {
  auto* edit = platform::ui::FindControl<wxTextCtrl>(this, kIdInfoComment);
  // The text is cut to kCommentMaxChars. Without the control, the comment stored last is returned.
  if (edit) m_comment = edit->GetValue().Left(kCommentMaxChars);
  return m_comment;
}
