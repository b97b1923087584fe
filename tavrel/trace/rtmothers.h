// The "others" page of the real-time trace window's settings sheet
// (template 10395): the trigger method (the drive's trace buffer) with its
// sampling period, pre-trigger count and recording mode, and, only with the
// trigger method, the automatic trace with its start and save file. In the
// monitor-polling method the sampling index is fixed at 3 (the fastest the
// drives are polled at) and the box shows the period of the polled trace.
#pragma once

#include "trace/traceotherspage.h"

class CRtmOthers : public CTraceOthersPage {
 public:
  explicit CRtmOthers(trace::TraceSheetOwner& owner);

  void OnAutoTrace() override;
  // Command 2739: the working copy follows at once.
  void OnTriggerMethod();

 protected:
  bool FindControls() override;
  void EnableGroups() override;
  bool StartArmed() const override;
  bool AlwaysCheckName() const override { return true; }
  bool TakeControls() override;
  void ShowSampling() override;

 private:
  void EnableTriggerGroup(bool on);
  void EnableAutomatic(bool on);

  wxCheckBox* m_method = nullptr;
};
