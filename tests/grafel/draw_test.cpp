// Drawing, checked by the calls it makes on a recording canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>

#include "core/columns.h"
#include "grafeltest.h"

namespace {

using grafel::DPoint;
using grafel::DRect;
using grafeltest::Call;
using grafeltest::Control;
using grafeltest::Host;
using grafeltest::RecordingCanvas;
namespace pd = platform::dispatch;

// The worked column layout drawn on a recording canvas.
struct Picture : grafeltest::TwoAnalog {
  // Records every canvas call, so the tests can check what the drawing made and where.
  RecordingCanvas canvas;
  // Clearing the calls first means a second Draw records only its own picture.
  void Draw(DRect bounds = {0, 0, 300, 300}) {
    canvas.calls.clear();
    c.model.DrawGraph(canvas, bounds);
    // depth counts Save minus Restore, so 0 means they are balanced.
    EXPECT_EQ(canvas.depth, 0);  // every step restored what it found
  }
  // Finds the traces by pen colour. Each test gives the trace it checks a colour of its own.
  std::vector<const Call*> Polylines(uint32_t colour) {
    std::vector<const Call*> out;
    for (const Call* call : canvas.Find("polyline"))
      if (call->pen.rgb == colour) out.push_back(call);
    return out;
  }
};

// Matches only exact endpoints, in the order drawn: a line drawn from b to a does not count.
bool HasLine(const RecordingCanvas& canvas, DPoint a, DPoint b) {
  for (const Call* call : canvas.Find("line"))
    if (call->points[0] == a && call->points[1] == b) return true;
  return false;
}

TEST(Drawing, ColumnLayoutFramesTextsGridAndTraces) {
  Picture t;
  t.c.p().Y1LnCl = 0x123456;
  t.c.p().Y2LnCl = 0x00FF00;
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  t.Draw();
  const auto& calls = t.canvas.calls;
  ASSERT_FALSE(calls.empty());
  // The background right of the label column first.
  EXPECT_EQ(calls[0].what, "fill");
  // The fill starts at x = 46, so the label column, 0 to 46, is not part of this white fill.
  EXPECT_EQ(calls[0].rect, (DRect{46, 0, 300, 300}));
  EXPECT_EQ(calls[0].fillColor, 0xFFFFFFu);
  // Axes of graph 1, selected first in the display order: drawn twice.
  EXPECT_TRUE(HasLine(t.canvas, {46, 5}, {46, 134}));
  EXPECT_TRUE(HasLine(t.canvas, {45, 5}, {45, 134}));
  EXPECT_TRUE(HasLine(t.canvas, {46, 134}, {254, 134}));
  // The tick is 5 pixels long, reaching from x = 41 to the axis at x = 46.
  EXPECT_TRUE(HasLine(t.canvas, {41, 5}, {46, 5}));     // upper scale tick
  EXPECT_TRUE(HasLine(t.canvas, {66, 134}, {66, 139}));  // X tick
  EXPECT_FALSE(HasLine(t.canvas, {45, 149}, {45, 278}));  // graph 2 is not selected
  // Labels; the X labels under the last graph only, with the time unit.
  EXPECT_TRUE(t.canvas.HasText("Ch1 0"));
  EXPECT_TRUE(t.canvas.HasText("Ch2 0"));
  // "10ms" is expected once, although there are two graphs.
  int xLabels = 0;
  for (const Call* text : t.canvas.Texts()) {
    if (text->text == "10ms") {
      ++xLabels;
      EXPECT_EQ(text->points[0], (DPoint{54, 250}));
      EXPECT_EQ(text->textColor, 0u);
      EXPECT_TRUE(text->transparent);
    }
    if (text->text == "[ms]") {
      // The time unit stands at x = 266, right of the data area's end at 254.
      EXPECT_EQ(text->points[0], (DPoint{266, 250}));
    }
  }
  EXPECT_EQ(xLabels, 1);
  // The sub-grid: ten dotted lines over the stacked graphs.
  int grid = 0;
  for (const Call* line : t.canvas.Find("line"))
    if (line->pen.style == grafel::kPenDot && line->points[0].y == 5 && line->points[1].y == 278) ++grid;
  EXPECT_EQ(grid, 10);
  // One trace per graph in its own colour and pen.
  ASSERT_EQ(t.Polylines(0x123456).size(), 1u);
  const Call* trace = t.Polylines(0x123456)[0];
  // The trace starts at the data area's bottom left and ends at its top right.
  EXPECT_EQ(trace->points.front(), (DPoint{46, 134}));
  EXPECT_EQ(trace->points.back(), (DPoint{254, 5}));
  EXPECT_EQ(trace->pen.width, 1);
  EXPECT_EQ(t.Polylines(0x00FF00).size(), 1u);
}

// 20000 samples squeezed into about 208 columns: each column is drawn as at most four points,
// first, lowest, highest and last.
TEST(Drawing, ManySamplesPerColumnDrawAsFirstLowestHighestLast) {
  Control c;
  Host host(c.model);
  std::vector<int16_t> samples;
  // (i × 7919) % 1000 scatters values from 0 to 999, so each column gets a wide spread.
  for (int i = 0; i < 20000; ++i) samples.push_back(static_cast<int16_t>((i * 7919) % 1000));
  c.p().Ch2Enable = 0;
  c.p().DChCh4Enable = 0;
  c.p().ScaleX = 1;
  // An X scale of 19999 puts every sample inside the window.
  c.p().AxisXScale = 19999;
  c.p().Y1LnCl = 0x123456;
  host.SetCount(20000);
  host.SetChannel(1, samples, grafel::kInt16);
  ASSERT_EQ(c.model.FuncGrpDraw(0), 0);
  RecordingCanvas canvas;
  c.model.DrawGraph(canvas, {0, 0, 300, 300});
  std::vector<DPoint> drawn;
  for (const Call* call : canvas.Find("polyline"))
    if (call->pen.rgb == 0x123456) drawn.insert(drawn.end(), call->points.begin(), call->points.end());
  // The converted points keep one point per sample, before the reduction for drawing.
  const std::vector<DPoint>& plotted = c.model.plots()[0].Pieces[0].points;
  ASSERT_EQ(plotted.size(), 20000u);
  // Per device column: the same first and last point and the same extent.
  std::map<int32_t, std::pair<int32_t, int32_t>> want, got;
  // Per x, the smallest and largest y among the converted points.
  for (const DPoint& p : plotted) {
    auto [it, fresh] = want.emplace(p.x, std::make_pair(p.y, p.y));
    it->second = {std::min(it->second.first, p.y), std::max(it->second.second, p.y)};
  }
  // The same for the points actually drawn; equal maps mean the reduction keeps each column's
  // extent.
  for (const DPoint& p : drawn) {
    auto [it, fresh] = got.emplace(p.x, std::make_pair(p.y, p.y));
    it->second = {std::min(it->second.first, p.y), std::max(it->second.second, p.y)};
  }
  EXPECT_EQ(got, want);
  EXPECT_EQ(drawn.front(), plotted.front());
  EXPECT_EQ(drawn.back(), plotted.back());
  // No more than four points per column.
  EXPECT_LE(drawn.size(), 4 * want.size());
  // The refresh rectangle reaches the lowest point drawn.
  int32_t lowest = 0;
  for (const DPoint& p : plotted) lowest = std::max(lowest, p.y);
  // The refresh rectangle reaches exactly the lowest point, not past it.
  EXPECT_EQ(c.model.refreshRect().bottom, lowest);
}

// Long lines are reduced per column as they are converted, on threads of
// their own; drawn 1:1 anywhere, also again somewhere else, each comes out
// as the reduction of its own points moved to that place.
TEST(Drawing, LongLinesDrawnAnywhereAreTheirReducedPointsMoved) {
  // 90000 samples per channel, for two channels at once.
  Control c;
  Host host(c.model);
  constexpr int32_t kCount = 90000;
  std::vector<int16_t> ch1, ch2;
  for (int32_t i = 0; i < kCount; ++i) {
    ch1.push_back(static_cast<int16_t>((i * 7919) % 1000));
    // A sawtooth from −1500 to 1499, repeating every 3000 samples.
    ch2.push_back(static_cast<int16_t>(i % 3000 - 1500));
  }
  c.p().DChCh4Enable = 0;
  c.p().ScaleX = 1;
  c.p().AxisXScale = kCount - 1;
  c.p().Y1LnCl = 0x123456;
  c.p().Y2LnCl = 0x654321;
  host.SetCount(kCount);
  host.SetChannel(1, ch1, grafel::kInt16);
  host.SetChannel(2, ch2, grafel::kInt16);
  ASSERT_EQ(c.model.FuncGrpDraw(0), 0);
  // Bounds at the origin, shifted by one pixel, and shifted left past 0 and down, all at the 300 ×
  // 300 design size.
  for (const DRect bounds : {DRect{0, 0, 300, 300}, DRect{1, 0, 301, 300}, DRect{-40, 25, 260, 325}}) {
    RecordingCanvas canvas;
    c.model.DrawGraph(canvas, bounds);
    for (const auto& [plot, colour] : {std::pair{0, 0x123456u}, std::pair{1, 0x654321u}}) {
      std::vector<DPoint> drawn;
      for (const Call* call : canvas.Find("polyline"))
        if (call->pen.rgb == colour) drawn.insert(drawn.end(), call->points.begin(), call->points.end());
      const std::vector<DPoint>& plotted = c.model.plots()[static_cast<size_t>(plot)].Pieces[0].points;
      ASSERT_EQ(plotted.size(), static_cast<size_t>(kCount));
      std::vector<DPoint> want;
      int32_t lowest = INT32_MIN;
      // The expected result reduces the converted points and shifts them to the bounds' top-left
      // corner. `lowest` starts at INT32_MIN, so that any point's y can replace it.
      ASSERT_TRUE(grafel::ReduceColumns(plotted, bounds.left, bounds.top, want, lowest));
      EXPECT_EQ(drawn, want) << "plot " << plot << " at " << bounds.left << ", " << bounds.top;
    }
  }
}

// A dashed trace is sent in chunks. Each chunk repeats the previous chunk's last point, so that
// the dashes join.
TEST(Drawing, LongBrokenLinesGoOutInOverlappingChunks) {
  Control c;
  Host host(c.model);
  std::vector<int16_t> samples(20000);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i % 7);
  c.p().Ch2Enable = 0;
  c.p().DChCh4Enable = 0;
  c.p().ScaleX = 1;
  c.p().AxisXScale = 19999;
  c.p().Y1Line = grafel::kPenDash;  // a patterned line is drawn point by point
  c.p().Y1LnCl = 0x123456;
  host.SetCount(20000);
  host.SetChannel(1, samples, grafel::kInt16);
  ASSERT_EQ(c.model.FuncGrpDraw(0), 0);
  RecordingCanvas canvas;
  c.model.DrawGraph(canvas, {0, 0, 300, 300});
  std::vector<const Call*> chunks;
  for (const Call* call : canvas.Find("polyline"))
    if (call->pen.rgb == 0x123456) chunks.push_back(call);
  // Three chunks for 20000 points.
  ASSERT_EQ(chunks.size(), 3u);
  size_t total = 0;
  for (size_t i = 0; i < chunks.size(); ++i) {
    total += chunks[i]->points.size();
    if (i > 0) {
      EXPECT_EQ(chunks[i]->points.front(), chunks[i - 1]->points.back());
    }
  }
  // The two joins each repeat one point: 20000 + 2.
  EXPECT_EQ(total, 20000u + 2);
}

TEST(Drawing, ZoomStretchesDesignUnitsAndPens) {
  Picture t;
  t.c.p().Y1LnCl = 0x123456;
  t.c.p().Y1LnBor = 2;
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  t.c.model.Put(grafel::DISPID_Zoom, pd::Variant::Bool(true));
  // Bounds of 1050 × 750 are 3.5 × 2.5 times the 300 × 300 design size.
  t.Draw({10, 20, 10 + 1050, 20 + 750});  // 3.5 x 2.5 the design size
  EXPECT_EQ(t.c.model.zoomFactor(), 2);
  const Call* trace = t.Polylines(0x123456).at(0);
  // Y1LnBor of 2 times a zoom factor of 2 gives a width of 4.
  EXPECT_EQ(trace->pen.width, 4);
  // Positions are stretched by the full 3.5 and 2.5, not by the factor: 46 × 3.5 + 10 = 171 and
  // 134 × 2.5 + 20 = 355.
  EXPECT_EQ(trace->points.front(), (DPoint{46 * 1050 / 300 + 10, 134 * 750 / 300 + 20}));

  t.c.model.Put(grafel::DISPID_Zoom, pd::Variant::Bool(false));
  // With zoom off and a minimum zoom width of 301 at 300-wide bounds, the factor is 0 and the pen
  // width is 0.
  t.c.model.Put(grafel::DISPID_MinZoomWidth, pd::Variant::I4(301));
  t.Draw();
  EXPECT_EQ(t.c.model.zoomFactor(), 0);
  EXPECT_EQ(t.Polylines(0x123456).at(0)->pen.width, 0);
  EXPECT_EQ(t.Polylines(0x123456).at(0)->points.front(), (DPoint{46, 134}));
}

// In the framed layout, the grey label column and the X label band, the grid and the time labels
// are drawn only while graph 1 shows something.
TEST(Drawing, FramedLayoutNeedsGraphOneForItsGridAndLabels) {
  Picture t;
  t.c.p().DispForm = 1;
  t.c.p().Y1Bias = 100;
  t.c.p().Y2Bias = 250;
  t.c.p().Y2LnCl = 0x00FF00;
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  t.Draw();
  int fills = 0;
  for (const Call* f : t.canvas.Find("fill"))
    if (f->fillColor == 0xE0E0E0) ++fills;
  EXPECT_EQ(fills, 2);  // label column and X label band
  EXPECT_TRUE(t.canvas.HasText("0ms"));
  // The data area ends at the control's edge: the last label, centred on
  // that edge by the layout, is drawn inside, the others where laid out.
  for (const Call* text : t.canvas.Texts()) {
    if (text->text == "100ms") {
      // Five characters back from the right edge, so "100ms" ends exactly at x = 300.
      EXPECT_EQ(text->points[0].x, 300 - 5 * t.canvas.charWidth);
      // The laid-out x of label 10 lies further right, so drawing it there would run past the
      // edge.
      EXPECT_GT(t.c.model.xAxis().labelX[10], text->points[0].x);
    }
    if (text->text == "50ms") { EXPECT_EQ(text->points[0].x, t.c.model.xAxis().labelX[5]); }
  }

  // With graph 1 empty, there are no grey fills and no time labels, but graph 2's trace is still
  // drawn.
  t.c.p().ShowCh1 = 0;  // graph 1 empty
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  t.Draw();
  for (const Call* f : t.canvas.Find("fill")) EXPECT_NE(f->fillColor, 0xE0E0E0u);
  EXPECT_FALSE(t.canvas.HasText("0ms"));
  EXPECT_EQ(t.Polylines(0x00FF00).size(), 1u);
}

// The time labels as drawn, left to right: where each starts and ends on a
// canvas whose texts are as wide as their font is large.
struct DrawnLabel {
  // Both ends in device units, as measured by TimeLabels.
  int32_t left, right;
  std::string text;
};
// A label is any text of three or more characters ending in "ms". The "[ms]" unit does not end in
// "ms", so it is excluded.
std::vector<DrawnLabel> TimeLabels(const RecordingCanvas& canvas) {
  std::vector<DrawnLabel> labels;
  for (const Call* text : canvas.Texts()) {
    if (text->text.size() < 3 || text->text.substr(text->text.size() - 2) != "ms") continue;
    // Characters are charWidth wide at 90 tenths and scale with the font. For example, "1000ms" at
    // 75 tenths is 6 × charWidth × 75 / 90 = 5 × charWidth.
    const int32_t width = canvas.charWidth * static_cast<int32_t>(text->text.size()) * text->font.tenthsOfPoint / 90;
    labels.push_back({text->points[0].x, text->points[0].x + width, text->text});
  }
  return labels;
}

TEST(Drawing, AGraphDrawnToFitMakesItsAxisTextsSmallerUntilTheTimeLabelsStandApart) {
  struct Case {
    const char* what;
    bool zoom;
    int32_t widthTimes;   // the bounds, times the design size
    int32_t startMs;      // the first label's time
    int32_t fontTenths;   // XYTxtFontSize
    int32_t drawnTenths;  // the size every axis text is drawn in
    bool apart;           // each time label a blank or more before the next
    bool all = true;      // all eleven labels drawn
  };
  // At 9 points "1090ms" ends where "1100ms", pulled in to the edge, begins.
  const Case cases[] = {
      {"the last label ran into the one before", true, 1, 1000, 90, 75, true},
      {"on the screen the texts keep their size", false, 1, 1000, 90, 90, false},
      {"labels with room keep their size", true, 2, 1000, 90, 90, true},
      {"never below 6 points: labels that still run into the next move left", true, 1, 10000000, 90, 60, true},
      {"labels longer than a division that would still touch the next are left out", true, 1, 1000000000, 90, 60,
       true, false},
      {"never larger than set", true, 1, 1000000, 50, 50, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Picture t;
    // Text widths follow the font size, so a smaller font really does make the labels narrower.
    t.canvas.widthFollowsFont = true;
    t.c.p().DispForm = 1;
    t.c.p().Haba = 640;
    t.c.p().XYTxtFontSize = k.fontTenths;
    t.c.p().AxisXOffset = k.startMs;
    ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
    t.c.model.Put(grafel::DISPID_Zoom, pd::Variant::Bool(k.zoom));
    // The bounds are widthTimes × 640 wide, and the last label must end on their right edge.
    const int32_t right = 640 * k.widthTimes;
    t.Draw({0, 0, right, 300});
    // Every text is drawn at one size, the time labels and the axis texts alike.
    for (const Call* text : t.canvas.Texts()) EXPECT_EQ(text->font.tenthsOfPoint, k.drawnTenths) << text->text;
    const std::vector<DrawnLabel> labels = TimeLabels(t.canvas);
    if (k.all) ASSERT_EQ(labels.size(), 11u);
    else ASSERT_LT(labels.size(), 11u);
    // At least two labels, the first and the last, are always kept.
    ASSERT_GE(labels.size(), 2u) << "the first and the last are kept";
    EXPECT_EQ(labels.back().right, right);
    // Each label still reaches its grid line, which it names.
    for (size_t i = 1; k.all && i < labels.size(); ++i)
      EXPECT_GE(labels[i].right, t.c.model.xAxis().gridX[i - 1] * k.widthTimes) << labels[i].text;
    if (!k.apart) continue;
    // A blank is one character at the size drawn.
    const int32_t blank = t.canvas.charWidth * k.drawnTenths / 90;
    for (size_t i = 0; i + 1 < labels.size(); ++i)
      EXPECT_LE(labels[i].right + blank, labels[i + 1].left) << labels[i].text << labels[i + 1].text;
  }
}

// A trigger point at 50 lies inside the window and gets a solid mark in the trigger colour plus a
// dotted line. At 500 it lies outside, so neither is drawn.
TEST(Drawing, TriggerLineAndMarksOnlyInsideTheWindow) {
  Picture t;
  t.c.p().TrgANCh = 2;
  t.c.p().TrgPntX = 50;
  t.c.p().TrgPntLn = 0x0000FF;
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  t.Draw();
  const auto polygons = t.canvas.Find("polygon");
  ASSERT_EQ(polygons.size(), 1u);
  // The mark is filled solid in TrgPntLn's colour.
  EXPECT_EQ(polygons[0]->brush, (grafel::BrushSpec{grafel::BrushSpec::Solid, 0x0000FF}));
  bool dotted = false;
  for (const Call* p : t.Polylines(0x0000FF)) dotted |= p->pen.style == grafel::kPenDot;
  EXPECT_TRUE(dotted);

  t.c.p().TrgPntX = 500;
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  t.Draw();
  EXPECT_TRUE(t.canvas.Find("polygon").empty());
  EXPECT_TRUE(t.Polylines(0x0000FF).empty());
}

// Square markers on every point of trace 1, a solid line for cursor A and a dotted line for cursor
// B.
TEST(Drawing, MarkersAndCursors) {
  Picture t;
  t.c.p().Y1Maker = 2;
  t.c.p().Y1LnCl = 0x123456;
  t.c.p().CursolEnable = 1;
  t.c.p().CursolXdat = 50;
  t.c.p().CursolClr = 0x00FF00;
  t.c.p().CursolEnableB = 1;
  t.c.p().CursolXdatB = 60;
  t.c.p().CursolClrB = 0xFF0000;
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  t.Draw();
  const auto rects = t.canvas.Find("rect");
  // 101 rectangles, all of them markers.
  ASSERT_EQ(rects.size(), 101u);
  // An 8 × 8 square centred on the trace's first point, (46, 134), drawn unfilled.
  EXPECT_EQ(rects[0]->rect, (DRect{42, 130, 50, 138}));
  EXPECT_EQ(rects[0]->pen.rgb, 0x123456u);
  EXPECT_EQ(rects[0]->brush.kind, grafel::BrushSpec::Null);
  const auto a = t.Polylines(0x00FF00);
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0]->pen.style, grafel::kPenSolid);
  // 50 of the window's 100 puts the cursor halfway across the 208 pixels from 46 to 254: 46 + 104.
  EXPECT_EQ(a[0]->points[0].x, 46 + 104);
  const auto b = t.Polylines(0xFF0000);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0]->pen.style, grafel::kPenDot);
}

// With labels on, each digital state gets a box with centred text. The box for the high state is
// filled with the signal's high colour.
TEST(Drawing, DigitalLabelBoxesCarryTheirTexts) {
  Control c;
  Host host(c.model);
  // The signal is high on samples 0, 1 and 3 and low on sample 2.
  std::vector<uint8_t> dg{1, 1, 0, 1}, grg(4, 0);
  c.p().Ch1Enable = c.p().Ch2Enable = 0;
  c.p().AxisY3Enable = 1;
  c.p().Ch4Dch2Enable = c.p().Ch4Dch3Enable = c.p().Ch4Dch4Enable = 0;
  c.p().GrigeEnable = 0;
  c.p().DchLabel = 1;
  c.p().Dch1colorH = 0x123456;
  c.p().ScaleX = 1;
  c.p().AxisXScale = 3;
  host.SetCount(4);
  host.SetAllLanes(4);
  host.SetLane(1, dg, grg);
  ASSERT_EQ(c.model.FuncGrpDraw(0), 0);
  RecordingCanvas canvas;
  c.model.DrawGraph(canvas, {0, 0, 300, 300});
  const auto boxes = canvas.Find("textbox");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0]->text, "ON");
  EXPECT_EQ(boxes[0]->flags & (grafel::kTextCenter | grafel::kTextVCenter), grafel::kTextCenter | grafel::kTextVCenter);
  EXPECT_EQ(boxes[1]->text, "OFF");
  bool highFill = false;
  // The fill with the high colour covers exactly the "ON" box.
  for (const Call* f : canvas.Find("fill")) highFill |= f->fillColor == 0x123456 && f->rect == boxes[0]->rect;
  EXPECT_TRUE(highFill);
}

TEST(Drawing, NoDesignSizeNoPicture) {
  Picture t;
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  // With a design width of 0 there is nothing to scale from, so no canvas call is made at all.
  t.c.p().Haba = 0;
  t.Draw();
  EXPECT_TRUE(t.canvas.calls.empty());
}

}  // namespace
