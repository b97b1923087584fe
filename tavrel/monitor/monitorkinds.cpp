#include "monitor/monitorkinds.h"

#include "monitor/mnt2doc.h"
#include "monitor/monitor2view.h"
#include "monitor/multimonitordoc.h"
#include "monitor/multimonitorview.h"
#include "shell/core/shellids.h"
#include "shell/pendingdoc.h"
#include "shell/pendingview.h"

WindowKinds MonitorWindowKinds() {
  // The trial run is still to come (CPendingDoc, CPendingView).
  return {{shell::kTplDriveMonitor, shell::kExtDriveMonitor, CLASSINFO(CMnt2Doc), CLASSINFO(CMonitor2View), true},
          {shell::kTplTrialRun, shell::kExtTrialRun, CLASSINFO(CPendingDoc), CLASSINFO(CPendingView), true},
          {shell::kTplMultiMonitor, shell::kExtMultiMonitor, CLASSINFO(CMultiMonitorDoc), CLASSINFO(CMultiMonitorView), true}};
}
