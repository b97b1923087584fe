#include "trace/tracechsetcnf.h"

#include <wx/stattext.h>

#include "trace/core/chsummary.h"
#include "trace/core/traceids.h"

using namespace trace;

CTraceChSetCnf::CTraceChSetCnf(TraceSheetOwner& owner) : CTraceSheetPage(owner, kIddChSetCnf, kTextSummaryTab) {}

bool CTraceChSetCnf::FindControls() {
  bool found = true;
  for (int s = 0; s < kSlotCount; ++s)
    for (int id : {kCtlSumConn[s], kCtlSumKind[s], kCtlSumSignal[s], kCtlSumFunction[s], kCtlSumTrigger[s]})
      found = found && Find<wxStaticText>(id) != nullptr;
  return found;
}

void CTraceChSetCnf::Refresh() {
  for (int s = 0; s < kSlotCount; ++s) {
    const SlotSummary line = SummarizeSlot(Work(), s, Owner(), m_setting);
    SetText(kCtlSumConn[s], wxString::FromUTF8(line.connection));
    SetText(kCtlSumKind[s], wxString::FromUTF8(line.kind));
    SetText(kCtlSumSignal[s], wxString::FromUTF8(line.signal));
    SetText(kCtlSumFunction[s], wxString::FromUTF8(line.function));
    SetText(kCtlSumTrigger[s], wxString::FromUTF8(line.trigger));
  }
}
