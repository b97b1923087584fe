/*
 * Works out where the sheet's controls go, how the printed listing is paged, and the texts of the
 * station list. LayoutSheet places the row below the tabs from the right margin leftwards: button,
 * then station list, then its label, each ending a margin left of the one before. ButtonRowPacker
 * does the same for controls added one at a time: Start must come first, and each Add call takes
 * its rectangle left of the running right edge and moves that edge on. StationEntryText writes the
 * "No." prefix that ConnectionOfEntry reads back, and BuildStationList builds its texts with it.
 */
#include "paramedit/core/sheetlayout.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "paramedit/core/paramids.h"
#include "parvio/connectedset.h"

namespace paramedit {

namespace {
constexpr int kSheetMargin = 8;
constexpr int kRowTopFromBottom = 28;
constexpr int kRowBottomFromBottom = 8;
constexpr int kLabelDrop = 4;
constexpr int kTabBottomFromBottom = 36;
constexpr int kPageInsetX = 12;
constexpr int kPageTop = 29;
constexpr int kPageBottomFromBottom = 40;
constexpr int kRowTopBelowTabs = 7;
constexpr int kLabelFallbackWidth = 130;

// Printed listing: a 24 mm margin, 18 points of heading room and 13 points
// a line.
constexpr double kPrintMarginMm = 24.0;
constexpr double kMmPerInch = 25.4;
constexpr double kPointsPerInch = 72.0;
constexpr double kPrintHeadingPoints = 18.0;
constexpr double kPrintLinePoints = 13.0;
}  // namespace

// Worked example: cx 400, cy 300, button 80 and list 100 wide give button {312,272,392,292}, list
// {204,272,304,292} and a label ending at 196, 4 pixels lower. The tab and page rectangles depend
// only on cx and cy.
SheetPlacement LayoutSheet(int cx, int cy, const SheetRow& row) {
  SheetPlacement p;
  int right = cx - kSheetMargin;
  const int top = cy - kRowTopFromBottom;
  const int bottom = cy - kRowBottomFromBottom;
  if (row.buttonWidth > 0) {
    p.button = {right - row.buttonWidth, top, right, bottom};
    right = p.button.left - kSheetMargin;
  }
  if (row.comboWidth > 0) {
    p.combo = {right - row.comboWidth, top, right, bottom};
    right = p.combo.left - kSheetMargin;
  }
  // The label is the last control of the row, so the right edge is not moved past it.
  if (row.labelWidth > 0) {
    p.label = {right - row.labelWidth, top + kLabelDrop, right, bottom + kLabelDrop};
  }
  p.tab = {kSheetMargin, kSheetMargin, cx - kSheetMargin, cy - kTabBottomFromBottom};
  p.page = {kPageInsetX, kPageTop, cx - kPageInsetX, cy - kPageBottomFromBottom};
  return p;
}

Size ClampViewSize(Size size) {
  if (size.cx < kMinViewWidth) size.cx = kMinViewWidth;
  if (size.cy < kMinViewHeight) size.cy = kMinViewHeight;
  return size;
}

void ButtonRowPacker::Start(int tabRight, int tabBottom) {
  m_nextRight = tabRight;
  m_rowTop = tabBottom + kRowTopBelowTabs;
}

Rect ButtonRowPacker::AddButton(int textExtent) {
  // A negative extent means no device context, so kButtonFallbackWidth is used instead of the
  // text's width.
  const int width = textExtent < 0 ? kButtonFallbackWidth : textExtent + kButtonTextMargin;
  Rect r{m_nextRight - width, m_rowTop, m_nextRight, m_rowTop + kButtonHeight};
  m_nextRight -= width + kButtonGap;
  return r;
}

Rect ButtonRowPacker::AddStationCombo() {
  Rect r{m_nextRight - kStationComboWidth, m_rowTop, m_nextRight, m_rowTop + kStationComboDropHeight};
  // No gap is left after the list, so the label added next ends at the list's left edge.
  m_nextRight -= kStationComboWidth;
  return r;
}

Rect ButtonRowPacker::AddStationLabel(int labelWidth, int labelHeight) {
  // Without a device context the label gets a fixed width and a height of 0.
  if (labelWidth < 0) {
    labelWidth = kLabelFallbackWidth;
    labelHeight = 0;
  }
  const int top = m_rowTop + kLabelDrop;
  return Rect{m_nextRight - labelWidth, top, m_nextRight, top + labelHeight};
}

// Worked example: 278 mm gives 254 mm, or 720 points; (720 − 18) / 13 = 54, less one is 53 lines.
// The cast truncates toward zero.
int LinesPerPage(double printableHeightMm) {
  const double points = (printableHeightMm - kPrintMarginMm) / kMmPerInch * kPointsPerInch;
  return static_cast<int>((points - kPrintHeadingPoints) / kPrintLinePoints) - 1;
}

int PageCount(int lines, int headerLines, int linesPerPage) {
  // Guards the division below; a page count of at least one is returned.
  if (linesPerPage <= 0) return 1;
  const int total = lines + headerLines;
  // Rounds up: 100 lines plus 6 header lines at 53 a page give 158 / 53 = 2 pages.
  return (total + linesPerPage - 1) / linesPerPage;
}

std::string StationEntryText(int connection, const std::string& stationText, const std::string& name) {
  char text[128];
  std::snprintf(text, sizeof text, "No.%2d[%3s] %s", connection, stationText.c_str(), name.c_str());
  return text;
}

int ConnectionOfEntry(const std::string& text) {
  // atoi skips the space that %2d puts before a one-digit number and stops at '['.
  if (text.size() <= 3 || text.compare(0, 3, "No.") != 0) return 0;
  return std::atoi(text.c_str() + 3);
}

StationList BuildStationList(CConnectedSetData& connections) {
  StationList list;
  list.current = connections.getConnectionNo();
  // Skips connections whose record cannot be read, that have no station number or that are not
  // enabled; texts and connections are pushed together, so an index means the same entry in both.
  for (int n = 1; n <= kConnectionCount; ++n) {
    stConnectedSet record{};
    if (connections.getInformation(n, &record) != 0) continue;
    if (record.stationNo == 0 || !record.enabled) continue;
    char station[16] = "";
    connections.getStringOfIDNumber(record.stationNo, station);
    // Cuts the name at kConnectionNameChars so it is read as a terminated string.
    record.name[kConnectionNameChars] = '\0';
    list.texts.push_back(StationEntryText(n, station, record.name));
    list.connections.push_back(n);
  }
  // selected stays -1 when the current connection was skipped above.
  for (size_t i = 0; i < list.connections.size(); ++i)
    if (list.connections[i] == list.current) {
      list.selected = static_cast<int>(i);
      break;
    }
  return list;
}

}  // namespace paramedit
