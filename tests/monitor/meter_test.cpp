// The analog meter without a display: where the dial sits in its
// rectangle, the alert zone, the needle's angle and what the two layers
// draw, recorded through a canvas.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "monitor/core/metergeometry.h"
#include "monitor/core/metermodel.h"

namespace {

using namespace monitor::meter;

constexpr double kDeg = std::numbers::pi / 180.0;

// Records the calls; a font measures exactly its height, half as wide.
class RecordingCanvas : public MeterCanvas {
 public:
  struct TextCall {
    Point topLeft;
    std::string text;
    Rgb rgb;
  };
  struct LineCall {
    Point from, to;
    Rgb rgb;
  };
  struct ArcCall {
    double from, to;
    Rgb rgb;
  };

  void FillRect(const Rect& rect, Rgb rgb) override { fills.push_back({rect, rgb}); }
  void Line(Point from, Point to, Rgb rgb) override { lines.push_back({from, to, rgb}); }
  void Arc(Point, int, double from, double to, Rgb rgb) override { arcs.push_back({from, to, rgb}); }
  void Polygon(std::span<const Point> points, Rgb, Rgb fill) override {
    polygons.emplace_back(points.begin(), points.end());
    polygonFills.push_back(fill);
  }
  void Ellipse(const Rect& bounds, Rgb, Rgb) override { ellipses.push_back(bounds); }
  void SetFont(int height, const std::string&) override { fontHeight = height; }
  FontMetrics Metrics() override { return {fontHeight, fontHeight - fontHeight / 4, fontHeight / 2}; }
  int TextWidth(std::string_view text) override { return static_cast<int>(text.size()) * (fontHeight / 2); }
  void Text(Point topLeft, std::string_view text, Rgb rgb) override {
    texts.push_back({topLeft, std::string(text), rgb});
  }

  std::vector<std::string> TextsOnly() const {
    std::vector<std::string> out;
    for (const auto& t : texts) out.push_back(t.text);
    return out;
  }
  int LinesIn(Rgb rgb) const {
    int n = 0;
    for (const auto& l : lines) n += l.rgb == rgb;
    return n;
  }

  int fontHeight = 0;
  std::vector<std::pair<Rect, Rgb>> fills;
  std::vector<LineCall> lines;
  std::vector<ArcCall> arcs;
  std::vector<std::vector<Point>> polygons;
  std::vector<Rgb> polygonFills;
  std::vector<Rect> ellipses;
  std::vector<TextCall> texts;
};

FontMeasure MeasureBy(RecordingCanvas& canvas) {
  return [&canvas](int height) {
    canvas.SetFont(height, "");
    return canvas.Metrics();
  };
}

MeterModel MeterOf(double minimum, double maximum, double alert) {
  MeterModel meter;
  meter.SetRange(minimum, maximum);
  meter.SetAlertValue(alert);
  return meter;
}

constexpr Rgb kBlack = 0x000000;
constexpr Rgb kRed = 0x0000FF;

TEST(MeterGeometry, DialOfA200By200MeterWithoutTitle) {
  RecordingCanvas canvas;
  DialInputs inputs;
  inputs.showTitle = false;
  inputs.unitEmpty = true;
  inputs.longestLabelChars = 3;
  const DialLayout dial = LayoutDial(200, 200, inputs, MeasureBy(canvas));
  // 3 + 1 + 4 pixels of frames on each side leave a 184-pixel square.
  EXPECT_EQ(dial.work, (Rect{8, 8, 192, 192}));
  EXPECT_EQ(dial.centre, (Point{100, 100}));
  EXPECT_EQ(dial.radius, 92);
  EXPECT_EQ(dial.hubRadius, 1);
  EXPECT_DOUBLE_EQ(dial.halfSweep, 130 * kDeg);
  // 92 sin 130 deg = 70.48, 92 cos 130 deg = -59.14.
  EXPECT_EQ(dial.leftEnd, (Point{30, 159}));
  EXPECT_EQ(dial.rightEnd, (Point{170, 159}));
  // 0.3 of a quarter of 184 is 13 and fits 60 % of an eighth (13).
  EXPECT_EQ(dial.fontHeight, 13);
  EXPECT_EQ(dial.valueRect, (Rect{18, 18, 182, 146 + 13}));
  EXPECT_EQ(dial.minLabelRect, (Rect{9, 192 - 36, 9 + 92, 192 - 3}));
  EXPECT_EQ(dial.maxLabelRect, (Rect{9 + 92, 192 - 36, 191, 192 - 3}));
  EXPECT_EQ(dial.textOffset, 33 / 4);
  EXPECT_FALSE(dial.small);
}

TEST(MeterGeometry, TitleTakesRoomAndLabelsOffWidenTheSweep) {
  RecordingCanvas canvas;
  DialInputs inputs;
  inputs.unitEmpty = true;
  const DialLayout titled = LayoutDial(200, 200, inputs, MeasureBy(canvas));
  EXPECT_EQ(titled.work, (Rect{8 + 13, 8 + 13 + 3, 192 - 13, 192}));
  EXPECT_EQ(titled.radius, (184 - 16) / 2);

  inputs.showMinMax = false;
  EXPECT_DOUBLE_EQ(LayoutDial(200, 200, inputs, MeasureBy(canvas)).halfSweep, 150 * kDeg);
  // A wide rectangle keeps the dial square and centred.
  const DialLayout wide = LayoutDial(400, 200, inputs, MeasureBy(canvas));
  EXPECT_EQ(wide.work.left - 8, 100 + 13);
}

TEST(MeterGeometry, SmallAndTinyMeters) {
  RecordingCanvas canvas;
  const DialLayout small = LayoutDial(60, 60, DialInputs{}, MeasureBy(canvas));
  EXPECT_TRUE(small.small);
  EXPECT_FALSE(small.tiny);
  EXPECT_DOUBLE_EQ(small.halfSweep, 150 * kDeg);  // labels or not
  EXPECT_EQ(small.work.top, 8);                   // no title room
  EXPECT_TRUE(LayoutDial(200, 27, DialInputs{}, MeasureBy(canvas)).tiny);
}

TEST(MeterGeometry, FontShrinksUntilTheLabelsFit) {
  // A font twice as high as asked never fits: the height shrinks by the
  // falling factor each round until the factor runs out.
  std::vector<int> asked;
  const int height = FitFontHeight(400, 400, 60, 3, [&asked](int h) {
    asked.push_back(h);
    return FontMetrics{2 * h + 1, h, h};
  });
  ASSERT_GE(asked.size(), 2u);
  EXPECT_EQ(asked[0], 30);                 // 0.3 of 100
  EXPECT_EQ(asked[1], 8);                  // 0.29 of 30
  EXPECT_EQ(height, asked.back());
}

TEST(MeterGeometry, AlertZoneStart) {
  struct Case {
    double minimum, maximum, percent;
    double fraction;
    int tick;
  };
  const Case cases[] = {
      {0, 100, 100, 1.0, 11},   // no alert zone
      {0, 100, 0, -1.0, -10},   // every tick an alert tick
      {0, 100, 50, 0.0, 0},
      {0, 100, 75, 0.5, 6},     // 5 + 0.5 rounds up
      {0, 100, 80, 0.6, 7},
      {-50, 50, 25, -0.5, -5},
      {0, 1800, 90, 0.8, 9},    // 8 + 0.5 rounds to 9
      {10, 10, 50, 1.0, 11},    // zero width: all normal
  };
  for (const Case& c : cases) {
    const double alert = c.minimum + (c.maximum - c.minimum) * c.percent / 100;
    const double f = AlertFraction(alert, c.minimum, c.maximum);
    EXPECT_NEAR(f, c.fraction, 1e-12) << c.minimum << ".." << c.maximum << " " << c.percent;
    EXPECT_EQ(AlertTick(f), c.tick) << c.minimum << ".." << c.maximum << " " << c.percent;
  }
}

TEST(MeterGeometry, NeedleStaysOnTheArc) {
  const double a = 130 * kDeg;
  EXPECT_DOUBLE_EQ(NeedleAngle(0, 0, 100, a), -a);
  EXPECT_DOUBLE_EQ(NeedleAngle(50, 0, 100, a), 0);
  EXPECT_DOUBLE_EQ(NeedleAngle(-20, 0, 100, a), -a);
  EXPECT_DOUBLE_EQ(NeedleAngle(250, 0, 100, a), a);
  // A range of zero width divides by nothing.
  EXPECT_DOUBLE_EQ(NeedleAngle(5, 5, 5, a), -a);
  EXPECT_DOUBLE_EQ(NeedleAngle(6, 5, 5, a), a);
  EXPECT_DOUBLE_EQ(NeedleAngle(std::nan(""), 0, 100, a), -a);

  const auto up = NeedlePolygon({100, 100}, 92, 2, 0);
  EXPECT_EQ(up[0], (Point{100, 8}));
  EXPECT_EQ(up[1], (Point{98, 100}));
  EXPECT_EQ(up[2], (Point{102, 100}));
  EXPECT_EQ(up[3], up[0]);
}

TEST(MeterGeometry, LimitToHoldsInvertedAndMissingValues) {
  EXPECT_EQ(LimitTo(5, 0, 10), 5);
  EXPECT_EQ(LimitTo(-1, 0, 10), 0);
  EXPECT_EQ(LimitTo(11, 0, 10), 10);
  EXPECT_EQ(LimitTo(std::nan(""), 0, 10), 0);
  EXPECT_EQ(LimitTo(5, 10, 0), 0);  // inverted: raised to 10, lowered to 0
}

TEST(MeterModelDraw, ScaleLayerTicksLabelsAndTexts) {
  MeterModel meter = MeterOf(0, 100, 80);
  meter.SetTitle("Output frequency");
  meter.SetUnit("Hz");
  RecordingCanvas canvas;
  meter.DrawScale(canvas, 240, 240);
  EXPECT_FALSE(meter.IsDirty());
  // 80 %: fraction 0.6, alert tick 7: 17 normal and 4 alert ticks.
  EXPECT_EQ(canvas.LinesIn(kBlack), 17);
  EXPECT_EQ(canvas.LinesIn(kRed), 4);
  ASSERT_EQ(canvas.arcs.size(), 2u);
  const double a = meter.Layout().halfSweep;
  EXPECT_DOUBLE_EQ(canvas.arcs[0].from, -a);
  EXPECT_NEAR(canvas.arcs[0].to, 0.6 * a, 1e-12);
  EXPECT_DOUBLE_EQ(canvas.arcs[1].to, a);
  EXPECT_EQ(canvas.TextsOnly(), (std::vector<std::string>{"10", "20", "30", "40", "60", "70", "80", "90",
                                                          "Output frequency", "0", "100", "Hz"}));
  // The outer frame is drawn in its own fixed colours.
  EXPECT_EQ(canvas.fills[1], (std::pair<Rect, Rgb>{{3, 3, 236, 4}, kFrameOuterTopLeft}));
}

TEST(MeterModelDraw, AlertAtTheEndsOfTheRange) {
  RecordingCanvas full;
  MeterOf(0, 100, 100).DrawScale(full, 200, 200);
  EXPECT_EQ(full.LinesIn(kBlack), 21);
  EXPECT_EQ(full.LinesIn(kRed), 0);
  EXPECT_EQ(full.arcs.size(), 1u);

  RecordingCanvas none;
  MeterOf(0, 100, 0).DrawScale(none, 200, 200);
  EXPECT_EQ(none.LinesIn(kBlack), 0);
  EXPECT_EQ(none.LinesIn(kRed), 21);
  EXPECT_EQ(none.arcs.size(), 1u);  // no normal arc of no length

  RecordingCanvas zero;
  MeterOf(10, 10, 10).DrawScale(zero, 200, 200);
  EXPECT_EQ(zero.LinesIn(kBlack), 21);
}

TEST(MeterModelDraw, NeedleLayerValuePeakAndSmallMeters) {
  MeterModel meter = MeterOf(0, 100, 100);
  meter.SetValueDecimals(1);
  RecordingCanvas scale;
  meter.DrawScale(scale, 200, 200);
  EXPECT_TRUE(meter.StoreValues(150, 150));
  EXPECT_FALSE(meter.StoreValues(150, 150));

  RecordingCanvas needles;
  meter.DrawNeedles(needles);
  // The real value shows while the needle stops at the arc's end.
  EXPECT_EQ(needles.TextsOnly(), (std::vector<std::string>{"150.0", "150.0"}));
  ASSERT_EQ(needles.polygons.size(), 2u);
  EXPECT_EQ(needles.polygons[1][0], meter.Layout().rightEnd);
  EXPECT_EQ(needles.polygonFills[0], kPeakFillColor);
  EXPECT_EQ(needles.ellipses.size(), 1u);

  meter.SetShowPeak(0);
  RecordingCanvas noPeak;
  meter.DrawNeedles(noPeak);
  EXPECT_EQ(noPeak.TextsOnly(), (std::vector<std::string>{"150.0"}));
  EXPECT_EQ(noPeak.polygons.size(), 1u);

  // Below 50 pixels: no value text, but the peak text stays.
  meter.SetShowPeak(1);
  meter.SetTitle("Current");
  RecordingCanvas smallScale, smallNeedles;
  meter.DrawScale(smallScale, 60, 60);
  EXPECT_EQ(smallScale.TextsOnly().size(), 8u);  // scale labels only
  meter.DrawNeedles(smallNeedles);
  EXPECT_EQ(smallNeedles.TextsOnly(), (std::vector<std::string>{"150.0"}));

  // Below 20 pixels: the frames and nothing else.
  RecordingCanvas tinyScale, tinyNeedles;
  meter.DrawScale(tinyScale, 30, 200);
  meter.DrawNeedles(tinyNeedles);
  EXPECT_TRUE(tinyScale.lines.empty());
  EXPECT_TRUE(tinyScale.texts.empty());
  EXPECT_TRUE(tinyNeedles.polygons.empty());
}

TEST(MeterModelDraw, SettersClampAndMarkTheScale) {
  MeterModel meter = MeterOf(0, 50, 80);
  EXPECT_EQ(meter.AlertValue(), 50);
  meter.SetScaleDecimals(-3);
  EXPECT_EQ(meter.ScaleDecimals(), 0);
  meter.SetValueDecimals(400);
  EXPECT_EQ(meter.ValueDecimals(), kMaxDecimals);
  RecordingCanvas canvas;
  meter.DrawScale(canvas, 100, 100);
  meter.SetColor(6, 0x123456);  // no such slot: nothing changes
  EXPECT_FALSE(meter.IsDirty());
  Rgb colour = 0;
  EXPECT_FALSE(meter.GetColor(6, &colour));
  meter.SetColor(kColorAlert, 0x00FF00);
  EXPECT_TRUE(meter.IsDirty());
  EXPECT_TRUE(meter.GetColor(kColorAlert, &colour));
  EXPECT_EQ(colour, 0x00FF00u);
  bool on = true;
  meter.SetFlag(kFlagUnit, false);
  EXPECT_TRUE(meter.GetFlag(kFlagUnit, &on));
  EXPECT_FALSE(on);
  EXPECT_FALSE(meter.GetFlag(3, &on));
}

}  // namespace
