#include "trace/tracekinds.h"

#include "shell/core/shellids.h"
#include "trace/htmdoc.h"
#include "trace/htmview.h"
#include "trace/rtmdoc.h"
#include "trace/rtmview.h"

WindowKinds TraceWindowKinds() {
  return {{shell::kTplRealTrace, shell::kExtRealTrace, CLASSINFO(CRtmDoc), CLASSINFO(CRtmView), false},
          {shell::kTplHistTrace, shell::kExtHistTrace, CLASSINFO(CHtmDoc), CLASSINFO(CHtmView), false}};
}
