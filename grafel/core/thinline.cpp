#include "thinline.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <utility>

namespace grafel {

namespace {

// Rounds the quotient toward minus infinity; `d` is positive.
int64_t FloorDiv(int64_t n, int64_t d) {
  const int64_t q = n / d;
  return (n % d != 0 && n < 0) ? q - 1 : q;
}

class PixelWriter {
 public:
  PixelWriter(const PixelSurface& s, uint32_t pixel) : s_(s), pixel_(pixel) {}

  void Point(int64_t x, int64_t y) {
    if (x < s_.clip.left || x >= s_.clip.right || y < s_.clip.top || y >= s_.clip.bottom) return;
    s_.pixels[y * s_.stride + x] = pixel_;
    Grow(x, y, x, y);
  }

  // Rows y0..y1 of column x, inclusive.
  void Column(int64_t x, int64_t y0, int64_t y1) {
    if (x < s_.clip.left || x >= s_.clip.right) return;
    y0 = std::max<int64_t>(y0, s_.clip.top);
    y1 = std::min<int64_t>(y1, s_.clip.bottom - 1);
    if (y0 > y1) return;
    uint32_t* p = s_.pixels + y0 * s_.stride + x;
    for (int64_t y = y0; y <= y1; ++y, p += s_.stride) *p = pixel_;
    Grow(x, y0, x, y1);
  }

  // Columns x0..x1 of row y, inclusive.
  void Row(int64_t y, int64_t x0, int64_t x1) {
    if (y < s_.clip.top || y >= s_.clip.bottom) return;
    x0 = std::max<int64_t>(x0, s_.clip.left);
    x1 = std::min<int64_t>(x1, s_.clip.right - 1);
    if (x0 > x1) return;
    std::fill(s_.pixels + y * s_.stride + x0, s_.pixels + y * s_.stride + x1 + 1, pixel_);
    Grow(x0, y, x1, y);
  }

  // The segment from (ax, ay) to (ax + dx, ay + dy) that runs mostly along
  // the first axis (|dx| >= |dy|, dx > 0), walked by `lineStep` along it;
  // `setPixel` receives (along, across) offsets. Written once for both
  // orientations.
  template <class Set>
  void Walk(int64_t along0, int64_t along1, int64_t da, int64_t db, Set&& setPixel) {
    const int64_t l2 = da * da + db * db;
    // Across offset of the line at `along` = a: a * db / da = q + r / da.
    int64_t q = FloorDiv(along0 * db, da);
    int64_t r = along0 * db - q * da;
    for (int64_t a = along0; a <= along1; ++a) {
      // The two pixel centres nearest the line in this step, q and q + 1,
      // lie r / L and (da - r) / L away from it.
      const int64_t dot0 = a * da + q * db;
      if (4 * r * r < l2 && dot0 >= 0 && dot0 <= l2) setPixel(a, q);
      const int64_t dot1 = dot0 + db;
      if (4 * (da - r) * (da - r) < l2 && dot1 >= 0 && dot1 <= l2) setPixel(a, q + 1);
      r += db;
      if (r >= da) {
        r -= da;
        ++q;
      } else if (r < 0) {
        r += da;
        --q;
      }
    }
  }

  void Segment(int64_t ax, int64_t ay, int64_t bx, int64_t by) {
    if (ax == bx) {
      Column(ax, std::min(ay, by), std::max(ay, by));
      return;
    }
    if (ay == by) {
      Row(ay, std::min(ax, bx), std::max(ax, bx));
      return;
    }
    // The pixel set is the same from either end: walk with a positive step.
    if (std::llabs(by - ay) > std::llabs(bx - ax)) {
      if (by < ay) std::swap(ax, bx), std::swap(ay, by);
      const int64_t first = std::max<int64_t>(0, s_.clip.top - ay);
      const int64_t last = std::min<int64_t>(by - ay, s_.clip.bottom - 1 - ay);
      if (first > last) return;
      Walk(first, last, by - ay, bx - ax, [&](int64_t along, int64_t across) { Point(ax + across, ay + along); });
    } else {
      if (bx < ax) std::swap(ax, bx), std::swap(ay, by);
      const int64_t first = std::max<int64_t>(0, s_.clip.left - ax);
      const int64_t last = std::min<int64_t>(bx - ax, s_.clip.right - 1 - ax);
      if (first > last) return;
      Walk(first, last, bx - ax, by - ay, [&](int64_t along, int64_t across) { Point(ax + along, ay + across); });
    }
  }

  DRect dirty() const {
    if (left_ > right_) return {};
    return {static_cast<int32_t>(left_), static_cast<int32_t>(top_), static_cast<int32_t>(right_ + 1),
            static_cast<int32_t>(bottom_ + 1)};
  }

 private:
  void Grow(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    left_ = std::min(left_, x0);
    top_ = std::min(top_, y0);
    right_ = std::max(right_, x1);
    bottom_ = std::max(bottom_, y1);
  }

  const PixelSurface& s_;
  uint32_t pixel_;
  int64_t left_ = INT64_MAX, top_ = INT64_MAX, right_ = INT64_MIN, bottom_ = INT64_MIN;
};

}  // namespace

DRect StrokeThinPolyline(const PixelSurface& surface, std::span<const DPoint> points, uint32_t pixel) {
  PixelWriter writer(surface, pixel);
  if (points.size() == 1) {
    writer.Point(int64_t{points[0].x} + surface.offsetX, int64_t{points[0].y} + surface.offsetY);
    return writer.dirty();
  }
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const int64_t ax = int64_t{points[i].x} + surface.offsetX, ay = int64_t{points[i].y} + surface.offsetY;
    const int64_t bx = int64_t{points[i + 1].x} + surface.offsetX, by = int64_t{points[i + 1].y} + surface.offsetY;
    if (ax == bx && ay == by) writer.Point(ax, ay);
    else writer.Segment(ax, ay, bx, by);
  }
  return writer.dirty();
}

}  // namespace grafel
