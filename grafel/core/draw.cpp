// Painting the control from its prepared records into any device.
#include <algorithm>
#include <cmath>

#include "columns.h"
#include "jobs.h"
#include "model.h"

namespace grafel {

namespace {

// Polylines go to the device in pieces of this many points, each starting
// at the last point of the one before.
constexpr size_t kPolylineChunk = 8192;

// Lines of at least this many points are reduced ahead on threads of their
// own; below it a thread costs more than the line.
constexpr size_t kReduceAheadFrom = 65536;

}  // namespace

bool ReducedOnDraw(const stPlotData& plot) {
  return plot.InUse && !plot.Digital && plot.DotMode == 0 && plot.LineStyle == kPenSolid && plot.PieceCount > 0 &&
         plot.Pieces.size() >= static_cast<size_t>(plot.PieceCount);
}

int32_t GrafelModel::DevX(int64_t x) const {
  if (drawWidth_ == p_.Haba) return static_cast<int32_t>(x + drawOrgX_);
  return static_cast<int32_t>(x * drawWidth_ / p_.Haba + drawOrgX_);
}

int32_t GrafelModel::DevY(int64_t y) const {
  if (drawHeight_ == p_.Takasa) return static_cast<int32_t>(y + drawOrgY_);
  return static_cast<int32_t>(y * drawHeight_ / p_.Takasa + drawOrgY_);
}

PenSpec GrafelModel::AxisPen() const {
  return {p_.AxisLine, p_.AxisBorder * zoomFactor_, TranslateColor(p_.AxisColor)};
}

PenSpec GrafelModel::SubGridPen() const {
  return {p_.SubXAxisLn, p_.SubXAxisBo * zoomFactor_, TranslateColor(p_.SubXAxisCl)};
}

bool GrafelModel::SelectAxisText(Canvas& c, int32_t escapement) const {
  if (!c.SelectFont({p_.XYTxtFont, axisTextSize_, escapement})) return false;
  c.SetTextColor(TranslateColor(p_.XYTxtClr));
  c.SetTransparent(true);
  return true;
}

void GrafelModel::LowerRefreshBottom(int32_t deviceY) { refresh_.bottom = std::max(refresh_.bottom, deviceY); }

void GrafelModel::DrawGraph(Canvas& c, const DRect& bounds, Layers layers) {
  // The design size divides every coordinate; without it there is no picture.
  if (p_.Haba <= 0 || p_.Takasa <= 0) return;
  boundsRect_ = bounds;
  drawOrgX_ = bounds.left;
  drawOrgY_ = bounds.top;
  const int32_t width = bounds.right - bounds.left;
  const int32_t height = bounds.bottom - bounds.top;
  if (zoom_ == 0) {
    zoomFactor_ = (minZoomWidth_ < 1 || (minZoomWidth_ <= p_.Haba && minZoomWidth_ <= p_.Takasa)) ? 1 : 0;
    drawWidth_ = p_.Haba;
    drawHeight_ = p_.Takasa;
  } else {
    const int32_t zx = width / p_.Haba;
    const int32_t zy = height / p_.Takasa;
    zoomFactor_ = zx < zy ? zx : zy;
    drawWidth_ = width;
    drawHeight_ = height;
  }
  xLabelMoved_.fill(0);
  xLabelDropped_.fill(false);
  axisTextSize_ = zoom_ != 0 ? FittedAxisTextSize(c) : p_.XYTxtFontSize;

  CanvasScope scope(c);
  c.SetBackgroundColor(backRGB_);
  if (!c.SelectBrush({BrushSpec::Solid, backRGB_})) return;
  const bool fixed = layers != Layers::Moving, moving = layers != Layers::Fixed;
  const bool framed = p_.DispForm != 0;
  if (fixed) {
    c.FillRect({DevX(layout_.dataLeft), bounds.top, bounds.right, DevY(layout_.graphAreaHeight)}, backRGB_);
    if (framed) {
      DrawFramedGrid(c);
    } else {
      DrawTitles(c);
      DrawColumnGraphs(c);
    }
  }
  if (moving) {
    // The framed layout's time labels cover whatever of the traces reaches
    // below the graph area; drawn alone, the traces stop there.
    const bool clip = framed && !fixed && graphs_[0].hasContent && axis_.present;
    if (clip) c.ClipTo({bounds.left, bounds.top, bounds.right, DevY(layout_.graphAreaHeight)});
    DrawPlots(c);
    if (clip) c.TakeClipAway();
  }
  if (fixed && framed) DrawFramedXLabels(c);
  if (!moving) return;
  DrawTrigger(c);
  DrawCursorLine(c, cursorA_, kPenSolid);
  DrawCursorLine(c, cursorB_, kPenDot);
  DrawCursorLine(c, levelA_, kPenSolid);
  DrawCursorLine(c, levelB_, kPenDot);
}

void GrafelModel::DrawTitles(Canvas& c) {
  if (!p_.TitleText.empty()) {
    CanvasScope scope(c);
    if (c.SelectFont({p_.TitleFont, p_.TitleFontSize, 0})) {
      c.SetTextColor(TranslateColor(p_.TitleTxtClr));
      c.SetTransparent(true);
      c.Text({DevX(layout_.labelEdge), DevY(kTopMargin)}, p_.TitleText);
    }
  }
  if (!p_.SampleText.empty()) {
    CanvasScope scope(c);
    if (c.SelectFont({p_.SampleFont, p_.SampleFontSize, 0})) {
      c.SetTextColor(TranslateColor(p_.SampleTxtClr));
      c.SetTransparent(true);
      // A point font has no width of its own: half its height on this device.
      const int32_t fontHeight = PointFontHeight(p_.SampleFontSize, c.PixelsPerInch());
      const int32_t w = fontHeight != 0 ? fontHeight / 2 : kFallbackFontWidth;
      const int32_t x = DevX(p_.Haba - kRightMargin) - w * TextColumns(p_.SampleText);
      c.Text({x, DevY(kTopMargin)}, p_.SampleText);
    }
  }
}

void GrafelModel::DrawColumnGraphs(Canvas& c) {
  for (const stGraphInfo& g : graphs_) {
    if (!g.hasContent) continue;
    if (g.digital) DrawDigitalFrame(c, g);
    else DrawAnalogFrame(c, g);
  }
  DrawSubXGrid(c);
}

void GrafelModel::DrawXTicks(Canvas& c, const stGraphInfo& g) {
  for (int k = 0; k < axis_.gridCount; ++k) {
    const int32_t x = axis_.gridX[static_cast<size_t>(k)];
    c.Line(Dev({x, g.referenceY}), Dev({x, g.bandY}));
  }
}

void GrafelModel::DrawFrameTexts(Canvas& c, const stGraphInfo& g) {
  {
    CanvasScope scope(c);
    if (!SelectAxisText(c)) return;
    for (int i = 0; i < g.labelCount && i < kLabelSlots; ++i)
      c.Text(Dev(g.labelPos[static_cast<size_t>(i)]), g.labels[static_cast<size_t>(i)]);
    if (g.xLabelFlag) {
      for (int j = 0; j <= axis_.gridCount && j < kXLabelSlots; ++j)
        if (!xLabelDropped_[static_cast<size_t>(j)])
          c.Text(XLabelAt(c, j, g.bandY), axis_.labelText[static_cast<size_t>(j)]);
      if (p_.GrpDim >= 1 && p_.GrpDim <= 4)
        c.Text(Dev({layout_.rightEdge, g.bandY}), timeUnits_[static_cast<size_t>(p_.GrpDim - 1)]);
    }
    if (!p_.XText.empty()) c.Text(Dev(layout_.xTextPos), p_.XText);
  }
  if (p_.L(Family::YDim, g.number) != 0) {
    CanvasScope scope(c);
    if (!SelectAxisText(c, 900)) return;
    c.Text(Dev(g.labelPos[3]), g.labels[3]);
  }
}

void GrafelModel::DrawTurnedBox(Canvas& c, int32_t deviceX, const stGraphInfo& g, const std::string& text) {
  const int32_t h = c.TextHeight();
  const int32_t bottom = DevY(g.bottom);
  const int32_t top = std::max(DevY(g.top), bottom - c.TextWidth(text));
  const DRect box{deviceX, top, deviceX + h, bottom};
  c.FillRect(box, TranslateColor(p_.YTxtBCl));
  c.TextInRect(box, text, kTextBottom | kTextSingleLine | kTextNoPrefix);
}

void GrafelModel::DrawAnalogFrame(Canvas& c, const stGraphInfo& g) {
  if (!axis_.present) return;
  {
    CanvasScope scope(c);
    if (!c.SelectPen(AxisPen())) return;
    c.Line(Dev({g.left, g.top}), Dev({g.left, g.bottom}));
    if (g.selected) {
      const int32_t x = DevX(g.left) - p_.AxisBorder * zoomFactor_;
      c.Line({x, DevY(g.top)}, {x, DevY(g.bottom)});
    }
    c.Line(Dev({g.left, g.referenceY}), Dev({g.right, g.referenceY}));
    c.Line(Dev({layout_.labelEdge, g.labelTopY}), Dev({layout_.dataLeft, g.labelTopY}));
    c.Line(Dev({layout_.labelEdge, g.labelBottomY}), Dev({layout_.dataLeft, g.labelBottomY}));
    DrawXTicks(c, g);
  }
  DrawFrameTexts(c, g);
  const std::string& text = p_.S(Family::YText, g.number);
  if (!text.empty()) {
    CanvasScope scope(c);
    if (!SelectAxisText(c, 900)) return;
    DrawTurnedBox(c, DevX(layout_.columnText), g, text);
  }
}

void GrafelModel::DrawDigitalFrame(Canvas& c, const stGraphInfo& g) {
  if (!axis_.present) return;
  {
    CanvasScope scope(c);
    if (!c.SelectPen(AxisPen())) return;
    int32_t x = DevX(g.left);
    c.Line({x, DevY(g.top)}, {x, DevY(g.bottom)});
    if (g.selected) {
      x -= p_.AxisBorder * zoomFactor_;
      c.Line({x, DevY(g.top)}, {x, DevY(g.bottom)});
    }
    c.Line({x, DevY(g.bottom)}, Dev({g.right, g.bottom}));
    DrawXTicks(c, g);
  }
  DrawFrameTexts(c, g);
  const std::string& text = p_.S(Family::YText, g.number);
  if (text.empty()) return;
  CanvasScope scope(c);
  if (!SelectAxisText(c, 900)) return;
  if (g.packCount == 0) {
    DrawTurnedBox(c, DevX(layout_.columnText), g, text);
    return;
  }
  int32_t x = DevX(layout_.columnPack);
  for (int i = 0; i < g.packCount && i < kLabelSlots; ++i) {
    DrawTurnedBox(c, x, g, g.packTexts[static_cast<size_t>(i)]);
    x += c.TextHeight();
  }
}

void GrafelModel::DrawSubXGrid(Canvas& c) {
  if (p_.ColumCount == 0 || p_.SubXAxisEnable == 0 || !axis_.present) return;
  CanvasScope scope(c);
  if (!c.SelectPen(SubGridPen())) return;
  c.SetTransparent(true);
  for (int k = 0; k < axis_.gridCount; ++k) {
    const int32_t x = axis_.gridX[static_cast<size_t>(k)];
    c.Line(Dev({x, layout_.lineTop}), Dev({x, layout_.lineBottom}));
  }
}

void GrafelModel::DrawFramedGrid(Canvas& c) {
  if (!graphs_[0].hasContent || !axis_.present) return;
  c.FillRect({boundsRect_.left, boundsRect_.top, DevX(layout_.dataLeft), DevY(layout_.graphAreaHeight)},
             TranslateColor(p_.XYTxtBkClr));
  const int32_t dataEnd = layout_.dataLeft + layout_.dataWidth;
  {
    CanvasScope scope(c);
    if (c.SelectPen(AxisPen())) {
      for (int32_t i = 1; i <= p_.Takasa / kFramedDivision; ++i) {
        const int32_t y = kFramedDivision * i;
        c.Line(Dev({layout_.dataLeft, y}), Dev({dataEnd, y}));
      }
    }
  }
  {
    CanvasScope scope(c);
    if (c.SelectPen(SubGridPen())) {
      c.SetTransparent(true);
      for (int k = 0; k < axis_.gridCount; ++k) {
        const int32_t x = axis_.gridX[static_cast<size_t>(k)];
        c.Line(Dev({x, 0}), Dev({x, layout_.graphAreaHeight}));
      }
    }
  }
  CanvasScope scope(c);
  if (!SelectAxisText(c)) return;
  for (const stGraphInfo& g : graphs_) {
    if (!g.hasContent) continue;
    for (int i = 0; i < g.labelCount && i < kLabelSlots; ++i) {
      const DPoint at = g.labelPos[static_cast<size_t>(i)];
      if (!c.Text(Dev({at.x - kFramedLabelShift, at.y}), g.labels[static_cast<size_t>(i)])) break;
    }
  }
  const int32_t x = DevX(layout_.dataLeft) - p_.AxisBorder * zoomFactor_;
  c.Line({x, DevY(0)}, {x, DevY(p_.Takasa)});
  c.Line(Dev({layout_.dataLeft, layout_.graphAreaHeight}), Dev({dataEnd, layout_.graphAreaHeight}));
}

// The last label is centred on the right edge of the data area; in the framed
// layout that edge is the control's own, so half of the text would be cut off.
// The real text width decides, as the layout only estimates the font.
// Measuring a text is dear, and a strip repaint draws every label: a label
// that ends inside the edge even at the widest its characters can be is
// not measured.
DPoint GrafelModel::XLabelAt(Canvas& c, int j, int32_t y) {
  const DPoint at = Dev({axis_.labelX[static_cast<size_t>(j)], y});
  const std::string& text = axis_.labelText[static_cast<size_t>(j)];
  const int32_t edge = DevX(p_.Haba);
  const int32_t moved = xLabelMoved_[static_cast<size_t>(j)];
  if (at.x + c.TextReach(text) <= edge) return {std::max(at.x, DevX(0)) - moved, at.y};
  return {std::max(std::min(at.x, edge - c.TextWidth(text)), DevX(0)) - moved, at.y};
}

// Drawn to fit a rectangle, the graph keeps its texts at their point size on
// the device, as the page around a printed graph does; the graph's
// proportions then give the time labels about the room they have on the
// screen. The last label, pulled in to the right edge, can still run into
// the one before it: the axis texts step down until every time label stands
// apart from the next by a blank, but not below a size still read easily
// on paper, and never above their own size. Where even that size leaves
// a label running into the next (a page whose graph is narrow in points),
// the labels before the last move left.
int32_t GrafelModel::FittedAxisTextSize(Canvas& c) {
  const int32_t full = RoomAxisTextSize(c);
  if (!XLabelsShown()) return full;
  const int32_t least = std::min(full, kLeastFittedAxisText);
  for (int32_t size = full; size > least; size -= kFittedAxisTextStep)
    if (XLabelsApart(c, size)) return size;
  MoveXLabelsApart(c, least);
  return least;
}

// A graph drawn small (a page's graph on a narrow paper) gives its texts
// less room on the device than their point size takes: the time labels'
// row under the graph area and the label column left of the data. There
// the texts step down with the graph, so that every one of them stays
// whole inside the graph, however small that makes them.
int32_t GrafelModel::RoomAxisTextSize(Canvas& c) {
  const int32_t full = p_.XYTxtFontSize;
  const FontMetrics b = MeasureAxisFont(full);
  const int64_t rowRoom = static_cast<int64_t>(b.height) * drawHeight_ / p_.Takasa;
  // The widest label of a graph against the room left of the data: the
  // layout's estimate of it, the shift of the framed labels and the gap.
  const std::string* widest = nullptr;
  int64_t columnRoom = 0;
  for (const stGraphInfo& g : graphs_) {
    if (!g.hasContent) continue;
    for (int i = 0; i < g.labelCount && i < kLabelSlots; ++i) {
      const std::string& text = g.labels[static_cast<size_t>(i)];
      const int64_t room = static_cast<int64_t>(layout_.dataLeft - g.labelPos[static_cast<size_t>(i)].x +
                                                (p_.DispForm != 0 ? kFramedLabelShift : 0)) *
                           drawWidth_ / p_.Haba;
      if (!widest || TextColumns(text) * columnRoom > TextColumns(*widest) * room) widest = &text, columnRoom = room;
    }
  }
  CanvasScope scope(c);
  for (int32_t size = full; size > kFittedAxisTextStep; size -= kFittedAxisTextStep) {
    if (!c.SelectFont({p_.XYTxtFont, size, 0})) return full;
    if (c.TextHeight() <= rowRoom && (!widest || c.TextWidth(*widest) <= columnRoom)) return size;
  }
  return kFittedAxisTextStep;
}

bool GrafelModel::XLabelsShown() const {
  if (!axis_.present) return false;
  if (p_.DispForm != 0) return graphs_[0].hasContent;
  return std::any_of(graphs_.begin(), graphs_.end(), [](const stGraphInfo& g) { return g.hasContent && g.xLabelFlag; });
}

bool GrafelModel::XLabelsApart(Canvas& c, int32_t tenthsOfPoint) {
  CanvasScope scope(c);
  // A size that cannot be made is not measured: the drawing fails on it alike.
  if (!c.SelectFont({p_.XYTxtFont, tenthsOfPoint, 0})) return true;
  const int32_t blank = c.TextWidth(" ");
  bool first = true;
  int32_t end = 0;
  for (int j = 0; j <= axis_.gridCount && j < kXLabelSlots; ++j) {
    const std::string& text = axis_.labelText[static_cast<size_t>(j)];
    if (text.empty()) continue;
    const int32_t left = XLabelAt(c, j, 0).x;
    if (!first && end + blank > left) return false;
    end = left + c.TextWidth(text);
    first = false;
  }
  return true;
}

// From the last label, which keeps its place at the right edge, back to
// the first: a label that runs into the next moves left until it ends a
// blank before it, but never so far that it ends before the grid line it
// names, nor past the graph's left edge.
void GrafelModel::MoveXLabelsApart(Canvas& c, int32_t tenthsOfPoint) {
  CanvasScope scope(c);
  if (!c.SelectFont({p_.XYTxtFont, tenthsOfPoint, 0})) return;
  const int32_t blank = c.TextWidth(" ");
  const int32_t step = std::max<int32_t>(1, p_.AxKankaku);
  bool last = true;
  int32_t nextLeft = 0;
  for (int j = std::min(axis_.gridCount, kXLabelSlots - 1); j >= 0; --j) {
    const std::string& text = axis_.labelText[static_cast<size_t>(j)];
    if (text.empty()) continue;
    const int32_t left = XLabelAt(c, j, 0).x;
    const int32_t right = left + c.TextWidth(text);
    const int division = j * step;
    const int32_t line = DevX(division == 0 ? layout_.dataLeft : axis_.gridX[static_cast<size_t>(division - 1)]);
    int32_t moved = 0;
    if (!last && right + blank > nextLeft)
      moved = std::clamp(right + blank - nextLeft, 0, std::max(0, std::min(right - line, left - DevX(0))));
    // One that would still touch the next is left out: a label printed
    // over another reads as neither.
    if (!last && right - moved + blank > nextLeft) {
      xLabelDropped_[static_cast<size_t>(j)] = true;
      continue;
    }
    xLabelMoved_[static_cast<size_t>(j)] = moved;
    nextLeft = left - moved;
    last = false;
  }
}

void GrafelModel::DrawFramedXLabels(Canvas& c) {
  if (!graphs_[0].hasContent || !axis_.present) return;
  c.FillRect({boundsRect_.left, DevY(layout_.graphAreaHeight), DevX(p_.Haba), DevY(p_.Takasa)},
             TranslateColor(p_.XYTxtBkClr));
  CanvasScope scope(c);
  if (!SelectAxisText(c)) return;
  for (int j = 0; j <= axis_.gridCount && j < kXLabelSlots; ++j) {
    if (xLabelDropped_[static_cast<size_t>(j)]) continue;
    if (!c.Text(XLabelAt(c, j, layout_.graphAreaHeight), axis_.labelText[static_cast<size_t>(j)]))
      break;
  }
}

void GrafelModel::DrawPlots(Canvas& c) {
  ReduceLinesAhead();
  for (const stPlotData& plot : plots_) {
    if (!plot.InUse) continue;
    if (!plot.Digital) DrawAnalogPlot(c, plot);
    else if (plot.LabelMode == 0) DrawDigitalWave(c, plot);
    else DrawDigitalLabels(c, plot);
  }
}

void GrafelModel::DeviceLine(std::span<const DPoint> design, bool reduce, std::vector<DPoint>& device,
                             int32_t& lowest) const {
  device.clear();
  device.reserve(reduce ? std::min<size_t>(design.size(), 4 * static_cast<size_t>(std::max(1, drawWidth_)) + 4)
                        : design.size());
  lowest = INT32_MIN;
  // Drawn 1:1 the mapping only moves points: a tight pass over the array.
  const bool moveOnly = drawWidth_ == p_.Haba && drawHeight_ == p_.Takasa;
  if (!reduce) {
    for (const DPoint& p : design) {
      device.push_back(Dev(p));
      lowest = std::max(lowest, device.back().y);
    }
  } else if (!moveOnly || !ReduceColumns(design, drawOrgX_, drawOrgY_, device, lowest)) {
    // More than two points in one device column draw as the column's first,
    // lowest, highest and last point: the same pixels, far fewer lines.
    size_t i = 0;
    const size_t n = design.size();
    while (i < n) {
      const DPoint first = Dev(design[i]);
      DPoint lo = first, hi = first, last = first;
      size_t loAt = i, hiAt = i;
      size_t j = i + 1;
      for (; j < n; ++j) {
        const DPoint p = Dev(design[j]);
        if (p.x != first.x) break;
        if (p.y < lo.y) lo = p, loAt = j;
        if (p.y > hi.y) hi = p, hiAt = j;
        last = p;
      }
      lowest = std::max(lowest, hi.y);
      const size_t run = j - i;
      if (run <= 2) {
        device.push_back(first);
        if (run == 2) device.push_back(last);
      } else {
        device.push_back(first);
        if (loAt < hiAt) {
          if (loAt != i) device.push_back(lo);
          if (hiAt != j - 1) device.push_back(hi);
        } else {
          if (hiAt != i) device.push_back(hi);
          if (loAt != j - 1) device.push_back(lo);
        }
        device.push_back(last);
      }
      i = j;
    }
  }
  if (device.size() < 2) device.push_back(device.front());
}

bool GrafelModel::StrokeDeviceLine(Canvas& c, std::span<const DPoint> device, int32_t lowest) {
  LowerRefreshBottom(lowest);
  for (size_t start = 0; start + 1 < device.size(); start += kPolylineChunk - 1) {
    const size_t count = std::min(kPolylineChunk, device.size() - start);
    if (!c.Polyline(device.subspan(start, count))) return false;
  }
  return true;
}

bool GrafelModel::DrawPolyline(Canvas& c, std::span<const DPoint> design, bool reduce) {
  if (design.size() < 2) return false;
  std::vector<DPoint> device;
  int32_t lowest = INT32_MIN;
  DeviceLine(design, reduce, device, lowest);
  return StrokeDeviceLine(c, device, lowest);
}

std::array<int32_t, 6> GrafelModel::Placement() const {
  return {drawOrgX_, drawOrgY_, drawWidth_, drawHeight_, p_.Haba, p_.Takasa};
}

// Drawn 1:1 the mapping to the device only moves points.
bool GrafelModel::MovesOnly() const { return drawWidth_ == p_.Haba && drawHeight_ == p_.Takasa; }

bool GrafelModel::Holds(const ReducedLine& line, std::span<const DPoint> design) {
  return line.design == design.data() && line.designCount == design.size();
}

void GrafelModel::StartLine(ReducedLine& line, std::span<const DPoint> design) {
  line.design = design.data();
  line.designCount = design.size();
  line.merged = false;
  line.grown = false;
  line.columns.clear();
  line.device.clear();
}

void GrafelModel::FinishMerge(ReducedLine& line) {
  int32_t top = INT32_MAX;
  for (const DPoint& p : line.columns) top = std::min(top, p.y);
  line.top = top;
  line.merged = true;
}

bool GrafelModel::Grows(const ReducedLine& line, std::span<const DPoint> design) const {
  return line.grown && line.merged && !line.columns.empty() && line.design == design.data() &&
         line.designCount < design.size() && MovesOnly();
}

// Only the points that came since are merged, from the start of the last
// column, which the earlier merge closed with the points it had.
void GrafelModel::GrowLine(ReducedLine& line, std::span<const DPoint> design) {
  const int32_t lastX = line.columns.back().x;
  size_t from = line.designCount;
  while (from > 0 && design[from - 1].x == lastX) --from;
  while (!line.columns.empty() && line.columns.back().x == lastX) line.columns.pop_back();
  ReduceColumns(design.subspan(from), 0, 0, line.columns, line.bottom);
  line.designCount = design.size();
  line.grown = false;
  line.device.clear();
  FinishMerge(line);
}

bool GrafelModel::WholePassFor(const ReducedLine& line, std::span<const DPoint> design) const {
  if (Grows(line, design)) return false;
  if (!Holds(line, design)) return true;
  if (MovesOnly()) return !line.merged;
  return line.device.empty() || line.placement != Placement();
}

void GrafelModel::PlaceLine(ReducedLine& line, std::span<const DPoint> design) const {
  line.placement = Placement();
  if (MovesOnly()) {
    if (!line.merged) {
      line.columns.clear();
      line.bottom = INT32_MIN;
      ReduceColumns(design, 0, 0, line.columns, line.bottom);
      FinishMerge(line);
    }
    // Moved out of the 32-bit range, the merge would not be the device's:
    // such a line takes the long way below.
    const int64_t dx = drawOrgX_, dy = drawOrgY_;
    if (line.top + dy >= INT32_MIN && line.bottom + dy <= INT32_MAX) {
      line.device.resize(line.columns.size());
      for (size_t i = 0; i < line.columns.size(); ++i)
        line.device[i] = {static_cast<int32_t>(line.columns[i].x + dx), static_cast<int32_t>(line.columns[i].y + dy)};
      line.lowest = static_cast<int32_t>(line.bottom + dy);
      if (line.device.size() < 2) line.device.push_back(line.device.front());
      return;
    }
  }
  DeviceLine(design, true, line.device, line.lowest);
}

bool GrafelModel::DrawReducedLine(Canvas& c, size_t plot, size_t piece, std::span<const DPoint> design) {
  if (design.size() < 2) return false;
  std::vector<ReducedLine>& lines = reduced_[plot];
  if (lines.size() <= piece) lines.resize(piece + 1);
  ReducedLine& line = lines[piece];
  if (Grows(line, design)) GrowLine(line, design);
  if (!Holds(line, design)) StartLine(line, design);
  if (line.device.empty() || line.placement != Placement()) PlaceLine(line, design);
  return StrokeDeviceLine(c, line.device, line.lowest);
}

void GrafelModel::ReduceLinesAhead() {
  struct Job {
    size_t plot, piece;
  };
  std::vector<Job> jobs;
  for (size_t k = 0; k < plots_.size(); ++k) {
    const stPlotData& plot = plots_[k];
    if (!ReducedOnDraw(plot)) continue;
    std::vector<ReducedLine>& lines = reduced_[k];
    if (lines.size() < static_cast<size_t>(plot.PieceCount)) lines.resize(static_cast<size_t>(plot.PieceCount));
    for (size_t i = 0; i < static_cast<size_t>(plot.PieceCount); ++i) {
      const std::vector<DPoint>& design = plot.Pieces[i].points;
      if (design.size() < kReduceAheadFrom || !WholePassFor(lines[i], design)) continue;
      jobs.push_back({k, i});
    }
  }
  // A single line is reduced where it is drawn.
  if (jobs.size() < 2) return;
  RunJobs(jobs.size(), [&](size_t j) {
    const std::vector<DPoint>& design = plots_[jobs[j].plot].Pieces[jobs[j].piece].points;
    ReducedLine& line = reduced_[jobs[j].plot][jobs[j].piece];
    if (!Holds(line, design)) StartLine(line, design);
    PlaceLine(line, design);
  });
}

bool GrafelModel::DrawPolygon(Canvas& c, std::span<const DPoint> design) {
  if (design.size() < 2) return false;
  std::vector<DPoint> device;
  device.reserve(design.size());
  for (const DPoint& p : design) {
    device.push_back(Dev(p));
    LowerRefreshBottom(device.back().y);
  }
  return c.Polygon(device);
}

bool GrafelModel::DrawAnalogPlot(Canvas& c, const stPlotData& plot) {
  if (plot.PieceCount == 0) return true;
  if (plot.Pieces.size() < static_cast<size_t>(plot.PieceCount)) return false;
  CanvasScope scope(c);
  if (!c.SelectPen({plot.LineStyle, plot.LineWidth * zoomFactor_, plot.LineColor})) return false;
  c.SetTransparent(true);
  bool markers = true;
  const std::span<const PlotPiece> pieces(plot.Pieces.data(), static_cast<size_t>(plot.PieceCount));
  if (plot.DotMode == 0) {
    const bool reduce = plot.LineStyle == kPenSolid;
    const size_t k = static_cast<size_t>(&plot - plots_.data());
    for (size_t i = 0; i < pieces.size(); ++i) {
      const std::vector<DPoint>& points = pieces[i].points;
      if (points.size() < 2 || !(reduce ? DrawReducedLine(c, k, i, points) : DrawPolyline(c, points, false))) {
        markers = false;
        break;
      }
    }
  } else if (plot.DotMode == 1) {
    bool firstPiece = true;
    for (const PlotPiece& piece : pieces) {
      for (const DPoint& p : piece.points) {
        const DPoint dash[2] = {p, {p.x + plot.LineWidth, p.y}};
        DrawPolyline(c, dash, false);
        if (firstPiece && p_.DispForm == 0) refresh_.left = DevX(p.x);
      }
      firstPiece = false;
    }
  }
  if (!markers || plot.Marker < 1 || plot.Marker > 4) return true;
  CanvasScope markerScope(c);
  if (!c.SelectPen({kPenSolid, plot.LineWidth * zoomFactor_, plot.LineColor})) return false;
  if (plot.Marker == 2 || plot.Marker == 3) c.SelectBrush({BrushSpec::Null, 0});
  constexpr int32_t h = kMarkerHalf;
  for (const PlotPiece& piece : pieces) {
    for (const DPoint& p : piece.points) {
      switch (plot.Marker) {
        case 1: {
          const DPoint tri[4] = {{p.x, p.y - h}, {p.x - h, p.y + h}, {p.x + h, p.y + h}, {p.x, p.y - h}};
          DrawPolyline(c, tri, false);
          break;
        }
        case 2: c.Rectangle({DevX(p.x - h), DevY(p.y - h), DevX(p.x + h), DevY(p.y + h)}); break;
        case 3: c.Ellipse({DevX(p.x - h), DevY(p.y - h), DevX(p.x + h), DevY(p.y + h)}); break;
        case 4: {
          const DPoint diamond[5] = {{p.x, p.y - h}, {p.x - h, p.y}, {p.x, p.y + h}, {p.x + h, p.y}, {p.x, p.y - h}};
          DrawPolyline(c, diamond, false);
          break;
        }
        default: break;
      }
    }
  }
  return true;
}

bool GrafelModel::DrawDigitalWave(Canvas& c, const stPlotData& plot) {
  if (plot.PieceCount == 0 && plot.GrigeRectCount == 0) return true;
  if (plot.Pieces.size() < static_cast<size_t>(plot.PieceCount) ||
      plot.GrigeRects.size() < static_cast<size_t>(plot.GrigeRectCount))
    return false;
  CanvasScope scope(c);
  if (!c.SelectPen({plot.LineStyle, plot.LineWidth * zoomFactor_, plot.LineColor})) return false;
  const BrushSpec brush{plot.PatternFill == 0 ? BrushSpec::Solid : BrushSpec::Pattern, plot.LineColor};
  if (!c.SelectBrush(brush)) return false;
  {
    CanvasScope fill(c);
    c.SetTextColor(plot.LineColor);
    for (int i = 0; i < plot.GrigeRectCount; ++i) {
      const DRect& r = plot.GrigeRects[static_cast<size_t>(i)];
      c.FillBox({DevX(r.left), DevY(r.top), DevX(r.right), DevY(r.bottom)});
    }
  }
  for (int i = 0; i < plot.PieceCount; ++i) {
    const PlotPiece& piece = plot.Pieces[static_cast<size_t>(i)];
    if (piece.points.size() < 2 || !DrawPolyline(c, piece.points, false)) break;
  }
  return true;
}

bool GrafelModel::DrawDigitalLabels(Canvas& c, const stPlotData& plot) {
  if (plot.HighRectCount == 0 && plot.LowRectCount == 0 && plot.GrigeRectCount == 0) return true;
  if (plot.HighRects.size() < static_cast<size_t>(plot.HighRectCount) ||
      plot.LowRects.size() < static_cast<size_t>(plot.LowRectCount) ||
      plot.GrigeRects.size() < static_cast<size_t>(plot.GrigeRectCount))
    return false;
  const auto device = [&](const DRect& r) { return DRect{DevX(r.left), DevY(r.top), DevX(r.right), DevY(r.bottom)}; };
  {
    CanvasScope scope(c);
    if (!c.SelectFont({p_.DchLblFont, p_.DchLblFontSize, 0})) return false;
    c.SetTextColor(TranslateColor(p_.DchLblTxtClr));
    c.SetTransparent(true);
    const uint32_t flags = kTextCenter | kTextVCenter | kTextSingleLine | kTextNoPrefix;
    for (int i = 0; i < plot.HighRectCount; ++i) {
      const DRect box = device(plot.HighRects[static_cast<size_t>(i)]);
      c.FillRect(box, plot.HighColor);
      c.TextInRect(box, plot.HighLabel, flags);
    }
    for (int i = 0; i < plot.LowRectCount; ++i) {
      const DRect box = device(plot.LowRects[static_cast<size_t>(i)]);
      c.FillRect(box, plot.LowColor);
      c.TextInRect(box, plot.LowLabel, flags);
    }
  }
  CanvasScope scope(c);
  if (!c.SelectPen({kPenSolid, plot.LineWidth * zoomFactor_, plot.LineColor})) return false;
  for (int i = 0; i < plot.GrigeRectCount; ++i) {
    const DRect& r = plot.GrigeRects[static_cast<size_t>(i)];
    const DPoint d1[2] = {{r.left, r.top}, {r.right, r.bottom}};
    const DPoint d2[2] = {{r.left, r.bottom}, {r.right, r.top}};
    DrawPolyline(c, d1, false);
    DrawPolyline(c, d2, false);
  }
  return true;
}

void GrafelModel::DrawTrigger(Canvas& c) {
  if (!trg_.Shown) return;
  const uint32_t colour = TranslateColor(p_.TrgPntLn);
  CanvasScope scope(c);
  if (!c.SelectPen({kPenDot, zoomFactor_, colour})) return;
  c.SetTransparent(true);
  if (!DrawPolyline(c, trg_.Line, false)) return;
  if (!c.SelectPen({kPenSolid, zoomFactor_, colour}) || !c.SelectBrush({BrushSpec::Solid, colour})) return;
  for (int i = 0; i < trg_.MarkCount; ++i)
    if (!DrawPolygon(c, trg_.Marks[static_cast<size_t>(i)])) break;
}

void GrafelModel::DrawCursorLine(Canvas& c, const stCursorData& cursor, int32_t penStyle) {
  if (!cursor.shown) return;
  CanvasScope scope(c);
  if (!c.SelectPen({penStyle, cursor.penWidth * zoomFactor_, cursor.color})) return;
  c.SetTransparent(true);
  const DPoint line[2] = {{cursor.line.x1, cursor.line.y1}, {cursor.line.x2, cursor.line.y2}};
  DrawPolyline(c, line, false);
}

}  // namespace grafel
