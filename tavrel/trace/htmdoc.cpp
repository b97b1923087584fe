/*
 * Historical trace document: the constructor sets CTraceDoc's mode and loads the shared window
 * title that GetDocTitle returns.
 */
#include "trace/htmdoc.h"

#include "trace/core/traceids.h"
#include "wxresources.h"

namespace {
wxString& Title() {
  static wxString title;
  return title;
}
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(CHtmDoc, CTraceDoc);

CHtmDoc::CHtmDoc() : CTraceDoc(trace::kModeHistorical) { Title() = platform::ui::LoadText(trace::kTextHistTitle); }

const wxString& CHtmDoc::GetDocTitle() { return Title(); }
