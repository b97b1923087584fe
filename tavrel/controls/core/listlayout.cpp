#include "listlayout.h"

#include <algorithm>
#include <cstdio>

#include "controlsids.h"

namespace controls {

Font BodyFont() {
  Font font;
  font.points = kPrintFontPoints;
  font.weight = kNormalFontWeight;
  font.fixedPitch = true;  // listings line up in columns
  return font;
}

Font HeaderFont() {
  Font font;
  font.points = kHeaderFontPoints;
  font.weight = kHeaderFontWeight;
  font.italic = true;
  font.fixedPitch = true;
  return font;
}

PrintMetrics MeasureList(Canvas& canvas, int pageWidth, int pageHeight) {
  PrintMetrics metrics;
  metrics.pageWidth = pageWidth;
  metrics.pageHeight = pageHeight;
  canvas.SetFont(HeaderFont());
  FontMetrics header = canvas.Metrics();
  metrics.headerLineHeight = header.height + header.externalLeading;
  canvas.SetFont(BodyFont());
  FontMetrics body = canvas.Metrics();
  metrics.lineHeight = body.height + body.externalLeading;
  metrics.charWidth = body.averageWidth;
  return metrics;
}

namespace {

int LinesOnPage(int available, int lineHeight) {
  if (lineHeight <= 0) return 0;
  return available / lineHeight - kSpareRows;
}

}  // namespace

ListLayout LayoutList(const PrintMetrics& metrics) {
  ListLayout layout;
  layout.metrics = metrics;
  const int lh = metrics.lineHeight;
  layout.top = kPrintMargin;
  layout.left = kPrintMargin;
  layout.right = kPrintMargin;
  layout.bottom = kPrintMargin + kFooterRows * lh;
  layout.columns = metrics.charWidth > 0 ? (metrics.pageWidth - layout.left - layout.right) / metrics.charWidth : 0;
  layout.headerBlock = metrics.headerLineHeight + 4 * lh + kHeaderBlockExtra;
  layout.headingBand = lh + kHeadingBandExtra;
  const int body = metrics.pageHeight - layout.top - layout.bottom - layout.headingBand;
  layout.linesFirst = LinesOnPage(body - layout.headerBlock, lh);
  layout.linesLater = LinesOnPage(body, lh);
  return layout;
}

std::vector<ListPage> PaginateList(const ListLayout& layout, const std::vector<int>& sectionLines) {
  std::vector<ListPage> pages;
  if (!layout.Usable()) return pages;
  size_t section = 0;
  int line = 0;
  do {
    ListPage page;
    const int limit = pages.empty() ? layout.linesFirst : layout.linesLater;
    int used = 0;  // rows below the first heading band
    while (section < sectionLines.size() && used < limit) {
      const int remaining = std::max(0, sectionLines[section] - line);
      const int taken = std::min(remaining, limit - used);
      const bool ends = taken == remaining;
      page.push_back({static_cast<int>(section), line, taken, ends});
      used += taken;
      line += taken;
      if (ends) {
        used += kRowsAfterSection;
        ++section;
        line = 0;
      }
    }
    pages.push_back(std::move(page));
  } while (section < sectionLines.size());
  return pages;
}

std::string FormatPrintTime(const PrintTime& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%d/%2d/%2d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return text;
}

std::vector<int> SectionLineCounts(const ListDocument& document) {
  std::vector<int> counts;
  for (const auto& lines : document.sections) counts.push_back(static_cast<int>(lines.size()));
  return counts;
}

int CharCount(std::string_view text) {
  int count = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++count;
  return count;
}

std::string ExpandTabs(std::string_view line, int tabChars) {
  std::string out;
  int column = 0;
  for (char c : line) {
    if (c == '\t') {
      const int blanks = tabChars - column % tabChars;
      out.append(blanks, ' ');
      column += blanks;
      continue;
    }
    out.push_back(c);
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column;
  }
  return out;
}

namespace {

// Draws one page; the positions are those of the page's own arithmetic.
class PagePainter {
 public:
  PagePainter(Canvas& canvas, const ListLayout& layout, const ListDocument& document)
      : canvas_(canvas), layout_(layout), document_(document), lh_(layout.metrics.lineHeight) {}

  void Header() {
    const int hh = layout_.metrics.headerLineHeight;
    const int top = layout_.top;
    const std::string date = FormatPrintTime(document_.printed);
    if (Fits(date)) canvas_.Text({RightEdge() - canvas_.TextWidth(date), top}, date, kBlack);
    if (!document_.title.empty() && Fits(document_.title)) {
      canvas_.SetFont(HeaderFont());
      canvas_.Text({layout_.left, top}, document_.title, kBlack);
      canvas_.SetFont(BodyFont());
    }
    Rule(top + hh, kThickRuleWidth);
    for (int k = 0; k < kSubTitleCount; ++k) {
      const std::string& sub = document_.subTitles[k];
      if (!sub.empty()) canvas_.Text({layout_.left, top + hh + kHeaderBlockExtra + k * lh_}, sub, kBlack);
    }
    Rule(top + hh + 3 * lh_ + kHeaderBlockExtra, kThickRuleWidth);
  }

  // The sections' slices under the heading bands.
  void Body(const ListPage& page, int blockTop) {
    int row = kFirstRow;
    int pageLines = 0;
    const int interval = document_.separatorInterval;
    for (const ListSlice& slice : page) {
      const int bandTop = blockTop + (row - kFirstRow) * lh_;
      Rule(bandTop, kThickRuleWidth);
      if (slice.section < static_cast<int>(document_.headings.size()))
        canvas_.Text({layout_.left, bandTop + kHeadingTextOffset}, document_.headings[slice.section], kBlack);
      Rule(blockTop + (row - 1) * lh_ + kHeadingTextOffset, kThickRuleWidth);
      const auto& lines = document_.sections[slice.section];
      for (int n = 0; n < slice.lineCount; ++n) {
        const int y = LineTop(blockTop, row);
        if (interval > 0 && pageLines > 0 && pageLines % interval == 0) Rule(y - 1, kThinRuleWidth);
        canvas_.Text({layout_.left, y}, ExpandTabs(lines[slice.firstLine + n], kTabStopChars), kBlack);
        ++pageLines;
        ++row;
      }
      if (slice.sectionEnds) row += kRowsAfterSection;
    }
    if (interval > 0) Rule(LineTop(blockTop, row) + 1, kThinRuleWidth);
  }

  void PageNumber(int page, int pages) {
    char text[32];
    std::snprintf(text, sizeof text, "%d / %d", page, pages);
    if (!Fits(text)) return;
    const int y = layout_.metrics.pageHeight - kPrintMargin - canvas_.Metrics().height;
    canvas_.Text({RightEdge() - canvas_.TextWidth(text), y}, text, kBlack);
  }

 private:
  int RightEdge() const { return layout_.metrics.pageWidth - layout_.right; }
  bool Fits(std::string_view text) const { return CharCount(text) <= layout_.columns; }
  int LineTop(int blockTop, int row) const { return blockTop + layout_.headingBand + (row - kFirstRow) * lh_; }
  void Rule(int y, int width) {
    canvas_.SetPen({kPenSolid, width, kBlack});
    canvas_.Line({layout_.left, y}, {RightEdge(), y});
  }

  Canvas& canvas_;
  const ListLayout& layout_;
  const ListDocument& document_;
  const int lh_;
};

}  // namespace

void DrawListPage(Canvas& canvas, const ListLayout& layout, const ListDocument& document,
                  const std::vector<ListPage>& pages, size_t pageIndex) {
  if (pageIndex >= pages.size()) return;
  const PrintMetrics& m = layout.metrics;
  // Whatever is too wide for the page is cut at the margins, never drawn
  // beyond them; a thick rule on the top margin keeps its full width.
  ClipScope clip(canvas, {layout.left, layout.top - kThickRuleWidth, m.pageWidth - layout.right,
                          m.pageHeight - kPrintMargin});
  canvas.SetFont(BodyFont());
  PagePainter painter(canvas, layout, document);
  const bool first = pageIndex == 0;
  if (first) painter.Header();
  painter.Body(pages[pageIndex], layout.top + (first ? layout.headerBlock : 0));
  painter.PageNumber(static_cast<int>(pageIndex) + 1, static_cast<int>(pages.size()));
}

}  // namespace controls
