// What the scalable page and the scalable dialog share: the client sizes
// before and after the last size change and the moving of one child by an
// anchor code. Neither moves anything by itself; their Relayout does.
#pragma once

#include <wx/window.h>

#include "paramedit/core/anchors.h"

namespace paramedit {

class CScalableLayout {
 public:
  // Records a size message. True when the window has children, so that
  // the caller relays them out; the first size message, which comes before
  // the controls exist, only records the size.
  bool OnSize(wxWindow* self, const wxSize& size);
  // Moves a child by the last size change; nothing for a null child.
  void MoveCtrl(wxWindow* self, wxWindow* control, int anchor) const;
  const SizeHistory& Sizes() const { return m_sizes; }

 private:
  SizeHistory m_sizes;
};

}  // namespace paramedit
