/*
 * Lists the drive-monitor, trial-run and multi-monitor window kinds, each tying a template id and
 * a file extension to its document and view classes.
 */
#include "monitor/monitorkinds.h"

#include "monitor/mnt2doc.h"
#include "monitor/monitor2view.h"
#include "monitor/multimonitordoc.h"
#include "monitor/multimonitorview.h"
#include "monitor/trialdoc.h"
#include "monitor/trialview.h"
#include "shell/core/shellids.h"

WindowKinds MonitorWindowKinds() {
  return {{shell::kTplDriveMonitor, shell::kExtDriveMonitor, CLASSINFO(CMnt2Doc), CLASSINFO(CMonitor2View), true},
          {shell::kTplTrialRun, shell::kExtTrialRun, CLASSINFO(CTrialDoc), CLASSINFO(CTrialView), true},
          {shell::kTplMultiMonitor, shell::kExtMultiMonitor, CLASSINFO(CMultiMonitorDoc), CLASSINFO(CMultiMonitorView), true}};
}
