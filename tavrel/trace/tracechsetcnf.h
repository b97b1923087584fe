// The summary page of the trace settings sheet: per slot the connection,
// kind, signal, channel function, trigger condition and line of the
// working copy, read-only, refreshed whenever the page is shown.
#pragma once

#include "trace/tracesheetpage.h"

class CColorStatic;

class CTraceChSetCnf : public CTraceSheetPage {
 public:
  explicit CTraceChSetCnf(trace::TraceSheetOwner& owner);

  void OnInitDialog() override { Refresh(); }
  void OnSetActive() override { Refresh(); }

 protected:
  bool FindControls() override;

 private:
  void Refresh();

  trace::CTraceSetting m_setting;
  CColorStatic* m_samples[trace::kSlotCount] = {};
};
