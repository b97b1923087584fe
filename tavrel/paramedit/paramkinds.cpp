#include "paramedit/paramkinds.h"

#include "paramedit/prmeditview.h"
#include "paramedit/sdpeditdoc.h"
#include "shell/core/shellids.h"

namespace {
// The parameter files' icon in the language module.
constexpr int kParameterFileIcon = 4;
}  // namespace

WindowKinds ParamEditWindowKinds() {
  return {{shell::kTplParameter, shell::kExtParameter, CLASSINFO(CSdpEditDoc), CLASSINFO(CPrmEditView), false,
           kParameterFileIcon}};
}
