/*
 * Fills the read-only summary page with one row for each of the kSlotCount slots. SummarizeSlot
 * turns the working copy into five texts, and a colour sample shows the slot's line style.
 * FindControls checks every text and attaches the samples, and Refresh rewrites them all.
 */
#include "trace/tracechsetcnf.h"

#include <wx/stattext.h>

#include "controls/colorstatic.h"
#include "trace/core/chsummary.h"
#include "trace/core/traceids.h"
#include "trace/linesample.h"

using namespace trace;

CTraceChSetCnf::CTraceChSetCnf(TraceSheetOwner& owner) : CTraceSheetPage(owner, kIddChSetCnf, kTextSummaryTab) {}

bool CTraceChSetCnf::FindControls() {
  bool found = true;
  // Each slot's five texts must exist; a single missing one fails the page.
  for (int s = 0; s < kSlotCount; ++s)
    for (int id : {kCtlSumConn[s], kCtlSumKind[s], kCtlSumSignal[s], kCtlSumFunction[s], kCtlSumTrigger[s]})
      found = found && Find<wxStaticText>(id) != nullptr;
  // The loop stops at the first failed attach, which leaves later samples null; Refresh skips null
  // samples.
  for (int s = 0; s < kSlotCount && found; ++s) {
    m_samples[s] = new CColorStatic(this, kCtlSumLine[s]);
    found = platform::ui::AttachControl(this, m_samples[s], kCtlSumLine[s]);
  }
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
    if (m_samples[s]) ApplyLineStyle(Owner().LineStyles(), *m_samples[s], s);
  }
}
