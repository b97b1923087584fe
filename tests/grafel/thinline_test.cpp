// One-pixel lines written into pixels: the pixels a one-pixel round pen
// sets without antialiasing, clipped and moved onto the surface.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/thinline.h"

namespace {

using grafel::DPoint;
using grafel::DRect;
using grafel::PixelSurface;

struct Pixels {
  int32_t width, height;
  std::vector<uint32_t> data;
  Pixels(int32_t w, int32_t h) : width(w), height(h), data(static_cast<size_t>(w * h), 0) {}
  PixelSurface Surface(DRect clip, int32_t dx = 0, int32_t dy = 0) { return {data.data(), width, clip, dx, dy}; }
  PixelSurface Surface() { return Surface({0, 0, width, height}); }
  bool On(int32_t x, int32_t y) const { return data[static_cast<size_t>(y * width + x)] != 0; }
  // Rows of '#' and '.', one string per row.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < height; ++y) {
      std::string row;
      for (int32_t x = 0; x < width; ++x) row += On(x, y) ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  }
};

// The pixel centre (px, py) lies less than half a pixel from the line and
// between the ends: the definition, tried pixel by pixel.
bool Covered(DPoint a, DPoint b, int64_t px, int64_t py) {
  const int64_t dx = b.x - a.x, dy = b.y - a.y, rx = px - a.x, ry = py - a.y;
  const int64_t l2 = dx * dx + dy * dy;
  if (l2 == 0) return rx == 0 && ry == 0;
  const int64_t cross = rx * dy - ry * dx, dot = rx * dx + ry * dy;
  return 4 * cross * cross < l2 && dot >= 0 && dot <= l2;
}

// Pictures a one-pixel round pen leaves on a memory bitmap without
// antialiasing, as the device draws them.
TEST(ThinLines, SetThePixelsThePenSets) {
  struct Case {
    std::vector<DPoint> points;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {{{1, 1}, {1, 4}}, {"......", ".#....", ".#....", ".#....", ".#....", "......"}},
      {{{1, 1}, {4, 1}}, {"......", ".####.", "......", "......", "......", "......"}},
      {{{1, 1}, {2, 4}}, {"......", ".#....", ".#....", "..#...", "..#...", "......"}},
      {{{0, 1}, {5, 3}}, {"......", "##....", "..##..", "....##", "......", "......"}},
      {{{1, 1}, {4, 4}}, {"......", ".#....", "..#...", "...#..", "....#.", "......"}},
      {{{1, 1}, {3, 2}}, {"......", ".##...", "..##..", "......", "......", "......"}},
      // Down a column, then up to the next one: the joins add nothing.
      {{{1, 0}, {1, 5}, {2, 1}}, {".#....", ".##...", ".##...", ".##...", ".#....", ".#...."}},
      {{{2, 2}, {2, 2}}, {"......", "......", "..#...", "......", "......", "......"}},
  };
  for (const Case& c : cases) {
    Pixels px(6, 6);
    grafel::StrokeThinPolyline(px.Surface(), c.points, 0xFF0000FF);
    EXPECT_EQ(px.Rows(), c.rows) << "from (" << c.points[0].x << "," << c.points[0].y << ")";
  }
}

TEST(ThinLines, EverySegmentSetsExactlyThePixelsNearItsLine) {
  std::mt19937 random(7);
  for (int trial = 0; trial < 2000; ++trial) {
    const int32_t n = 40;
    const DPoint a{static_cast<int32_t>(random() % n), static_cast<int32_t>(random() % n)};
    // Mostly short or steep segments, as dense traces have them.
    const int32_t span = trial % 2 ? 3 : n;
    const DPoint b{std::min(n - 1, a.x + static_cast<int32_t>(random() % span)), static_cast<int32_t>(random() % n)};
    Pixels px(n, n);
    const DPoint line[2] = {a, b};
    const DRect dirty = grafel::StrokeThinPolyline(px.Surface(), line, 1);
    DRect want{n, n, 0, 0};
    for (int32_t y = 0; y < n; ++y)
      for (int32_t x = 0; x < n; ++x) {
        ASSERT_EQ(px.On(x, y), Covered(a, b, x, y))
            << "(" << a.x << "," << a.y << ")-(" << b.x << "," << b.y << ") at " << x << "," << y;
        if (px.On(x, y)) want = {std::min(want.left, x), std::min(want.top, y), std::max(want.right, x + 1),
                                 std::max(want.bottom, y + 1)};
      }
    EXPECT_EQ(dirty, want);
  }
}

TEST(ThinLines, StayInsideTheClipAndMoveByTheOffset) {
  const std::vector<DPoint> points = {{-50, -20}, {10, 30}, {11, -40}, {90, 25}, {14, 14}};
  Pixels whole(64, 48), clipped(64, 48);
  grafel::StrokeThinPolyline(whole.Surface({0, 0, 64, 48}, 5, 7), points, 9);
  const DRect clip{12, 6, 40, 30};
  const DRect dirty = grafel::StrokeThinPolyline(clipped.Surface(clip, 5, 7), points, 9);
  int inside = 0;
  for (int32_t y = 0; y < 48; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      const bool in = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
      ASSERT_EQ(clipped.On(x, y), in && whole.On(x, y)) << x << "," << y;
      inside += clipped.On(x, y);
      if (clipped.On(x, y)) {
        EXPECT_TRUE(x >= dirty.left && x < dirty.right && y >= dirty.top && y < dirty.bottom);
      }
    }
  EXPECT_GT(inside, 20);
  // The segment from (10, 30) to (11, -40) lands in columns 15 and 16.
  EXPECT_TRUE(whole.On(15, 37) || whole.On(16, 37));
  EXPECT_TRUE(clipped.On(15, 20) || clipped.On(16, 20));
  // Wholly outside: nothing written, an empty box.
  Pixels none(64, 48);
  const std::vector<DPoint> away = {{100, 100}, {200, 140}};
  EXPECT_EQ(grafel::StrokeThinPolyline(none.Surface(), away, 9), DRect{});
  EXPECT_EQ(none.Rows(), Pixels(64, 48).Rows());
}

}  // namespace
