/*
 * Each kind is found through the running application's templates; with no CTavrelApp or no
 * template for the extension, the kind counts as closed.
 */
#include "windowkinds.h"

#include "doctemplate.h"
#include "shellids.h"
#include "tavrelapp.h"

namespace shell {

bool IsKindOpen(const char* ext) {
  CTavrelApp* app = GetTavrelApp();
  CTavrelDocTemplate* tmpl = app ? app->FindTemplateByExt(ext) : nullptr;
  return tmpl && tmpl->HasOpenDocument();
}

bool IsAnyToolWindowOpen() {
  for (const char* ext : kToolWindowKinds)
    if (IsKindOpen(ext)) return true;
  return false;
}

bool IsTraceWindowOpen() { return IsKindOpen(kExtRealTrace) || IsKindOpen(kExtHistTrace); }

}  // namespace shell
