// The seven-segment display: segment codes, cell layout, geometry and the
// drawing calls.
#include <gtest/gtest.h>

#include <map>

#include "controls/core/controlsids.h"
#include "controls/core/sevenseg.h"
#include "recordingcanvas.h"

using namespace controls;
using controlstest::Call;
using controlstest::RecordingCanvas;

// Maps each digit, '-' and '.' to its segment bit mask, while characters outside the table, such
// as 'E' and space, light nothing.
TEST(SevenSegTest, EachAcceptedCharacterLightsItsSegments) {
  const std::map<char, uint16_t> codes = {
      {'0', kSegA | kSegB | kSegC | kSegD | kSegE | kSegF}, {'1', kSegB | kSegC},
      {'2', kSegA | kSegB | kSegD | kSegE | kSegG},         {'3', kSegA | kSegB | kSegC | kSegD | kSegG},
      {'4', kSegB | kSegC | kSegF | kSegG},                 {'5', kSegA | kSegC | kSegD | kSegF | kSegG},
      {'6', kSegA | kSegC | kSegD | kSegE | kSegF | kSegG}, {'7', kSegA | kSegB | kSegC},
      {'8', 0xFE},                                          {'9', kSegA | kSegB | kSegC | kSegD | kSegF | kSegG},
      {'-', kSegG},                                         {'.', kSegPoint},
  };
  for (const auto& [c, code] : codes) EXPECT_EQ(SegmentCode(c), code) << c;
  EXPECT_EQ(SegmentCode('E'), 0);
  EXPECT_EQ(SegmentCode(' '), 0);
}

// Cells are filled from the right, starting at cell 7. For "12.50", '0' goes to 7 and '5' to 6;
// the point shares cell 6 and takes no cell of its own; then '2' goes to 5 and '1' to 4.
TEST(SevenSegTest, ValueShowsTwoDecimalsRightAlignedWithThePointInTheNextCell) {
  EXPECT_EQ(SevenSegValueText(12.5), "12.50");
  auto lit = LayoutSegments("12.50", false);
  EXPECT_EQ(lit, (std::vector<SegmentCell>{{7, SegmentCode('0'), true},
                                           {6, SegmentCode('5'), true},
                                           {6, kSegPoint, true},
                                           {5, SegmentCode('2'), true},
                                           {4, SegmentCode('1'), true}}));
  // The unlit pattern goes only to cells a character reaches.
  auto all = LayoutSegments("12.50", true);
  // The five characters reach only cells 4 to 7, so cells 0 to 3 get no unlit pattern.
  for (const SegmentCell& c : all) EXPECT_GE(c.cell, 4);
  EXPECT_EQ(LayoutSegments("-", false), (std::vector<SegmentCell>{{7, kSegG, true}}));
  // Unknown characters take a cell and light nothing.
  EXPECT_EQ(LayoutSegments("1E", false), (std::vector<SegmentCell>{{6, SegmentCode('1'), true}}));
}

TEST(SevenSegTest, LongTextsRunOverTheLeftmostCell) {
  // Ten digits from cell 7 leftwards put the ninth and tenth at cells -1 and -2. CellLeft gives
  // those off-display cells their index as the position, not a multiple of the 63-pixel pitch.
  auto cells = LayoutSegments("1234567890", false);
  ASSERT_EQ(cells.size(), 10u);
  EXPECT_EQ(cells[8].cell, -1);
  EXPECT_EQ(cells[9].cell, -2);
  SegmentGeometry g = GeometryForHeight(100);
  EXPECT_EQ(CellLeft(0, g), 0);
  EXPECT_EQ(CellLeft(-1, g), -1);
  EXPECT_EQ(CellLeft(-2, g), -2);
  EXPECT_EQ(CellLeft(1, g), 63);
}

// Height 10 gives thickness 1 and length 3, and height 100 gives 7 and 35 with a 63-pixel cell
// pitch. Height 0 still gives 1 for both.
TEST(SevenSegTest, GeometryFollowsTheHeight) {
  SegmentGeometry small = GeometryForHeight(10);
  EXPECT_EQ(small.thickness, 1);
  EXPECT_EQ(small.length, 3);
  SegmentGeometry big = GeometryForHeight(100);
  EXPECT_EQ(big.thickness, 7);
  EXPECT_EQ(big.length, 35);
  EXPECT_EQ(CellLeft(2, big) - CellLeft(1, big), 63);
  SegmentGeometry none = GeometryForHeight(0);
  EXPECT_EQ(none.thickness, 1);
  EXPECT_EQ(none.length, 1);
}

// Each channel is divided by 3 with integer division: 0xFF to 0x55, 0xC0 to 0x40, 0x30 to 0x10.
TEST(SevenSegTest, UnlitSegmentsAreAThirdOfTheColour) {
  EXPECT_EQ(UnlitColor(0x0000FF), 0x000055u);
  EXPECT_EQ(UnlitColor(0x30C0FF), 0x104055u);
}

// The 504-pixel width is 8 cells of 63. The '-' lands in cell 7 at x0 = 441, and its middle
// segment runs from x 455 to 476 at y 56.
TEST(SevenSegTest, DrawingFillsThenDrawsSegmentLinesInTheirColours) {
  RecordingCanvas canvas;
  SegmentGeometry g = GeometryForHeight(100);  // t 7, L 35
  SevenSegLook look{0x000000, 0x0000FF, true};
  DrawSevenSeg(canvas, {0, 0, 504, 100}, "-", g, look);
  ASSERT_FALSE(canvas.calls.empty());
  EXPECT_EQ(canvas.calls[0].kind, Call::kFill);
  EXPECT_EQ(canvas.calls[0].rgb, 0u);
  auto lines = canvas.Of(Call::kLine);
  ASSERT_EQ(lines.size(), 9u);  // eight unlit, then the middle segment
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(lines[i].pen.rgb, 0x000055u);
  const int x0 = 7 * 63;
  EXPECT_EQ(lines[8].pen, (Pen{kPenSolid, 7, 0x0000FF}));
  EXPECT_EQ(lines[8].from, (Point{x0 + 14, 35 + 21}));
  EXPECT_EQ(lines[8].to, (Point{x0 + 35, 35 + 21}));
  // The decimal point: a dot at the left foot of its cell.
  RecordingCanvas point;
  // Without unlit drawing, "1.0" puts the point in cell 6 with the '1'. Its dot is drawn at x 439
  // to 440, just left of cell 7, and at y 98, near the bottom of the 100-pixel height.
  DrawSevenSeg(point, {0, 0, 504, 100}, "1.0", g, {0, 0x0000FF, false});
  bool found = false;
  for (const Call& c : point.Of(Call::kLine))
    if (c.from == Point{x0 - 2, 70 + 28} && c.to == Point{x0 - 1, 70 + 28}) found = true;
  EXPECT_TRUE(found);
}
