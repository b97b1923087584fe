// The list printer's page arithmetic and page drawing, on an A4 page whose
// body font is 4.2 mm per line and 2 mm per character and whose header font
// is 4.6 mm per line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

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

FittedList A4Fit(const ListDocument& doc) {
  RecordingCanvas canvas = A4Canvas();
  return FitList(canvas, kW, kH, doc);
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
      EXPECT_EQ(page[0].firstRow, total);
      total += page[0].rowCount;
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
  const FittedList fit = A4Fit(doc);
  EXPECT_EQ(fit.pages, pages);
  for (size_t p = 0; p < pages.size(); ++p) {
    RecordingCanvas canvas = A4Canvas();
    DrawListPage(canvas, fit, doc, p);
    for (const Call& c : canvas.Of(Call::kText))
      if (c.text.rfind("S", 0) == 0) { EXPECT_LE(c.from.y + kLh, kH - layout.bottom) << c.text; }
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
  ListDocument doc = Listing({3});
  const FittedList fit = A4Fit(doc);
  const ListLayout& layout = fit.layout;
  EXPECT_EQ(layout.headerBlock, A4Layout().headerBlock);
  EXPECT_EQ(layout.bodyPoints, kPrintFontPoints);
  RecordingCanvas canvas = A4Canvas();
  DrawListPage(canvas, fit, doc, 0);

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
  ListDocument doc = Listing({70});
  RecordingCanvas canvas = A4Canvas();
  DrawListPage(canvas, A4Fit(doc), doc, 1);
  EXPECT_EQ(canvas.TextCall("Alarm list"), nullptr);
  EXPECT_EQ(canvas.TextCall("2024/ 5/ 3 09:05:01"), nullptr);
  EXPECT_EQ(RulesOfWidth(canvas, 4), (std::vector<int>{100, 100 + kLh + 4}));
  EXPECT_EQ(TopOf(canvas, "S0 line 55"), 100 + kLh + 6);
  EXPECT_NE(canvas.TextCall("2 / 2"), nullptr);
}

TEST(ListLayoutTest, EmptyTitleLeavesRulesAndSubTitles) {
  ListDocument doc = Listing({1});
  doc.title.clear();
  RecordingCanvas canvas = A4Canvas();
  DrawListPage(canvas, A4Fit(doc), doc, 0);
  for (const Call& c : canvas.Of(Call::kText)) EXPECT_NE(c.font, HeaderFont()) << c.text;
  EXPECT_EQ(RulesOfWidth(canvas, 4).size(), 4u);
  EXPECT_NE(canvas.TextCall("Data Type:Alarm Data"), nullptr);
}

TEST(ListLayoutTest, SecondSectionBandLiesTwoRowsBelowTheFirstSectionsLines) {
  ListLayout layout = A4Layout();
  const int n = 7;
  ListDocument doc = Listing({n, 2});
  RecordingCanvas canvas = A4Canvas();
  DrawListPage(canvas, A4Fit(doc), doc, 0);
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
  ListDocument doc = Listing({70}, 5);
  const FittedList fit = A4Fit(doc);
  const auto& pages = fit.pages;
  for (size_t p = 0; p < 2; ++p) {
    SCOPED_TRACE(p);
    RecordingCanvas canvas = A4Canvas();
    DrawListPage(canvas, fit, doc, p);
    std::vector<int> thin = RulesOfWidth(canvas, 1);
    const int first = pages[p][0].firstRow;
    const int count = pages[p][0].rowCount;
    std::vector<int> expected;
    for (int i = 5; i < count; i += 5) expected.push_back(TopOf(canvas, "S0 line " + std::to_string(first + i)) - 1);
    const int lastTop = TopOf(canvas, "S0 line " + std::to_string(first + count - 1));
    const bool ends = pages[p][0].sectionEnds;
    expected.push_back(lastTop + kLh + (ends ? 2 * kLh : 0) + 1);
    EXPECT_EQ(thin, expected);
  }
}

TEST(ListLayoutTest, TabsExpandToStopsOfEightCharacters) {
  EXPECT_EQ(ExpandTabs("a\tb", 8), "a       b");
  EXPECT_EQ(ExpandTabs("\t", 8), "        ");
  EXPECT_EQ(ExpandTabs("12345678\tx", 8), "12345678        x");
  EXPECT_EQ(ExpandTabs("ä\tx", 8), "ä       x");  // columns count characters
}

namespace {

// A text of words of four letters, n characters long.
std::string Words(int n) {
  std::string text;
  while (static_cast<int>(text.size()) < n) text += text.size() % 5 == 4 ? ' ' : 'w';
  text.back() = 'w';
  return text;
}

// Every text drawn lies between the side margins and above the foot.
void ExpectInsideTheTextArea(const RecordingCanvas& canvas, const ListLayout& layout) {
  RecordingCanvas measure = canvas;
  for (const Call& c : canvas.Of(Call::kText)) {
    measure.SetFont(c.font);
    EXPECT_GE(c.from.x, layout.left) << c.text;
    EXPECT_LE(c.from.x + measure.TextWidth(c.text), layout.metrics.pageWidth - layout.right) << c.text;
    EXPECT_LE(c.from.y + measure.Metrics().height, layout.metrics.pageHeight - kPrintMargin) << c.text;
  }
}

RecordingCanvas ScalingCanvas() {
  RecordingCanvas canvas = A4Canvas();
  canvas.scaleWithPoints = true;
  return canvas;
}

}  // namespace

// At 10 points a character is 2 mm wide and 95 fit the A4 text area; at 9,
// 8 and 7 points 105, 118 and 135 do.
TEST(ListLayoutTest, TheWidestLineChoosesTheLargestSizeItFitsAndWrapsBelowTheSmallest) {
  struct Case {
    int headingChars, lineChars, points;
    bool wrapped;
  } cases[] = {{20, 95, 10, false}, {20, 96, 9, false},  {20, 105, 9, false}, {20, 106, 8, false},
               {20, 118, 8, false}, {20, 119, 7, false}, {20, 135, 7, false}, {20, 136, 7, true},
               {100, 20, 9, false}, {400, 20, 7, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.headingChars) + " " + std::to_string(c.lineChars));
    ListDocument doc = Listing({3});
    doc.headings[0] = Words(c.headingChars);
    doc.sections[0][1] = Words(c.lineChars);
    RecordingCanvas canvas = ScalingCanvas();
    const FittedList fit = FitList(canvas, kW, kH, doc);
    EXPECT_EQ(fit.layout.bodyPoints, c.points);
    const size_t rows = fit.rows.headings[0].size() + fit.rows.sections[0].size();
    EXPECT_EQ(rows > 4, c.wrapped);
    RecordingCanvas drawn = ScalingCanvas();
    DrawListPage(drawn, fit, doc, 0);
    ExpectInsideTheTextArea(drawn, fit.layout);
    for (const Call& t : drawn.Of(Call::kText)) {
      if (t.font.weight == kNormalFontWeight) { EXPECT_EQ(t.font.points, c.points) << t.text; }
    }
    // Nothing is lost: the words drawn are the words given.
    std::string words;
    for (const Call& t : drawn.Of(Call::kText))
      for (char ch : t.text)
        if (ch != ' ') words += ch;
    for (const std::string& text : {doc.headings[0], doc.sections[0][1]}) {
      std::string given;
      for (char ch : text)
        if (ch != ' ') given += ch;
      EXPECT_NE(words.find(given), std::string::npos);
    }
  }
}

// The alarm page's data lines on a sheet as narrow as A6: 60 characters at
// the smallest size. Each line and the heading fold at one column, so that
// values stay right-aligned under "Data" and the units under "Unit".
TEST(ListLayoutTest, AWrappedSectionKeepsItsColumnsOneAboveTheOther) {
  constexpr int kNarrow = 1050;
  ListDocument doc = Listing({0});
  auto line = [](const char* a, const char* b, const char* c) {
    char text[200];
    std::snprintf(text, sizeof text, "%-40s %20s   %s", a, b, c);
    return std::string(text);
  };
  doc.headings[0] = line("Data Name", "Data", "Unit");
  doc.sections[0] = {line("Output frequency", "25.00", "Hz"), line("Heat sink temperature", "40", "deg C"),
                     line("Input terminals", "0x0000", "-"), line("Run time", "123456.7", "h")};
  RecordingCanvas canvas = ScalingCanvas();
  const FittedList fit = FitList(canvas, kNarrow, kH, doc);
  EXPECT_EQ(fit.layout.bodyPoints, kMinPrintFontPoints);
  const int columns = (kNarrow - 200) / 14;
  const auto& heading = fit.rows.headings[0];
  const auto& rows = fit.rows.sections[0];
  ASSERT_EQ(heading.size(), 2u);
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(heading[0], "Data Name");
  const size_t dataEnd = heading[1].find("Data") + 4, unitStart = heading[1].find("Unit");
  for (size_t r = 0; r < rows.size(); ++r) {
    EXPECT_LE(CharCount(rows[r].text), columns) << rows[r].text;
    EXPECT_EQ(rows[r].startsLine, r % 2 == 0);
  }
  EXPECT_EQ(rows[0].text, "Output frequency");
  EXPECT_EQ(rows[2].text, "Heat sink temperature");
  const char* values[] = {"25.00", "40", "0x0000", "123456.7"};
  const char* units[] = {"Hz", "deg C", "-", "h"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(values[i]);
    const std::string& rest = rows[2 * i + 1].text;
    EXPECT_EQ(rest.find(values[i]) + std::strlen(values[i]), dataEnd) << rest;
    EXPECT_EQ(rest.rfind(units[i]), unitStart) << rest;
    EXPECT_EQ(rest.rfind(units[i]) + std::strlen(units[i]), rest.size()) << rest;
  }
  RecordingCanvas drawn = ScalingCanvas();
  DrawListPage(drawn, fit, doc, 0);
  ExpectInsideTheTextArea(drawn, fit.layout);
}

// The parameter listing's heading and lines (mark, code, name, set value,
// factory setting) on sheets from wide to as narrow as A6 upright, where
// the part after the first common fold is still too wide and is folded
// again: on every sheet the values end on the same row of their line, and
// in the same column, as their headings do.
TEST(ListLayoutTest, ValuesStayRightAlignedUnderTheirHeadingsHoweverOftenALineFolds) {
  auto line = [](char mark, const char* code, const char* name, const char* value, const char* factory) {
    char text[200];
    std::snprintf(text, sizeof text, "%c%-3s %-59.59s %9s  %15s", mark, code, name, value, factory);
    return std::string(text);
  };
  const std::vector<std::string> texts = {line(' ', "FNo", "Function code Name", "Set value", "Factory Setting"),
                                          line(' ', "C21", "Speed command unit", "0", "0"),
                                          line('*', "F07", "Acceleration time 1", "2.50", "1.80"),
                                          line(' ', "P07", "Motor: magnetic flux at the rated frequencies", "5.0",
                                               "5.0")};
  // Where the last words of a text's rows end, the last first: the row
  // counted from the last, and the column.
  struct End {
    size_t rowFromLast;
    size_t column;
    bool operator==(const End&) const = default;
  };
  auto lastEnds = [](const std::vector<std::string>& rows, size_t words) {
    std::vector<End> ends;
    for (size_t r = rows.size(); r-- > 0 && ends.size() < words;)
      for (size_t at = rows[r].size(); at > 0 && ends.size() < words;) {
        const size_t end = rows[r].find_last_not_of(' ', at - 1);
        if (end == std::string::npos) break;
        ends.push_back({rows.size() - 1 - r, end + 1});
        const size_t blank = rows[r].find_last_of(' ', end);
        at = blank == std::string::npos ? 0 : blank;
      }
    return ends;
  };
  struct Case {
    int columns;
    size_t mostRows;  // of a text
  } cases[] = {{100, 1}, {70, 2}, {50, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns);
    RecordingCanvas canvas = A4Canvas();
    const std::vector<std::vector<std::string>> rows = FoldTable(canvas, c.columns * 20, texts);
    ASSERT_EQ(rows.size(), texts.size());
    size_t mostRows = 0;
    for (const std::vector<std::string>& textRows : rows) {
      mostRows = std::max(mostRows, textRows.size());
      for (const std::string& row : textRows) EXPECT_LE(CharCount(row), c.columns) << row;
    }
    EXPECT_EQ(mostRows, c.mostRows);
    const std::vector<End> words = lastEnds(rows[0], 3);  // "Setting", "Factory", "value"
    ASSERT_EQ(words.size(), 3u);
    const std::vector<End> headings = {words[0], words[2]};
    for (size_t t = 1; t < rows.size(); ++t) {
      const std::vector<End> values = lastEnds(rows[t], 2);
      EXPECT_TRUE(values == headings) << testing::PrintToString(rows[t]) << " under "
                                      << testing::PrintToString(rows[0]);
    }
  }
}

// The alarm page's data lines, whose units differ in length, on rows from
// wide enough for every line to as narrow as A6 upright, among them rows
// that hold the lines with short units but not those with long ones: on
// every width each value ends in the column and on the row of its line
// where "Data" ends, and its unit stands on that row under "Unit".
TEST(ListLayoutTest, EveryLineFoldsWhereItsTableDoesAndAUnitStaysWithItsValue) {
  auto line = [](const char* name, const char* value, const char* unit) {
    char text[200];
    std::snprintf(text, sizeof text, "%-40s %20s   %s", name, value, unit);
    return std::string(text);
  };
  struct Item {
    const char* name;
    const char* value;
    const char* unit;
  } items[] = {{"Data Name", "Data", "Unit"},         {"Output frequency", "25.00", "Hz"},
               {"Output current", "0.00", "A"},       {"Detected speed", "1450.00", "r/min"},
               {"Drive temperature", "38", "deg C"},  {"Input terminals", "0x0", "-"}};
  std::vector<std::string> texts;
  for (const Item& item : items) texts.push_back(line(item.name, item.value, item.unit));
  // The row of a text's rows that holds the value, where the value ends and
  // where the unit after it starts on that row.
  struct Place {
    size_t row = 0, valueEnd = 0, unitStart = 0;
    bool operator==(const Place&) const = default;
  };
  auto placeOf = [](const std::vector<std::string>& rows, const Item& item) {
    for (size_t r = 0; r < rows.size(); ++r) {
      const size_t value = rows[r].rfind(item.value);
      const size_t unit = rows[r].rfind(item.unit);
      if (value != std::string::npos && unit != std::string::npos && unit > value)
        return Place{r, value + std::strlen(item.value), unit};
    }
    return Place{rows.size(), 0, 0};  // not on one row
  };
  for (const int columns : {80, 68, 66, 64, 60, 48}) {
    SCOPED_TRACE(columns);
    RecordingCanvas canvas = A4Canvas();
    const std::vector<std::vector<std::string>> rows = FoldTable(canvas, columns * 20, texts);
    ASSERT_EQ(rows.size(), texts.size());
    const Place heading = placeOf(rows[0], items[0]);
    ASSERT_LT(heading.row, rows[0].size()) << testing::PrintToString(rows[0]);
    for (size_t t = 1; t < rows.size(); ++t) {
      for (const std::string& row : rows[t]) EXPECT_LE(CharCount(row), columns) << row;
      EXPECT_EQ(placeOf(rows[t], items[t]), heading)
          << testing::PrintToString(rows[t]) << " under " << testing::PrintToString(rows[0]);
    }
  }
}

TEST(ListLayoutTest, RowsBreakBetweenWordsAndAWordLongerThanARowIsCut) {
  constexpr int kNarrow = 1050;  // 60 characters at 7 points
  ListDocument doc = Listing({2});
  doc.sections[0][0] = std::string(150, 'x');
  doc.sections[0][1] = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi rho sigma";
  RecordingCanvas canvas = ScalingCanvas();
  const FittedList fit = FitList(canvas, kNarrow, kH, doc);
  const auto& rows = fit.rows.sections[0];
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].text, std::string(60, 'x'));
  EXPECT_EQ(rows[1].text, "  " + std::string(58, 'x'));
  EXPECT_EQ(rows[2].text, "  " + std::string(32, 'x'));
  EXPECT_EQ(rows[3].text, "alpha beta gamma delta epsilon zeta eta theta iota kappa");
  EXPECT_EQ(rows[4].text, "  lambda mu nu xi omicron pi rho sigma");
  EXPECT_TRUE(rows[3].startsLine);
  EXPECT_FALSE(rows[4].startsLine);
}

// Title, date and sub-titles too long for the sheet take rows of their own:
// the header block grows by them and the first heading band follows it.
TEST(ListLayoutTest, ALongTitleAndSubTitleWrapAndTheHeaderBlockGrows) {
  constexpr int kNarrow = 1050;
  ListDocument doc = Listing({3});
  doc.title = "Alarm history of the station in the machine room";  // 48 of 42 header characters
  doc.subTitles[1] = "Inverter Model:" + Words(90);
  RecordingCanvas canvas = ScalingCanvas();
  const FittedList fit = FitList(canvas, kNarrow, kH, doc);
  const ListLayout& layout = fit.layout;
  EXPECT_EQ(layout.bodyPoints, kPrintFontPoints);
  ASSERT_EQ(fit.rows.title.size(), 2u);
  EXPECT_TRUE(fit.rows.dateApart);
  ASSERT_EQ(fit.rows.subTitles[1].size(), 3u);
  const int lh = layout.metrics.lineHeight, hh = layout.metrics.headerLineHeight;
  EXPECT_EQ(layout.headerBlock, lh + 2 * hh + (5 + 1) * lh + 4);
  // The block grows by a header row and three body rows: 4.1 rows.
  EXPECT_EQ(layout.linesFirst, A4Layout().linesFirst - 4);

  RecordingCanvas drawn = ScalingCanvas();
  DrawListPage(drawn, fit, doc, 0);
  ExpectInsideTheTextArea(drawn, layout);
  EXPECT_EQ(TopOf(drawn, "2024/ 5/ 3 09:05:01"), 100);
  EXPECT_EQ(TopOf(drawn, fit.rows.title[0]), 100 + lh);
  EXPECT_EQ(TopOf(drawn, fit.rows.title[1]), 100 + lh + hh);
  const int rule = 100 + lh + 2 * hh;
  EXPECT_EQ(TopOf(drawn, "Data Type:Alarm Data"), rule + 4);
  EXPECT_EQ(TopOf(drawn, fit.rows.subTitles[1][2]), rule + 4 + 3 * lh);
  EXPECT_EQ(RulesOfWidth(drawn, 4),
            (std::vector<int>{rule, rule + 5 * lh + 4, 100 + layout.headerBlock, 100 + layout.headerBlock + lh + 4}));
}

// A heading of two rows widens its band by a row, on every page it heads,
// and a wrapped line is not parted from its continuation by a page's end.
TEST(ListLayoutTest, TallHeadingBandsAndWrappedLinesKeepTheirRowsTogether) {
  ListLayout layout = A4Layout();  // 55 rows on page 1, 60 after
  ListRows rows;
  rows.headings = {{"Data Name", "  Data"}};
  rows.sections.emplace_back();
  for (int i = 0; i < 53; ++i) rows.sections[0].push_back({"line " + std::to_string(i), true});
  rows.sections[0].push_back({"wrapped", true});
  rows.sections[0].push_back({"  rest", false});
  rows.sections[0].push_back({"last", true});
  auto pages = PaginateRows(layout, rows);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0], (ListPage{{0, 0, 53, false}}));  // 54 rows fit below the two-row band
  EXPECT_EQ(pages[1], (ListPage{{0, 53, 3, true}}));

  // A line longer than a whole page is split where the page ends.
  rows.sections[0].assign(1, {"long", true});
  for (int i = 0; i < 120; ++i) rows.sections[0].push_back({"  more", false});
  pages = PaginateRows(layout, rows);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0], (ListPage{{0, 0, 54, false}}));
  EXPECT_EQ(pages[1], (ListPage{{0, 54, 59, false}}));

  ListDocument doc = Listing({1});
  doc.headings[0] = std::string(40, 'h') + std::string(40, ' ') + "Data";
  FittedList fit;
  {
    RecordingCanvas canvas = A4Canvas();
    fit = FitList(canvas, 1050, kH, doc);  // 42 characters at 10 points, 60 at 7
  }
  ASSERT_EQ(fit.rows.headings[0].size(), 2u);
  RecordingCanvas drawn = A4Canvas();
  DrawListPage(drawn, fit, doc, 0);
  const int band = 100 + fit.layout.headerBlock;
  EXPECT_EQ(RulesOfWidth(drawn, 4).back(), band + 2 * kLh + 4);
  EXPECT_EQ(TopOf(drawn, fit.rows.headings[0][1]), band + 4 + kLh);
  EXPECT_EQ(TopOf(drawn, "S0 line 0"), band + 2 * kLh + 6);
}
