/*
 * Records each size message in the size history and moves one child from its rectangle under the
 * previous client size to the place its anchor code gives under the current size.
 */
#include "scalablelayout.h"

namespace paramedit {

bool CScalableLayout::OnSize(wxWindow* self, const wxSize& size) {
  m_sizes.Record({size.GetWidth(), size.GetHeight()});
  return self && !self->GetChildren().empty();
}

void CScalableLayout::MoveCtrl(wxWindow* self, wxWindow* control, int anchor) const {
  // Only a direct child of this window moves; a null window or another window's child stays where
  // it is.
  if (!control || !self || control->GetParent() != self) return;
  // A child's rectangle is already relative to its page.
  const wxRect r = control->GetRect();
  const Rect moved = MoveByAnchor({r.GetLeft(), r.GetTop(), r.GetLeft() + r.GetWidth(), r.GetTop() + r.GetHeight()},
                                  m_sizes.Previous(), m_sizes.Current(), anchor);
  control->SetSize(moved.left, moved.top, moved.Width(), moved.Height());
  control->Refresh();
}

}  // namespace paramedit
