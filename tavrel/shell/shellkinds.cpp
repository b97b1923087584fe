#include "shell/shellkinds.h"

#include "shell/core/shellids.h"
#include "shell/pendingdoc.h"
#include "shell/pendingview.h"

WindowKinds ShellWindowKinds() {
  // The launcher menu is still to come (CPendingDoc, CPendingView).
  return {{shell::kTplLauncher, shell::kExtLauncher, CLASSINFO(CPendingDoc), CLASSINFO(CPendingView), true}};
}
