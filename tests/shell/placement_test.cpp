// When the main window's saved placement is used.
#include <gtest/gtest.h>

#include "shell/core/placement.h"

namespace {

TEST(PlacementTest, SavedRectangleIsUsedOnlyWhenItFitsTheScreen) {
  struct Case {
    shell::WindowPlacement p;
    int screenW, screenH;
    bool fits;
  };
  const Case cases[] = {
      {{false, 2000, 10, 800, 600}, 1024, 768, false},  // beyond the right edge
      {{false, 10, 100, 800, 700}, 1024, 768, true},    // may reach below the screen
      {{false, -1, -1, 800, 600}, 1024, 768, false},    // nothing saved
      {{false, 10, 10, 99, 600}, 1024, 768, false},     // too narrow
      {{false, 973, 10, 200, 200}, 1024, 768, true},    // 51 pixels left on screen
      {{false, 974, 10, 200, 200}, 1024, 768, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shell::PlacementFits(c.p, c.screenW, c.screenH), c.fits) << c.p.x << "," << c.p.y;
}

}  // namespace
