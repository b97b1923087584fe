/*
 * Answers the window-kind questions through IsKindOpen alone and counts polling pauses in the
 * services object, so nested PollingPause objects share one suspension.
 */
#include "shell/core/shellservices.h"

#include "shell/core/shellids.h"

namespace shell {

bool ShellServices::IsTrialOpen() const { return IsKindOpen(kExtTrialRun); }
bool ShellServices::IsMonitorOpen() const { return IsKindOpen(kExtDriveMonitor); }

bool ShellServices::IsAnyToolWindowOpen() const {
  for (const char* ext : kToolWindowKinds)
    if (IsKindOpen(ext)) return true;
  return false;
}

bool ShellServices::IsTraceWindowOpen() const { return IsKindOpen(kExtRealTrace) || IsKindOpen(kExtHistTrace); }

PollingPause::PollingPause(ShellServices& services) : m_services(services) {
  // The old count is tested: only a pause starting from zero suspends, and a nested one just
  // raises the count, e.g. to 2.
  if (m_services.m_pauses++ == 0) m_services.SuspendPolling(true);
}

PollingPause::~PollingPause() {
  if (--m_services.m_pauses == 0) m_services.SuspendPolling(false);
}

}  // namespace shell
