// The information window's placement, text, wrapping and scrolling.
#include "paramedit/core/infotext.h"

#include <gtest/gtest.h>

#include <cstring>

#include "testsupport.h"

namespace paramedit {
namespace {

const std::vector<InfoRect> kScreen{{0, 0, 1280, 1024}};

TEST(InfoPlacementTest, ASavedRectangleIsUsedOnlyWhereItsTitleCanBeReached) {
  struct Case {
    InfoRect saved;
    bool used;
  } cases[] = {
      {{400, 300, 250, 100}, true},
      {{-500, -500, 250, 100}, false},  // the defaults
      {{1271, 300, 250, 100}, false},   // x beyond the screen width - 10
      {{1270, 300, 250, 100}, true},
      {{400, -3, 250, 100}, false},     // above the screen
      {{400, -2, 250, 100}, true},
      {{400, 1015, 250, 100}, false},   // below the screen height - 10
      {{400, 300, 49, 100}, false},     // too narrow
      {{400, 300, 250, 19}, false},     // too low
      {{-240, 300, 250, 100}, true},    // right edge 10 still on the screen
      {{-241, 300, 250, 100}, false},
      {{1500, 200, 250, 100}, false},   // on a second screen that is gone
  };
  for (const Case& c : cases)
    EXPECT_EQ(InfoPlacementUsable(c.saved, kScreen), c.used) << c.saved.x << "," << c.saved.y << " " << c.saved.width;
  // With that second screen still there the placement is kept.
  EXPECT_TRUE(InfoPlacementUsable({1500, 200, 250, 100}, {{0, 0, 1280, 1024}, {1280, 0, 1920, 1080}}));

  const InfoRect moved = PlaceInfoWindow({-500, -500, 250, 100}, {0, 0, 320, 180}, kScreen);
  EXPECT_EQ(moved.x, 300);
  EXPECT_EQ(moved.y, 100);
  EXPECT_EQ(moved.width, 320);  // keeps its own size
  EXPECT_EQ(moved.height, 180);
}

TEST(InfoPlacementTest, ThePlacementIsSavedAndReadBack) {
  testsupport::TestRegistry registry;
  const InfoRect defaults = ReadInfoPlacement();
  EXPECT_EQ(defaults.x, -500);
  EXPECT_EQ(defaults.width, 250);
  WriteInfoPlacement({12, 34, 456, 178});
  const InfoRect back = ReadInfoPlacement();
  EXPECT_EQ(back.x, 12);
  EXPECT_EQ(back.y, 34);
  EXPECT_EQ(back.width, 456);
  EXPECT_EQ(back.height, 178);
}

TEST(InfoTextTest, BrokenUtf8IsLeftOutNotTheWholeText) {
  EXPECT_EQ(ValidUtf8("Speed \xC3"), "Speed ");  // a character cut at the end
  EXPECT_EQ(ValidUtf8("a\xFF" "b\xE2\x82\xAC"), "ab\xE2\x82\xAC");
  stParaEntry e{};
  std::strcpy(e.name, "F03");
  std::strcpy(e.title, "Maximum speed");
  const InfoTexts texts = CodeInfoTexts(e, "Top speed \xE2\x82", "Text: %s");
  EXPECT_EQ(texts.heading, "F03:\tMaximum speed");
  EXPECT_EQ(texts.description, "Text: Top speed ");
  EXPECT_EQ(CodeInfoTexts(e, "x", "%d").description, "x");  // a format that does not fit falls back
}

TEST(InfoScrollTest, ScrollingStaysWithinItsRange) {
  EXPECT_EQ(InfoScrollMax(100, 200), 0);
  EXPECT_EQ(InfoScrollMax(260, 100), 14);  // 160 / 12 + 1
  EXPECT_EQ(InfoPageLines(96), 9);
  struct Case {
    InfoScroll action;
    int pos, thumb, expected;
  } cases[] = {
      {InfoScroll::kLineDown, 3, 0, 4},  {InfoScroll::kLineDown, 14, 0, 14}, {InfoScroll::kLineUp, 0, 0, 0},
      {InfoScroll::kPageDown, 3, 0, 12}, {InfoScroll::kPageDown, 9, 0, 14},  {InfoScroll::kPageUp, 5, 0, 0},
      {InfoScroll::kTop, 7, 0, 0},       {InfoScroll::kBottom, 7, 0, 14},    {InfoScroll::kThumb, 7, 11, 11},
      {InfoScroll::kThumb, 7, 40, 14},
  };
  for (const Case& c : cases)
    EXPECT_EQ(InfoScrollPosition(c.action, c.pos, 14, 9, c.thumb), c.expected) << static_cast<int>(c.action);
}

}  // namespace
}  // namespace paramedit
