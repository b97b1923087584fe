#include "paramedit/core/anchors.h"

#include <gtest/gtest.h>

namespace paramedit {
namespace {

struct AnchorCase {
  int anchor;
  Size prev, cur;
  Rect expected;
};

// A control at (10, 20)-(110, 60) on a page of 400 by 300.
constexpr Rect kControl{10, 20, 110, 60};

TEST(MoveByAnchor, EachAnchorCodeGrowingAndShrinking) {
  const AnchorCase cases[] = {
      // Horizontal rules, growth by 40 x 30.
      {4, {400, 300}, {440, 330}, {10, 20, 150, 60}},
      {5, {400, 300}, {440, 330}, {50, 20, 150, 60}},
      {6, {400, 300}, {440, 330}, {30, 20, 150, 60}},
      {8, {400, 300}, {440, 330}, {10, 20, 130, 60}},
      {10, {400, 300}, {440, 330}, {30, 20, 130, 60}},
      // Vertical rules.
      {0x40, {400, 300}, {440, 330}, {10, 20, 110, 90}},
      {0x50, {400, 300}, {440, 330}, {10, 50, 110, 90}},
      {0x45, {400, 300}, {440, 330}, {50, 20, 150, 90}},
      {0x54, {400, 300}, {440, 330}, {10, 50, 150, 90}},
      // Shrinking by 3: halves truncate toward zero.
      {10, {400, 300}, {397, 297}, {9, 20, 109, 60}},
      {6, {400, 300}, {397, 297}, {9, 20, 107, 60}},
      {8, {400, 300}, {397, 297}, {10, 20, 109, 60}},
      {0x50, {400, 300}, {397, 297}, {10, 17, 110, 57}},
      // Codes that name no rule leave the control where it is.
      {0, {400, 300}, {440, 330}, kControl},
      {7, {400, 300}, {440, 330}, kControl},
      {0x30, {400, 300}, {440, 330}, kControl},
      {0xF9, {400, 300}, {440, 330}, kControl},
  };
  for (const AnchorCase& c : cases) {
    EXPECT_EQ(MoveByAnchor(kControl, c.prev, c.cur, c.anchor), c.expected) << "anchor " << c.anchor;
  }
}

TEST(SizeHistory, EachSizeMessageShiftsTheCurrentSizeIntoThePrevious) {
  SizeHistory sizes;
  EXPECT_EQ(sizes.Previous(), (Size{0, 0}));
  sizes.Record({400, 300});
  EXPECT_EQ(sizes.Previous(), (Size{0, 0}));
  sizes.Record({420, 310});
  EXPECT_EQ(sizes.Previous(), (Size{400, 300}));
  EXPECT_EQ(sizes.Current(), (Size{420, 310}));
  // Moves are incremental: a second change moves by its own difference only.
  Rect r = MoveByAnchor(kControl, sizes.Previous(), sizes.Current(), 5);
  sizes.Record({410, 310});
  r = MoveByAnchor(r, sizes.Previous(), sizes.Current(), 5);
  EXPECT_EQ(r, (Rect{20, 20, 120, 60}));
}

}  // namespace
}  // namespace paramedit
