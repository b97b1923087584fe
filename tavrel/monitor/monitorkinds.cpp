#include "monitor/monitorkinds.h"

#include "shell/core/shellids.h"
#include "shell/pendingdoc.h"
#include "shell/pendingview.h"

WindowKinds MonitorWindowKinds() {
  // The windows are still to come (CPendingDoc, CPendingView).
  return {{shell::kTplDriveMonitor, shell::kExtDriveMonitor, CLASSINFO(CPendingDoc), CLASSINFO(CPendingView), true},
          {shell::kTplTrialRun, shell::kExtTrialRun, CLASSINFO(CPendingDoc), CLASSINFO(CPendingView), true},
          {shell::kTplMultiMonitor, shell::kExtMultiMonitor, CLASSINFO(CPendingDoc), CLASSINFO(CPendingView), true}};
}
