#include "listingprint.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "controls/core/listlayout.h"
#include "host.h"
#include "textformat.h"

namespace paramedit {

namespace {
constexpr double kMmPerInch = 25.4;
constexpr int kBarTop = 12, kBarBottom = 44;            // thick bar: y - 44 to y - 12
constexpr int kThinTop = 36, kThinBottom = 52;          // thin bar under the column heading
constexpr int kSeparatorTop = 184, kSeparatorBottom = 200;
constexpr int kGroupBarTop = 132, kGroupBarBottom = 164;
constexpr int kColumnBreakBar = 16;                     // over the next group in a column
constexpr int kAfterBar = 120;
constexpr int kAfterGroupBar = 240;
constexpr int kBodyReserve = 360;
constexpr int kStampInset = 100;
constexpr int kStampY = -100;
constexpr int kTitleX = 553;
constexpr int kPageNumberLift = 360;
constexpr controls::Rgb kBlack = 0;

// Sheet view's page arithmetic: points of the printable height less a 24 mm
// and an 18-point allowance, in 13-point lines.
constexpr double kSheetAllowanceMm = 24.0;
constexpr double kSheetAllowancePoints = 18.0;
constexpr double kSheetLinePoints = 13.0;
constexpr double kPointsPerInch = 72.0;

int BodyTop(const ListingGeometry& g, int page, const ListingLayout& layout) {
  return page == 1 ? g.top - layout.headerPitches * layout.pitch : g.top;
}

// A thin separator's half height.
constexpr int kSeparatorHalf = (kSeparatorBottom - kSeparatorTop) / 2;

// Draws in the twips mapping's coordinates (y up) on a canvas whose y grows
// downwards.
class PageDrawer {
 public:
  PageDrawer(controls::Canvas& canvas, const ListingGeometry& g) : c_(canvas), g_(g) {}
  void Bar(int left, int right, int yLow, int yHigh) {
    c_.FillRect({left, -yHigh, right, -yLow}, kBlack);
  }
  void WideBar(int yLow, int yHigh) { Bar(g_.left, g_.right, yLow, yHigh); }
  void Text(int x, int y, const std::string& text) { c_.Text({x, -y}, text, kBlack); }
  int Width(const std::string& text) { return c_.TextWidth(text); }
  controls::Canvas& Canvas() { return c_; }

 private:
  controls::Canvas& c_;
  const ListingGeometry& g_;
};

std::string WithoutLineFeeds(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

std::string FieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

void DrawFirstPageHeading(PageDrawer& d, const ListingGeometry& g, const ListingLayout& layout) {
  int y = g.top;
  d.WideBar(y - kBarBottom, y - kBarTop);
  y -= kAfterBar;
  for (const std::string& text : layout.headingTexts) {
    d.Text(g.TextX(), y, text);
    y -= layout.pitch;
  }
  d.WideBar(y - kBarBottom, y - kBarTop);
}

// The column heading's rows from y, the thin bar under them; returns the y
// of the first line below.
int DrawColumnHeading(PageDrawer& d, const ListingGeometry& g, const ListingLayout& layout, int y) {
  for (const std::string& row : layout.heading) {
    d.Text(g.TextX(), y, row);
    y -= layout.pitch;
  }
  d.WideBar(y - kThinBottom, y - kThinTop);
  return y - kAfterBar;
}

bool Blank(const ListingLayout& layout, int m) {
  const ListingRow::Kind kind = layout.rows[m - 1].kind;
  return kind == ListingRow::kEmpty || kind == ListingRow::kPad;
}

// The rows of a page one after another from y; returns the y below the
// lowest one.
int DrawLines(PageDrawer& d, const ListingGeometry& g, const ListingLayout& layout, int page, int y) {
  const int x = g.TextX();
  const LineRange range = ListingLineRange(g, page, static_cast<int>(layout.rows.size()), layout);
  // A thin separator lies between two rows: halfway between the bottom of
  // the upper row's text and the top of the next one.
  const int separator = std::min((layout.textHeight + layout.pitch) / 2, layout.pitch - kSeparatorHalf);
  int sinceSeparator = 0;
  bool firstOnPage = true;
  for (int m = range.first; m <= range.last; ++m) {
    if (firstOnPage) {
      // A page never starts with the empty lines of a group break.
      while (m <= range.last && Blank(layout, m)) ++m;
      firstOnPage = false;
      if (m > range.last) break;
    }
    const ListingRow& row = layout.rows[m - 1];
    if (row.kind == ListingRow::kPad) continue;
    // A group break that no line follows on the page prints as empty lines.
    int next = m;
    while (next <= range.last && Blank(layout, next)) ++next;
    if (row.kind != ListingRow::kEmpty || next > range.last) {
      if (row.kind != ListingRow::kContinuation) {
        // Every fifth line is followed by a separator when another line
        // follows on the page.
        if (sinceSeparator >= kListingSeparatorEvery && row.kind == ListingRow::kLine) {
          const int middle = y + layout.pitch - separator;
          d.WideBar(middle - kSeparatorHalf, middle + kSeparatorHalf);
          sinceSeparator = 0;
        }
        ++sinceSeparator;
      }
      d.Text(x, y, row.text);
      y -= layout.pitch;
    } else {
      // A group break: a thick bar and the column heading again.
      d.WideBar(y - kGroupBarBottom, y - kGroupBarTop);
      y -= kAfterGroupBar;
      y = DrawColumnHeading(d, g, layout, y);
      while (m + 1 <= range.last && layout.rows[m].kind == ListingRow::kEmpty) ++m;
      sinceSeparator = 0;
    }
  }
  return y;
}

struct ColumnLayout {
  int columns = 1;
  int width = 0;  // the column heading and the gap
};

ColumnLayout ColumnLayoutOf(controls::Canvas& canvas, const ListingGeometry& g, const ListingJob& job) {
  const int headingWidth = canvas.TextWidth(job.Heading());
  return {ListingColumnCount(g, headingWidth), headingWidth + kListingColumnGap};
}

// Where the lines of one page's columns go, drawn when a drawer is given:
// page n's columns take the lines from first on, a group break taking no
// row (a short bar over the next group instead), so a column reaches three
// lines further for each. Returns the first line of the next page; lowestY
// goes down to the y below the lowest line printed.
int WalkColumnPage(const ListingGeometry& g, const ListingJob& job, const ColumnLayout& layout, int page, int first,
                   PageDrawer* d, int headingY = 0, int topY = 0, int* lowestY = nullptr) {
  const int lineCount = job.LineCount();
  const int perColumn = std::max(1, ListingLinesOnPage(g, page));
  int last = first - 1;
  int m = first;
  for (int column = 0; column < layout.columns && m <= lineCount; ++column) {
    const int x = g.TextX() + column * layout.width;
    m = last + 1;
    last += perColumn;
    // A column never starts with the empty lines of a group break.
    while (m <= last && m <= lineCount && job.Line(m).empty()) ++m;
    if (m > last || m > lineCount) continue;
    if (d) d->Text(x, headingY, job.Heading());
    int y = topY;
    for (; m <= last && m <= lineCount; ++m) {
      const std::string line = job.Line(m);
      if (!line.empty() || m == last) {
        if (d) d->Text(x, y, line);
        y -= kListingPitch;
      } else {
        if (d) d->Bar(x, x + layout.width - kListingColumnGap, y, y + kColumnBreakBar);
        m += kPrintGroupBreakLines - 1;
        last += kPrintGroupBreakLines;
      }
    }
    if (lowestY) *lowestY = std::min(*lowestY, y);
  }
  return m;
}

// Page n of the listing in columns; returns the y below its lowest line.
int DrawColumns(PageDrawer& d, const ListingGeometry& g, const ListingJob& job, int page, int headingY, int topY) {
  const ColumnLayout layout = ColumnLayoutOf(d.Canvas(), g, job);
  int first = 1;
  for (int before = 1; before < page; ++before) first = WalkColumnPage(g, job, layout, before, first, nullptr);
  int lowest = topY;
  WalkColumnPage(g, job, layout, page, first, &d, headingY, topY, &lowest);
  return lowest;
}
}  // namespace

ListingGeometry ListingGeometryFor(int printableWidthMm, int printableHeightMm) {
  ListingGeometry g;
  g.width = static_cast<int>(printableWidthMm / kMmPerInch * kTwipsPerInch);
  g.height = -static_cast<int>(printableHeightMm / kMmPerInch * kTwipsPerInch);
  g.left = kListingSideMargin;
  g.top = -kListingTopMargin;
  g.right = g.width - kListingSideMargin;
  g.bottom = g.height + kListingTopMargin;
  return g;
}

int SheetLinesPerPage(int printableHeightMm) {
  const double points = (printableHeightMm - kSheetAllowanceMm) / kMmPerInch * kPointsPerInch;
  return static_cast<int>((points - kSheetAllowancePoints) / kSheetLinePoints) - 1;
}

int ListingPageCount(int lineCount, int printableHeightMm) {
  const int perPage = SheetLinesPerPage(printableHeightMm);
  if (perPage <= 0) return 1;
  const int lines = std::max(lineCount, 0) + kListingHeaderLines;
  return std::max(1, (lines + perPage - 1) / perPage);
}

int ListingLinesOnPage(const ListingGeometry& g, int page, const ListingLayout& layout) {
  const int heading = (layout.HeadingRows() - 1) * layout.pitch;
  return ((BodyTop(g, page, layout) - g.bottom) - kBodyReserve - heading) / std::max(1, layout.pitch) - 1;
}

LineRange ListingLineRange(const ListingGeometry& g, int page, int lineCount, const ListingLayout& layout) {
  const int perPage = ListingLinesOnPage(g, page, layout);
  LineRange range;
  range.first = page == 1 ? 1 : (page - 1) * perPage - (layout.headerPitches - 1);
  range.last = std::min(range.first + perPage - 1, lineCount);
  return range;
}

int ListingJob::LineCount() const { return std::clamp(block->lineCount, 0, kPrintLineCount); }

std::string ListingJob::Line(int i) const {
  if (i < 1 || i > LineCount()) return {};
  return FieldText(block->lines[i - 1], kPrintLineChars);
}

std::string ListingJob::Heading() const { return FieldText(block->heading, kPrintHeadingChars); }

std::vector<std::string> ListingHeadingTexts(const ListingJob& job) {
  auto format = [](uint32_t id, const std::string& value) {
    return platform::CheckedFormat(Text(id), "%s", "s", value.c_str());
  };
  if (job.comparison)
    return {format(kTxtCompareReportSet, job.title), format(kTxtCompareReportSetModel, job.modelName),
            format(kTxtCompareReportOther, job.compareSource), format(kTxtCompareReportOtherModel, job.compareText)};
  return {format(kTxtListingFile, job.title), format(kTxtListingData, Text(kTxtListingDataName)),
          format(kTxtListingModel, job.modelName)};
}

controls::Font ListingFont(int points) {
  controls::Font font;
  font.points = points;
  // The print lines are columns of blanks: a fixed-pitch face keeps them
  // aligned, so text 14400 (a proportional face the trace windows share)
  // is not used here.
  font.fixedPitch = true;
  return font;
}

ListingLayout FitListing(controls::Canvas& canvas, const ListingGeometry& g, const ListingJob& job) {
  ListingLayout layout;
  canvas.SetFont(ListingFont());
  if (job.InColumns()) {
    layout.heading = {job.Heading()};
    for (const std::string& text : ListingHeadingTexts(job)) layout.headingTexts.push_back(text);
    return layout;
  }
  const int width = g.right - g.TextX();
  std::vector<std::string> texts{job.Heading()};
  for (int m = 1; m <= job.LineCount(); ++m) texts.push_back(WithoutLineFeeds(job.Line(m)));
  layout.points = controls::FittingSize(canvas, width, texts, ListingFont, kListingFontPoints,
                                        controls::kMinPrintFontPoints);
  layout.pitch = kListingPitch * layout.points / kListingFontPoints;
  layout.textHeight = canvas.Metrics().height;
  std::vector<std::vector<std::string>> rows = controls::FoldTable(canvas, width, texts);
  layout.heading = std::move(rows.front());
  for (const std::string& text : ListingHeadingTexts(job)) {
    const std::vector<std::vector<std::string>> folded = controls::FoldTable(canvas, width, {text});
    layout.headingTexts.insert(layout.headingTexts.end(), folded.front().begin(), folded.front().end());
  }
  layout.headerPitches = std::max(kListingHeaderLines, static_cast<int>(layout.headingTexts.size()) + 3);

  // A wrapped line starts on the next page rather than end on it, unless
  // it is longer than a page.
  const int first = ListingLinesOnPage(g, 1, layout), later = ListingLinesOnPage(g, 2, layout);
  auto pageEnd = [&](int row) {  // rows before the end of row's page (0-based)
    if (row < first || later <= 0) return first;
    return first + ((row - first) / later + 1) * later;
  };
  for (size_t m = 1; m < rows.size(); ++m) {
    const std::vector<std::string>& parts = rows[m];
    if (parts.size() == 1 && parts.front().empty()) {
      const bool starts = layout.rows.empty() || layout.rows.back().kind != ListingRow::kEmpty;
      layout.rows.push_back({ListingRow::kEmpty, ""});
      // A column heading of several rows takes that many more.
      for (int extra = 1; starts && extra < layout.HeadingRows(); ++extra) layout.rows.push_back({ListingRow::kEmpty, ""});
      continue;
    }
    const int at = static_cast<int>(layout.rows.size());
    const int end = pageEnd(at);
    const int size = static_cast<int>(parts.size());
    if (at + size > end && size <= later)
      while (static_cast<int>(layout.rows.size()) < end) layout.rows.push_back({ListingRow::kPad, ""});
    for (size_t r = 0; r < parts.size(); ++r)
      layout.rows.push_back({r == 0 ? ListingRow::kLine : ListingRow::kContinuation, parts[r]});
  }
  return layout;
}

int ListingRowPageCount(const ListingGeometry& g, const ListingLayout& layout) {
  const int perPage = ListingLinesOnPage(g, 2, layout);
  if (perPage <= 0) return 1;
  const int rows = static_cast<int>(layout.rows.size()) + layout.headerPitches;
  return std::max(1, (rows + perPage - 1) / perPage);
}

void DrawListingPage(controls::Canvas& canvas, const ListingGeometry& g, const ListingJob& job, int page, int pages) {
  DrawListingPage(canvas, g, job, FitListing(canvas, g, job), page, pages);
}

void DrawListingPage(controls::Canvas& canvas, const ListingGeometry& g, const ListingJob& job,
                     const ListingLayout& layout, int page, int pages) {
  canvas.SetFont(ListingFont(layout.points));
  PageDrawer d(canvas, g);
  if (page == 1) DrawFirstPageHeading(d, g, layout);

  int y = BodyTop(g, page, layout);
  d.WideBar(y - kBarBottom, y - kBarTop);
  y -= kAfterBar;
  int lowest = 0;
  if (job.InColumns()) {
    // The heading comes over every column that has lines.
    const int headingY = y;
    y -= kListingPitch;
    d.WideBar(y - kThinBottom, y - kThinTop);
    y -= kAfterBar;
    lowest = DrawColumns(d, g, job, page, headingY, y);
  } else {
    lowest = DrawLines(d, g, layout, page, DrawColumnHeading(d, g, layout, y));
  }
  d.WideBar(lowest - kBarBottom, lowest - kBarTop);

  d.Text(g.width - kStampInset - d.Width(job.stamp), kStampY, job.stamp);
  d.Text(kTitleX, kStampY, job.title);
  const std::string number = std::to_string(page) + " / " + std::to_string(pages);
  d.Text((g.width - d.Width(number)) / 2, g.height + kPageNumberLift, number);
}

int ListingColumnCount(const ListingGeometry& g, int headingWidth) {
  return std::max(1, (g.right - g.left) / std::max(1, headingWidth + kListingColumnGap));
}

int ListingColumnPageCount(controls::Canvas& canvas, const ListingGeometry& g, const ListingJob& job) {
  canvas.SetFont(ListingFont());
  const ColumnLayout layout = ColumnLayoutOf(canvas, g, job);
  int pages = 1;
  for (int next = WalkColumnPage(g, job, layout, 1, 1, nullptr); next <= job.LineCount();)
    next = WalkColumnPage(g, job, layout, ++pages, next, nullptr);
  return pages;
}

}  // namespace paramedit
