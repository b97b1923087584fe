// Time and level cursors: geometry and readouts.
#include <gtest/gtest.h>

#include <limits>

#include "grafeltest.h"

namespace {

using grafel::Family;
using grafeltest::Control;
using grafeltest::Host;

// Reads members 1 to 8 of one family, in that order, so a test can check the readout written into
// each of the eight graphs at once.
std::vector<int32_t> Readouts(const grafel::GrafelProperties& p, Family family) {
  std::vector<int32_t> out;
  for (int n = 1; n <= 8; ++n) out.push_back(p.L(family, n));
  return out;
}

// Channel 1 as int32 in graph 1, 40 samples of 10 ms (sample k is 1000 + k),
// a window of 0 to 400 ms.
struct TimeCursor {
  // Each fixture owns its own control, so no state carries over from one test to the next.
  Control c;
  Host host{c.model};
  // Sample k holds 1000 + k. With 10 ms per sample, a time t reads sample t / 10; for example 250
  // ms is sample 25, value 1025.
  std::vector<int32_t> samples;
  // dispForm picks the layout the tests check. Disabling channel 2 and the digital signals leaves
  // only channel 1 to draw and read. A window of 400 ms fits exactly the 40 samples of 10 ms.
  explicit TimeCursor(int32_t dispForm) {
    for (int k = 0; k < 40; ++k) samples.push_back(1000 + k);
    c.p().DispForm = dispForm;
    c.p().Y1Bias = 250;
    c.p().Ch2Enable = 0;
    c.p().DChCh4Enable = 0;
    c.p().SampleTime = 10;
    c.p().ScaleX = 1;
    c.p().AxisXScale = 400;
    c.p().CursolEnable = 1;
    c.p().CursolXdat = 250;
    // The count, 40, matches the length of `samples`.
    host.SetCount(40);
    host.SetChannel(1, samples, grafel::kInt32);
  }
};

// The framed layout, with the cursor at 250 ms.
TEST(TimeCursors, FramedCursorReadsTheSampleUnderIt) {
  TimeCursor t(1);
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  // The cursor's time goes into every graph's X readout, not only into graph 1's.
  EXPECT_EQ(Readouts(t.c.p(), Family::YCsXDat), std::vector<int32_t>(8, 250));
  EXPECT_EQ(t.c.p().DigiCsXDat, 250);
  // 250 ms / 10 ms = sample 25, and 1000 + 25 = 1025.
  EXPECT_EQ(t.c.p().Y1CsYDat, 1025);
  const grafel::stCursorData& a = t.c.model.cursorA();
  EXPECT_EQ(a.shown, 1);
  EXPECT_EQ(a.sampleIndex, 25);
  // In the framed layout the line runs from the top of the graph area to its bottom.
  EXPECT_EQ(a.line.y1, 0);
  EXPECT_EQ(a.line.y2, t.c.model.layout().graphAreaHeight);
  // The x position is truncated to whole pixels after multiplying 25 samples by the pixels per
  // sample.
  EXPECT_EQ(a.line.x1, t.c.model.layout().dataLeft + static_cast<int32_t>(25 * t.c.model.xAxis().xPerSample));
}

TEST(TimeCursors, MovesStayInsideTheDataOrTheWindow) {
  TimeCursor t(1);
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  // Cursor 0 moved by 5 samples: 250 + 5 × 10 = 300 ms, which is sample 30 with value 1030.
  EXPECT_EQ(t.c.model.FuncGrpCurMove(0, 5), 0);
  EXPECT_EQ(t.c.p().Y1CsXDat, 300);
  EXPECT_EQ(t.c.p().Y1CsYDat, 1030);
  EXPECT_EQ(t.c.p().CursolXdat, 250);  // the host copies it back if it wants

  // After the position is set directly, cursor -1 with a step of 0 takes it up. The refused move
  // below shows that Y1CsXDat is then 390.
  t.c.p().CursolXdat = 390;
  ASSERT_EQ(t.c.model.FuncGrpCurMove(-1, 0), 0);
  EXPECT_EQ(t.c.model.MoveCursorA(5), 1);  // 440 lies behind the data and the window
  EXPECT_EQ(t.c.p().Y1CsXDat, 390);
  // 390 − 40 × 10 = −10, which lies before 0 and is refused.
  EXPECT_EQ(t.c.model.MoveCursorA(-40), 1);  // before 0
  // 390 + 10 = 400 lands exactly on the window's end and is accepted.
  EXPECT_EQ(t.c.model.MoveCursorA(1), 0);   // 400: the end of the window
  // The cursor stands behind the last sample: there is nothing to read.
  EXPECT_EQ(t.c.p().Y1CsXDat, 400);
  // 1039 is sample 39's value, read at 390 ms; the move to 400 leaves it in place.
  EXPECT_EQ(t.c.p().Y1CsYDat, 1039);
  EXPECT_EQ(t.c.model.cursorA().shown, 1);
}

// A cursor between the last sample and the window's end reads the last sample, truncating 395 / 10
// to 39. A cursor past all samples leaves the value readout unchanged.
TEST(TimeCursors, CursorOutsideTheSamplesKeepsTheReadouts) {
  TimeCursor t(1);
  t.c.p().CursolXdat = 395;  // inside the window, behind sample 39
  // −7 is a marker value: it is overwritten only if a sample is read.
  t.c.p().Y1CsYDat = -7;
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  EXPECT_EQ(t.c.model.cursorA().sampleIndex, 39);
  EXPECT_EQ(t.c.p().Y1CsYDat, 1039);
  t.c.p().CursolXdat = 399;
  t.c.p().SampleTime = 10;
  t.c.p().AxisXOffset = 0;
  // 400 / 10 = 40, one past the last index, 39.
  t.c.p().CursolXdat = 400;  // sample 40 does not exist
  t.c.p().Y1CsYDat = -7;
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  // −7 survives, yet the X readout still takes 400.
  EXPECT_EQ(t.c.p().Y1CsYDat, -7);
  EXPECT_EQ(t.c.p().Y1CsXDat, 400);
}

// In the column layout the cursor also puts a horizontal mark across the graph. The mark starts at
// half the graph height, and the readout starts at 500.
TEST(TimeCursors, ColumnCursorMarksTheMiddleOfAnAnalogRange) {
  Control c;
  Host host(c.model);
  std::vector<int16_t> samples{0, 1000, 500};
  c.p().Ch2Enable = 0;
  c.p().DChCh4Enable = 0;
  c.p().CursolEnable = 1;
  c.p().CursolXdat = 1;
  host.SetCount(3);
  host.SetChannel(1, samples, grafel::kInt16);
  ASSERT_EQ(c.model.FuncGrpDraw(0), 0);
  // This graph's edges are what the mark's y and its left and right ends are checked against.
  const grafel::stGraphInfo& g = c.model.graph(1);
  EXPECT_EQ(c.p().Y1CsYDat, 500);
  const grafel::stCursorData& a = c.model.cursorA();
  EXPECT_EQ(a.markerFlags[0], 1);
  EXPECT_EQ(a.markers[0].y1, g.bottom - (g.bottom - g.top) / 2);
  EXPECT_EQ(a.markers[0].x1, g.left);
  EXPECT_EQ(a.markers[0].x2, g.right);
  // In this layout the cursor line spans the layout's line band, not the whole graph area.
  EXPECT_EQ(a.line.y1, c.model.layout().lineTop);
  EXPECT_EQ(a.line.y2, c.model.layout().lineBottom);

  // Moving the mark by raw units, inside the range only.
  EXPECT_EQ(c.model.FuncGrpCurMove(1, 300), 0);
  // 500 + 300 = 800, accepted.
  EXPECT_EQ(c.p().Y1CsYDat, 800);
  // 800 + 300 = 1100 lies outside the range, so it is refused and the readout stays at 800.
  EXPECT_EQ(c.model.MoveCursorLevel(1, 300), 1);
  EXPECT_EQ(c.p().Y1CsYDat, 800);
  EXPECT_EQ(c.model.MoveCursorLevel(2, 1), 0);  // graph 2 has no mark
}

// One row per layout and set of shown digital signals, with the value graph 3's readout must take.
struct DigitalCase {
  int32_t dispForm;
  std::vector<int> signals;  // shown in graph 3
  // The Y3CsYDat expected with the cursor at sample 1.
  int32_t expected;
};

TEST(TimeCursors, DigitalGraphsReadPackedBits) {
  const DigitalCase cases[] = {
      {0, {1, 2}, 0x0201},  // column layout, several signals: packed bits
      {0, {1}, 1},          // column layout, one signal: its mark is high
      {1, {1}, 1},          // framed: Grg x 256 + Dg of the last signal
      {1, {1, 2}, 0x0100},
  };
  // A fresh control for each case, so the signal settings of one case cannot leak into the next.
  for (const DigitalCase& k : cases) {
    Control c;
    Host host(c.model);
    std::vector<int16_t> none(4, 0);
    // At sample 1, lane 1's Dg is high and lane 2's Grg is high. Every other bit is low.
    std::vector<uint8_t> zero(4, 0), dg1{0, 1, 0, 0}, grg2{0, 1, 0, 0};
    host.SetCount(4);
    host.SetChannel(1, none, grafel::kInt16);
    host.SetChannel(2, none, grafel::kInt16);
    host.SetAllLanes(4);
    host.SetLane(1, dg1, zero);
    host.SetLane(2, zero, grg2);
    c.p().DispForm = k.dispForm;
    c.p().Y3Bias = 200;
    c.p().AxisY3Enable = 1;
    // All eight signals are cleared first, so that only the case's signals are marked for graph 3.
    for (int m = 1; m <= 8; ++m) c.p().L(Family::Ch4Dch, m) = 0;
    // Case {1, {1, 2}, 0x0100}, framed: the last signal is 2, with Grg = 1 and Dg = 0, which gives
    // 1 × 256 + 0 = 0x0100. With only signal 1 it is 0 × 256 + 1 = 1.
    for (int m : k.signals) c.p().L(Family::Ch4Dch, m) = 3;
    c.p().CursolEnable = 1;
    // Sample 1 is where both lanes carry their set bits.
    c.p().CursolXdat = 1;
    ASSERT_EQ(c.model.FuncGrpDraw(0), 0);
    EXPECT_EQ(c.p().Y3CsYDat, k.expected) << k.dispForm << " " << k.signals.size();
    // For packed bits, a move by 0 must work the value out again after the readout has been
    // zeroed, not merely keep it.
    if (k.dispForm == 0 && k.signals.size() > 1) {
      c.p().Y3CsYDat = 0;
      ASSERT_EQ(c.model.FuncGrpCurMove(0, 0), 0);
      EXPECT_EQ(c.p().Y3CsYDat, k.expected);
    }
  }
}

// With no columns, neither the time cursor nor the level cursor is shown, but all eight X readouts
// still take the cursor time.
TEST(Cursors, NoColumnsShowNoCursorButStillWriteTheTimes) {
  TimeCursor t(1);
  t.c.p().ColumCount = 0;
  // The level cursor is enabled too, so both cursors' shown flags are checked.
  t.c.p().YkCursolEnable = 1;
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  EXPECT_EQ(Readouts(t.c.p(), Family::YCsXDat), std::vector<int32_t>(8, 250));
  EXPECT_EQ(t.c.model.cursorA().shown, 0);
  EXPECT_EQ(t.c.model.levelCursorA().shown, 0);
}

// The level 100.7 is truncated to 100, which is both the line's y and the value written back. The
// readout converts the level into raw units.
TEST(LevelCursors, LineAtTheTruncatedHeightAndReadoutsInRawUnits) {
  Control c;
  Host host(c.model);
  std::vector<int16_t> samples{0, 100};
  c.p().DispForm = 1;
  c.p().Takasa = 312;  // a graph area of 300
  c.p().Ch2Enable = 0;
  c.p().DChCh4Enable = 0;
  c.p().Y1Bias = 200;
  c.p().Y1Amplitude = 2;  // 120 units for 100 raw units
  c.p().YkCursolEnable = 1;
  c.p().YkCursolYDat = 100.7f;
  host.SetCount(2);
  host.SetChannel(1, samples, grafel::kInt16);
  ASSERT_EQ(c.model.FuncGrpDraw(0), 0);
  const grafel::stCursorData& level = c.model.levelCursorA();
  EXPECT_EQ(level.shown, 1);
  // The line's y is the truncated level, 100.
  EXPECT_EQ(level.line.y1, 100);
  EXPECT_EQ(level.line.x1, c.model.layout().dataLeft);
  // The line ends at x = 300, the right edge of the 300-wide graph area.
  EXPECT_EQ(level.line.x2, 300);
  EXPECT_EQ(c.p().YkCursolYDat, 100.0f);
  // The bias of 200 minus the level of 100 gives 100 units, and 100 raw per 120 units gives about
  // 83.3.
  EXPECT_FLOAT_EQ(c.p().YkY1CsYDat, (200 - 100) * (100.0f / 120.0f));

  EXPECT_EQ(c.model.FuncGrpYkCurMove(0, 250), 0);  // refused inside, still repainted
  EXPECT_EQ(c.p().YkCursolYDat, 100.0f);
  // 100 + 250 = 350 lies below the 300-pixel area, so it is refused.
  EXPECT_EQ(c.model.MoveLevelCursorA(250), 1);
  // 100 − 101 = −1 lies above the top, so it is refused.
  EXPECT_EQ(c.model.MoveLevelCursorA(-101), 1);
  // 100 + 20 = 120, accepted.
  EXPECT_EQ(c.model.MoveLevelCursorA(20), 0);
  EXPECT_EQ(c.p().YkCursolYDat, 120.0f);
  // Cursor 5 is not one the method knows, so it returns 1.
  EXPECT_EQ(c.model.FuncGrpYkCurMove(5, 1), 1);
  EXPECT_EQ(c.model.FuncGrpYkCurMoveB(0, 1), 0);  // B is off: nothing to do
}

// A NaN level gives no line position. The line stays at y 0, every move is refused and the readout
// is not touched.
TEST(LevelCursors, ALevelThatIsNoNumberLeavesTheLineAtTheTopAndTheReadoutsAlone) {
  grafeltest::OneChannel t({0, 100});
  t.c.p().DispForm = 1;
  t.c.p().YkCursolEnable = 1;
  t.c.p().YkCursolYDat = std::numeric_limits<float>::quiet_NaN();
  t.c.p().YkY1CsYDat = 7.0f;
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  EXPECT_EQ(t.c.model.levelCursorA().line.y1, 0);
  EXPECT_EQ(t.c.model.levelCursorA().line.y2, 0);
  EXPECT_EQ(t.c.model.MoveLevelCursorA(1), 1);
  // 7 is the marker value, still in place after the draw and the move.
  EXPECT_EQ(t.c.p().YkY1CsYDat, 7.0f);
}

// For an unknown cursor index, the result depends on whether that cursor kind is enabled. Only the
// valid move at the end repaints.
TEST(CursorMethods, ResultsForUnknownCursorsDependOnTheEnableFlag) {
  TimeCursor t(0);
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  // Repaints are counted from here, so the draw's own repaints do not count.
  t.c.site.repaints = 0;
  // With cursor A enabled, index 9 returns 1 and causes no repaint.
  EXPECT_EQ(t.c.model.FuncGrpCurMove(9, 1), 1);
  EXPECT_EQ(t.c.site.repaints, 0);
  t.c.p().CursolEnable = 0;
  // With CursolEnable off, the same call returns 0.
  EXPECT_EQ(t.c.model.FuncGrpCurMove(9, 1), 0);
  // Cursor B is off, so the call returns 0.
  EXPECT_EQ(t.c.model.FuncGrpCurMoveB(3, 1), 0);
  t.c.p().CursolEnableB = 1;
  EXPECT_EQ(t.c.model.FuncGrpCurMoveB(3, 1), 1);
  // Cursor -1 with a step of 0 returns 0. It is the one call here that repaints, as the count of 1
  // shows.
  EXPECT_EQ(t.c.model.FuncGrpCurMoveB(-1, 0), 0);
  EXPECT_EQ(t.c.site.repaints, 1);
}

}  // namespace
