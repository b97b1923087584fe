// The arithmetic of the parameter-editing sheet: where its tab control, its
// row of command buttons, the station list and the active page go, how the
// view limits its size, how the printed listing is cut into pages, and the
// texts of the station list.
#pragma once

#include <string>
#include <vector>

#include "paramedit/core/geometry.h"

class CConnectedSetData;

namespace paramedit {

// The controls of the row below the tabs, as Layout finds them; a width of
// 0 is a control that is not there.
struct SheetRow {
  int buttonWidth = 0;  // the button of the last slot
  int comboWidth = 0;   // the station list
  int labelWidth = 0;   // its label
};

struct SheetPlacement {
  Rect button;
  Rect combo;
  Rect label;
  Rect tab;
  Rect page;
};

// Places the row, the tab control and the active page for a sheet of cx by
// cy pixels (sheet client coordinates).
SheetPlacement LayoutSheet(int cx, int cy, const SheetRow& row);

// The view is never laid out smaller than 300 by 150.
Size ClampViewSize(Size size);

// Packs controls into the row from the right as they are added.
class ButtonRowPacker {
 public:
  // The row starts at the first control: right edge and bottom of the tab
  // control relative to the sheet window.
  bool Started() const { return m_rowTop > 0; }
  void Start(int tabRight, int tabBottom);
  // A command button of that text extent (negative: no device context).
  Rect AddButton(int textExtent);
  // The station list and then its label (label extent negative: no device
  // context); the list's rectangle includes its drop-down part.
  Rect AddStationCombo();
  Rect AddStationLabel(int labelWidth, int labelHeight);
  int RowTop() const { return m_rowTop; }
  int NextRight() const { return m_nextRight; }

 private:
  int m_rowTop = 0;
  int m_nextRight = 0;
};

// Lines of a printed page whose printable area is that many millimetres
// high, and the pages of a listing of that many lines.
int LinesPerPage(double printableHeightMm);
int PageCount(int lines, int headerLines, int linesPerPage);

// One entry of the station list: "No.%2d[%3s] %s".
std::string StationEntryText(int connection, const std::string& stationText, const std::string& name);
// The connection number of an entry: the number after "No."; 0 for a text
// that has none.
int ConnectionOfEntry(const std::string& text);

struct StationList {
  std::vector<std::string> texts;
  std::vector<int> connections;
  int selected = -1;  // index of the current connection, -1 when not listed
  int current = 0;    // the current connection of the file
};
// The connections in use that have a station, from a connection file
// already read, and which of them is the current one.
StationList BuildStationList(CConnectedSetData& connections);

}  // namespace paramedit
