/*
 * Joins the window kinds of the parameter edit, trace, monitor and shell areas in that order; the
 * hosted tools come from the parameter edit area alone.
 */
#include "areas.h"

#include "monitor/monitorkinds.h"
#include "paramedit/paramkinds.h"
#include "shell/shellkinds.h"
#include "trace/tracekinds.h"

WindowKinds AllWindowKinds() {
  WindowKinds all;
  for (const WindowKinds& area : {ParamEditWindowKinds(), TraceWindowKinds(), MonitorWindowKinds(), ShellWindowKinds()})
    all.insert(all.end(), area.begin(), area.end());
  return all;
}

AreaTools AllAreaTools() { return ParamEditTools(); }
