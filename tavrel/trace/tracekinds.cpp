/*
 * Lists the two trace window kinds, real-time and historical, each pairing its template, file
 * extension, document and view classes with a check that decides whether a trace file is refused.
 * The check passes the mode, the path, the size limit of a fresh trace setting and whether a
 * window of that mode is open.
 */
#include "trace/tracekinds.h"

#include "shell/core/shellids.h"
#include "trace/htmdoc.h"
#include "trace/htmview.h"
#include "trace/rtmdoc.h"
#include "trace/rtmview.h"
#include "trace/core/tracefile.h"
#include "trace/core/tracesetting.h"
#include "trace/shelltraceservices.h"
#include "trace/tracedoc.h"

namespace {

// Whether a window of the mode is open, which keeps its trace when a file
// is refused.
bool WindowOpen(int mode) {
  wxDocManager* manager = wxDocManager::GetDocumentManager();
  if (!manager) return false;
  for (wxDocument* doc : manager->GetDocumentsVector())
    if (auto* trace = dynamic_cast<CTraceDoc*>(doc); trace && trace->Mode() == mode) return true;
  return false;
}

template <int Mode>
bool RefusesTraceFile(const std::string& path) {
  trace::EnsureShellTraceServices();
  return trace::RefuseTraceFile(Mode, path, trace::CTraceSetting().GetRealMaxTraceByteSize(), WindowOpen(Mode));
}

}  // namespace

WindowKinds TraceWindowKinds() {
  return {{shell::kTplRealTrace, shell::kExtRealTrace, CLASSINFO(CRtmDoc), CLASSINFO(CRtmView), false, -1,
           RefusesTraceFile<trace::kModeRealTime>},
          {shell::kTplHistTrace, shell::kExtHistTrace, CLASSINFO(CHtmDoc), CLASSINFO(CHtmView), false, -1,
           RefusesTraceFile<trace::kModeHistorical>}};
}
