// The listing printout's arithmetic and pages without a printer: page
// geometry, lines per page, the line ranges of the pages, and what a page
// draws (heading, bars, group breaks, page number).
#include "paramedit/core/listingprint.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "recordingcanvas.h"
#include "paramtesthost.h"

namespace paramedit {
namespace {

using controlstest::Call;
using controlstest::RecordingCanvas;

constexpr int kA4Width = 210;
constexpr int kA4Height = 297;

ListingJob JobOf(const std::vector<std::string>& lines) {
  ListingJob job;
  std::memset(job.block.get(), 0, sizeof(stParaPrintBlock));
  std::strcpy(job.block->heading, "Code  Name                 Value");
  for (size_t i = 0; i < lines.size(); ++i) std::strcpy(job.block->lines[i], lines[i].c_str());
  job.block->lineCount = static_cast<int>(lines.size());
  job.title = "SampleDrive.FNC2";
  job.modelName = "ZVR18.5LM-4C";
  job.stamp = "2024-05-06 - 13:45:00";
  return job;
}

std::vector<std::string> Numbered(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

// Texts read "<id>%s", so that a formatted heading names its text.
paramedit::Host FormatHost() {
  paramedit::Host host;
  host.text = [](uint32_t id) { return paramtest::IdText(id) + "%s"; };
  return host;
}

int CountTexts(const RecordingCanvas& canvas, const std::string& text) {
  int n = 0;
  for (const Call& c : canvas.Of(Call::kText)) n += c.text == text;
  return n;
}

// Bars whose height is that of the thin separator (16 twips).
int ThinBars(const RecordingCanvas& canvas) {
  int n = 0;
  for (const Call& c : canvas.Of(Call::kFill)) n += c.rect.Height() == 16;
  return n;
}

TEST(ListingPrintTest, PagesFollowEachOtherAsTheSheetViewCountsThem) {
  // Printable heights: A4 with margins, A4, Letter.
  for (int heightMm : {287, 297, 279}) {
    SCOPED_TRACE(heightMm);
    const ListingGeometry g = ListingGeometryFor(kA4Width, heightMm);
    const int perPage = SheetLinesPerPage(heightMm);
    EXPECT_EQ(ListingLinesOnPage(g, 2), perPage);
    EXPECT_EQ(ListingLinesOnPage(g, 1), perPage - kListingHeaderLines);
    // No gap and no overlap between the pages of a long listing.
    const int lines = 5 * perPage;
    int expectedFirst = 1;
    for (int page = 1; page <= ListingPageCount(lines, heightMm); ++page) {
      const LineRange range = ListingLineRange(g, page, lines);
      EXPECT_EQ(range.first, expectedFirst) << "page " << page;
      expectedFirst = range.last + 1;
    }
    EXPECT_EQ(expectedFirst, lines + 1);
  }
  // The worked example: 287 mm give 54 lines a page, page 1 takes 47.
  EXPECT_EQ(SheetLinesPerPage(287), 54);
  EXPECT_EQ(SheetLinesPerPage(297), 57);
  const ListingGeometry a4 = ListingGeometryFor(kA4Width, 287);
  EXPECT_EQ(ListingLineRange(a4, 2, 500).first, 48);
  EXPECT_EQ(ListingPageCount(47, 287), 1);
  EXPECT_EQ(ListingPageCount(48, 287), 2);
  EXPECT_EQ(ListingPageCount(0, 287), 1);
}

TEST(ListingPrintTest, APageDrawsItsHeadingLinesSeparatorsAndNumber) {
  paramtest::ScopedHost host{FormatHost()};
  const ListingGeometry g = ListingGeometryFor(kA4Width, kA4Height);
  ListingJob job = JobOf(Numbered(12));
  RecordingCanvas canvas;
  DrawListingPage(canvas, g, job, 1, 1);
  // The heading block of page 1 (texts are their ids here).
  EXPECT_NE(canvas.TextCall("<15465>SampleDrive.FNC2"), nullptr);
  EXPECT_NE(canvas.TextCall("<15494>ZVR18.5LM-4C"), nullptr);
  for (int i = 1; i <= 12; ++i) EXPECT_EQ(CountTexts(canvas, "line " + std::to_string(i)), 1);
  // Lines one pitch apart, the first 7 pitches below the top plus the heading.
  const Call* first = canvas.TextCall("line 1");
  const Call* second = canvas.TextCall("line 2");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(second->from.y - first->from.y, kListingPitch);
  EXPECT_EQ(first->from.x, g.TextX());
  EXPECT_EQ(first->from.y, -(g.top - 7 * kListingPitch - 120 - kListingPitch - 120));
  // A thin separator after lines 5 and 10 (more lines follow both), one
  // under the column heading.
  EXPECT_EQ(ThinBars(canvas), 3);
  // Date and time and the title at the top, the page number at the foot.
  EXPECT_NE(canvas.TextCall(job.stamp), nullptr);
  EXPECT_EQ(canvas.TextCall("SampleDrive.FNC2")->from.x, 553);
  const Call* number = canvas.TextCall("1 / 1");
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->from.y, -(g.height + 360));
}

TEST(ListingPrintTest, AGroupBreakDrawsABarAndTheColumnHeadingAgain) {
  paramtest::ScopedHost host{FormatHost()};
  const ListingGeometry g = ListingGeometryFor(kA4Width, kA4Height);
  ListingJob job = JobOf({"F00 a", "F01 b", "", "", "", "E01 c", "E02 d"});
  RecordingCanvas canvas;
  DrawListingPage(canvas, g, job, 1, 1);
  EXPECT_EQ(CountTexts(canvas, job.Heading()), 2);
  EXPECT_EQ(CountTexts(canvas, ""), 0);  // the empty lines are not printed
  const Call* before = canvas.TextCall("F01 b");
  const Call* after = canvas.TextCall("E01 c");
  ASSERT_TRUE(before && after);
  // The break takes 240 + 260 + 120 twips, then one pitch for F01 itself.
  EXPECT_EQ(after->from.y - before->from.y, kListingPitch + 240 + 260 + 120);
}

TEST(ListingPrintTest, EmptyLinesNearThePagesEndPrintAndAPageNeverStartsWithThem) {
  paramtest::ScopedHost host{FormatHost()};
  const ListingGeometry g = ListingGeometryFor(kA4Width, kA4Height);
  const int onPage1 = ListingLinesOnPage(g, 1);
  std::vector<std::string> lines = Numbered(onPage1 - 2);
  lines.insert(lines.end(), {"", "", "", "G01 next", "G02 more"});
  ListingJob job = JobOf(lines);
  RecordingCanvas page1;
  DrawListingPage(page1, g, job, 1, 2);
  // Within the last two lines of the page an empty line is a line.
  EXPECT_EQ(CountTexts(page1, ""), 2);
  EXPECT_EQ(CountTexts(page1, job.Heading()), 1);
  RecordingCanvas page2;
  DrawListingPage(page2, g, job, 2, 2);
  const Call* top = page2.TextCall("G01 next");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->from.y, -(g.top - 120 - kListingPitch - 120));
  EXPECT_NE(page2.TextCall("2 / 2"), nullptr);
}

TEST(ListingPrintTest, AComparisonPrintsTheComparisonHeading) {
  paramtest::ScopedHost host{FormatHost()};
  ListingJob job = JobOf(Numbered(3));
  job.comparison = true;
  job.compareSource = "Lift2.FNC2";
  job.compareText = "Drive of station 5";
  EXPECT_EQ(ListingHeadingTexts(job),
            (std::vector<std::string>{"<59402>SampleDrive.FNC2", "<59404>ZVR18.5LM-4C", "<59403>Lift2.FNC2",
                                      "<59405>Drive of station 5"}));
  job.comparison = false;
  EXPECT_EQ(ListingHeadingTexts(job), (std::vector<std::string>{"<15465>SampleDrive.FNC2", "<15466><15468>%s", "<15494>ZVR18.5LM-4C"}));
}

// The short listing in columns: 14 heading characters of 100 twips and the
// 600 gap make columns 2,000 twips wide, five of them on A4.
ListingJob ColumnJob(const std::vector<std::string>& lines) {
  ListingJob job = JobOf(lines);
  std::strcpy(job.block->heading, "FNo. Set value");
  job.block->ownerField = 1;
  return job;
}

TEST(ListingPrintTest, TheShortListingPrintsInColumnsSideBySide) {
  paramtest::ScopedHost host{FormatHost()};
  const ListingGeometry g = ListingGeometryFor(kA4Width, kA4Height);
  RecordingCanvas canvas(40, 2, 100);
  ASSERT_EQ(ListingColumnCount(g, canvas.TextWidth("FNo. Set value")), 5);
  const int perColumn = ListingLinesOnPage(g, 1);
  // Ten lines more than page 1's five columns take. Counting them as one
  // run of lines with seven heading lines (57 a page, 5 columns) would give
  // one page and lose the ten.
  ListingJob job = ColumnJob(Numbered(5 * perColumn + 10));
  ASSERT_EQ(ListingColumnPageCount(canvas, g, job), 2);

  DrawListingPage(canvas, g, job, 1, 2);
  EXPECT_EQ(CountTexts(canvas, job.Heading()), 5);
  const Call* first = canvas.TextCall("line 1");
  const Call* secondColumn = canvas.TextCall("line " + std::to_string(perColumn + 1));
  ASSERT_TRUE(first && secondColumn);
  EXPECT_EQ(secondColumn->from.x - first->from.x, 2000);
  EXPECT_EQ(secondColumn->from.y, first->from.y);
  EXPECT_NE(canvas.TextCall("line " + std::to_string(5 * perColumn)), nullptr);
  EXPECT_EQ(canvas.TextCall("line " + std::to_string(5 * perColumn + 1)), nullptr);
  EXPECT_EQ(ThinBars(canvas), 1);  // no separator every five lines in columns

  RecordingCanvas page2(40, 2, 100);
  DrawListingPage(page2, g, job, 2, 2);
  const Call* top = page2.TextCall("line " + std::to_string(5 * perColumn + 1));
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->from.x, g.TextX());
  EXPECT_EQ(CountTexts(page2, job.Heading()), 1);  // one column used
}

TEST(ListingPrintTest, AGroupBreakInAColumnIsAShortBarAndNoLineIsPrintedTwice) {
  paramtest::ScopedHost host{FormatHost()};
  const ListingGeometry g = ListingGeometryFor(kA4Width, kA4Height);
  // Groups of seven lines: each break lets a column reach three lines
  // further, so pages must go on where the one before stopped.
  std::vector<std::string> lines;
  for (int group = 0; group < 60; ++group) {
    if (group > 0) lines.insert(lines.end(), {"", "", ""});
    for (int i = 1; i <= 7; ++i) lines.push_back("G" + std::to_string(group) + " " + std::to_string(i));
  }
  ListingJob job = ColumnJob(lines);
  RecordingCanvas measure(40, 2, 100);
  const int pages = ListingColumnPageCount(measure, g, job);
  ASSERT_GE(pages, 2);
  std::map<std::string, int> printed;
  for (int page = 1; page <= pages; ++page) {
    RecordingCanvas canvas(40, 2, 100);
    DrawListingPage(canvas, g, job, page, pages);
    for (const Call& c : canvas.Of(Call::kText)) ++printed[c.text];
    if (page == 1) {
      const Call* last = canvas.TextCall("G0 7");
      const Call* next = canvas.TextCall("G1 1");
      ASSERT_TRUE(last && next);
      // No row for the break: a bar as wide as the heading over the next group.
      EXPECT_EQ(next->from.y - last->from.y, kListingPitch);
      bool barOverNext = false;
      for (const Call& f : canvas.Of(Call::kFill))
        barOverNext |= f.rect.left == next->from.x && f.rect.Width() == 1400 && f.rect.bottom == next->from.y;
      EXPECT_TRUE(barOverNext);
    }
  }
  for (const std::string& line : lines)
    if (!line.empty()) { EXPECT_EQ(printed[line], 1) << line; }
}

// Lines as wide as the parameter listing's on a paper too narrow for them,
// A4 and A6 upright: a font 210 twips high at 9 points, each character 108
// twips wide (both shrink with the size). Every row lies inside the page's
// text width, every line reads back whole and in order, a wrapped line's
// rows stay together on one page, and the thin separators lie between two
// rows' texts, never through one.
TEST(ListingPrintTest, LinesTooWideForThePaperPrintSmallerOrWrapAndSeparatorsLieBetweenRows) {
  paramtest::ScopedHost host{FormatHost()};
  std::vector<std::string> lines;
  for (int group = 0; group < 3; ++group) {
    if (group > 0) lines.insert(lines.end(), {"", "", ""});
    for (int i = 0; i < 23; ++i) {
      char line[128];
      std::snprintf(line, sizeof line, "%c%c%02d %-59.59s %9d  %15d", i % 3 ? ' ' : '*', 'F' + group, i,
                    ("Name of code " + std::to_string(i)).c_str(), 1000 + i, 2000 + i);
      lines.push_back(line);
    }
  }
  struct Paper {
    const char* name;
    int width, height;  // printable millimetres
    bool smaller, wraps;
  } papers[] = {{"A4", 197, 276, false, false}, {"A5", 135, 197, true, true}, {"A6", 92, 135, true, true}};
  for (const Paper& paper : papers) {
    SCOPED_TRACE(paper.name);
    const ListingGeometry g = ListingGeometryFor(paper.width, paper.height);
    ListingJob job = JobOf(lines);
    std::strcpy(job.block->heading,
                "FNo. Function code Name                                          Set value  Factory Setting");
    RecordingCanvas measure(233, 0, 120);
    measure.scaleWithPoints = true;
    const ListingLayout layout = FitListing(measure, g, job);
    EXPECT_EQ(layout.points < kListingFontPoints, paper.smaller);
    EXPECT_EQ(layout.HeadingRows() > 1, paper.wraps);
    const int pages = ListingRowPageCount(g, layout);
    std::string printed;
    for (int page = 1; page <= pages; ++page) {
      SCOPED_TRACE(page);
      RecordingCanvas canvas(233, 0, 120);
      canvas.scaleWithPoints = true;
      DrawListingPage(canvas, g, job, layout, page, pages);
      const int height = 233 * layout.points / 10;
      std::vector<Call> rows;
      for (const Call& c : canvas.Of(Call::kText)) {
        if (c.from.y < -g.top) continue;  // the date and title above the page rectangle
        EXPECT_LE(c.from.x + canvas.TextWidth(c.text), g.right) << c.text;
        rows.push_back(c);
      }
      for (const Call& bar : canvas.Of(Call::kFill)) {
        if (bar.rect.Height() != 16 || bar.rect.Width() != g.right - g.left) continue;
        bool above = false, below = false;
        for (const Call& row : rows) {
          EXPECT_FALSE(row.from.y < bar.rect.bottom && bar.rect.top < row.from.y + height)
              << "a separator through \"" << row.text << "\"";
          above |= row.from.y + height <= bar.rect.top && bar.rect.top - row.from.y < 2 * layout.pitch;
          below |= row.from.y >= bar.rect.bottom && row.from.y - bar.rect.bottom < 2 * layout.pitch;
        }
        EXPECT_TRUE(above && below) << "a separator at " << bar.rect.top << " lies between two rows";
      }
      for (const Call& c : rows)
        if (c.text != job.Heading() && c.from.x == g.TextX()) printed += c.text + "\n";
    }
    std::string squeezed;
    for (char c : printed)
      if (c != ' ') squeezed += c;
    size_t at = 0;
    for (const std::string& line : lines) {
      if (line.empty()) continue;
      std::string want;
      for (char c : line)
        if (c != ' ') want += c;
      // A line's rows follow each other: with no page's foot between them.
      std::string rowsOfLine;
      const size_t found = squeezed.find(want.substr(0, 4), at);
      ASSERT_NE(found, std::string::npos) << line;
      for (size_t i = found; i < squeezed.size() && rowsOfLine.size() < want.size() + 8; ++i)
        if (squeezed[i] != '\n') rowsOfLine += squeezed[i];
      EXPECT_EQ(rowsOfLine.rfind(want, 0), 0u) << line;
      at = found + 1;
    }
  }
}

}  // namespace
}  // namespace paramedit
