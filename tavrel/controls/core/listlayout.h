// The list printer's pages without a printer: the layout arithmetic in
// 0.1 mm, the split of a listing's sections into pages, and the drawing of
// one page through a canvas. Copies and their collation are the print
// system's: any page can be drawn again.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"

namespace controls {

// What the page and the printer's fonts measure, in 0.1 mm.
struct PrintMetrics {
  int pageWidth = 0;
  int pageHeight = 0;
  int lineHeight = 0;        // body font: character height plus external leading
  int charWidth = 0;         // body font: average character width
  int headerLineHeight = 0;  // header font: character height plus external leading
};

struct ListLayout {
  PrintMetrics metrics;
  int columns = 0;      // characters that fit between the side margins
  int headerBlock = 0;  // title, rules and sub-titles on page 1
  int headingBand = 0;  // a section's heading between two rules
  int top = 0;          // text area, as distances from the page's edges
  int bottom = 0;
  int left = 0;
  int right = 0;
  int linesFirst = 0;  // lines on page 1 (N1) and on the pages after it (N2)
  int linesLater = 0;
  // False when not even one line fits a page: nothing can be printed.
  bool Usable() const { return linesFirst >= 1 && linesLater >= 1 && columns >= 1; }
};

Font BodyFont();
Font HeaderFont();

// Measures the two fonts on the target; leaves the body font selected.
PrintMetrics MeasureList(Canvas& canvas, int pageWidth, int pageHeight);
ListLayout LayoutList(const PrintMetrics& metrics);

// A run of lines of one section on a page.
struct ListSlice {
  int section = 0;
  int firstLine = 0;
  int lineCount = 0;
  bool sectionEnds = false;  // the section's last line is on this page
  friend bool operator==(const ListSlice&, const ListSlice&) = default;
};
using ListPage = std::vector<ListSlice>;

// Splits sections of the given line counts into pages. A page holds at most
// N lines counted over all its sections, each later section costing the two
// rows of its heading band, so that nothing reaches the foot; a section that
// does not fit goes on at the top of the next page under its heading again.
// Empty when the layout is not usable.
std::vector<ListPage> PaginateList(const ListLayout& layout, const std::vector<int>& sectionLines);

struct PrintTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};
std::string FormatPrintTime(const PrintTime& time);

// Everything one listing prints.
struct ListDocument {
  std::string title;
  std::array<std::string, 3> subTitles;
  std::vector<std::string> headings;             // one per section
  std::vector<std::vector<std::string>> sections;  // the lines of each section
  int separatorInterval = 0;                      // lines between thin rules; 0: none
  PrintTime printed;
};

std::vector<int> SectionLineCounts(const ListDocument& document);

// Draws page pageIndex (0-based) of pages. The canvas is in 0.1 mm with the
// page's top-left corner at the origin.
void DrawListPage(Canvas& canvas, const ListLayout& layout, const ListDocument& document,
                  const std::vector<ListPage>& pages, size_t pageIndex);

// Tabs become blanks up to the next stop of tabChars characters.
std::string ExpandTabs(std::string_view line, int tabChars);
// Characters (not bytes) of a UTF-8 text.
int CharCount(std::string_view text);

}  // namespace controls
