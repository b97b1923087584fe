// Graph printing without a printer: the page arithmetic, the legends, the
// page moves and counts, and the print header taken from the trace
// library's print record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "grafel/grafelids.h"
#include "trace/core/traceids.h"
#include "trace/core/waveprintinf.h"
#include "trace/core/waveprintlayout.h"
#include "tracetest.h"

namespace {

using namespace trace;

TEST(WavePrintLayout, AnA4PageAt600DotsPerInchPlacesTheGraphAndThePageNumber) {
  // A4 at 600 dpi: 4960 x 7015 device units; a 900 x 400 graph; header
  // lines 50 high; a page number text 300 x 50.
  const PrintPageLayout p = LayoutPrintPage(4960, 7015, 900, 400, 50, 300, 50, 330);
  EXPECT_NEAR(p.scale, (4960.0 - 540) / 900, 1e-12);  // the width sets the scale: 4.911 < 16.99
  EXPECT_EQ(p.graph.left, 480);
  EXPECT_EQ(p.graph.top, 4 * 50 + 60);
  EXPECT_EQ(p.graph.right, 480 + 50 + 4420);   // 900 x 4.911 truncated
  EXPECT_EQ(p.graph.bottom, 260 + 1964);       // 400 x 4.911 truncated
  EXPECT_EQ(p.titleY, 30);
  EXPECT_EQ(p.header1Y, 80);
  EXPECT_EQ(p.header2Y, 130);
  EXPECT_EQ(p.pageTextX, (4960 - 300) / 2);
  EXPECT_EQ(p.pageTextY, 7015 - 50);
  EXPECT_EQ(PageNumberText(1, 3), "-    1/   3 -");
}

TEST(WavePrintLayout, AGraphThatSetsTheScaleByItsHeightLeavesRoomForEveryLineBelowIt) {
  // A tall graph on A4 and the graph's own design size on landscape A4,
  // with no legend, two and all eight: the legends, the span and sampling
  // lines and the page number all stay on the page, one below the other.
  std::array<std::string, 8> all;
  all.fill("Channel");
  const std::array<std::string, 8> two = {"Speed", "Current"};
  struct Case {
    int pageWidth, pageHeight, graphWidth, graphHeight;
  };
  const int L = 50, pageTextHeight = 50;
  for (const Case& c : {Case{4960, 7015, 300, 3000}, Case{7015, 4960, kPrintGraphWidth, kPrintGraphHeight}}) {
    for (const auto& names : {std::array<std::string, 8>{}, two, all}) {
      const int legendHeight = LegendBlockHeight(NamedRows(names), L);
      const PrintPageLayout p =
          LayoutPrintPage(c.pageWidth, c.pageHeight, c.graphWidth, c.graphHeight, L, 300, pageTextHeight, legendHeight);
      const LegendLayout legends = LayoutLegends(NamedRows(names), p.graph.bottom, L);
      EXPECT_EQ(legends.samplingY + L - p.graph.bottom, legendHeight);
      EXPECT_GE(p.graph.top, p.header2Y + L);
      EXPECT_LE(p.graph.right, c.pageWidth);
      EXPECT_LE(legends.samplingY + L, p.pageTextY) << c.pageWidth << " x " << c.pageHeight;
      EXPECT_EQ(p.pageTextY, c.pageHeight - pageTextHeight);
      EXPECT_GT(p.scale, 1.0);
    }
  }
  // A graph too tall for the page keeps the width and gets the height left.
  const PrintPageLayout tall = LayoutPrintPage(4960, 7015, 300, 3000, 50, 300, 50, 330);
  EXPECT_NEAR(tall.scale, (4960.0 - 540) / 300, 1e-12);
  EXPECT_EQ(tall.graph.right, 480 + 50 + 4420);
  EXPECT_EQ(tall.graph.bottom - tall.graph.top, 7015 - (4 * 50 + 60 + 330 + 50 + 120));
  // A page too small for its lines draws no graph rather than one turned over.
  const PrintPageLayout low = LayoutPrintPage(4960, 700, 300, 3000, 50, 300, 50, 330);
  EXPECT_EQ(low.graph.bottom, low.graph.top);
  const PrintPageLayout none = LayoutPrintPage(4960, 7015, 0, 0, 50, 300, 50, 330);
  EXPECT_EQ(none.scale, 1.0);
  EXPECT_EQ(none.graph.right, 530);
  EXPECT_EQ(none.graph.bottom, none.graph.top);
}

// The page's graph is as tall as the graphs' places need, with a 9-point
// axis text (12 units): the usual height where they fit in it, taller where
// a tall window placed them lower, never beyond the limit.
TEST(WavePrintLayout, ThePageGraphHoldsEveryGraphWhereItWasPlaced) {
  const PlacedGraph speed{20, 2, false, 1800, -1800};    // reaches 90 below its line
  const PlacedGraph load{396, 2, false, 300, -300};
  const PlacedGraph current{244, 1, false, 200, -100};   // zero on its line: 20 below
  const PlacedGraph positive{366, 1, false, 100, 0};      // nothing below its line
  const PlacedGraph negative{244, 3, false, 0, -100};     // all 180 below
  auto digital = [](int32_t bias) { return PlacedGraph{bias, 1, true, 0, 0}; };
  struct Case {
    const char* name;
    std::vector<PlacedGraph> graphs;
    bool middleOnLine;
    int height;
  };
  const Case cases[] = {
      {"none", {}, false, kPrintGraphHeight},
      {"the settings' first places", {speed, {203, 2, false, 300, -300}, load}, false, kPrintGraphHeight},
      // 396 + 90 + 1, the time labels' 12 and 4 of room: 503.
      {"placed by a large window", {{122, 1, false, 1800, -1800}, {244, 1, false, 300, -300}, positive,
                                   digital(427), digital(488)}, false, 488 + 12 + 1 + 12 + 4},
      {"a scale's zero on its line", {current}, false, kPrintGraphHeight},
      {"all below its line", {negative}, false, kPrintGraphHeight},
      {"lowest analog", {speed, {600, 2, false, 300, -300}}, false, 600 + 90 + 1 + 12 + 4},
      {"lowest without a part below", {{700, 1, false, 100, 0}}, false, 700 + 24 + 1 + 12 + 4},
      {"lowest all below", {{500, 3, false, 0, -100}}, false, 500 + 180 + 1 + 12 + 4},
      // A third of the scale is negative: 20 of each division below the zero.
      {"zero on the line", {{600, 3, false, 200, -100}}, false, 600 + 60 + 1 + 12 + 4},
      {"middle on the line", {{600, 3, false, 200, -100}}, true, 600 + 30 + 40 + 1 + 12 + 4},
      {"far below", {digital(30000)}, false, kPrintGraphMaxHeight},
      {"a scale without a value", {{600, 1, false, std::nanf(""), -1}}, false, 600 + 60 + 1 + 12 + 4},
  };
  for (const Case& c : cases) EXPECT_EQ(PrintGraphHeight(c.graphs, kGraphFontSize, c.middleOnLine), c.height) << c.name;
}

TEST(WavePrintLayout, LegendsFollowTheNamedChannels) {
  struct Case {
    std::array<std::string, 8> names;
    std::vector<int> channels, textY;
    int spanY;
  };
  const int bottom = 1000, L = 40;
  const std::vector<Case> cases = {
      {{}, {}, {}, bottom + 30 + 2 * L},
      {{"Speed", "", "Torque"}, {0, 2}, {bottom + 30, bottom + 30 + 2 * L}, bottom + 30 + 5 * L},
      // Without a name for channel 1 the first legend starts a line lower.
      {{"", "Current"}, {1}, {bottom + 30 + L}, bottom + 30 + 4 * L},
  };
  for (const Case& c : cases) {
    const LegendLayout l = LayoutLegends(NamedRows(c.names), bottom, L);
    ASSERT_EQ(l.legends.size(), c.channels.size());
    for (size_t i = 0; i < c.channels.size(); ++i) {
      EXPECT_EQ(l.legends[i].channel, c.channels[i]);
      EXPECT_EQ(l.legends[i].textY, c.textY[i]);
      EXPECT_EQ(l.legends[i].sampleY, c.textY[i] + L);
    }
    EXPECT_EQ(l.spanY, c.spanY);
    EXPECT_EQ(l.samplingY, c.spanY + L);
  }
}

// A4 and larger papers keep the page's spacing; a smaller one shrinks
// every distance with its shorter side, so that at 300 dots per inch the
// graph of an A6 page keeps most of the printable width, as on A4.
TEST(WavePrintLayout, ThePageIsSpacedForItsPaper) {
  struct Case {
    const char* paper;
    double shortSideMm;
    int left, sideReserve, graphGap;
  };
  const Case cases[] = {{"A3", 297, 480, 540, 60}, {"A4", 210, 480, 540, 60}, {"A4 rounded down", 209, 480, 540, 60},
                        {"A5", 148, 338, 380, 42},
                        {"A6", 105, 240, 270, 30}, {"no size known", 0, 480, 540, 60}};
  for (const Case& c : cases) {
    const PageSpacing s = SpacingForPaper(c.shortSideMm);
    EXPECT_EQ(s.left, c.left) << c.paper;
    EXPECT_EQ(s.sideReserve, c.sideReserve) << c.paper;
    EXPECT_EQ(s.graphGap, c.graphGap) << c.paper;
  }
  const PageSpacing a6 = SpacingForPaper(105);
  EXPECT_EQ(a6.graphExtra, 25);
  EXPECT_EQ(a6.bottomReserve, 60);
  EXPECT_EQ(a6.titleY, 15);
  EXPECT_EQ(a6.legendGap, 15);
  // Printable widths at 300 dpi, the sheet less 18 points each side.
  struct Page {
    const char* paper;
    double shortSideMm;
    int width, height;
  };
  for (const Page& page : {Page{"A4", 210, 2330, 3340}, Page{"A6", 105, 1090, 1570}}) {
    const PrintPageLayout p = LayoutPrintPage(page.width, page.height, kPrintGraphWidth, kPrintGraphHeight, 45, 300,
                                              45, 500, SpacingForPaper(page.shortSideMm));
    EXPECT_GT(p.graph.right - p.graph.left, page.width * 3 / 4) << page.paper;
    EXPECT_LE(p.graph.right, page.width) << page.paper;
    EXPECT_EQ(p.textLeft, p.graph.left) << page.paper;
  }
}

// Texts too wide for the paper are wrapped, never cut: every word of a
// text is on one of its rows, each row within the room, and the lines
// below a wrapped text move down by its further rows.
TEST(WavePrintLayout, TextsWiderThanTheRoomWrapAndPushTheLinesBelowThem) {
  const auto measure = [](const std::string& t) { return 10 * static_cast<int>(t.size()); };
  PageTexts texts;
  texts.title = "Real-time trace";
  texts.header1 = "File: " + std::string(45, 'n') + ".RTM";   // one word wider than the room
  texts.header2 = "Recorded: 2026/03/01 10:20:30";
  texts.legends[0] = "CH1:Motor speed:* Trigger: Rising edge, level 0 (0 [r/min])";
  texts.legends[2] = "CH3:Torque:";
  texts.span = "Span: 1000[ms]";
  texts.sampling = "Sampling: 5[ms]";
  const int room = 300;
  const PageTextRows rows = BreakPageTexts(texts, room, measure);
  const auto joined = [](const std::vector<std::string>& r, const char* between) {
    std::string all;
    for (const std::string& row : r) all += (all.empty() ? "" : between) + row;
    return all;
  };
  for (const auto* r : {&rows.title, &rows.header1, &rows.header2, &rows.legends[0], &rows.legends[2]})
    for (const std::string& row : *r) EXPECT_LE(measure(row), room) << row;
  EXPECT_EQ(rows.title, std::vector<std::string>{"Real-time trace"});
  EXPECT_EQ(joined(rows.header1, ""), texts.header1);
  EXPECT_EQ(joined(rows.legends[0], " "), texts.legends[0]);
  EXPECT_EQ(rows.legends[0].size(), 3u);
  EXPECT_TRUE(rows.legends[1].empty());
  EXPECT_EQ(BreakPageText("", room, measure), std::vector<std::string>{""});

  const PageRows counts = rows.Rows();
  EXPECT_EQ(counts.header1, 2);
  EXPECT_EQ(counts.legends[0], 3);
  EXPECT_EQ(counts.legends[1], 0);
  const int L = 40, bottom = 1000;
  const LegendLayout l = LayoutLegends(counts, bottom, L, 15);
  ASSERT_EQ(l.legends.size(), 2u);
  EXPECT_EQ(l.legends[0].textY, bottom + 15);
  EXPECT_EQ(l.legends[0].sampleY, bottom + 15 + 3 * L);  // below its last row
  EXPECT_EQ(l.legends[1].textY, bottom + 15 + 4 * L);
  EXPECT_EQ(l.spanY, bottom + 15 + 7 * L);
  EXPECT_EQ(LegendBlockHeight(counts, L, 15), 15 + 9 * L);
  const PrintPageLayout p = LayoutPrintPage(2330, 3340, 640, 503, L, 300, L, 500, {}, counts);
  EXPECT_EQ(p.header1Y, 30 + L);
  EXPECT_EQ(p.header2Y, 30 + 3 * L);
  EXPECT_EQ(p.graph.top, 5 * L + 60);
}

// A4 across at 72 dpi, its 40-point margin on the right as the printing
// context turned it, where the dialog keeps it at the bottom: the page
// keeps clear of both; an area without room keeps what was given.
TEST(WavePrintLayout, ASheetAcrossKeepsInsideItsMarginsEitherWayTurned) {
  const PrintRect sheet{0, 0, 842, 595};
  struct Case {
    PrintRect area, expected;
  } cases[] = {{{18, 18, 802, 577}, {18, 40, 802, 555}},
               {{18, 18, 824, 555}, {40, 18, 802, 555}},
               {{18, 18, 824, 577}, {18, 18, 824, 577}},
               {{400, 0, 842, 595}, {400, 0, 842, 595}}};
  for (const Case& c : cases) {
    const PrintRect r = AcrossPrintableArea(sheet, c.area);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
  }
}

TEST(WavePrintLayout, LegendTextsAreCutBeforeTheirSuffix) {
  const std::string longName = "CH3:" + std::string(50, 'x');
  EXPECT_EQ(ClipLegendText(longName), longName.substr(0, 40));
  EXPECT_EQ(ClipLegendText("CH1:Speed"), "CH1:Speed");
  // A character of two bytes at bytes 40 and 41 is left out whole.
  const std::string wide = std::string(39, 'a') + "\xC3\xA9" + "b";
  EXPECT_EQ(ClipLegendText(wide), std::string(39, 'a'));
  EXPECT_EQ(TriggerSuffix(0, "Trigger", "rising 50%"), ":");
  EXPECT_EQ(TriggerSuffix(1, "Trigger ", "rising 50%"), ":Trigger rising 50%");
}

TEST(WavePrintLayout, PagesMoveTheGraphToTheirFirstSampleAndCountTheTrace) {
  // Span 1000 ms, 10 ms samples: a page is (1000 + 10) / 10 = 101 samples.
  EXPECT_EQ(PageMoveOffset(0, 10, 1010, 1), 0);
  EXPECT_EQ(PageMoveOffset(2500, 10, 1010, 1), -250);  // page 1 starts at sample 0 wherever the screen was
  EXPECT_EQ(PageMoveOffset(2500, 10, 1010, 3), 202 - 250);
  EXPECT_EQ(PageMoveOffset(0, 0, 1010, 2), 1010);     // a sample time of 0 counts as 1
  EXPECT_EQ(PrintPageCount(300, 10, 1000), 3);
  EXPECT_EQ(PrintPageCount(301, 10, 1000), 4);
  EXPECT_EQ(PrintPageCount(0, 10, 1000), 0);
  EXPECT_EQ(PrintPageCount(300, 10, 0), 0);
}

TEST(WavePrintLayout, ThePageGraphCopiesAllButTheCursorsOfBTheLevelCursorsAndTheZoom) {
  const std::vector<int32_t>& ids = PrintCopiedDispids();
  EXPECT_EQ(ids.front(), 1);
  EXPECT_EQ(ids.back(), 322);
  std::set<int32_t> unique(ids.begin(), ids.end());
  EXPECT_EQ(unique.size(), ids.size());
  EXPECT_EQ(unique.size(), 323u + 1);  // 1..323 and the background colour
  EXPECT_TRUE(unique.count(grafel::DISPID_BackColor));
  for (int32_t id = 324; id <= 367; ++id) EXPECT_FALSE(unique.count(id)) << id;
  EXPECT_TRUE(unique.count(323));
  uint32_t color = 1;
  EXPECT_TRUE(PrintFixedColor(grafel::DISPID_AxisColor, &color));
  EXPECT_EQ(color, 0u);
  EXPECT_TRUE(PrintFixedColor(grafel::DISPID_XYTxtBkClr, &color));
  EXPECT_EQ(color, 0xFFFFFFu);
  EXPECT_FALSE(PrintFixedColor(grafel::DISPID_Y1LnCl, &color));
}

TEST(WavePrintInf, HeaderLinesAndTriggerTextsComeFromThePrintRecordOfTheKind) {
  tracetest::TraceFixture f("");
  setWaveInfForPrintFileName(0, "/traces/lift3.HIM");
  setWaveInfForPrintTimeStamp(0, "2026/03/01 10:20:30");
  setWaveInfForPrintMcnType(0, "VX-400");
  const int16_t flags[8] = {0, 1, 0, 0, 0, 0, 0, 0};
  int record[4];
  std::memcpy(record, flags, sizeof record);
  setWaveInfForPrintGraph(0, "500[ms]", "1[ms]", record, nullptr);
  setWaveInfForPrintFileName(1, "real.RTM");

  CWavePrintInf info(0);
  EXPECT_EQ(info.HeaderLine1(), "File: /traces/lift3.HIM");
  EXPECT_EQ(info.HeaderLine2(), "Recorded: 2026/03/01 10:20:30");
  EXPECT_EQ(info.HeaderLine3(), "Machine type: VX-400");
  EXPECT_EQ(info.TriggerFlag(0), 0);
  EXPECT_EQ(info.TriggerFlag(1), 1);
  EXPECT_EQ(info.SpanText(), "500[ms]");
  EXPECT_EQ(info.SamplingText(), "1[ms]");
  std::string title;
  info.LoadTitle(title);
  EXPECT_EQ(title, "Historical trace");
  info.SetKind(1);
  info.LoadTitle(title);
  EXPECT_EQ(title, "Real-time trace");
  EXPECT_EQ(CWavePrintInf(1).HeaderLine1(), "File: real.RTM");
}

}  // namespace
