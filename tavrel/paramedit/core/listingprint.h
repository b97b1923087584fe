// The parameter listing printout without a printer: the page geometry in
// twips, the page count, which print lines a page takes, and the drawing of
// one page through a canvas. The lines come from the library's print block
// (a listing of the set, or a comparison that the compare page fills in).
//
// The geometry is the one of a twips mapping with y growing upwards (down
// the page is a smaller, negative y); the canvas is drawn in twips with y
// growing downwards, so every y is drawn negated.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "controls/core/canvas.h"
#include "paramids.h"
#include "parvio/printlines.h"

namespace paramedit {

inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kListingSideMargin = 453;
inline constexpr int kListingTopMargin = 680;
inline constexpr int kListingPitch = 260;
inline constexpr int kListingTextIndent = 100;
inline constexpr int kListingHeaderLines = 7;  // heading lines of page 1 (the view's header line count)
inline constexpr int kListingFontTenths = 1400;
inline constexpr int kListingFontPoints = 9;   // what 1,400 tenths come to in the twips mapping
inline constexpr int kListingSeparatorEvery = 5;
inline constexpr int kListingColumnGap = 600;  // between columns of the short listing

inline constexpr uint32_t kTxtListingFile = 15465;
inline constexpr uint32_t kTxtListingData = 15466;
inline constexpr uint32_t kTxtListingDataName = 15468;
inline constexpr uint32_t kTxtListingModel = 15494;

// The page rectangle P and the printable size, in twips (y up: top and
// bottom are negative).
struct ListingGeometry {
  int width = 0;   // W
  int height = 0;  // H (negative)
  int left = 0, top = 0, right = 0, bottom = 0;
  int TextX() const { return left + kListingTextIndent; }
};
ListingGeometry ListingGeometryFor(int printableWidthMm, int printableHeightMm);

// Lines per page of the sheet view's page count, from the printable height.
int SheetLinesPerPage(int printableHeightMm);
// Pages of a listing of lineCount lines: (lines + header lines) / lines per
// page, rounded up; at least 1.
int ListingPageCount(int lineCount, int printableHeightMm);

// The listing laid out for the page: the size it prints in, and every text
// as rows no wider than the page's text, so that nothing runs past the
// sheet's edge. A print line too wide for the page prints smaller, down to
// the smallest readable size, and what still does not fit wraps, the
// column heading and every line at one common column, so that values stay
// under their column's heading.
struct ListingRow {
  enum Kind {
    kLine,          // a print line, or its first row
    kContinuation,  // the further rows of a wrapped line
    kEmpty,         // an empty print line (a group break)
    kPad,           // nothing: a wrapped line starts on the next page whole
  };
  Kind kind = kLine;
  std::string text;
};
struct ListingLayout {
  int points = kListingFontPoints;
  int pitch = kListingPitch;
  int textHeight = 0;                              // the font's: separators lie between rows
  int headerPitches = kListingHeaderLines;         // page 1's heading block
  std::vector<std::string> headingTexts;           // page 1's heading, in rows
  std::vector<std::string> heading{std::string()};  // the column heading's rows
  std::vector<ListingRow> rows;
  int HeadingRows() const { return std::max<int>(1, static_cast<int>(heading.size())); }
  // Rows a group break takes: its empty lines, and a row more for each
  // further row of the column heading it repeats.
  int BreakRows() const { return kPrintGroupBreakLines + HeadingRows() - 1; }
};

// Print lines a page can take (L): page 1 is seven pitches shorter. With a
// layout: its rows, in its pitch, below its heading block and column
// heading.
int ListingLinesOnPage(const ListingGeometry& geometry, int page, const ListingLayout& layout = {});
// The first and last print line (1-based) page n looks at.
struct LineRange {
  int first = 0;
  int last = 0;
};
LineRange ListingLineRange(const ListingGeometry& geometry, int page, int lineCount, const ListingLayout& layout = {});

// What one print job prints: the print block, and the heading of page 1.
// A comparison (the compare page fills the block and these texts) prints
// the comparison heading.
struct ListingJob {
  std::unique_ptr<stParaPrintBlock> block = std::make_unique<stParaPrintBlock>();
  bool comparison = false;
  std::string title;          // file name and extension of the set's path
  std::string modelName;      // the set's drive model
  std::string compareSource;  // comparison: file name of the other side
  std::string compareText;    // comparison: what the other side is
  std::string stamp;          // date and time printed at the top
  int LineCount() const;
  // The short listing printed in columns side by side (the block's
  // column-print flag, which the view sets).
  bool InColumns() const { return block->ownerField != 0; }
  // Print line i (1-based), "" outside the block.
  std::string Line(int i) const;
  std::string Heading() const;
};

// Columns side by side of a listing printed in columns: as many as the
// page is wide for the column heading and the gap; at least 1.
int ListingColumnCount(const ListingGeometry& geometry, int headingWidth);
// Pages of a listing printed in columns, the heading measured on the
// canvas in the listing font. Each page goes on where the one before
// stopped, so a group break (which takes no row) never prints a line twice.
int ListingColumnPageCount(controls::Canvas& canvas, const ListingGeometry& geometry, const ListingJob& job);

// The texts of page 1's heading, formatted.
std::vector<std::string> ListingHeadingTexts(const ListingJob& job);

// The job's listing laid out on the page, measured on the canvas (in
// twips). A listing in columns keeps the listing font.
ListingLayout FitListing(controls::Canvas& canvas, const ListingGeometry& geometry, const ListingJob& job);
// Pages of a laid-out listing (not in columns); at least 1.
int ListingRowPageCount(const ListingGeometry& geometry, const ListingLayout& layout);

// Draws page (1-based) of pages through the canvas, in twips.
void DrawListingPage(controls::Canvas& canvas, const ListingGeometry& geometry, const ListingJob& job,
                     const ListingLayout& layout, int page, int pages);
// The same, laid out on the canvas first.
void DrawListingPage(controls::Canvas& canvas, const ListingGeometry& geometry, const ListingJob& job, int page,
                     int pages);

// The listing font: fixed pitch.
controls::Font ListingFont(int points = kListingFontPoints);

}  // namespace paramedit
