// How a scalable page or dialog moves one control after a size change.
// Each change moves a control by the difference between the last two client
// sizes, never to an absolute place, so a page must move every control on
// every relayout.
#pragma once

#include "paramedit/core/geometry.h"

namespace paramedit {

// Horizontal rules (anchor & 0x0F).
inline constexpr int kAnchorStretchX = 4;       // right edge + dx
inline constexpr int kAnchorMoveX = 5;          // both edges + dx
inline constexpr int kAnchorStretchFromMid = 6; // left + dx/2, right + dx
inline constexpr int kAnchorStretchHalfX = 8;   // right + dx/2
inline constexpr int kAnchorMoveHalfX = 10;     // both edges + dx/2
// Vertical rules (anchor & 0xF0).
inline constexpr int kAnchorStretchY = 0x40;    // bottom + dy
inline constexpr int kAnchorMoveY = 0x50;       // both edges + dy

// The control's rectangle (relative to its page) after the page's client
// size went from prev to cur. Halves truncate toward zero.
Rect MoveByAnchor(const Rect& control, Size prev, Size cur, int anchor);

// The two client sizes a scalable window keeps: every size message shifts
// the current size into the previous one.
class SizeHistory {
 public:
  void Record(Size size) {
    m_prev = m_cur;
    m_cur = size;
  }
  Size Previous() const { return m_prev; }
  Size Current() const { return m_cur; }

 private:
  Size m_prev;
  Size m_cur;
};

}  // namespace paramedit
