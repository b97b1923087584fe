/*
 * The real-time trace document: each construction reloads the shared title text, and every
 * instance returns that one static title.
 */
#include "trace/rtmdoc.h"

#include "trace/core/traceids.h"
#include "wxresources.h"

namespace {
wxString& Title() {
  static wxString title;
  return title;
}
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CRtmDoc, CTraceDoc);

CRtmDoc::CRtmDoc() : CTraceDoc(trace::kModeRealTime) { Title() = platform::ui::LoadText(trace::kTextRealTitle); }

const wxString& CRtmDoc::GetDocTitle() { return Title(); }
