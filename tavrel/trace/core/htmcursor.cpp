/*
 * The historical window's cursor and plot arithmetic. HitTestTime writes the pointer x back into
 * the caller's lastX for the next test; the other functions keep no state. CursorStep turns a
 * scroll code into a change, and ClampCursor applies that change to the bar. MoveBothCursors
 * shifts a cursor pair without changing their distance.
 */
#include "trace/core/htmcursor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>


namespace trace {

// For example, reduction 300 gives 0.7.
double ReduceFactor(int r) { return r >= 0 && r <= 999 ? (1000 - r) * 0.001 : 1.0; }

int ReductionOfFit(double upper, double lower, double scaleMax, double scaleMin) {
  const double p = scaleMax != 0 ? upper / scaleMax : 0;
  const double q = scaleMin != 0 ? lower / scaleMin : 0;
  // For example, p 0.5 and q 0.8 give 1000 - 800 = 200.
  if (p >= 1 || q >= 1) return 0;
  const int r = static_cast<int>(1000 - 1000 * (q > p ? q : p));
  return r == 1000 ? 0 : r;
}

std::optional<int> CursorStep(int code, int p, int current, int limit) {
  switch (code) {
    case kHtmScrollLineBack: return -1;
    case kHtmScrollLineForward: return 1;
    case kHtmScrollPageBack: return -kHtmScrollPage;
    case kHtmScrollPageForward: return kHtmScrollPage;
    case kHtmScrollThumbTrack:
      if (p > limit) return std::nullopt;
      // A tracked position is a target, so the change is its distance from current.
      return p - current;
    case kHtmScrollToStart: return -current;
    case kHtmScrollToEnd: return limit - current;
    default: return std::nullopt;
  }
}

int ClampCursor(int current, int change, int limit) {
  const int q = current + change;
  // For example, limit 50, current 48 and change 10 give 49, and an empty bar gives 0.
  if (q < 1) return 0;
  if (q < limit) return q;
  return std::max(limit - 1, 0);
}

CursorPositions MoveBothCursors(CursorPositions c, double d, double limit, double step) {
  const double last = limit - step;
  // Passing 0 pins the cursor that went below it at 0 and keeps the other at the old distance: a
  // 5, b 20 and d -10 give {0, 15}.
  if (c.a + d < 0) return {0, c.b - c.a};
  if (c.b + d < 0) return {c.a - c.b, 0};
  if (c.a + d < limit) {
    if (c.b + d < limit) return {c.a + d, c.b + d};
    // For example, limit 100, step 1, a 80, b 95 and d 10 give {84, 99}.
    return {last + c.a - c.b, last};
  }
  return {last, last + c.b - c.a};
}

PlotHit HitTestTime(int x, int margin, int width, int first, int last, int count, int& lastX) {
  PlotHit h;
  const int shown = std::max(last - first, 1);
  // Pixels per shown sample set how near an end the pointer counts as at the edge.
  const int k = width / shown;
  if (margin <= x && x <= width) {
    h.inside = true;
    const double share = width > margin ? static_cast<double>(x - margin) / (width - margin) : 0;
    // For example, margin 100, width 600, first 0, last 50 and x 350 give a share of 0.5, so index
    // 25.
    h.index = static_cast<int>(share * shown + first + 0.5);
    if (x + k >= width) {
      h.edge = 2;
      h.index = std::min(h.index, count);
    } else if (x - k <= margin && x - k <= lastX) {
      h.edge = 1;
      h.index = first;
    }
  } else if (x - k <= margin && x - k <= lastX) {
    h.edge = 1;
    h.index = first;
  } else if (x + k >= margin && x + k >= lastX) {
    h.edge = 2;
    h.index = last + 1 < count ? last : count;
  }
  if (h.index + 1 > count) h.index = count;
  // Remembers the pointer for the next test, with a negative x kept as 0.
  lastX = std::max(x, 0);
  return h;
}

PlotHit HitTestLevel(int y, int height, int limit) {
  PlotHit h;
  const int k = limit > 0 ? height / limit : 0;
  if (0 <= y && y <= height && height > 0) {
    h.inside = true;
    // For example, y 100 of 400 with limit 40 gives level 10.
    h.index = static_cast<int>(static_cast<double>(y) / height * limit);
  }
  if (y + k >= height || h.index > limit - 1) {
    h.index = limit - 1;
    h.edge = 2;
  } else if (y - k <= 0 || h.index < 0) {
    h.index = 0;
    h.edge = 1;
  }
  return h;
}

int PlotMargin(int charWidth, int charHeight) {
  // A width of 0 falls back to half the height's magnitude, then to 6. For example, height -16
  // gives 8 and a margin of 205.
  const int w = charWidth != 0 ? charWidth : (charHeight != 0 ? std::abs(charHeight) / 2 : 6);
  return 25 * w + 5;
}

}  // namespace trace
