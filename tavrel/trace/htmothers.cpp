/*
 * The base page is built from template kIddHtmOthers with the five listed control ids. This class
 * adds the automatic-save checkbox handler and enables the start and save groups from their
 * checkboxes' current values.
 */
#include "trace/htmothers.h"

#include <wx/checkbox.h>

#include "trace/core/traceids.h"

using namespace trace;

CHtmOthers::CHtmOthers(TraceSheetOwner& owner)
    : CTraceOthersPage(owner, kIddHtmOthers,
                       {kCtlHistSampling, kCtlHistPreSlider, kCtlHistPreEdit, kCtlHistOption0, kCtlHistOption1}) {}

bool CHtmOthers::FindControls() {
  if (!CTraceOthersPage::FindControls()) return false;
  // The automatic-trace checkbox is not bound here; OnAutoTrace is an override the base calls.
  m_autoSave->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnAutoSave(); });
  return true;
}

void CHtmOthers::EnableGroups() {
  EnableStartGroup(m_autoTrace->GetValue());
  EnableSaveGroup(m_autoSave->GetValue());
}

void CHtmOthers::OnAutoTrace() { EnableStartGroup(m_autoTrace->GetValue()); }
void CHtmOthers::OnAutoSave() { EnableSaveGroup(m_autoSave->GetValue()); }

bool CHtmOthers::StartArmed() const { return m_autoTrace->GetValue(); }
