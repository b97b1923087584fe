// The grid control of the lists and tables: a wxGrid that speaks the way
// the windows drive their grids. Rows and columns count the fixed ones:
// with one fixed row, row 0 is the heading and rows 1 to Rows - 1 hold the
// data; with one fixed column, column 0 is the row heading. Cell texts are
// read and written by row and column, the current cell is Row/Col, and a
// cell may carry a check box in front of its text. A heading format text
// ("|^No.|<Name    |>Value") sets the columns, their headings, alignments
// and widths at once (the width from the heading as written, blanks
// included).
//
// Events are plain callbacks run on the window thread.
#pragma once

#include <wx/grid.h>
#include <wx/timer.h>

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace platform::ui {

class FlexGridRenderer;

// The cells of a grid in virtual mode: the grid keeps no text or colour per
// cell and asks for those of the cells it draws, so a table of thousands of
// rows refreshes by redrawing what is visible. Rows and columns as the grid
// counts them (fixed ones included); data cells only.
class FlexGridSource {
 public:
  static constexpr uint32_t kDefaultColor = 0xFFFFFFFFu;
  virtual ~FlexGridSource() = default;
  virtual wxString CellText(int row, int col) const = 0;
  // Text colour 0x00BBGGRR, or kDefaultColor.
  virtual uint32_t CellColor(int /*row*/, int /*col*/) const { return kDefaultColor; }
  // The text an in-place edit left in a cell.
  virtual void SetCellText(int /*row*/, int /*col*/, const wxString& /*text*/) {}
};

// A cell's check box.
enum class CellCheck { kNone = 0, kChecked = 1, kUnchecked = 2 };

// Horizontal alignment of a column's cells.
enum class ColAlign { kLeft, kCenter, kRight };

class FlexGrid : public wxGrid {
 public:
  FlexGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
           const wxSize& size = wxDefaultSize);

  // Size, fixed rows and columns included. Fixed rows and columns are 0 or 1.
  int GetRows() const;
  void SetRows(int rows);
  int GetCols() const;
  void SetCols(int cols);
  int GetFixedRows() const { return m_fixedRows; }
  void SetFixedRows(int fixed);
  int GetFixedCols() const { return m_fixedCols; }
  void SetFixedCols(int fixed);

  // Cell texts; "" outside the grid.
  wxString GetTextMatrix(int row, int col) const;
  void SetTextMatrix(int row, int col, const wxString& text);
  // Empties every data cell and removes the check boxes; headings stay.
  void ClearTexts();

  // The current cell (a data cell); -1 when the grid has none.
  int GetRow() const;
  void SetRow(int row);
  int GetCol() const;
  void SetCol(int col);
  wxString GetText() const { return GetTextMatrix(GetRow(), GetCol()); }
  void SetText(const wxString& text) { SetTextMatrix(GetRow(), GetCol(), text); }
  // The first data row shown at the top.
  int GetTopRow() const;
  void SetTopRow(int row);

  void SetFormatString(const wxString& format);
  // Column widths in twips (1/1440 inch), as the tables give them.
  int GetColWidthTwips(int col) const;
  void SetColWidthTwips(int col, int twips);
  void SetColAlignment(int col, ColAlign align);
  void SetRowHidden(int row, bool hidden);
  bool IsRowHidden(int row) const;
  void SetColHidden(int col, bool hidden);
  bool IsColHidden(int col) const;

  CellCheck GetCellChecked(int row, int col) const;
  void SetCellChecked(int row, int col, CellCheck check);
  // Text colour of a cell and the grid's background, 0x00BBGGRR.
  void SetCellForeColor(int row, int col, uint32_t colorref);
  void SetBackColorBkg(uint32_t colorref);

  // Off: changes are not drawn until it is switched on again.
  void SetRedraw(bool redraw);
  bool GetRedraw() const { return !m_frozen; }

  // Whole rows selected by the user (data rows, in order).
  std::vector<int> GetSelectedRowList() const;

  // Cell texts may be edited in place (check boxes toggle either way).
  void SetEditable(bool editable);
  // Ends the open edit as Escape does: the cell keeps its text and no
  // onAfterEdit comes.
  void CancelCellEdit();
  // Entries ("a|b|c") of a drop-down list for the edit that starts next,
  // and the entry it opens on (-1: none); set it in onBeforeEdit. "" edits
  // the text freely.
  void SetComboList(const wxString& entries, int selected = -1) {
    m_comboList = entries;
    m_comboSelected = selected;
  }
  const wxString& GetComboList() const { return m_comboList; }
  // The entry chosen in the last drop-down edit, -1 for none.
  int GetComboIndex() const { return m_comboIndex; }

  // Virtual mode: the cells come from source (not owned, outliving the
  // grid); the size, headings, hidden rows and columns stay the grid's.
  // Set it before the size. Cell colours and check boxes of the grid are
  // not used then.
  void SetSource(FlexGridSource* source);
  // Redraws the cells shown (after the source's data changed).
  void RefreshCells();

  // Events. With onDblClick set, a double click on a cell goes there also
  // when the cell is the current one, and a single click on the current
  // cell opens its editor only after the time a double click may take.
  std::function<void()> onDblClick;
  std::function<void()> onRowColChange;
  std::function<void(int row, int col, bool* cancel)> onBeforeEdit;
  std::function<void(int row, int col)> onAfterEdit;
  // button 1 left, 2 right; shift bits 1 Shift, 2 Ctrl; the point in the grid.
  std::function<void(int button, int shift, int x, int y)> onMouseDown;

  // The row under the mouse at the last mouse-down in a cell (fixed rows
  // counted), -1 before any.
  int GetMouseRow() const { return m_mouseRow; }

  // Toggles the check box of a cell as a click on it would; false when the
  // cell has none or onBeforeEdit refused.
  bool ToggleCheck(int row, int col);

 private:
  friend class FlexGridRenderer;

  CellCheck DataCheck(int dataRow, int dataCol) const;
  bool InGrid(int row, int col) const;
  // Grid coordinates of a data cell (wx rows and columns leave the fixed
  // ones out); false for fixed cells.
  bool ToData(int row, int col, int* dataRow, int* dataCol) const;
  int PixelsFromTwips(int twips) const;
  int TwipsFromPixels(int pixels) const;
  bool CheckBoxHit(int row, int col, const wxPoint& gridPoint) const;
  void ApplyAlignment(int col);

  void OnCellLeftClick(wxGridEvent& event);
  void OnCellRightClick(wxGridEvent& event);
  void OnCellDClick(wxGridEvent& event);
  // A click on the current cell opens its editor once no second click has
  // made it a double click.
  void OnClickOnCurrentCell(wxTimerEvent& event);
  void OnSelectCell(wxGridEvent& event);
  void OnEditorShown(wxGridEvent& event);
  void OnChar(wxKeyEvent& event);
  // Asks the window about an edit of a data cell (wx coordinates) and puts
  // the editor it wants on the cell; false when the window refuses.
  bool PrepareEdit(int dataRow, int dataCol);
  void OnCellChanged(wxGridEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnMouseWheel(wxMouseEvent& event);
  bool CanScrollToward(int orient, bool towardEnd) const;

  int m_fixedRows = 1;
  int m_fixedCols = 1;
  bool m_frozen = false;
  bool m_editable = false;
  wxString m_comboList;
  int m_comboSelected = -1;
  wxString m_activeComboList;
  int m_comboIndex = -1;
  bool m_editPrepared = false;  // the edit starting now has its editor on the cell already
  int m_mouseRow = -1;
  wxTimer m_currentCellClick;  // runs from a click on the current cell until its editor opens
  wxGridCellCoords m_clickedCell;
  int m_wheelRest = 0;  // a wheel turn too small for a line yet, passed on to the window around
  std::map<int, ColAlign> m_alignments;
  std::map<std::pair<int, int>, CellCheck> m_checks;  // by data row and column
};

}  // namespace platform::ui
