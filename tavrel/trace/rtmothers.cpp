/*
 * Builds the real-time settings sheet's others page on top of the shared others page. The
 * trigger-method check box decides whether the sampling box and the trigger group are enabled. The
 * start and save groups are enabled only when the method and the automatic trace are both checked.
 * Toggling the method updates the working model at once, and turning it off sets the sampling
 * index to the monitor value. TakeControls checks the save file name's length before the base
 * takes the page, then stores the method.
 */
#include "trace/rtmothers.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include "textformat.h"
#include "trace/core/traceids.h"
#include "trace/core/traceservices.h"
#include "trace/core/tracestore.h"

using namespace trace;

CRtmOthers::CRtmOthers(TraceSheetOwner& owner)
    : CTraceOthersPage(owner, kIddRtmOthers,
                       {kCtlRealSampling, kCtlRealPreSlider, kCtlRealPreEdit, kCtlRecMode0, kCtlRecMode1}) {}

bool CRtmOthers::FindControls() {
  if (!CTraceOthersPage::FindControls()) return false;
  m_method = Find<wxCheckBox>(kCtlTriggerMethod);
  // Without the method check box the page cannot be filled, so the lookup fails the same way a
  // missing control in the base does.
  if (m_method == nullptr) return false;
  m_method->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnTriggerMethod(); });
  m_file->SetMaxLength(kSaveFileChars);
  return true;
}

void CRtmOthers::EnableTriggerGroup(bool on) {
  EnableIds({kCtlTriggerFrame1, kCtlTriggerFrame2, kCtlTriggerFrame3, kCtlTriggerFrame4, kCtlRealPreSlider,
             kCtlRealPreEdit, kCtlMaxPreTrigger, kCtlAutoTrace},
            on);
}

// The start and the save group follow the automatic trace.
void CRtmOthers::EnableAutomatic(bool on) {
  EnableStartGroup(on);
  EnableSaveGroup(on);
  EnableIds({kCtlAutoSave, kCtlSaveGroupLabel}, on);
}

void CRtmOthers::EnableGroups() {
  const bool method = m_values.realMethod != 0;
  m_method->SetValue(method);
  m_sampling->Enable(method);
  EnableTriggerGroup(method);
  EnableAutomatic(method && m_autoTrace->GetValue());
}

void CRtmOthers::OnAutoTrace() { EnableAutomatic(m_autoTrace->GetValue()); }

void CRtmOthers::OnTriggerMethod() {
  const bool on = m_method->GetValue();
  if (m_model) m_model->SetRealMethod(Work(), on);
  m_values.realMethod = on ? 1 : 0;
  // Leaving the trigger method sets the sampling index back to the monitor value; turning the
  // method on again keeps that value until the user picks another.
  if (!on) m_values.sampling = kRealSamplingMonitor;
  ShowSampling();
  m_sampling->Enable(on);
  EnableTriggerGroup(on);
  EnableAutomatic(on && m_autoTrace->GetValue());
}

// Polled, the drives take the period their link allows: the box shows the
// period of the polled trace the window holds, and nothing without one.
void CRtmOthers::ShowSampling() {
  while (static_cast<int>(m_sampling->GetCount()) > kSamplingChoices) m_sampling->Delete(kSamplingChoices);
  // The loop above removed any period entry appended by an earlier polled show, so the box holds
  // only the kSamplingChoices standard entries before either branch runs.
  if (m_values.realMethod) {
    CTraceOthersPage::ShowSampling();
    return;
  }
  const int ms = PolledTracePeriodMs();
  // With no polled period (0 ms or less) the selection is cleared; otherwise, for example, 20 ms
  // appends "20 ms" and selects it.
  m_sampling->SetSelection(ms > 0 ? m_sampling->Append(wxString::Format("%d ms", ms)) : wxNOT_FOUND);
}

// Both boxes must be checked: an automatic trace starts armed only under the trigger method.
bool CRtmOthers::StartArmed() const { return m_autoTrace->GetValue() && m_method->GetValue(); }

bool CRtmOthers::TakeControls() {
  // Checked before the base takes anything, so a name that is too long leaves the working values
  // as they were and puts the focus back on the name box.
  if (m_file->GetValue().length() > static_cast<size_t>(kSaveFileChars)) {
    Tell(kTextNameTooLong,
         platform::CheckedFormat(Services().Text(kTextNameTooLong), "%d", "d", kSaveFileChars));
    m_file->SetFocus();
    return false;
  }
  if (!CTraceOthersPage::TakeControls()) return false;
  m_values.realMethod = m_method->GetValue() ? 1 : 0;
  // What the box shows when polled is the trace's, not a setting.
  if (!m_values.realMethod) m_values.sampling = kRealSamplingMonitor;
  return true;
}
