// The channel composition page of the trace settings sheet: how many of the
// eight slots are analog and how many digital. A change resets the slots
// it moves and lays the kinds out again in the working copy. While the
// mode's trace runs, or without a station link, the sheet's OK is off.
#pragma once

#include "trace/core/chcomposition.h"
#include "trace/tracesheetpage.h"

class wxRadioButton;

class CTraceChComposition : public CTraceSheetPage {
 public:
  explicit CTraceChComposition(trace::TraceSheetOwner& owner);

  void OnInitDialog() override;
  bool OnKillActive() override;
  void OnOK() override;

  // The composition the buttons show.
  trace::ChannelCounts ChosenCounts() const;
  // Checks the analog button of a count as a click does.
  void ChooseAnalog(int analog);

 protected:
  bool FindControls() override;

 private:
  void ShowDigitalGroup(int analog, bool checkFirst);
  void Save();
  void OnAnalogButton(wxCommandEvent& event);

  trace::CTraceSetting m_setting;
};
