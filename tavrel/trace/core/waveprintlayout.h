// The arithmetic of a printed trace page, in the printer's device units:
// where the graph, the header lines, the legends, the trailer lines and the
// page number go, how a page maps to a time window of the graph, how many
// pages a trace takes, and which graph properties the page's graph copies
// from the one on the screen.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace trace {

inline constexpr int kPrintLeft = 480;          // text column and graph's left edge
inline constexpr int kPrintGraphExtra = 50;     // the graph's frame is this much wider
inline constexpr int kPrintSideReserve = 540;   // of the page width, not given to the graph
inline constexpr int kPrintBottomReserve = 120; // of the page height, besides a line and the page number
inline constexpr int kPrintTitleY = 30;
inline constexpr int kPrintGraphGap = 60;       // between the header lines and the graph
inline constexpr int kPrintLegendGap = 30;      // between the graph and the first legend
inline constexpr size_t kLegendBytes = 40;
// The size the page's graph is laid out at, whatever the size of the graph
// on the screen: a page looks the same from a small window as from a large
// one. Only graphs placed lower than its height holds make it taller.
inline constexpr int kPrintGraphWidth = 640;
inline constexpr int kPrintGraphHeight = 503;
// Graphs placed far down make the page's graph taller, up to this.
inline constexpr int kPrintGraphMaxHeight = 4000;

// A graph as its window placed it, in the graph's design units: its
// reference line (YnBias), its height in divisions (YnAmplitude) and, for
// an analog graph, the upper and lower end of its scale (AxisYnPScale,
// AxisYnNScale).
struct PlacedGraph {
  int32_t bias = 0;
  int32_t amplitude = 1;
  bool digital = false;
  float upper = 0, lower = 0;
};
// The height the page's graph is laid out at: kPrintGraphHeight, or more
// where a taller window placed graphs lower, so that every graph, its
// labels and the time labels below them lie inside it. textTenths: the
// graph's axis text size in tenths of a point; middleOnLine: the graph
// puts the middle of a scale of both signs on the reference line
// (ScaleThrx 0), else its zero.
int PrintGraphHeight(const std::vector<PlacedGraph>& graphs, int32_t textTenths, bool middleOnLine);

// The page's fixed distances, in device units: those above on A4 and
// larger papers.
struct PageSpacing {
  int left = kPrintLeft;
  int sideReserve = kPrintSideReserve;
  int graphExtra = kPrintGraphExtra;
  int bottomReserve = kPrintBottomReserve;
  int titleY = kPrintTitleY;
  int graphGap = kPrintGraphGap;
  int legendGap = kPrintLegendGap;
};
inline constexpr double kA4ShortSideMm = 210;
// The spacing on a sheet whose shorter side is shortSideMm: A4's where that
// is A4's or more; on a smaller paper every distance shrinks with the
// paper, so that the graph keeps most of its width.
PageSpacing SpacingForPaper(double shortSideMm);

// How many rows each text of the page takes: one, or more where a text
// wider than the paper is wrapped.
struct PageRows {
  int title = 1, header1 = 1, header2 = 1;
  std::array<int, 8> legends{};  // 0: the channel has no legend
  int span = 1, sampling = 1;
};
// One row each, and a legend for each named channel.
PageRows NamedRows(const std::array<std::string, 8>& names);

struct PrintRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The printable area of a sheet printed across, inside sheet (both in
// device units). The print system may give the margins of such a sheet
// turned with the paper or as they are upright, and its dialog and its
// printing context do not always agree: each side keeps the largest margin
// either reading can give it (its own or a neighbour's), so that every
// mark, the page number included, lies inside the printable area of both.
PrintRect AcrossPrintableArea(const PrintRect& sheet, const PrintRect& area);

struct PrintPageLayout {
  double scale = 1;        // graph design units to device units
  PrintRect graph;         // where the graph is drawn and framed
  int textLeft = 0;        // the column the page's texts start in
  int titleY = 0, header1Y = 0, header2Y = 0;
  int pageTextX = 0, pageTextY = 0;
};

// pageWidth/pageHeight: the printable page (HORZRES, VERTRES); graphWidth/
// graphHeight: the graph's design size (Haba, Takasa); lineHeight: of a
// header line; pageTextWidth/Height: of the page number text; legendHeight:
// what the legends and the span and sampling lines take below the graph
// (LegendBlockHeight). The graph is scaled to the room the header lines
// above it (rows.title, header1 and header2 rows), the legends below it and
// the page number leave on the page.
PrintPageLayout LayoutPrintPage(int pageWidth, int pageHeight, int graphWidth, int graphHeight, int lineHeight,
                                int pageTextWidth, int pageTextHeight, int legendHeight,
                                const PageSpacing& spacing = {}, const PageRows& rows = {});

// "- %4d/%4d -".
std::string PageNumberText(int page, int pageCount);

// Legends below the graph: one per channel with legend rows, the first at
// the graph's bottom + the legend gap (one line lower when channel 1 has
// none), each followed by a sample line one line below its last row; then
// the span and sampling lines two and three lines after the last.
struct LegendLine {
  int channel = 0;   // 0..7
  int textY = 0;     // of its first row
  int sampleY = 0;   // the top of the text line the sample is centred in
};
struct LegendLayout {
  std::vector<LegendLine> legends;
  int spanY = 0, samplingY = 0;
};
LegendLayout LayoutLegends(const PageRows& rows, int graphBottom, int lineHeight, int legendGap = kPrintLegendGap);
// From the graph's bottom to the bottom of the sampling line's last row.
int LegendBlockHeight(const PageRows& rows, int lineHeight, int legendGap = kPrintLegendGap);

// The page's texts, and each as the rows it prints in: a text wider than
// the room is wrapped between words, a word wider than the room between
// characters, so that every text prints whole.
struct PageTexts {
  std::string title, header1, header2, span, sampling;
  std::array<std::string, 8> legends;  // empty: the channel has no legend
};
struct PageTextRows {
  std::vector<std::string> title, header1, header2, span, sampling;
  std::array<std::vector<std::string>, 8> legends;
  PageRows Rows() const;
};
// measure: a text's width in the page's font.
PageTextRows BreakPageTexts(const PageTexts& texts, int room, const std::function<int(const std::string&)>& measure);
// One text as its rows, at least one.
std::vector<std::string> BreakPageText(const std::string& text, int room,
                                       const std::function<int(const std::string&)>& measure);

// A legend text cut to 40 bytes without splitting a character.
std::string ClipLegendText(const std::string& text);
// ":" for a channel without a trigger flag, else ":" + the trigger word and
// the channel's trigger condition.
std::string TriggerSuffix(int16_t flag, const std::string& triggerWord, const std::string& condition);

// The relative move of the graph that puts page (1-based) at the left edge:
// samples per page x (page - 1) - the sample now at the left edge. A sample
// time below 1 is taken as 1.
int32_t PageMoveOffset(int32_t axisXOffset, int32_t sampleTime, int32_t pageWidth, int page);
// ceil(samples x sampleTime / span); 0 without samples.
int PrintPageCount(uint32_t samples, int32_t sampleTime, int32_t span);

// DISPIDs of the properties a page's graph takes from the screen's, in the
// order they are copied; the cursors of B, the level cursors, the data
// extremes and the zoom settings are not among them.
const std::vector<int32_t>& PrintCopiedDispids();
// Properties the page's graph gets a fixed value for instead: black axes,
// white text background.
bool PrintFixedColor(int32_t dispid, uint32_t* color);

}  // namespace trace
