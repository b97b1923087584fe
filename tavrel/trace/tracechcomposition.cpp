/*
 * Shows and saves the sheet's channel composition. There is one radio button for each analog count
 * from 0 to kAnalogCount, and for every smaller count a group of digital-count buttons; only the
 * group of the checked analog count is enabled. OnInitDialog checks buttons from the counts found
 * in the working settings, and ChosenCounts reads them back. Save passes the result, with the
 * owner and m_setting, to ApplyComposition.
 */
#include "trace/tracechcomposition.h"

#include <wx/radiobut.h>

#include "trace/core/traceids.h"
#include "trace/core/tracestate.h"

using namespace trace;

namespace {

// The radio button of an id from the composition tables (0: none).
wxRadioButton* Radio(const wxWindow* page, int id) {
  // Id 0 yields null, as does a window that is not a radio button.
  return id != 0 ? dynamic_cast<wxRadioButton*>(page->FindWindow(id)) : nullptr;
}

}  // namespace

CTraceChComposition::CTraceChComposition(TraceSheetOwner& owner)
    : CTraceSheetPage(owner, kIddChComposition, kTextCompositionTab) {}

bool CTraceChComposition::FindControls() {
  bool found = true;
  // analog runs up to kAnalogCount inclusive; the full count has no digital group, so the inner
  // loop is skipped for it.
  for (int analog = 0; analog <= kAnalogCount; ++analog) {
    found = found && Find<wxRadioButton>(AnalogButton(analog)) != nullptr;
    for (int digital = 0; digital < DigitalChoices(analog) && analog < kAnalogCount; ++digital)
      found = found && Find<wxRadioButton>(DigitalButton(analog, digital)) != nullptr;
  }
  // Handlers are bound only after every button has been found.
  if (found)
    for (int analog = 0; analog <= kAnalogCount; ++analog)
      Bind(wxEVT_RADIOBUTTON, &CTraceChComposition::OnAnalogButton, this, AnalogButton(analog));
  return found;
}

void CTraceChComposition::ShowDigitalGroup(int analog, bool checkFirst) {
  for (int a = 0; a <= kAnalogCount; ++a) {
    const bool on = a == analog;
    // Labels are indexed from the largest count down: count a uses entry kAnalogCount - a, so the
    // full count uses entry 0.
    EnableId(kCompositionLabels[kAnalogCount - a], on);
    for (int d = 0; d < DigitalChoices(a) && a < kAnalogCount; ++d) EnableId(DigitalButton(a, d), on);
  }
  // When Radio finds no first button for this count, nothing is checked.
  if (wxRadioButton* first = Radio(this, DigitalButton(analog, 0)); checkFirst && first) first->SetValue(true);
}

void CTraceChComposition::OnInitDialog() {
  const ChannelCounts counts = CountSlotKinds(Work());
  if (wxRadioButton* button = Radio(this, AnalogButton(counts.analog))) button->SetValue(true);
  // Only the group of the analog count is read, so only its check matters.
  if (wxRadioButton* button = Radio(this, DigitalButton(counts.analog, counts.digital))) button->SetValue(true);
  ShowDigitalGroup(counts.analog, false);
  // OK is enabled only while no trace runs and the owner has a station link.
  const bool acceptable = !TraceRunning(Mode()) && Owner().HasStationLink();
  if (wxWindow* ok = wxGetTopLevelParent(this)->FindWindow(wxID_OK)) ok->Enable(acceptable);
}

void CTraceChComposition::ChooseAnalog(int analog) {
  wxRadioButton* button = Radio(this, AnalogButton(analog));
  if (button == nullptr) return;
  button->SetValue(true);
  ShowDigitalGroup(analog, true);
}

void CTraceChComposition::OnAnalogButton(wxCommandEvent& event) {
  // Analog button ids run downward from kCtlAnalog4: an id offset of k means kAnalogCount - k
  // channels, so kCtlAnalog4 itself means kAnalogCount.
  ChooseAnalog(kAnalogCount - (event.GetId() - kCtlAnalog4));
}

ChannelCounts CTraceChComposition::ChosenCounts() const {
  // The scan starts at the largest analog count and the first checked button wins; the digital
  // count is the last checked button of that group, or 0 if none is checked, and no checked analog
  // button yields default counts.
  for (int analog = kAnalogCount; analog >= 0; --analog) {
    const wxRadioButton* button = Radio(this, AnalogButton(analog));
    if (button == nullptr || !button->GetValue()) continue;
    ChannelCounts counts{analog, 0};
    for (int d = 0; d < DigitalChoices(analog) && analog < kAnalogCount; ++d) {
      const wxRadioButton* digital = Radio(this, DigitalButton(analog, d));
      if (digital != nullptr && digital->GetValue()) counts.digital = d;
    }
    return counts;
  }
  return {};
}

void CTraceChComposition::Save() { ApplyComposition(Work(), ChosenCounts(), Owner(), m_setting); }

bool CTraceChComposition::OnKillActive() {
  Save();
  return true;
}

void CTraceChComposition::OnOK() { Save(); }
