#include "paramedit/paramkinds.h"

#include "shell/core/shellids.h"
#include "shell/pendingdoc.h"
#include "shell/pendingview.h"

namespace {
// The parameter files' icon in the language module.
constexpr int kParameterFileIcon = 4;
}  // namespace

WindowKinds ParamEditWindowKinds() {
  // The parameter window is still to come (CPendingDoc, CPendingView).
  return {{shell::kTplParameter, shell::kExtParameter, CLASSINFO(CPendingDoc), CLASSINFO(CPendingView), false,
           kParameterFileIcon}};
}
