/*
 * Applies an anchor's horizontal and vertical rule to a control using the size change since the
 * last layout.
 */
#include "paramedit/core/anchors.h"

namespace paramedit {

Rect MoveByAnchor(const Rect& control, Size prev, Size cur, int anchor) {
  const int dx = cur.cx - prev.cx;
  const int dy = cur.cy - prev.cy;
  Rect r = control;
  // For dx = 7 with kAnchorStretchFromMid the left edge moves 3 and the right 7; an unknown nibble
  // leaves that axis alone.
  switch (anchor & 0x0F) {
    case kAnchorStretchX: r.right += dx; break;
    case kAnchorMoveX: r.left += dx; r.right += dx; break;
    case kAnchorStretchFromMid: r.left += dx / 2; r.right += dx; break;
    case kAnchorStretchHalfX: r.right += dx / 2; break;
    case kAnchorMoveHalfX: r.left += dx / 2; r.right += dx / 2; break;
    default: break;
  }
  switch (anchor & 0xF0) {
    case kAnchorStretchY: r.bottom += dy; break;
    case kAnchorMoveY: r.top += dy; r.bottom += dy; break;
    default: break;
  }
  return r;
}

}  // namespace paramedit
