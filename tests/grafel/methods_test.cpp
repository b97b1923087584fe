// The methods of the dispatch interface and their effects on properties.
#include <gtest/gtest.h>

#include <cmath>

#include "grafeltest.h"

namespace {

using grafel::Family;
using grafeltest::Control;
using grafeltest::Host;
namespace pd = platform::dispatch;

// Channel 1 (int16) in graph 1 with n samples; real-time when asked.
struct Trace : grafeltest::OneChannel {
  explicit Trace(int32_t n, bool realTime = false)
      : OneChannel(std::vector<int16_t>(static_cast<size_t>(n), 1), realTime) {}
};

// SampleTime 2 makes AxisXOffset count sample time rather than samples: the move of 5 samples
// expected below comes out as an offset of 5 × 2 = 10.
TEST(Methods, XMoveScrollsByWholeSamplesInsideTheData) {
  Trace t(100);
  t.c.p().SampleTime = 2;
  t.c.p().ScaleX = 1;
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  // Set after the draw, so the check that TraceDatOut is still 55 shows the move leaves it as it
  // found it.
  t.c.p().TraceDatOut = 55;
  // Counted from zero here, so the final 3 counts only the accepted moves by 5, 94 and -3; the
  // refused moves add none.
  t.c.site.repaints = 0;
  EXPECT_EQ(t.c.model.FuncGrpXMove(5, 1), 0);
  EXPECT_EQ(t.c.p().AxisXOffset, 10);
  EXPECT_EQ(t.c.model.visStart(), 5);
  EXPECT_EQ(t.c.p().TraceDatOut, 55);  // restored
  EXPECT_EQ(t.c.p().ScaleX, 1);
  // Moves are relative: 5 + 100 = 105 and 5 − 6 = −1 both lie outside the 100 samples, so each
  // returns 2 and the offset stays at 10, while 5 + 94 = 99 is accepted.
  EXPECT_EQ(t.c.model.FuncGrpXMove(100, 1), 2);
  EXPECT_EQ(t.c.p().AxisXOffset, 10);
  EXPECT_EQ(t.c.model.FuncGrpXMove(-6, 1), 2);
  EXPECT_EQ(t.c.model.FuncGrpXMove(94, 1), 0);  // the window may start at the last sample
  EXPECT_EQ(t.c.model.visStart(), 99);
  EXPECT_EQ(t.c.model.FuncGrpXMove(-3, 0), 0);
  EXPECT_EQ(t.c.p().AxisXOffset, 0);
  EXPECT_EQ(t.c.site.repaints, 3);
}

TEST(Methods, DrawShowsTheNewestSamplesWhenAsked) {
  // All 50 samples fit the window, so the stale offset 33 is expected back at 0.
  Trace few(50);
  few.c.p().GrpShowMod = 1;
  few.c.p().ScaleX = 1;
  few.c.p().AxisXOffset = 33;
  ASSERT_EQ(few.c.model.FuncGrpDraw(0), 0);
  EXPECT_EQ(few.c.p().AxisXOffset, 0);

  // 1000 samples in a 401-sample window: the newest window starts at 1000 − 401 = 599, and
  // TraceDatOut counts all 1000.
  Trace many(1000);
  many.c.p().GrpShowMod = 1;
  many.c.p().ScaleX = 1;
  ASSERT_EQ(many.c.model.FuncGrpDraw(0), 0);
  EXPECT_EQ(many.c.p().AxisXOffset, 599);
  EXPECT_EQ(many.c.model.visStart(), 599);
  EXPECT_EQ(many.c.model.visWindow(), 401);
  EXPECT_EQ(many.c.p().TraceDatOut, 1000);
  EXPECT_EQ(many.c.model.backRGB(), 0xFFFFFFu);
  EXPECT_EQ(many.c.site.repaints, 1);
}

TEST(Methods, DrawTakesTheWindowBeforeTheLayoutRefitsTheSpan) {
  Trace t(1000);
  t.c.p().AxisXScale = 400;  // ScaleX 0: the layout fits the span to the data
  // The first draw takes its window as AxisXScale + 1 = 401 samples before the layout rewrites
  // AxisXScale to 999. Only the second draw sees the refitted span and shows all 1000 samples.
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  EXPECT_EQ(t.c.model.visWindow(), 401);
  EXPECT_EQ(t.c.p().AxisXScale, 999);
  EXPECT_EQ(t.c.p().TraceDatOut, 401);
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  EXPECT_EQ(t.c.model.visWindow(), 1000);
  EXPECT_EQ(t.c.p().TraceDatOut, 1000);
}

TEST(Methods, RealTimeRefreshWaitsForEnoughNewSamplesAndPagesOn) {
  Trace t(1000, true);
  t.c.p().ScaleX = 1;
  t.c.p().TraceDatRFlsh = 50;
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  // Puts the window back at the start, so a refresh that fires has to page forward.
  t.c.model.SetVisibleWindow(0, 401);
  t.c.p().TraceDatOut = 951;  // 49 new samples
  // 1000 − 951 = 49 new samples is under the threshold of 50, so the refresh returns 2 and
  // invalidates nothing.
  EXPECT_EQ(t.c.model.FuncGrpRealRflash(), 2);
  EXPECT_TRUE(t.c.site.invalidated.empty());
  t.c.p().TraceDatOut = 950;  // 50 new samples
  EXPECT_EQ(t.c.model.FuncGrpRealRflash(), 0);
  // 802 = 2 × 401, the whole-window page that holds the last sample, 999.
  EXPECT_EQ(t.c.model.visStart(), 802);
  EXPECT_EQ(t.c.p().AxisXOffset, 802);
  EXPECT_EQ(t.c.p().TraceDatOut, 1000);
  EXPECT_EQ(t.c.model.cursorA().shown, 0);
  // The column layout invalidates a fixed band from the data's left edge.
  ASSERT_EQ(t.c.site.invalidated.size(), 1u);
  const int32_t left = t.c.model.layout().dataLeft;
  EXPECT_EQ(t.c.site.invalidated[0], (grafel::DRect{left, 0, left + 1000, 1000}));

  Trace historical(10);
  // A trace that is not real-time refuses the refresh with 1.
  EXPECT_EQ(historical.c.model.FuncGrpRealRflash(), 1);
}

// A poll of a following trace: the control refreshes, then moves by 0 to
// place its cursor. Only the columns the new samples and cursor A touch are
// repainted while nothing else has changed since the last full repaint.
TEST(Methods, AFollowingTraceRepaintsOnlyTheStripItGrewBy) {
  Trace t(1000, true);
  t.c.p().DispForm = 1;
  t.c.p().ScaleX = 1;
  t.c.p().Y1Bias = 100;
  t.c.p().CursolEnable = 1;
  t.host.SetCount(100, true);
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  // Each poll resets the repaint and invalidation records, so every check below sees only that
  // poll's effects. It also puts the cursor on the newest sample before refreshing and moving by
  // 0.
  const auto poll = [&t](int32_t count) {
    t.host.SetCount(count, true);
    t.c.site.repaints = 0;
    t.c.site.invalidated.clear();
    t.c.Put("CursolXdat", count - 1);
    ASSERT_EQ(t.c.model.FuncGrpRealRflash(), 0);
    ASSERT_EQ(t.c.model.FuncGrpXMove(0, 1), 0);
  };
  const int32_t width = t.c.model.layout().dataWidth;
  // Maps a sample index to its x in the data area, truncating to whole units as the test expects
  // the plot to.
  const auto sampleX = [&t](int k) {
    return t.c.model.layout().dataLeft + static_cast<int32_t>(static_cast<float>(k) * t.c.model.xAxis().xPerSample);
  };
  // The strip the 100 new samples of the first poll cover, from sample 99 to sample 199; some
  // invalidated rectangle must span it.
  const int32_t from = sampleX(99), to = sampleX(199);
  poll(200);
  EXPECT_EQ(t.c.site.repaints, 0);
  ASSERT_FALSE(t.c.site.invalidated.empty());
  bool covered = false;
  for (const grafel::DRect& r : t.c.site.invalidated) {
    EXPECT_LT(r.right - r.left, width / 2);
    EXPECT_EQ(r.bottom, t.c.p().Takasa);
    covered |= r.left <= from && r.right >= to;
  }
  EXPECT_TRUE(covered);
  EXPECT_EQ(t.c.model.plots()[0].Pieces[0].points.size(), 200u);

  // A setting written through the interface, a scroll, a new size: all of it.
  t.c.Put("Y1Bias", 120);
  poll(250);
  EXPECT_EQ(t.c.site.repaints, 1);
  poll(260);
  EXPECT_EQ(t.c.site.repaints, 0);
  ASSERT_EQ(t.c.model.FuncGrpXMove(5, 1), 0);
  EXPECT_EQ(t.c.site.repaints, 1);
  t.c.Put("Haba", 400);
  poll(270);
  EXPECT_EQ(t.c.site.repaints, 1);
}

TEST(Methods, RealTimeRefreshNeverLeavesAnEmptyWindow) {
  Trace t(802, true);
  t.c.p().ScaleX = 1;
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  t.c.model.SetVisibleWindow(0, 401);
  // With TraceDatOut 0 all 802 samples count as new.
  t.c.p().TraceDatOut = 0;
  ASSERT_EQ(t.c.model.FuncGrpRealRflash(), 0);
  // Paging to 802 would leave a window starting past the last sample, 801; the refresh stops at
  // 401, which holds the 401 samples from 401 to 801.
  EXPECT_EQ(t.c.model.visStart(), 401);
  EXPECT_GT(t.c.model.visCount(), 0);
  EXPECT_EQ(t.c.model.plots()[0].Pieces[0].points.size(), 401u);
}

TEST(Methods, RefreshRectanglesBelongToTheirControl) {
  Trace a(100, true), b(100, true);
  a.c.p().ScaleX = b.c.p().ScaleX = 1;
  b.c.p().Ch1Enable = 0;
  b.c.p().ShowCh1 = 1;
  ASSERT_EQ(a.c.model.FuncGrpDraw(0), 0);
  const grafel::DRect before = b.c.model.refreshRect();
  a.c.p().TraceDatOut = 0;
  ASSERT_EQ(a.c.model.FuncGrpRealRflash(), 0);
  // Refreshing a must leave b's rectangle as it was: each control keeps its own refresh rectangle.
  EXPECT_EQ(b.c.model.refreshRect(), before);
  EXPECT_NE(a.c.model.refreshRect(), before);
}

TEST(Methods, EraseTakesTracesUntilTheNextDraw) {
  Trace t(10);
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  t.c.site.repaints = 0;
  // Graph numbers 9 and −1 are refused with 1 and trigger no repaint.
  EXPECT_EQ(t.c.model.FuncGrpErase(9), 1);
  EXPECT_EQ(t.c.model.FuncGrpErase(-1), 1);
  EXPECT_EQ(t.c.site.repaints, 0);
  EXPECT_EQ(t.c.model.FuncGrpErase(1), 0);
  EXPECT_EQ(t.c.model.plots()[0].InUse, 0);
  EXPECT_EQ(t.c.model.graph(1).drawn, 0);
  ASSERT_EQ(t.c.model.FuncGrpXMove(0, 0), 0);
  EXPECT_EQ(t.c.model.plots()[0].InUse, 0);  // scrolling keeps it erased
  ASSERT_EQ(t.c.model.FuncGrpDraw(1), 0);
  EXPECT_EQ(t.c.model.plots()[0].InUse, 1);

  // A control with no data and both Y axes off still accepts an erase of all graphs and repaints
  // once.
  Control empty;
  empty.p().AxisY1Enable = empty.p().AxisY2Enable = 0;
  EXPECT_EQ(empty.model.FuncGrpErase(0), 0);
  EXPECT_EQ(empty.site.repaints, 1);
}

TEST(Methods, ResizeMovesTheControlAndRedrawsWithTheSpanKept) {
  Trace t(100);
  t.c.p().Hidari = 5;
  t.c.p().Ue = 6;
  t.c.p().Haba = 400;
  t.c.p().Takasa = 200;
  t.c.p().AxisXScale = 50;
  t.c.p().TraceDatOut = 12;
  EXPECT_EQ(t.c.model.FuncGrpRsize(), 0);
  ASSERT_EQ(t.c.site.moves.size(), 1u);
  // The control is moved to Hidari, Ue, Hidari + Haba, Ue + Takasa: 5, 6, 405, 206.
  EXPECT_EQ(t.c.site.moves[0], (grafel::DRect{5, 6, 405, 206}));
  EXPECT_EQ(t.c.p().AxisXScale, 50);  // the span stays as set
  EXPECT_EQ(t.c.p().ScaleX, 0);
  EXPECT_EQ(t.c.p().TraceDatOut, 12);
  EXPECT_EQ(t.c.site.repaints, 1);

  t.c.p().Repaint = 0;
  // With Repaint 0 the resize succeeds but repaints nothing more. When the site refuses the move,
  // the resize returns 1.
  EXPECT_EQ(t.c.model.FuncGrpRsize(), 0);
  EXPECT_EQ(t.c.site.repaints, 1);
  t.c.site.refuseMove = true;
  EXPECT_EQ(t.c.model.FuncGrpRsize(), 1);
}

// Framed graphs: analog channels 1 (0 to 100) and 2 (-50 to 150) in graphs
// 1 and 2, digital signals of channel 4 in graph 3.
struct Stack {
  Control c;
  // Declared after c, so c.model is built before host takes it; member order decides the order of
  // construction.
  Host host{c.model};
  std::vector<int16_t> ch1{0, 100}, ch2{-50, 150};
  explicit Stack(int32_t takasa) {
    c.p().DispForm = 1;
    c.p().Takasa = takasa;
    c.p().AxisY3Enable = 1;
    c.p().Ch4Dch1Enable = 3;
    c.p().Ch4Dch2Enable = c.p().Ch4Dch3Enable = c.p().Ch4Dch4Enable = 0;
    c.p().Y1Bias = c.p().Y2Bias = c.p().Y3Bias = 100;
    host.SetCount(2);
    host.SetChannel(1, ch1, grafel::kInt16);
    host.SetChannel(2, ch2, grafel::kInt16);
    host.SetAllLanes(2);
  }
};

TEST(Methods, VerticalFitStacksDigitalThenAnalogGraphsFromTheBottom) {
  // 312 − 12 leaves a graph area of 300; the digital graph takes the bottom, and its bias is
  // expected at 288.
  Stack t(312);  // a graph area of 300, text 12 high: d = 3
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  EXPECT_EQ(t.c.model.FuncGrpYGraphAdjust(), 0);
  const auto& p = t.c.p();
  EXPECT_EQ(p.Y3Bias, 288);
  // Analog share (275 - 3) / 2 = 136, factor 60 / 126.
  EXPECT_EQ(p.Y2Bias, 272 - 31);  // a quarter of the range lies below zero
  // Graph 1 takes the top share, 0 to 136. Its range starts at 0, so its zero line is the share's
  // bottom.
  EXPECT_EQ(p.Y1Bias, 136);
  EXPECT_EQ(std::vector<int32_t>({p.Y1Amplitude, p.Y2Amplitude, p.Y3Amplitude}), std::vector<int32_t>({1, 1, 1}));
  const float f = 60.0f / 126.0f;
  EXPECT_FLOAT_EQ(p.AxisY1PScale, f * 100.0f);
  EXPECT_FLOAT_EQ(p.AxisY1NScale, 0.0f);
  EXPECT_FLOAT_EQ(p.AxisY2PScale, f * 150.0f);
  EXPECT_FLOAT_EQ(p.AxisY2NScale, f * -50.0f);
  EXPECT_EQ(t.c.site.repaints, 1);  // only the draw repainted
}

TEST(Methods, VerticalFitWritesNoInfinity) {
  // 2 analog graphs in a graph area of 9: a share of exactly 10 units.
  Stack t(21);
  // Without graph 3 the area is 21 − 12 = 9 units high, split between the two analog graphs.
  t.c.p().AxisY3Enable = 0;
  t.c.p().AxisY1PScale = 7.0f;
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  EXPECT_EQ(t.c.model.FuncGrpYGraphAdjust(), 0);
  for (int n = 1; n <= 8; ++n) {
    // Every family member from 1 to 8 is checked, including channels not shown.
    EXPECT_TRUE(std::isfinite(t.c.p().F(Family::AxisYPScale, n))) << n;
    EXPECT_TRUE(std::isfinite(t.c.p().F(Family::AxisYNScale, n))) << n;
  }
  EXPECT_EQ(t.c.p().AxisY1PScale, 7.0f);

  // A range whose ends both truncate to zero.
  Stack small(312);
  small.c.p().AxisY3Enable = 0;
  small.c.p().CH1Conv = "1/200:2";
  ASSERT_EQ(small.c.model.FuncGrpDraw(0), 0);
  EXPECT_EQ(small.c.model.FuncGrpYGraphAdjust(), 0);
  EXPECT_TRUE(std::isfinite(small.c.p().AxisY1PScale));
}

TEST(Methods, RestackingSetsEachGraphsBiasFromTheTop) {
  Stack t(312);
  t.c.p().Ch2Enable = 0;
  t.c.p().Ch4Dch1Enable = 2;
  t.c.p().AxisY3Enable = 0;
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  EXPECT_EQ(t.c.model.FuncGrpGraphIchiReset(0), 0);
  EXPECT_EQ(t.c.p().Y1Bias, 42);
  EXPECT_EQ(t.c.p().Y2Bias, 63);
  t.c.p().Y1Bias = t.c.p().Y2Bias = 0;
  // Restacks graph 2 alone, so Y1Bias keeps its 0 while Y2Bias is set back to 63.
  EXPECT_EQ(t.c.model.FuncGrpGraphIchiReset(2), 0);
  EXPECT_EQ(t.c.p().Y1Bias, 0);
  EXPECT_EQ(t.c.p().Y2Bias, 63);
  // 9 names no graph: nothing changes, yet the call returns 0.
  EXPECT_EQ(t.c.model.FuncGrpGraphIchiReset(9), 0);
  EXPECT_EQ(t.c.p().Y1Bias, 0);
}

TEST(Methods, DispatchCallsReachTheMethods) {
  Trace t(100);
  t.c.p().ScaleX = 1;
  std::vector<pd::Variant> draw{pd::Variant::I4(0)};
  pd::Variant result;
  ASSERT_EQ(t.c.model.Invoke(grafel::DISPID_FuncGrpDraw, pd::InvokeKind::Method, draw, &result), pd::S_OK);
  EXPECT_EQ(result, pd::Variant::I4(0));
  // The offset arrives as a string; the call is expected to accept it and give AxisXOffset 5.
  std::vector<pd::Variant> move{pd::Variant::Bstr("5"), pd::Variant::I4(1)};
  ASSERT_EQ(t.c.model.Invoke(grafel::DISPID_FuncGrpXMove, pd::InvokeKind::Method, move, &result), pd::S_OK);
  EXPECT_EQ(t.c.p().AxisXOffset, 5);
  // One argument where the move takes two is refused with the dispatch parameter-count error.
  std::vector<pd::Variant> wrong{pd::Variant::I4(1)};
  EXPECT_EQ(t.c.model.Invoke(grafel::DISPID_FuncGrpXMove, pd::InvokeKind::Method, wrong, &result),
            pd::DISP_E_BADPARAMCOUNT);
}

}  // namespace
