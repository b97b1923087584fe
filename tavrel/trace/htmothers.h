// The "others" page of the historical trace window's settings sheet
// (template 10401): sampling period, pre-trigger count up to the window's
// capacity, the trace option, the automatic trace with its start, and the
// automatic save with its file.
#pragma once

#include "trace/traceotherspage.h"

class CHtmOthers : public CTraceOthersPage {
 public:
  explicit CHtmOthers(trace::TraceSheetOwner& owner);

  void OnAutoTrace() override;
  void OnAutoSave();

 protected:
  bool FindControls() override;
  void EnableGroups() override;
  bool StartArmed() const override;
  bool AlwaysCheckName() const override { return false; }
};
