#include "trace/tracekinds.h"

#include "shell/core/shellids.h"
#include "trace/htmdoc.h"
#include "trace/htmview.h"
#include "trace/rtmdoc.h"
#include "trace/rtmview.h"
#include "trace/core/tracefile.h"
#include "trace/core/tracesetting.h"
#include "trace/shelltraceservices.h"

namespace {

template <int Mode>
bool RefusesTraceFile(const std::string& path) {
  trace::EnsureShellTraceServices();
  return trace::RefuseTraceFile(Mode, path, trace::CTraceSetting().GetRealMaxTraceByteSize());
}

}  // namespace

WindowKinds TraceWindowKinds() {
  return {{shell::kTplRealTrace, shell::kExtRealTrace, CLASSINFO(CRtmDoc), CLASSINFO(CRtmView), false, -1,
           RefusesTraceFile<trace::kModeRealTime>},
          {shell::kTplHistTrace, shell::kExtHistTrace, CLASSINFO(CHtmDoc), CLASSINFO(CHtmView), false, -1,
           RefusesTraceFile<trace::kModeHistorical>}};
}
