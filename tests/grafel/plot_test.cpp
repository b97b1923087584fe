// Plot conversion: points, gaps, digital waveforms and boxes, the trigger
// mark and the plot owners.
#include <gtest/gtest.h>

#include "grafeltest.h"

namespace {

using grafel::DPoint;
using grafel::DRect;
using grafel::Family;
using grafeltest::Control;
using grafeltest::Host;

// Channel 1 (int16) in graph 1, a window of exactly the samples.
struct Analog : grafeltest::OneChannel {
  Analog(std::vector<int16_t> s, int32_t dispForm) : OneChannel(std::move(s)) {
    c.p().DispForm = dispForm;
    c.p().ScaleX = 1;
    c.p().AxisXScale = static_cast<int32_t>(samples.size()) - 1;
  }
  const grafel::stPlotData& plot(int k = 0) { return c.model.plots()[static_cast<size_t>(k)]; }
  std::vector<DPoint> points(int piece = 0) { return plot().Pieces[static_cast<size_t>(piece)].points; }
};

TEST(PlotConversion, AnalogPointsInTheColumnLayout) {
  Analog t({0, 50, 100, 25, 75}, 0);
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  // Graph 1 from y 5 to 278 (zero line on the bottom), data from x 46, 52
  // units per sample, 273 units for 100 raw units.
  EXPECT_EQ(t.points(), std::vector<DPoint>({{46, 278}, {98, 142}, {150, 5}, {202, 210}, {254, 74}}));
  EXPECT_EQ(t.plot().InUse, 1);
  EXPECT_EQ(t.plot().GraphNo, 1);
  EXPECT_EQ(t.plot().Rect, (DRect{46, 5, 254, 278}));
  EXPECT_EQ(t.c.model.graph(1).plotOwners[0], 1);
  EXPECT_EQ(t.c.p().TraceDatOut, 5);

  // The column layout moves the points by the graph's bias.
  t.c.p().Y1Bias = 10;
  t.c.p().Y1Line = 1;
  t.c.p().Y1LnBor = 3;
  t.c.p().Y1LnCl = 0x0000FF;
  ASSERT_EQ(t.c.model.FuncGrpDraw(1), 0);
  EXPECT_EQ(t.points()[0], (DPoint{46, 268}));
  EXPECT_EQ(t.plot().LineStyle, 1);
  EXPECT_EQ(t.plot().LineWidth, 3);
  EXPECT_EQ(t.plot().LineColor, 0x0000FFu);
}

// A long trace loaded again is converted into the memory of its last
// conversion, not into a fresh array that has to be faulted in anew.
TEST(PlotConversion, AReloadConvertsIntoTheMemoryOfTheLastConversion) {
  std::vector<int16_t> samples(50000);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i % 300);
  Analog t(samples, 0);
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  const DPoint* first = t.plot().Pieces[0].points.data();
  const std::vector<DPoint> converted = t.points();
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  EXPECT_EQ(t.plot().Pieces[0].points.data(), first);
  EXPECT_EQ(t.points(), converted);
}

TEST(PlotConversion, AnalogPointsInTheFramedLayout) {
  Analog t({0, 50, 100, 25, 75}, 1);
  t.c.p().Y1Bias = 200;
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  // Graph 1 from y 140 to 200 on its reference line, data from x 155 over
  // 145 units: 36.25 units per sample.
  EXPECT_EQ(t.points(), std::vector<DPoint>({{155, 200}, {191, 170}, {227, 140}, {263, 185}, {300, 155}}));
}

TEST(PlotConversion, FlatRangesAndWindowsBehindTheData) {
  Analog flat({0, 0, 0}, 0);
  flat.c.p().Y1Bias = 4;
  ASSERT_EQ(flat.c.model.FuncGrpDraw(0), 0);
  for (const DPoint& p : flat.points()) EXPECT_EQ(p.y, flat.c.model.graph(1).zeroY - 4);

  Analog behind({1, 2, 3}, 0);
  behind.c.p().AxisXOffset = 3;
  ASSERT_EQ(behind.c.model.FuncGrpDraw(0), 0);
  EXPECT_LE(behind.c.model.visCount(), 0);
  EXPECT_EQ(behind.plot().PieceCount, 0);
  EXPECT_EQ(behind.c.p().TraceDatOut, 3);
}

struct GapCase {
  std::vector<uint16_t> status;
  int32_t bnCkSet;
  std::vector<size_t> pieceSizes;
};

TEST(PlotConversion, RealTimeGapsSplitTheTrace) {
  const GapCase cases[] = {
      // Lone points between gaps are dropped; the last piece keeps its count.
      {{0, 0, 1, 0, 1, 0, 0, 0, 1, 0}, 1, {2, 3, 1}},
      {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 1, {0}},
      // At most w / (BnCkSet + 1) pieces: 10 / 4 = 2.
      {{0, 0, 1, 0, 0, 1, 0, 0, 1, 0}, 3, {2, 2}},
      {{0, 1, 0, 1, 0, 1, 0, 1, 0, 1}, 1, {0}},
  };
  for (const GapCase& k : cases) {
    Analog t(std::vector<int16_t>(10, 5), 0);
    t.host.SetCount(10, true);
    t.host.SetStatus(k.status);
    t.c.p().BnCkSet = k.bnCkSet;
    t.c.p().AxisXScale = 9;
    ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
    std::vector<size_t> sizes;
    for (int i = 0; i < t.plot().PieceCount; ++i) sizes.push_back(t.plot().Pieces[static_cast<size_t>(i)].points.size());
    EXPECT_EQ(sizes, k.pieceSizes) << k.bnCkSet;
  }
}

// Channel 4 digital, signals given shown in graph 3, channels 1 and 2 off.
struct Digital {
  Control c;
  Host host{c.model};
  std::vector<std::vector<uint8_t>> lanes;
  Digital(std::vector<int> signals, int32_t count) {
    c.p().Ch1Enable = c.p().Ch2Enable = 0;
    c.p().AxisY3Enable = 1;
    c.p().ScaleX = 1;
    c.p().AxisXScale = count - 1;
    for (int m = 1; m <= 8; ++m) c.p().L(Family::Ch4Dch, m) = 0;
    for (int m : signals) c.p().L(Family::Ch4Dch, m) = 3;
    host.SetCount(count);
    host.SetAllLanes(count);
  }
  void Lane(int signal, std::vector<uint8_t> dg, std::vector<uint8_t> grg) {
    lanes.push_back(std::move(dg));
    lanes.push_back(std::move(grg));
    host.SetLane(signal, lanes[lanes.size() - 2], lanes.back());
  }
  const grafel::stPlotData& plot(int k) { return c.model.plots()[static_cast<size_t>(k)]; }
  int32_t x(int k) { return c.model.layout().dataLeft + static_cast<int32_t>(k * c.model.xAxis().xPerSample); }
};

TEST(PlotConversion, DigitalLanesStackFromTheBottomWithABiasGap) {
  Digital t({2, 5}, 4);
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  const grafel::stGraphInfo& g = t.c.model.graph(3);
  const int32_t h = (g.bottom - g.top) / 2;
  ASSERT_GT(h, 20);
  // Signal 5 lies lowest and takes the first record.
  EXPECT_EQ(t.plot(0).Rect, (DRect{g.left, g.bottom - h + 20, g.right, g.bottom}));
  EXPECT_EQ(t.plot(1).Rect, (DRect{g.left, g.bottom - 2 * h + 20, g.right, g.bottom - h}));
  EXPECT_EQ(g.plotOwners[0], 5);
  EXPECT_EQ(g.plotOwners[1], 2);
  EXPECT_EQ(t.c.model.layout().lineBottom, g.bottom);

  Digital one({2}, 4);
  ASSERT_EQ(one.c.model.FuncGrpDraw(0), 0);
  const grafel::stGraphInfo& g1 = one.c.model.graph(3);
  EXPECT_EQ(one.plot(0).Rect, (DRect{g1.left, g1.top, g1.right, g1.bottom}));
}

TEST(PlotConversion, DigitalWaveformStepsAtEveryChange) {
  Digital t({1}, 4);
  t.c.p().GrigeEnable = 0;
  t.Lane(1, {0, 1, 1, 0}, {0, 0, 0, 0});
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  const grafel::stPlotData& p = t.plot(0);
  const int32_t top = p.Rect.top, bottom = p.Rect.bottom;
  ASSERT_EQ(p.PieceCount, 1);
  EXPECT_EQ(p.Pieces[0].points, std::vector<DPoint>({{t.x(0), bottom},
                                                       {t.x(1), bottom},
                                                       {t.x(1), top},
                                                       {t.x(3), top},
                                                       {t.x(3), bottom}}));
  EXPECT_EQ(p.GrigeRectCount, 0);
}

TEST(PlotConversion, LaneBBoxesAndStateBoxes) {
  Digital t({1}, 5);
  t.Lane(1, {1, 1, 0, 1, 1}, {0, 1, 1, 0, 1});
  t.c.p().GrdRtp = 1;
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  const grafel::stPlotData& p = t.plot(0);
  const int32_t top = p.Rect.top, bottom = p.Rect.bottom;
  EXPECT_EQ(p.GrigeMode, 1);
  EXPECT_EQ(p.PatternFill, 1);
  EXPECT_EQ(p.GrigeRects, std::vector<DRect>({{t.x(0), top, t.x(2), bottom}, {t.x(3), top, t.x(4), bottom}}));

  Digital labels({1}, 4);
  labels.c.p().GrigeEnable = 0;
  labels.c.p().DchLabel = 1;
  labels.c.p().Dch1LblH = "run";
  labels.c.p().Dch1colorL = 0x123456;
  labels.Lane(1, {1, 1, 0, 1}, {0, 0, 0, 0});
  ASSERT_EQ(labels.c.model.FuncGrpDraw(0), 0);
  const grafel::stPlotData& q = labels.plot(0);
  EXPECT_EQ(q.LabelMode, 1);
  EXPECT_EQ(q.HighRects, std::vector<DRect>({{labels.x(0), q.Rect.top, labels.x(2), q.Rect.bottom}}));
  EXPECT_EQ(q.LowRects, std::vector<DRect>({{labels.x(2), q.Rect.top, labels.x(3), q.Rect.bottom}}));
  EXPECT_EQ(q.HighLabel, "run");
  EXPECT_EQ(q.LowLabel, "OFF");
  EXPECT_EQ(q.LowColor, 0x123456u);
  EXPECT_EQ(q.PieceCount, 0);
}

TEST(PlotConversion, RealTimeDigitalRunsSkipGaps) {
  Digital t({1}, 6);
  t.c.p().GrigeEnable = 0;
  t.c.p().BnCkSet = 0;
  t.host.SetCount(6, true);
  std::vector<uint16_t> status{0, 0, 0, 1, 0, 0};
  t.host.SetStatus(status);
  t.Lane(1, {1, 1, 1, 1, 0, 0}, {0, 0, 0, 0, 0, 0});
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  ASSERT_EQ(t.plot(0).PieceCount, 2);
  EXPECT_EQ(t.plot(0).Pieces[0].points.front().x, t.x(0));
  EXPECT_EQ(t.plot(0).Pieces[0].points.back().x, t.x(2));
  EXPECT_EQ(t.plot(0).Pieces[1].points.front().x, t.x(4));

  std::vector<uint16_t> allBad(6, 1);
  t.host.SetStatus(allBad);
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  EXPECT_EQ(t.plot(0).PieceCount, 0);
}

TEST(PlotConversion, TriggerMarkInsideTheConvertedWindowOnly) {
  Analog t({0, 10, 20, 30, 40}, 0);
  t.c.p().TrgANCh = 1;
  t.c.p().TrgPntSize = 1;
  t.c.p().TrgPntX = 4;  // the last converted sample
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  const grafel::stTrgMark& m = t.c.model.trgMark();
  ASSERT_EQ(m.Shown, 1);
  const int32_t x = 254, top = t.c.model.graph(1).top;
  EXPECT_EQ(m.Line[0], (DPoint{x, t.c.model.layout().lineTop}));
  EXPECT_EQ(m.Line[1], (DPoint{x, t.c.model.layout().lineBottom}));
  ASSERT_EQ(m.MarkCount, 1);
  EXPECT_EQ(m.Marks[0], (std::array<DPoint, 3>{DPoint{x - 4, top}, DPoint{x + 4, top}, DPoint{x, top + 8}}));

  t.c.p().TrgPntX = 5;  // TraceDatOut
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  EXPECT_EQ(t.c.model.trgMark().Shown, 0);
}

// A graph placed partly outside the framed layout's graph area (a channel
// of 0 to 100 reaches 60 units per division above its reference line):
// its trigger mark hangs on the trigger line inside the area, never beyond
// the line's ends, where a window cuts it off.
TEST(PlotConversion, TriggerMarkStaysOnItsLineWhereTheGraphLiesOutsideTheArea) {
  struct Case {
    const char* name;
    int32_t bias, amplitude;
    bool atTop;  // else against the line's foot
  };
  for (const Case& k : {Case{"above the area", 20, 2, true}, Case{"just above", 59, 1, true},
                        Case{"below the area", 2000, 1, false}}) {
    SCOPED_TRACE(k.name);
    Analog t({0, 10, 20, 30, 40}, 1);
    t.c.p().TrgANCh = 1;
    t.c.p().TrgPntSize = 1;
    t.c.p().TrgPntX = 2;
    t.c.p().Y1Bias = k.bias;
    t.c.p().Y1Amplitude = k.amplitude;
    ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
    const grafel::stTrgMark& m = t.c.model.trgMark();
    ASSERT_EQ(m.Shown, 1);
    ASSERT_EQ(m.MarkCount, 1);
    const int32_t x = m.Line[0].x, top = m.Line[0].y, foot = m.Line[1].y;
    ASSERT_EQ(top, 0);
    ASSERT_EQ(foot, t.c.model.layout().graphAreaHeight);
    const int32_t y = k.atTop ? top : foot - 8;
    EXPECT_EQ(m.Marks[0], (std::array<DPoint, 3>{DPoint{x - 4, y}, DPoint{x + 4, y}, DPoint{x, y + 8}}));
  }
}

TEST(PlotConversion, EveryConversionAssignsThePlotOwnersAfresh) {
  Control c;
  Host host(c.model);
  std::vector<int16_t> a{1, 2, 3}, b{4, 5, 6};
  c.p().DChCh4Enable = 0;
  host.SetCount(3);
  host.SetChannel(1, a, grafel::kInt16);
  host.SetChannel(2, b, grafel::kInt16);
  ASSERT_EQ(c.model.FuncGrpDraw(0), 0);
  EXPECT_EQ(c.model.graph(2).plotOwners[1], 2);

  // Graph 1's traces go; the next conversion gives graph 2 the first record.
  ASSERT_EQ(c.model.FuncGrpErase(1), 0);
  ASSERT_EQ(c.model.FuncGrpXMove(0, 0), 0);
  EXPECT_EQ(c.model.graph(2).plotOwners[0], 2);
  EXPECT_EQ(c.model.graph(1).plotOwners[0], 0);
  // Erasing graph 1 again must not take graph 2's trace with it.
  ASSERT_EQ(c.model.FuncGrpErase(1), 0);
  EXPECT_EQ(c.model.plots()[0].InUse, 1);
  EXPECT_EQ(c.model.plots()[0].GraphNo, 2);
  // A full draw brings graph 1 back.
  ASSERT_EQ(c.model.FuncGrpDraw(1), 0);
  EXPECT_EQ(c.model.plots()[0].GraphNo, 1);
  EXPECT_EQ(c.model.plots()[1].GraphNo, 2);
}

}  // namespace

namespace {

std::vector<std::vector<DPoint>> Pieces(const grafel::stPlotData& plot) {
  std::vector<std::vector<DPoint>> pieces;
  for (int i = 0; i < plot.PieceCount; ++i) pieces.push_back(plot.Pieces[static_cast<size_t>(i)].points);
  return pieces;
}

// The first n of the samples and status words, converted afresh on a model
// of its own.
std::vector<std::vector<DPoint>> FreshConversion(const std::vector<int16_t>& samples,
                                                 const std::vector<uint16_t>& status, int32_t n, int32_t bnCkSet) {
  Analog fresh(samples, 1);
  fresh.host.SetCount(n, true);
  fresh.host.SetStatus(status);
  fresh.c.p().BnCkSet = bnCkSet;
  EXPECT_EQ(fresh.c.model.FuncGrpDraw(0), 0);
  return Pieces(fresh.plot());
}

}  // namespace

// A following trace converts only the samples that came since the last poll:
// the points come out as a fresh conversion of all of them would, also where
// the piece limit ends the trace and where the host rewrote a sample or a
// status word already shown.
TEST(PlotConversion, AFollowingTraceComesOutAsAFreshConversion) {
  constexpr int32_t kCapacity = 400;
  std::vector<int16_t> samples(kCapacity);
  std::vector<uint16_t> status(kCapacity, 0);
  for (int32_t i = 0; i < kCapacity; ++i) {
    samples[static_cast<size_t>(i)] = static_cast<int16_t>((i * 37) % 200 - 100);
    status[static_cast<size_t>(i)] = (i % 53 == 7 || (i >= 120 && i < 126) || i % 97 == 50) ? 1 : 0;
  }
  for (int32_t bnCkSet : {0, 60}) {
    SCOPED_TRACE(testing::Message() << "BnCkSet " << bnCkSet);
    Analog t(samples, 1);
    t.c.p().BnCkSet = bnCkSet;
    t.host.SetCount(30, true);
    t.host.SetStatus(status);
    ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
    int32_t n = 30;
    for (; n <= kCapacity - 40; n += 23) {
      t.host.SetCount(n, true);
      t.c.model.FuncGrpRealRflash();
      ASSERT_EQ(t.c.model.FuncGrpXMove(0, 1), 0);
      ASSERT_EQ(Pieces(t.plot()), FreshConversion(samples, status, n, bnCkSet)) << n << " samples";
    }
    std::vector<int16_t> rewritten = samples;
    rewritten[10] = 99;
    t.host.SetChannel(1, rewritten, grafel::kInt16);
    t.host.SetCount(n + 5, true);
    t.c.model.FuncGrpRealRflash();
    ASSERT_EQ(t.c.model.FuncGrpXMove(0, 1), 0);
    EXPECT_EQ(Pieces(t.plot()), FreshConversion(rewritten, status, n + 5, bnCkSet)) << "a sample rewritten";
    std::vector<uint16_t> regapped = status;
    regapped[20] = 1;
    t.host.SetStatus(regapped);
    t.host.SetCount(n + 10, true);
    t.c.model.FuncGrpRealRflash();
    ASSERT_EQ(t.c.model.FuncGrpXMove(0, 1), 0);
    EXPECT_EQ(Pieces(t.plot()), FreshConversion(rewritten, regapped, n + 10, bnCkSet)) << "a status word rewritten";
  }
}

namespace {

// The trace lines of the graph as drawn 1:1 on a canvas of its size.
std::vector<std::vector<DPoint>> DrawnLines(grafeltest::Control& c) {
  grafeltest::RecordingCanvas canvas;
  c.model.DrawGraph(canvas, {0, 0, c.p().Haba, c.p().Takasa}, grafel::GrafelModel::Layers::Moving);
  std::vector<std::vector<DPoint>> lines;
  for (const grafeltest::Call* call : canvas.Find("polyline")) lines.push_back(call->points);
  return lines;
}

}  // namespace

// A following trace draws, poll after poll, the lines a fresh draw of the
// same samples draws: its lines are merged per column only over the samples
// that came since, through a column the last poll ended in the middle of,
// across gaps, and anew where the host rewrote a sample already shown.
TEST(PlotConversion, AFollowingTraceDrawsTheLinesOfAFreshDraw) {
  constexpr int32_t kCapacity = 4000;
  std::vector<int16_t> samples(kCapacity);
  std::vector<uint16_t> status(kCapacity, 0);
  for (int32_t i = 0; i < kCapacity; ++i) {
    samples[static_cast<size_t>(i)] = static_cast<int16_t>((i * 37) % 200 - 100 + (i / 300) * 7);
    status[static_cast<size_t>(i)] = (i % 1013 == 500 || (i >= 2100 && i < 2104)) ? 1 : 0;
  }
  // The range the first draw lays the graph out for holds every sample.
  samples[0] = -120;
  samples[1] = 200;
  const auto fresh = [&](const std::vector<int16_t>& s, int32_t n) {
    Analog f(s, 1);
    f.host.SetCount(n, true);
    f.host.SetStatus(status);
    EXPECT_EQ(f.c.model.FuncGrpDraw(0), 0);
    return DrawnLines(f.c);
  };
  Analog t(samples, 1);
  t.host.SetCount(50, true);
  t.host.SetStatus(status);
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  ASSERT_GT(kCapacity / t.c.p().Haba, 4) << "several samples to a column";
  int32_t n = 50;
  for (; n + 137 <= kCapacity; n += 137) {
    t.host.SetCount(n, true);
    t.c.model.FuncGrpRealRflash();
    ASSERT_EQ(t.c.model.FuncGrpXMove(0, 1), 0);
    ASSERT_EQ(DrawnLines(t.c), fresh(samples, n)) << n << " samples";
  }
  std::vector<int16_t> rewritten = samples;
  rewritten[1000] = 99;
  t.host.SetChannel(1, rewritten, grafel::kInt16);
  t.host.SetCount(n, true);
  t.c.model.FuncGrpRealRflash();
  ASSERT_EQ(t.c.model.FuncGrpXMove(0, 1), 0);
  EXPECT_EQ(DrawnLines(t.c), fresh(rewritten, n)) << "a sample rewritten";
}
