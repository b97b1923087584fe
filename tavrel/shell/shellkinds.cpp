/*
 * Lists the shell's one window kind: the launcher template and extension with its document and
 * view classes.
 */
#include "shell/shellkinds.h"

#include "shell/core/shellids.h"
#include "shell/uieeasymenudoc.h"
#include "shell/uieeasymenuview.h"

WindowKinds ShellWindowKinds() {
  return {{shell::kTplLauncher, shell::kExtLauncher, CLASSINFO(CUieEasyMenuDoc), CLASSINFO(CUieEasyMenuView), true}};
}
