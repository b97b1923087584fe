// The list printer's page arithmetic and page drawing, on an A4 page whose
// body font is 4.2 mm per line and 2 mm per character and whose header font
// is 4.6 mm per line.
#include <gtest/gtest.h>

#include <algorithm>

#include "controls/core/controlsids.h"
#include "controls/core/listlayout.h"
#include "recordingcanvas.h"

using namespace controls;
using controlstest::Call;
using controlstest::RecordingCanvas;

namespace {

constexpr int kW = 2100, kH = 2970;
constexpr int kLh = 42, kHh = 46;

RecordingCanvas A4Canvas() { return RecordingCanvas(40, 2, 20, 4); }

ListLayout A4Layout() {
  RecordingCanvas canvas = A4Canvas();
  return LayoutList(MeasureList(canvas, kW, kH));
}

ListDocument Listing(std::vector<int> sectionLines, int separatorInterval = 0) {
  ListDocument doc;
  doc.title = "Alarm list";
  doc.subTitles = {"Data Type:Alarm Data", "Inverter Model:RV-11", ""};
  doc.separatorInterval = separatorInterval;
  doc.printed = {2024, 5, 3, 9, 5, 1};
  for (size_t s = 0; s < sectionLines.size(); ++s) {
    doc.headings.push_back("Heading " + std::to_string(s));
    std::vector<std::string> lines;
    for (int i = 0; i < sectionLines[s]; ++i) lines.push_back("S" + std::to_string(s) + " line " + std::to_string(i));
    doc.sections.push_back(lines);
  }
  return doc;
}

std::vector<int> RulesOfWidth(const RecordingCanvas& canvas, int width) {
  std::vector<int> ys;
  for (const Call& c : canvas.Of(Call::kLine))
    if (c.pen.width == width) ys.push_back(c.from.y);
  return ys;
}

int TopOf(const RecordingCanvas& canvas, const std::string& text) {
  const Call* c = canvas.TextCall(text);
  return c ? c->from.y : -1;
}

}  // namespace

TEST(ListLayoutTest, BandsMarginsAndLinesPerPageFollowTheFontMetrics) {
  ListLayout layout = A4Layout();
  EXPECT_EQ(layout.metrics.lineHeight, kLh);
  EXPECT_EQ(layout.metrics.headerLineHeight, kHh);
  EXPECT_EQ(layout.columns, (kW - 200) / 20);
  EXPECT_EQ(layout.headerBlock, kHh + 4 * kLh + 4);
  EXPECT_EQ(layout.headingBand, kLh + 6);
  EXPECT_EQ(layout.top, 100);
  EXPECT_EQ(layout.bottom, 100 + 2 * kLh);
  EXPECT_EQ(layout.left, 100);
  EXPECT_EQ(layout.right, 100);
  EXPECT_EQ(layout.linesFirst, (kH - 100 - 184 - 218 - 48) / kLh - 2);  // 55
  EXPECT_EQ(layout.linesLater, (kH - 100 - 184 - 48) / kLh - 2);        // 60
  EXPECT_EQ(layout.linesFirst, 55);
  EXPECT_EQ(layout.linesLater, 60);
}

TEST(ListLayoutTest, OneSectionGivesThePageCountOfTheLineCount) {
  ListLayout layout = A4Layout();
  const int n1 = layout.linesFirst, n2 = layout.linesLater;
  for (int lines : {0, 1, n1 - 1, n1, n1 + 1, n1 + n2, n1 + n2 + 1, n1 + 5 * n2 + 3}) {
    SCOPED_TRACE(lines);
    auto pages = PaginateList(layout, {lines});
    const int expected = lines > n1 ? 1 + (lines - n1 + n2 - 1) / n2 : 1;
    ASSERT_EQ(static_cast<int>(pages.size()), expected);
    int total = 0;
    for (const ListPage& page : pages) {
      ASSERT_EQ(page.size(), 1u);
      EXPECT_EQ(page[0].firstLine, total);
      total += page[0].lineCount;
    }
    EXPECT_EQ(total, lines);
  }
  auto split = PaginateList(layout, {n1 + 1});
  EXPECT_EQ(split[0][0], (ListSlice{0, 0, n1, false}));
  EXPECT_EQ(split[1][0], (ListSlice{0, n1, 1, true}));
}

TEST(ListLayoutTest, LaterSectionsShareThePageBudgetAndContinueUnderTheirHeading) {
  ListLayout layout = A4Layout();  // 55 lines on page 1, 60 after
  auto pages = PaginateList(layout, {50, 20, 0});
  ASSERT_EQ(pages.size(), 2u);
  // 50 lines and the two rows of the next heading leave room for 3 lines.
  EXPECT_EQ(pages[0], (ListPage{{0, 0, 50, true}, {1, 0, 3, false}}));
  EXPECT_EQ(pages[1], (ListPage{{1, 3, 17, true}, {2, 0, 0, true}}));

  // Nothing is drawn below the text area, whatever the sections.
  ListDocument doc = Listing({50, 20, 0});
  for (size_t p = 0; p < pages.size(); ++p) {
    RecordingCanvas canvas = A4Canvas();
    DrawListPage(canvas, layout, doc, pages, p);
    for (const Call& c : canvas.Of(Call::kText))
      if (c.text.rfind("S", 0) == 0) EXPECT_LE(c.from.y + kLh, kH - layout.bottom) << c.text;
  }
}

TEST(ListLayoutTest, UnusablePagePrintsNothing) {
  PrintMetrics tiny{2100, 300, 42, 20, 46};
  ListLayout layout = LayoutList(tiny);
  EXPECT_FALSE(layout.Usable());
  EXPECT_TRUE(PaginateList(layout, {10}).empty());
  EXPECT_FALSE(LayoutList(PrintMetrics{2100, 2970, 0, 0, 0}).Usable());
}

TEST(ListLayoutTest, FirstPageHeaderPlacesDateTitleRulesAndSubTitles) {
  ListLayout layout = A4Layout();
  ListDocument doc = Listing({3});
  auto pages = PaginateList(layout, {3});
  RecordingCanvas canvas = A4Canvas();
  DrawListPage(canvas, layout, doc, pages, 0);

  const Call* date = canvas.TextCall("2024/ 5/ 3 09:05:01");
  ASSERT_TRUE(date);
  EXPECT_EQ(date->from, (Point{kW - 100 - 19 * 20, 100}));
  const Call* title = canvas.TextCall("Alarm list");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->from, (Point{100, 100}));
  EXPECT_EQ(title->font, HeaderFont());
  EXPECT_EQ(date->font, BodyFont());
  EXPECT_EQ(TopOf(canvas, "Data Type:Alarm Data"), 100 + kHh + 4);
  EXPECT_EQ(TopOf(canvas, "Inverter Model:RV-11"), 100 + kHh + 4 + kLh);

  const int hb = layout.headerBlock;
  std::vector<int> thick = RulesOfWidth(canvas, 4);
  // Header rules, then the heading band's two rules.
  EXPECT_EQ(thick, (std::vector<int>{100 + kHh, 100 + kHh + 3 * kLh + 4, 100 + hb, 100 + hb + kLh + 4}));
  for (const Call& c : canvas.Of(Call::kLine)) {
    EXPECT_EQ(c.from.x, 100);
    EXPECT_EQ(c.to.x, kW - 100);
  }
  EXPECT_EQ(TopOf(canvas, "Heading 0"), 100 + hb + 4);
  EXPECT_EQ(TopOf(canvas, "S0 line 0"), 100 + hb + kLh + 6);
  EXPECT_EQ(TopOf(canvas, "S0 line 2"), 100 + hb + kLh + 6 + 2 * kLh);
  const Call* number = canvas.TextCall("1 / 1");
  ASSERT_TRUE(number);
  EXPECT_EQ(number->from, (Point{kW - 100 - 5 * 20, kH - 100 - 40}));
}

TEST(ListLayoutTest, LaterPagesHaveNoHeaderAndStartAtTheTopMargin) {
  ListLayout layout = A4Layout();
  ListDocument doc = Listing({70});
  auto pages = PaginateList(layout, {70});
  RecordingCanvas canvas = A4Canvas();
  DrawListPage(canvas, layout, doc, pages, 1);
  EXPECT_EQ(canvas.TextCall("Alarm list"), nullptr);
  EXPECT_EQ(canvas.TextCall("2024/ 5/ 3 09:05:01"), nullptr);
  EXPECT_EQ(RulesOfWidth(canvas, 4), (std::vector<int>{100, 100 + kLh + 4}));
  EXPECT_EQ(TopOf(canvas, "S0 line 55"), 100 + kLh + 6);
  EXPECT_NE(canvas.TextCall("2 / 2"), nullptr);
}

TEST(ListLayoutTest, EmptyTitleLeavesRulesAndSubTitles) {
  ListLayout layout = A4Layout();
  ListDocument doc = Listing({1});
  doc.title.clear();
  RecordingCanvas canvas = A4Canvas();
  DrawListPage(canvas, layout, doc, PaginateList(layout, {1}), 0);
  for (const Call& c : canvas.Of(Call::kText)) EXPECT_NE(c.font, HeaderFont()) << c.text;
  EXPECT_EQ(RulesOfWidth(canvas, 4).size(), 4u);
  EXPECT_NE(canvas.TextCall("Data Type:Alarm Data"), nullptr);
}

TEST(ListLayoutTest, SecondSectionBandLiesTwoRowsBelowTheFirstSectionsLines) {
  ListLayout layout = A4Layout();
  const int n = 7;
  ListDocument doc = Listing({n, 2});
  RecordingCanvas canvas = A4Canvas();
  DrawListPage(canvas, layout, doc, PaginateList(layout, {n, 2}), 0);
  const int hb = layout.headerBlock;
  std::vector<int> thick = RulesOfWidth(canvas, 4);
  ASSERT_EQ(thick.size(), 6u);
  EXPECT_EQ(thick[4], 100 + hb + (n + 2) * kLh);
  const int lastLineBottom = TopOf(canvas, "S0 line 6") + kLh;
  EXPECT_EQ(thick[4] - lastLineBottom, kLh - 6);
  EXPECT_EQ(TopOf(canvas, "Heading 1"), thick[4] + 4);
  EXPECT_EQ(TopOf(canvas, "S1 line 0"), thick[4] + kLh + 6);
}

TEST(ListLayoutTest, SeparatorsEveryNLinesRestartOnEachPageAndCloseThePage) {
  ListLayout layout = A4Layout();
  ListDocument doc = Listing({70}, 5);
  auto pages = PaginateList(layout, {70});
  for (size_t p = 0; p < 2; ++p) {
    SCOPED_TRACE(p);
    RecordingCanvas canvas = A4Canvas();
    DrawListPage(canvas, layout, doc, pages, p);
    std::vector<int> thin = RulesOfWidth(canvas, 1);
    const int first = pages[p][0].firstLine;
    const int count = pages[p][0].lineCount;
    std::vector<int> expected;
    for (int i = 5; i < count; i += 5) expected.push_back(TopOf(canvas, "S0 line " + std::to_string(first + i)) - 1);
    const int lastTop = TopOf(canvas, "S0 line " + std::to_string(first + count - 1));
    const bool ends = pages[p][0].sectionEnds;
    expected.push_back(lastTop + kLh + (ends ? 2 * kLh : 0) + 1);
    EXPECT_EQ(thin, expected);
  }
}

TEST(ListLayoutTest, OverlongTextsAreCutAtTheMarginsOrLeftOut) {
  ListLayout layout = A4Layout();
  ListDocument doc = Listing({1});
  doc.title = std::string(layout.columns + 1, 'T');
  doc.sections[0][0] = std::string(300, 'x');
  RecordingCanvas canvas = A4Canvas();
  DrawListPage(canvas, layout, doc, PaginateList(layout, {1}), 0);
  EXPECT_EQ(canvas.TextCall(doc.title), nullptr);  // a title longer than the columns is left out
  ASSERT_NE(canvas.TextCall(doc.sections[0][0]), nullptr);
  auto clips = canvas.Of(Call::kClip);
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(clips[0].rect, (Rect{100, 96, kW - 100, kH - 100}));
  EXPECT_EQ(canvas.calls.front().kind, Call::kClip);
  EXPECT_EQ(canvas.calls.back().kind, Call::kUnclip);
}

TEST(ListLayoutTest, TabsExpandToStopsOfEightCharacters) {
  EXPECT_EQ(ExpandTabs("a\tb", 8), "a       b");
  EXPECT_EQ(ExpandTabs("\t", 8), "        ");
  EXPECT_EQ(ExpandTabs("12345678\tx", 8), "12345678        x");
  EXPECT_EQ(ExpandTabs("ä\tx", 8), "ä       x");  // columns count characters
}
