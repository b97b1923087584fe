#include "listingprint.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "host.h"
#include "textformat.h"

namespace paramedit {

namespace {
constexpr double kMmPerInch = 25.4;
constexpr int kBarTop = 12, kBarBottom = 44;            // thick bar: y - 44 to y - 12
constexpr int kThinTop = 36, kThinBottom = 52;          // thin bar under the column heading
constexpr int kSeparatorTop = 184, kSeparatorBottom = 200;
constexpr int kGroupBarTop = 132, kGroupBarBottom = 164;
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

int BodyTop(const ListingGeometry& g, int page) {
  return page == 1 ? g.top - kListingHeaderLines * kListingPitch : g.top;
}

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

 private:
  controls::Canvas& c_;
  const ListingGeometry& g_;
};

std::string WithoutLineFeeds(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

std::string FieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }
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

int ListingLinesOnPage(const ListingGeometry& g, int page) {
  return ((BodyTop(g, page) - g.bottom) - kBodyReserve) / kListingPitch - 1;
}

LineRange ListingLineRange(const ListingGeometry& g, int page, int lineCount) {
  const int perPage = ListingLinesOnPage(g, page);
  LineRange range;
  range.first = page == 1 ? 1 : (page - 1) * perPage - (kListingHeaderLines - 1);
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

controls::Font ListingFont() {
  controls::Font font;
  font.points = kListingFontPoints;
  // The print lines are columns of blanks: a fixed-pitch face keeps them
  // aligned, so text 14400 (a proportional face the trace windows share)
  // is not used here.
  font.fixedPitch = true;
  return font;
}

void DrawListingPage(controls::Canvas& canvas, const ListingGeometry& g, const ListingJob& job, int page, int pages) {
  canvas.SetFont(ListingFont());
  PageDrawer d(canvas, g);
  const int x = g.TextX();
  const std::string heading = job.Heading();
  const int lineCount = job.LineCount();

  if (page == 1) {
    int y = g.top;
    d.WideBar(y - kBarBottom, y - kBarTop);
    y -= kAfterBar;
    for (const std::string& text : ListingHeadingTexts(job)) {
      d.Text(x, y, text);
      y -= kListingPitch;
    }
    d.WideBar(y - kBarBottom, y - kBarTop);
  }

  int y = BodyTop(g, page);
  d.WideBar(y - kBarBottom, y - kBarTop);
  y -= kAfterBar;
  d.Text(x, y, heading);
  y -= kListingPitch;
  d.WideBar(y - kThinBottom, y - kThinTop);
  y -= kAfterBar;

  const LineRange range = ListingLineRange(g, page, lineCount);
  int sinceSeparator = 0;
  bool firstOnPage = true;
  for (int m = range.first; m <= range.last; ++m) {
    if (firstOnPage) {
      // A page never starts with the empty lines of a group break.
      while (m <= range.last && m >= 1 && job.Line(m).empty()) ++m;
      firstOnPage = false;
      if (m > range.last) break;
    }
    const std::string line = job.Line(m);
    if (m < 1 || !line.empty() || m + 2 >= range.last) {
      d.Text(x, y, WithoutLineFeeds(line));
      if (++sinceSeparator >= kListingSeparatorEvery && m + 1 <= range.last) {
        d.WideBar(y - kSeparatorBottom, y - kSeparatorTop);
        sinceSeparator = 0;
      }
      y -= kListingPitch;
    } else {
      // A group break: a thick bar and the column heading again.
      d.WideBar(y - kGroupBarBottom, y - kGroupBarTop);
      y -= kAfterGroupBar;
      d.Text(x, y, heading);
      y -= kListingPitch;
      d.WideBar(y - kThinBottom, y - kThinTop);
      y -= kAfterBar;
      m += kPrintGroupBreakLines - 1;
      sinceSeparator = 0;
    }
  }
  d.WideBar(y - kBarBottom, y - kBarTop);

  d.Text(g.width - kStampInset - d.Width(job.stamp), kStampY, job.stamp);
  d.Text(kTitleX, kStampY, job.title);
  const std::string number = std::to_string(page) + " / " + std::to_string(pages);
  d.Text((g.width - d.Width(number)) / 2, g.height + kPageNumberLift, number);
}

}  // namespace paramedit
