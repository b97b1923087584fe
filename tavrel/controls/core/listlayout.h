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
#include "controlsids.h"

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
  int bodyPoints = kPrintFontPoints;  // the size the lines print in
  int columns = 0;      // characters that fit between the side margins
  int headerBlock = 0;  // title, rules and sub-titles on page 1
  int headingBand = 0;  // a one-row section heading between two rules
  int top = 0;          // text area, as distances from the page's edges
  int bottom = 0;
  int left = 0;
  int right = 0;
  int linesFirst = 0;  // rows on page 1 (N1) and on the pages after it (N2)
  int linesLater = 0;
  // False when not even one line fits a page: nothing can be printed.
  bool Usable() const { return linesFirst >= 1 && linesLater >= 1 && columns >= 1; }
  int TextWidth() const { return metrics.pageWidth - left - right; }
  // The band of a heading of the given rows.
  int HeadingBand(int rows) const { return headingBand + (rows - 1) * metrics.lineHeight; }
};

Font BodyFont(int points = kPrintFontPoints);
Font HeaderFont();

// Measures the two fonts on the target; leaves the body font selected.
PrintMetrics MeasureList(Canvas& canvas, int pageWidth, int pageHeight, int bodyPoints = kPrintFontPoints);
// The layout of a listing whose title and sub-titles take a row each.
ListLayout LayoutList(const PrintMetrics& metrics);

// One printed row of a section: a whole line, or a part of a line too wide
// for the paper.
struct ListRow {
  std::string text;
  bool startsLine = true;  // false: a wrapped line's continuation
  friend bool operator==(const ListRow&, const ListRow&) = default;
};

// A listing's texts as the rows they print in, each as wide as the text
// area at most.
struct ListRows {
  std::vector<std::string> title;  // header font; empty: no title
  bool dateApart = false;          // the date on a row of its own above the title
  std::array<std::vector<std::string>, kSubTitleCount> subTitles;  // at least one row each
  std::vector<std::vector<std::string>> headings;  // at least one row each
  std::vector<std::vector<ListRow>> sections;
};

// A run of rows of one section on a page.
struct ListSlice {
  int section = 0;
  int firstRow = 0;
  int rowCount = 0;
  bool sectionEnds = false;  // the section's last row is on this page
  friend bool operator==(const ListSlice&, const ListSlice&) = default;
};
using ListPage = std::vector<ListSlice>;

// Splits sections of the given rows into pages. A page holds at most N rows
// counted over all its sections, each later section costing a row more than
// its heading band's rows, so that nothing reaches the foot; a section that
// does not fit goes on at the top of the next page under its heading
// again. A wrapped line stays on one page unless it is longer than a page.
// Empty when the layout is not usable.
std::vector<ListPage> PaginateRows(const ListLayout& layout, const ListRows& rows);
// The same for sections of one-row lines under one-row headings.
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
  PrintTime printed;  // when printing started
};

// A listing laid out on a page: the body font's size, every text broken
// into rows that fit the text area, and the pages.
struct FittedList {
  ListLayout layout;
  ListRows rows;
  std::vector<ListPage> pages;
};

// The largest size from largest down to smallest in a fixed-pitch font
// (font gives it at a size) in which every text is at most width wide; the
// smallest when none is. Leaves that size selected.
int FittingSize(Canvas& canvas, int width, const std::vector<std::string>& texts, Font (*font)(int points),
                int largest, int smallest);
// The texts of one table (a heading and its lines) as rows of at most width
// in the canvas's current font, one vector of rows per text: when a text is
// too wide, every text that reaches past one column common to the table's
// texts is cut there, where there is one (the column whose rows are the
// most even, so that a unit stays on its value's row), and what follows
// the cut, while still too wide, at further common columns, so that what
// stood in one column stays in one column on every line however many rows
// a text takes; it wraps between words elsewhere.
std::vector<std::vector<std::string>> FoldTable(Canvas& canvas, int width, const std::vector<std::string>& texts);

// Lays a listing out on a page of the given size (0.1 mm): in the body
// font when its widest line fits, else in the largest smaller size down to
// the smallest readable one in which it fits; what fits in none is wrapped,
// the lines and heading of a section at one common column where they can
// be, so that their columns stay one above the other. No text is wider than
// the text area.
FittedList FitList(Canvas& canvas, int pageWidth, int pageHeight, const ListDocument& document);

// Draws page pageIndex (0-based) of a fitted listing. The canvas is in
// 0.1 mm with the page's top-left corner at the origin.
void DrawListPage(Canvas& canvas, const FittedList& list, const ListDocument& document, size_t pageIndex);

// Tabs become blanks up to the next stop of tabChars characters.
std::string ExpandTabs(std::string_view line, int tabChars);
// Characters (not bytes) of a UTF-8 text.
int CharCount(std::string_view text);

}  // namespace controls
