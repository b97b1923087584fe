#include "trace/core/waveprintlayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "grafel/grafelids.h"
#include "textfile.h"
#include "textformat.h"
#include "textwrap.h"

namespace trace {

namespace {

void AddRange(std::vector<int32_t>& ids, int32_t from, int32_t to) {
  for (int32_t id = from; id <= to; ++id) ids.push_back(id);
}

}  // namespace

PageSpacing SpacingForPaper(double shortSideMm) {
  PageSpacing spacing;
  // A size in whole millimetres may round A4 down by one.
  if (!(shortSideMm > 0) || shortSideMm >= kA4ShortSideMm - 1) return spacing;
  const double f = shortSideMm / kA4ShortSideMm;
  for (int* distance : {&spacing.left, &spacing.sideReserve, &spacing.graphExtra, &spacing.bottomReserve,
                        &spacing.titleY, &spacing.graphGap, &spacing.legendGap})
    *distance = static_cast<int>(*distance * f);
  return spacing;
}

PrintRect AcrossPrintableArea(const PrintRect& sheet, const PrintRect& area) {
  const int left = std::max(area.left - sheet.left, 0), top = std::max(area.top - sheet.top, 0);
  const int right = std::max(sheet.right - area.right, 0), bottom = std::max(sheet.bottom - area.bottom, 0);
  const PrintRect turned{sheet.left + std::max({left, top, bottom}), sheet.top + std::max({top, left, right}),
                         sheet.right - std::max({right, top, bottom}), sheet.bottom - std::max({bottom, left, right})};
  // Margins that leave nothing to print on keep the area given.
  return turned.right > turned.left && turned.bottom > turned.top ? turned : area;
}

PageRows NamedRows(const std::array<std::string, 8>& names) {
  PageRows rows;
  for (int ch = 0; ch < 8; ++ch) rows.legends[ch] = names[ch].empty() ? 0 : 1;
  return rows;
}

PrintPageLayout LayoutPrintPage(int pageWidth, int pageHeight, int graphWidth, int graphHeight, int lineHeight,
                                int pageTextWidth, int pageTextHeight, int legendHeight, const PageSpacing& spacing,
                                const PageRows& rows) {
  PrintPageLayout p;
  const int headerRows = rows.title + rows.header1 + rows.header2;
  p.graph.top = (headerRows + 1) * lineHeight + spacing.graphGap;
  // Everything but the graph keeps its place on the page: the header lines
  // above, the legends, the trailer lines and the page number below.
  const int besideGraph = p.graph.top + legendHeight + pageTextHeight + spacing.bottomReserve;
  // The graph always takes the width the text column leaves; a sheet too
  // short for its proportions (a small paper across, A3 across) gets it
  // lower rather than narrower, as the graph draws to any rectangle.
  const double fx = graphWidth >= 1 ? static_cast<double>(pageWidth - spacing.sideReserve) / graphWidth : 1.0;
  p.scale = std::max(fx, 0.0);
  const int room = std::max(pageHeight - besideGraph, 0);
  p.textLeft = spacing.left;
  p.graph.left = spacing.left;
  p.graph.right = spacing.left + spacing.graphExtra + static_cast<int>(graphWidth * p.scale);
  p.graph.bottom = p.graph.top + std::min(static_cast<int>(graphHeight * p.scale), room);
  p.titleY = spacing.titleY;
  p.header1Y = p.titleY + rows.title * lineHeight;
  p.header2Y = p.header1Y + rows.header1 * lineHeight;
  p.pageTextX = (pageWidth - pageTextWidth) / 2;
  p.pageTextY = pageHeight - pageTextHeight;
  return p;
}

int PrintGraphHeight(const std::vector<PlacedGraph>& graphs, int32_t textTenths, bool middleOnLine) {
  // The graph lays its texts out as a point font on a screen of 96 dots per
  // inch (12 units high when that gives no height) and gives an analog graph
  // 60 units per division. How much of an analog graph lies below its
  // reference line follows from the signs of its scale; its scale per
  // division is written one text line under that line. A digital graph
  // ends on its reference line, its name centred there: half a line below
  // it, and as much again of room.
  constexpr int64_t kDivision = 60;
  constexpr int64_t kFoot = 4;
  int64_t text = (std::abs(static_cast<int64_t>(textTenths)) * 96 + 360) / 720;
  if (text == 0) text = 12;
  int64_t lowest = 0;
  for (const PlacedGraph& g : graphs) {
    const int64_t a = std::max<int64_t>(g.amplitude, 1);
    int64_t below = text;
    if (!g.digital) {
      const double P = g.upper, N = g.lower;
      int64_t plot = 0;
      if (!std::isfinite(P) || !std::isfinite(N)) {
        plot = kDivision * a;
      } else if (N == 0) {
        plot = 0;
      } else if (-N == P) {
        plot = kDivision / 2 + kDivision * (a - 1);
      } else if (P == 0) {
        plot = kDivision * a;
      } else if ((P > 0) != (N > 0)) {
        // The negative part's share of a division.
        const auto d = static_cast<int64_t>(std::abs(std::trunc(kDivision * N / (P - N))));
        plot = middleOnLine ? kDivision / 2 + d * (a - 1) : d * a;
      } else if (P < 0) {
        plot = kDivision * a;
      }
      below = std::max(plot, 2 * text);
    }
    lowest = std::max(lowest, static_cast<int64_t>(g.bias) + below + 1);
  }
  // The time labels' row under the lowest graph.
  const int64_t needed = lowest + text + kFoot;
  return static_cast<int>(std::clamp<int64_t>(needed, kPrintGraphHeight, kPrintGraphMaxHeight));
}

std::string PageNumberText(int page, int pageCount) { return platform::Format("- %4d/%4d -", page, pageCount); }

LegendLayout LayoutLegends(const PageRows& rows, int graphBottom, int lineHeight, int legendGap) {
  LegendLayout l;
  int y = graphBottom + legendGap;
  for (int ch = 0; ch < 8; ++ch) {
    if (rows.legends[ch] <= 0) continue;
    if (ch != 0) y += lineHeight;
    LegendLine line{ch, y, 0};
    y += rows.legends[ch] * lineHeight;
    line.sampleY = y;
    l.legends.push_back(line);
  }
  y += 2 * lineHeight;
  l.spanY = y;
  l.samplingY = y + rows.span * lineHeight;
  return l;
}

int LegendBlockHeight(const PageRows& rows, int lineHeight, int legendGap) {
  return LayoutLegends(rows, 0, lineHeight, legendGap).samplingY + rows.sampling * lineHeight;
}

std::vector<std::string> BreakPageText(const std::string& text, int room,
                                       const std::function<int(const std::string&)>& measure) {
  // A row is measured in pieces as it is wrapped: measured whole it may
  // come out a little wider, and is then wrapped again a little narrower.
  int width = std::max(room, 1);
  std::vector<std::string> rows;
  for (int attempt = 0; attempt < 4; ++attempt) {
    rows = platform::WrapText(text, width, 0, measure);
    int widest = 0;
    for (std::string& row : rows) {
      row.erase(row.find_last_not_of(' ') + 1);
      widest = std::max(widest, measure(row));
    }
    if (widest <= room || width <= 1) break;
    width = std::max(width - (widest - room), 1);
  }
  if (rows.empty()) rows.emplace_back();
  return rows;
}

PageTextRows BreakPageTexts(const PageTexts& texts, int room, const std::function<int(const std::string&)>& measure) {
  PageTextRows rows;
  rows.title = BreakPageText(texts.title, room, measure);
  rows.header1 = BreakPageText(texts.header1, room, measure);
  rows.header2 = BreakPageText(texts.header2, room, measure);
  for (int ch = 0; ch < 8; ++ch)
    if (!texts.legends[ch].empty()) rows.legends[ch] = BreakPageText(texts.legends[ch], room, measure);
  rows.span = BreakPageText(texts.span, room, measure);
  rows.sampling = BreakPageText(texts.sampling, room, measure);
  return rows;
}

PageRows PageTextRows::Rows() const {
  PageRows rows;
  rows.title = static_cast<int>(title.size());
  rows.header1 = static_cast<int>(header1.size());
  rows.header2 = static_cast<int>(header2.size());
  for (int ch = 0; ch < 8; ++ch) rows.legends[ch] = static_cast<int>(legends[ch].size());
  rows.span = static_cast<int>(span.size());
  rows.sampling = static_cast<int>(sampling.size());
  return rows;
}

std::string ClipLegendText(const std::string& text) { return platform::CutUtf8(text, kLegendBytes); }

std::string TriggerSuffix(int16_t flag, const std::string& triggerWord, const std::string& condition) {
  if (flag == 0) return ":";
  return ":" + triggerWord + condition;
}

int32_t PageMoveOffset(int32_t axisXOffset, int32_t sampleTime, int32_t pageWidth, int page) {
  const int32_t t = std::max<int32_t>(sampleTime, 1);
  const int64_t current = axisXOffset / t;
  const int64_t perPage = pageWidth / t;
  return static_cast<int32_t>(std::clamp<int64_t>(perPage * (page - 1) - current, INT32_MIN, INT32_MAX));
}

int PrintPageCount(uint32_t samples, int32_t sampleTime, int32_t span) {
  if (samples == 0 || sampleTime < 1 || span < 1) return 0;
  const uint64_t total = static_cast<uint64_t>(samples) * static_cast<uint64_t>(sampleTime);
  return static_cast<int>((total + span - 1) / span);
}

const std::vector<int32_t>& PrintCopiedDispids() {
  static const std::vector<int32_t> ids = [] {
    std::vector<int32_t> v;
    AddRange(v, 1, 19);
    v.push_back(21);
    v.push_back(20);
    AddRange(v, 22, 28);
    v.push_back(323);
    AddRange(v, 29, 111);
    v.push_back(290);
    AddRange(v, 112, 119);
    v.push_back(121);
    v.push_back(120);
    v.push_back(122);
    v.push_back(291);
    AddRange(v, 123, 143);
    v.push_back(grafel::DISPID_BackColor);
    AddRange(v, 144, 164);
    v.push_back(292);
    AddRange(v, 165, 289);
    AddRange(v, 293, 322);
    return v;
  }();
  return ids;
}

bool PrintFixedColor(int32_t dispid, uint32_t* color) {
  switch (dispid) {
    case grafel::DISPID_AxisColor:
    case grafel::DISPID_SubXAxisCl:
      *color = 0x000000;
      return true;
    case grafel::DISPID_XYTxtBkClr:
      *color = 0xFFFFFF;
      return true;
    default:
      return false;
  }
}

}  // namespace trace
