#include "listlayout.h"

#include <algorithm>
#include <cstdio>

namespace controls {

Font BodyFont(int points) {
  Font font;
  font.points = points;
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

PrintMetrics MeasureList(Canvas& canvas, int pageWidth, int pageHeight, int bodyPoints) {
  PrintMetrics metrics;
  metrics.pageWidth = pageWidth;
  metrics.pageHeight = pageHeight;
  canvas.SetFont(HeaderFont());
  FontMetrics header = canvas.Metrics();
  metrics.headerLineHeight = header.height + header.externalLeading;
  canvas.SetFont(BodyFont(bodyPoints));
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

// Rows on a page below a header block of the given height.
void CountRows(ListLayout& layout) {
  const int body = layout.metrics.pageHeight - layout.top - layout.bottom - layout.headingBand;
  layout.linesFirst = LinesOnPage(body - layout.headerBlock, layout.metrics.lineHeight);
  layout.linesLater = LinesOnPage(body, layout.metrics.lineHeight);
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
  layout.columns = metrics.charWidth > 0 ? layout.TextWidth() / metrics.charWidth : 0;
  layout.headerBlock = metrics.headerLineHeight + (kSubTitleCount + 1) * lh + kHeaderBlockExtra;
  layout.headingBand = lh + kHeadingBandExtra;
  CountRows(layout);
  return layout;
}

std::vector<ListPage> PaginateRows(const ListLayout& layout, const ListRows& rows) {
  std::vector<ListPage> pages;
  if (!layout.Usable()) return pages;
  const auto& sections = rows.sections;
  auto bandRows = [&](size_t s) {
    return s < rows.headings.size() ? std::max<int>(1, static_cast<int>(rows.headings[s].size())) : 1;
  };
  size_t section = 0;
  int row = 0;
  do {
    ListPage page;
    const int limit = pages.empty() ? layout.linesFirst : layout.linesLater;
    // Rows below the first heading band; a band of more rows takes the rows
    // beyond its first.
    int used = section < sections.size() ? bandRows(section) - 1 : 0;
    while (section < sections.size() && used < limit) {
      const auto& lines = sections[section];
      const int remaining = std::max(0, static_cast<int>(lines.size()) - row);
      int taken = std::min(remaining, limit - used);
      if (taken < remaining) {
        // A wrapped line goes on to the next page whole, unless nothing is
        // on this one yet: a line longer than a page is split.
        int cut = row + taken;
        while (cut > row && !lines[cut].startsLine) --cut;
        if (cut > row || !page.empty()) taken = cut - row;
        if (taken == 0) break;
      }
      const bool ends = taken == remaining;
      page.push_back({static_cast<int>(section), row, taken, ends});
      used += taken;
      row += taken;
      if (!ends) break;
      ++section;
      row = 0;
      if (section < sections.size()) used += 1 + bandRows(section);
    }
    if (page.empty() && section < sections.size()) return {};  // not even a heading fits a page
    pages.push_back(std::move(page));
  } while (section < sections.size());
  return pages;
}

std::vector<ListPage> PaginateList(const ListLayout& layout, const std::vector<int>& sectionLines) {
  ListRows rows;
  for (int lines : sectionLines) {
    rows.headings.push_back({""});
    rows.sections.emplace_back(std::max(0, lines));
  }
  return PaginateRows(layout, rows);
}

std::string FormatPrintTime(const PrintTime& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%d/%2d/%2d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return text;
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

// A text as its characters, so that a row is cut between characters.
class Chars {
 public:
  explicit Chars(std::string_view text) : text_(text) {
    for (size_t i = 0; i < text.size(); ++i)
      if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts_.push_back(i);
    starts_.push_back(text.size());
  }
  int Count() const { return static_cast<int>(starts_.size()) - 1; }
  bool Blank(int i) const { return i >= 0 && i < Count() && text_[starts_[i]] == ' '; }
  std::string Part(int from, int to) const {
    from = std::clamp(from, 0, Count());
    to = std::clamp(to, from, Count());
    return std::string(text_.substr(starts_[from], starts_[to] - starts_[from]));
  }

 private:
  std::string_view text_;
  std::vector<size_t> starts_;
};

std::string TrimRight(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string TrimLeft(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

// Breaks a text into rows of at most columns characters: after the last
// word that fits, or within a word longer than a row. Continuation rows
// start after the indent.
std::vector<std::string> WrapText(const std::string& text, int columns) {
  std::vector<std::string> rows;
  const int indent = columns > 2 * kContinuationIndent ? kContinuationIndent : 0;
  std::string rest = TrimRight(text);
  while (CharCount(rest) > columns) {
    const Chars chars(rest);
    int cut = 0;
    for (int b = columns; b > 0 && cut == 0; --b)
      if (!chars.Blank(b - 1) && chars.Blank(b)) cut = b;
    if (cut == 0) {
      // Blanks that lead to a word too long for the rest of the row give way
      // to the indent first; only a word longer than a row is cut.
      std::string shifted = std::string(indent, ' ') + TrimLeft(rest);
      if (shifted.size() < rest.size()) {
        rest = std::move(shifted);
        continue;
      }
      cut = columns;
    }
    rows.push_back(TrimRight(chars.Part(0, cut)));
    rest = std::string(indent, ' ') + TrimLeft(chars.Part(cut, chars.Count()));
  }
  rows.push_back(rest);
  return rows;
}

// A column at which a table's texts are cut, and the blanks each text cut
// there has before it.
struct Fold {
  int column = 0;  // 0: none
  int blanks = 0;
};

// Whether a text reaches past the fold and has its blanks before it.
bool CutAt(const Chars& text, const Fold& fold) {
  if (text.Count() <= fold.column) return false;
  for (int k = 1; k <= fold.blanks; ++k)
    if (!text.Blank(fold.column - k)) return false;
  return true;
}

// The longest row a fold leaves of a text it cuts: the part before it,
// without its trailing blanks, or the indented rest.
int LongestRowAfter(const Chars& text, int column) {
  int head = column;
  while (head > 0 && text.Blank(head - 1)) --head;
  return std::max(head, kContinuationIndent + text.Count() - column);
}

// The column at most columns at which every text longer than columns can
// be cut without cutting a word: with two blanks before the cut where that
// can be (between two columns of a table), and so that what follows the
// cut fits a row where that can be. Of such columns the one whose rows are
// the most even (their longest row shortest) is taken, the rightmost of
// those: a short last column (a unit) is not parted from the value before
// it to stand alone on a row while a cut before that value keeps both on
// one row. None when there is none.
Fold CommonFold(const std::vector<std::string>& texts, int columns) {
  std::vector<Chars> all;
  for (const std::string& t : texts) all.emplace_back(t);
  if (std::none_of(all.begin(), all.end(), [&](const Chars& c) { return c.Count() > columns; })) return {};
  for (bool restFits : {true, false}) {
    for (int blanks : {2, 1}) {
      Fold best;
      int bestLongest = 0;
      for (int column = columns; column > kContinuationIndent + blanks; --column) {
        const Fold fold{column, blanks};
        bool allCut = true;
        int longest = 0;
        for (const Chars& c : all) {
          const bool wide = c.Count() > columns;
          if (wide && (!CutAt(c, fold) || (restFits && kContinuationIndent + c.Count() - column > columns))) {
            allCut = false;
            break;
          }
          if (CutAt(c, fold)) longest = std::max(longest, LongestRowAfter(c, column));
        }
        if (allCut && (best.column == 0 || longest < bestLongest)) {
          best = fold;
          bestLongest = longest;
        }
      }
      if (best.column > 0) return best;
    }
  }
  return {};
}

// Rows of each text of a table, cut at the common fold column where there
// is one: every text that reaches past it with its blanks before it, not
// only the texts too wide, so that what stood in one column stays in one
// column on every line. The parts after it keep their blanks and are folded
// again among themselves while they are too wide, so that what stood in one
// column of the table stands in one column of the continuation rows however
// many rows a text takes; without a common column a text wraps between its
// words. Each fold shortens the parts it leaves (the fold lies beyond the
// indent and its blanks), so the folding ends.
std::vector<std::vector<std::string>> FoldColumns(const std::vector<std::string>& table, int columns) {
  std::vector<std::vector<std::string>> rows(table.size());
  const Fold fold = CommonFold(table, columns);
  std::vector<std::string> tails;
  std::vector<size_t> folded;  // the texts the tails belong to
  for (size_t i = 0; i < table.size(); ++i) {
    const Chars chars(table[i]);
    if (fold.column <= 0 || !CutAt(chars, fold)) {
      rows[i] = WrapText(table[i], columns);
      continue;
    }
    std::string head = TrimRight(chars.Part(0, fold.column));
    if (!head.empty()) rows[i].push_back(head);
    tails.push_back(std::string(kContinuationIndent, ' ') + chars.Part(fold.column, chars.Count()));
    folded.push_back(i);
  }
  if (tails.empty()) return rows;
  std::vector<std::vector<std::string>> tailRows = FoldColumns(tails, columns);
  for (size_t k = 0; k < folded.size(); ++k)
    rows[folded[k]].insert(rows[folded[k]].end(), tailRows[k].begin(), tailRows[k].end());
  return rows;
}

// Cuts a row further where the printer's glyphs are wider than the body
// font's (a character from another face).
void FitMeasured(Canvas& canvas, int width, std::vector<std::string>& rows) {
  std::vector<std::string> out;
  for (std::string row : rows) {
    bool split = false;
    while (canvas.TextWidth(row) > width) {
      split = true;
      const Chars chars(row);
      int lo = 1, hi = std::max(1, chars.Count() - 1);  // the longest part that fits, one character at least
      while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (canvas.TextWidth(chars.Part(0, mid)) <= width) lo = mid;
        else hi = mid - 1;
      }
      out.push_back(chars.Part(0, lo));
      row = TrimLeft(chars.Part(lo, chars.Count()));
      // Indented as a continuation where the indent still leaves progress.
      if (lo > 2 * kContinuationIndent && !row.empty()) row = std::string(kContinuationIndent, ' ') + row;
    }
    if (!split || !row.empty()) out.push_back(row);
  }
  rows = std::move(out);
}

// Characters of the current font that fit the width.
int ColumnsIn(Canvas& canvas, int width) {
  int lo = 0, hi = 1;
  while (hi < 4096 && canvas.TextWidth(std::string(hi, 'M')) <= width) hi *= 2;
  while (lo < hi) {
    const int mid = (lo + hi + 1) / 2;
    if (canvas.TextWidth(std::string(mid, 'M')) <= width) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}

std::string TableText(const std::string& text) { return TrimRight(ExpandTabs(text, kTabStopChars)); }

// The widest of the texts in the current font.
int WidestTableText(Canvas& canvas, const std::vector<std::string>& texts) {
  // The body font is fixed pitch: of the plain texts only the longest needs
  // measuring; a text with other characters may print in another face.
  std::string longest;
  int widest = 0;
  for (const std::string& raw : texts) {
    const std::string text = TableText(raw);
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
    if (!plain) widest = std::max(widest, canvas.TextWidth(text));
    else if (text.size() > longest.size()) longest = text;
  }
  return std::max(widest, canvas.TextWidth(longest));
}

ListRows BreakIntoRows(Canvas& canvas, const ListLayout& layout, const ListDocument& document) {
  ListRows rows;
  const int width = layout.TextWidth();
  canvas.SetFont(HeaderFont());
  if (!document.title.empty()) {
    rows.title = WrapText(document.title, ColumnsIn(canvas, width));
    FitMeasured(canvas, width, rows.title);
  }
  canvas.SetFont(BodyFont(layout.bodyPoints));
  const int columns = ColumnsIn(canvas, width);
  if (!rows.title.empty()) {
    const std::string date = FormatPrintTime(document.printed);
    canvas.SetFont(HeaderFont());
    const int titleWidth = canvas.TextWidth(rows.title.front() + " ");
    canvas.SetFont(BodyFont(layout.bodyPoints));
    rows.dateApart = titleWidth + canvas.TextWidth(date) > width;
  }
  for (int k = 0; k < kSubTitleCount; ++k) {
    rows.subTitles[k] = WrapText(document.subTitles[k], columns);
    FitMeasured(canvas, width, rows.subTitles[k]);
  }
  for (size_t s = 0; s < document.sections.size(); ++s) {
    std::vector<std::string> texts;
    texts.push_back(s < document.headings.size() ? document.headings[s] : std::string());
    texts.insert(texts.end(), document.sections[s].begin(), document.sections[s].end());
    std::vector<std::vector<std::string>> folded = FoldTable(canvas, width, texts);
    rows.headings.push_back(std::move(folded.front()));
    std::vector<ListRow> sectionRows;
    for (size_t n = 1; n < folded.size(); ++n)
      for (size_t r = 0; r < folded[n].size(); ++r) sectionRows.push_back({std::move(folded[n][r]), r == 0});
    rows.sections.push_back(std::move(sectionRows));
  }
  return rows;
}

}  // namespace

int FittingSize(Canvas& canvas, int width, const std::vector<std::string>& texts, Font (*font)(int points),
                int largest, int smallest) {
  int points = largest;
  for (; points > smallest; --points) {
    canvas.SetFont(font(points));
    if (WidestTableText(canvas, texts) <= width) return points;
  }
  canvas.SetFont(font(points));
  return points;
}

std::vector<std::vector<std::string>> FoldTable(Canvas& canvas, int width, const std::vector<std::string>& texts) {
  std::vector<std::string> table;
  for (const std::string& text : texts) table.push_back(TableText(text));
  std::vector<std::vector<std::string>> rows = FoldColumns(table, ColumnsIn(canvas, width));
  for (std::vector<std::string>& textRows : rows) FitMeasured(canvas, width, textRows);
  return rows;
}

FittedList FitList(Canvas& canvas, int pageWidth, int pageHeight, const ListDocument& document) {
  FittedList list;
  std::vector<std::string> texts = document.headings;
  for (const auto& lines : document.sections) texts.insert(texts.end(), lines.begin(), lines.end());
  const int points = FittingSize(canvas, LayoutList(MeasureList(canvas, pageWidth, pageHeight)).TextWidth(), texts,
                                 BodyFont, kPrintFontPoints, kMinPrintFontPoints);
  list.layout = LayoutList(MeasureList(canvas, pageWidth, pageHeight, points));
  list.layout.bodyPoints = points;
  ListLayout& layout = list.layout;
  list.rows = BreakIntoRows(canvas, layout, document);
  const int lh = layout.metrics.lineHeight;
  int subTitleRows = 0;
  for (const auto& sub : list.rows.subTitles) subTitleRows += std::max<int>(1, static_cast<int>(sub.size()));
  const int titleRows = std::max<int>(1, static_cast<int>(list.rows.title.size()));
  layout.headerBlock = (list.rows.dateApart ? lh : 0) + titleRows * layout.metrics.headerLineHeight +
                       (subTitleRows + 1) * lh + kHeaderBlockExtra;
  CountRows(layout);
  list.pages = PaginateRows(layout, list.rows);
  canvas.SetFont(BodyFont(layout.bodyPoints));
  return list;
}

namespace {

// Draws one page; the positions are those of the page's own arithmetic.
class PagePainter {
 public:
  PagePainter(Canvas& canvas, const FittedList& list, const ListDocument& document)
      : canvas_(canvas),
        layout_(list.layout),
        rows_(list.rows),
        document_(document),
        lh_(layout_.metrics.lineHeight),
        body_(BodyFont(layout_.bodyPoints)) {}

  void Header() {
    const int hh = layout_.metrics.headerLineHeight;
    int y = layout_.top;
    const std::string date = FormatPrintTime(document_.printed);
    if (Fits(date)) canvas_.Text({RightEdge() - canvas_.TextWidth(date), y}, date, kBlack);
    if (rows_.dateApart) y += lh_;
    if (!rows_.title.empty()) {
      canvas_.SetFont(HeaderFont());
      for (size_t r = 0; r < rows_.title.size(); ++r)
        canvas_.Text({layout_.left, y + static_cast<int>(r) * hh}, rows_.title[r], kBlack);
      canvas_.SetFont(body_);
    }
    y += std::max<int>(1, static_cast<int>(rows_.title.size())) * hh;
    Rule(y, kThickRuleWidth);
    int row = 0;
    for (const auto& sub : rows_.subTitles) {
      for (const std::string& text : sub) {
        if (!text.empty()) canvas_.Text({layout_.left, y + kHeaderBlockExtra + row * lh_}, text, kBlack);
        ++row;
      }
      if (sub.empty()) ++row;
    }
    Rule(y + row * lh_ + kHeaderBlockExtra, kThickRuleWidth);
  }

  // The sections' slices under the heading bands.
  void Body(const ListPage& page, int blockTop) {
    int bandTop = blockTop;
    int linesEnd = blockTop;
    bool ended = false;
    int pageLines = 0;
    const int interval = document_.separatorInterval;
    for (const ListSlice& slice : page) {
      static const std::vector<std::string> kNoHeading{""};
      const auto& heading = slice.section < static_cast<int>(rows_.headings.size()) ? rows_.headings[slice.section]
                                                                                    : kNoHeading;
      const int bandRows = std::max<int>(1, static_cast<int>(heading.size()));
      Rule(bandTop, kThickRuleWidth);
      for (size_t r = 0; r < heading.size(); ++r)
        canvas_.Text({layout_.left, bandTop + kHeadingTextOffset + static_cast<int>(r) * lh_}, heading[r], kBlack);
      Rule(bandTop + bandRows * lh_ + kHeadingTextOffset, kThickRuleWidth);
      int y = bandTop + layout_.HeadingBand(bandRows);
      const auto& rows = rows_.sections[slice.section];
      for (int n = 0; n < slice.rowCount; ++n) {
        const ListRow& row = rows[slice.firstRow + n];
        if (row.startsLine) {
          if (interval > 0 && pageLines > 0 && pageLines % interval == 0) Rule(y - 1, kThinRuleWidth);
          ++pageLines;
        }
        canvas_.Text({layout_.left, y}, row.text, kBlack);
        y += lh_;
      }
      linesEnd = y;
      ended = slice.sectionEnds;
      // The next band lies a row below the section's last line, as the two
      // rows a section's end takes reach.
      bandTop = y + lh_ - kHeadingBandExtra;
    }
    if (interval > 0) Rule(linesEnd + (ended ? kRowsAfterSection * lh_ : 0) + 1, kThinRuleWidth);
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
  bool Fits(std::string_view text) { return canvas_.TextWidth(text) <= layout_.TextWidth(); }
  void Rule(int y, int width) {
    canvas_.SetPen({kPenSolid, width, kBlack});
    canvas_.Line({layout_.left, y}, {RightEdge(), y});
  }

  Canvas& canvas_;
  const ListLayout& layout_;
  const ListRows& rows_;
  const ListDocument& document_;
  const int lh_;
  const Font body_;
};

}  // namespace

void DrawListPage(Canvas& canvas, const FittedList& list, const ListDocument& document, size_t pageIndex) {
  if (pageIndex >= list.pages.size()) return;
  const ListLayout& layout = list.layout;
  const PrintMetrics& m = layout.metrics;
  // Every text is laid out to fit; the clip keeps a printer's rounding
  // from marking the margins. A thick rule on the top margin keeps its
  // full width.
  ClipScope clip(canvas, {layout.left, layout.top - kThickRuleWidth, m.pageWidth - layout.right,
                          m.pageHeight - kPrintMargin});
  canvas.SetFont(BodyFont(layout.bodyPoints));
  PagePainter painter(canvas, list, document);
  const bool first = pageIndex == 0;
  if (first) painter.Header();
  painter.Body(list.pages[pageIndex], layout.top + (first ? layout.headerBlock : 0));
  painter.PageNumber(static_cast<int>(pageIndex) + 1, static_cast<int>(list.pages.size()));
}

}  // namespace controls
