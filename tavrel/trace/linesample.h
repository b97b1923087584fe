// Shows a trace window's line style in a line sample (a colour static in
// line form): the settings summary and the graph display dialog use it.
#pragma once

#include "trace/core/tracesetting.h"

class CColorStatic;

namespace trace {

// Entry i of the window's kLineStyles line styles into the sample, which
// switches to line form.
void ApplyLineStyle(const stLineStyle* styles, CColorStatic& sample, int entry);

}  // namespace trace
