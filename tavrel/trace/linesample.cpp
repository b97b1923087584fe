/*
 * Copies one line style entry's colour, pen kind and thickness into a colour static in line form;
 * a null table or out-of-range entry changes nothing.
 */
#include "trace/linesample.h"

#include "controls/colorstatic.h"

namespace trace {

void ApplyLineStyle(const stLineStyle* styles, CColorStatic& sample, int entry) {
  if (styles == nullptr || entry < 0 || entry >= kLineStyles) return;
  const stLineStyle& style = styles[entry];
  sample.SetLineColor(static_cast<controls::Rgb>(style.color));
  sample.SetLineStyle(style.penKind);
  sample.SetLineWidth(style.thickness);
  sample.SetLineMode(true);
}

}  // namespace trace
