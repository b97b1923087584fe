#include "flexgrid.h"

#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/tokenzr.h>

#include <algorithm>

namespace platform::ui {

namespace {

constexpr int kTwipsPerInch = 1440;
constexpr int kCellPadding = 8;      // pixels beside a heading's text
constexpr int kEmptyFixedWidth = 16;  // a fixed column without a heading
constexpr int kBoxGap = 4;            // between a check box and the text
constexpr int kDoubleClickMs = 400;   // when the system does not say how long a double click may take

wxColour FromColorref(uint32_t c) { return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

int WxAlign(ColAlign a) {
  switch (a) {
    case ColAlign::kCenter: return wxALIGN_CENTRE;
    case ColAlign::kRight: return wxALIGN_RIGHT;
    default: return wxALIGN_LEFT;
  }
}

int ShiftBits(const wxGridEvent& e) { return (e.ShiftDown() ? 1 : 0) | (e.ControlDown() ? 2 : 0); }

}  // namespace

// Draws a cell's check box, when it has one, in front of its text.
class FlexGridRenderer : public wxGridCellStringRenderer {
 public:
  explicit FlexGridRenderer(const FlexGrid* owner) : m_owner(owner) {}

  void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
            bool isSelected) override {
    wxGridCellRenderer::Draw(grid, attr, dc, rect, row, col, isSelected);
    wxRect textRect = rect;
    CellCheck check = m_owner->DataCheck(row, col);
    if (check != CellCheck::kNone) {
      wxSize box = wxRendererNative::Get().GetCheckBoxSize(&grid);
      wxRect boxRect(rect.x + 2, rect.y + (rect.height - box.y) / 2, box.x, box.y);
      wxRendererNative::Get().DrawCheckBox(&grid, dc, boxRect, check == CellCheck::kChecked ? int{wxCONTROL_CHECKED} : 0);
      textRect.x += box.x + kBoxGap;
      textRect.width -= box.x + kBoxGap;
    }
    SetTextColoursAndFont(grid, attr, dc, isSelected);
    // A grid without the focus marks its selection in a light grey, on
    // which the white selection text cannot be read: the cell keeps its own.
    if (isSelected && !grid.HasFocus()) dc.SetTextForeground(attr.GetTextColour());
    int horiz = wxALIGN_LEFT, vert = wxALIGN_CENTRE;
    attr.GetAlignment(&horiz, &vert);
    textRect.Deflate(2, 0);
    grid.DrawTextRectangle(dc, grid.GetCellValue(row, col), textRect, horiz, vert);
  }

  wxSize GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) override {
    wxSize size = wxGridCellStringRenderer::GetBestSize(grid, attr, dc, row, col);
    if (m_owner->DataCheck(row, col) != CellCheck::kNone)
      size.x += wxRendererNative::Get().GetCheckBoxSize(&grid).x + kBoxGap;
    return size;
  }

  wxGridCellRenderer* Clone() const override { return new FlexGridRenderer(m_owner); }

 private:
  const FlexGrid* m_owner;
};

namespace {

// The table of a grid in virtual mode: sizes and headings of its own, cells
// from the source.
class SourceTable : public wxGridTableBase {
 public:
  SourceTable(const FlexGrid* grid, FlexGridSource* source, int rows, int cols,
              std::vector<wxString> colLabels)
      : m_grid(grid), m_source(source), m_rows(rows), m_cols(cols), m_colLabels(std::move(colLabels)) {
    m_colLabels.resize(cols);
  }

  int GetNumberRows() override { return m_rows; }
  int GetNumberCols() override { return m_cols; }
  wxString GetValue(int row, int col) override {
    return m_source->CellText(row + m_grid->GetFixedRows(), col + m_grid->GetFixedCols());
  }
  void SetValue(int row, int col, const wxString& value) override {
    m_source->SetCellText(row + m_grid->GetFixedRows(), col + m_grid->GetFixedCols(), value);
  }
  wxString GetRowLabelValue(int) override { return {}; }
  wxString GetColLabelValue(int col) override {
    return col >= 0 && col < static_cast<int>(m_colLabels.size()) ? m_colLabels[col] : wxString();
  }
  void SetColLabelValue(int col, const wxString& label) override {
    if (col >= 0 && col < static_cast<int>(m_colLabels.size())) m_colLabels[col] = label;
  }

  wxGridCellAttr* GetAttr(int row, int col, wxGridCellAttr::wxAttrKind kind) override {
    wxGridCellAttr* base = wxGridTableBase::GetAttr(row, col, kind);
    // Only the merged attribute the grid draws and edits with takes the
    // source's colour. A request for the cell's own attribute is one that
    // the grid means to change (its editor, for one): it must get the
    // stored attribute, not a copy that is thrown away.
    if (kind != wxGridCellAttr::Any) return base;
    const uint32_t color = m_source->CellColor(row + m_grid->GetFixedRows(), col + m_grid->GetFixedCols());
    if (color == FlexGridSource::kDefaultColor) return base;
    wxGridCellAttr* attr = base ? base->Clone() : new wxGridCellAttr;
    if (base) base->DecRef();
    attr->SetTextColour(wxColour(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    return attr;
  }

  bool AppendRows(size_t count) override { return Grow(true, m_rows, count); }
  bool InsertRows(size_t, size_t count) override { return Grow(true, m_rows, count); }
  bool DeleteRows(size_t pos, size_t count) override { return Shrink(true, m_rows, pos, count); }
  bool AppendCols(size_t count) override {
    m_colLabels.resize(m_cols + count);
    return Grow(false, m_cols, count);
  }
  bool InsertCols(size_t, size_t count) override { return AppendCols(count); }
  bool DeleteCols(size_t pos, size_t count) override {
    if (!Shrink(false, m_cols, pos, count)) return false;
    m_colLabels.resize(m_cols);
    return true;
  }

 private:
  bool Grow(bool rows, int& size, size_t count) {
    size += static_cast<int>(count);
    Notify(rows ? wxGRIDTABLE_NOTIFY_ROWS_APPENDED : wxGRIDTABLE_NOTIFY_COLS_APPENDED, static_cast<int>(count), 0);
    return true;
  }
  bool Shrink(bool rows, int& size, size_t pos, size_t count) {
    if (pos >= static_cast<size_t>(size)) return false;
    count = std::min(count, static_cast<size_t>(size) - pos);
    size -= static_cast<int>(count);
    Notify(rows ? wxGRIDTABLE_NOTIFY_ROWS_DELETED : wxGRIDTABLE_NOTIFY_COLS_DELETED, static_cast<int>(pos),
           static_cast<int>(count));
    return true;
  }
  void Notify(int id, int a, int b) {
    if (!GetView()) return;
    wxGridTableMessage message(this, id, a, b);
    GetView()->ProcessTableMessage(message);
  }

  const FlexGrid* m_grid;
  FlexGridSource* m_source;
  int m_rows;
  int m_cols;
  std::vector<wxString> m_colLabels;
};

// A drop-down editor that opens on a given entry, so that the keys step
// from the cell's present choice.
class PresetChoiceEditor : public wxGridCellChoiceEditor {
 public:
  PresetChoiceEditor(const wxArrayString& choices, int selected)
      : wxGridCellChoiceEditor(choices), m_choices(choices), m_selected(selected) {}

  void BeginEdit(int row, int col, wxGrid* grid) override {
    wxGridCellChoiceEditor::BeginEdit(row, col, grid);
    if (m_selected >= 0 && m_selected < static_cast<int>(Combo()->GetCount())) Combo()->SetSelection(m_selected);
  }

  wxGridCellEditor* Clone() const override { return new PresetChoiceEditor(m_choices, m_selected); }

 private:
  wxArrayString m_choices;
  int m_selected;
};

}  // namespace

void FlexGrid::SetSource(FlexGridSource* source) {
  if (!source) return;
  const int cols = GetNumberCols();
  std::vector<wxString> labels;
  for (int c = 0; c < cols; ++c) labels.push_back(GetColLabelValue(c));
  const wxGridSelectionModes mode = GetSelectionMode();
  SetTable(new SourceTable(this, source, GetNumberRows(), cols, std::move(labels)), true, mode);
}

void FlexGrid::RefreshCells() {
  if (GetGridWindow()) GetGridWindow()->Refresh(false);
}

FlexGrid::FlexGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxGrid(parent, id, pos, size, wxWANTS_CHARS | wxBORDER_SUNKEN) {
  CreateGrid(0, 0);
  EnableEditing(false);
  EnableDragRowSize(false);
  SetDefaultRenderer(new FlexGridRenderer(this));
  SetColLabelValue(0, "");
  SetCornerLabelValue("");
  SetRowLabelSize(kEmptyFixedWidth);
  Bind(wxEVT_GRID_CELL_LEFT_CLICK, &FlexGrid::OnCellLeftClick, this);
  Bind(wxEVT_GRID_CELL_RIGHT_CLICK, &FlexGrid::OnCellRightClick, this);
  Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &FlexGrid::OnCellDClick, this);
  m_currentCellClick.SetOwner(this);
  Bind(wxEVT_TIMER, &FlexGrid::OnClickOnCurrentCell, this, m_currentCellClick.GetId());
  Bind(wxEVT_GRID_SELECT_CELL, &FlexGrid::OnSelectCell, this);
  Bind(wxEVT_GRID_EDITOR_SHOWN, &FlexGrid::OnEditorShown, this);
  // Bound, so that it runs before the grid's own handling of the key.
  Bind(wxEVT_CHAR, &FlexGrid::OnChar, this);
  Bind(wxEVT_GRID_CELL_CHANGED, &FlexGrid::OnCellChanged, this);
  Bind(wxEVT_KEY_DOWN, &FlexGrid::OnKeyDown, this);
  for (wxWindow* part : {static_cast<wxWindow*>(GetGridWindow()), GetGridRowLabelWindow(), GetGridColLabelWindow(),
                         GetGridCornerLabelWindow()})
    part->Bind(wxEVT_MOUSEWHEEL, &FlexGrid::OnMouseWheel, this);
}

// --- the wheel -----------------------------------------------------------

bool FlexGrid::CanScrollToward(int orient, bool towardEnd) const {
  const int pos = GetScrollPos(orient);
  return towardEnd ? pos + GetScrollThumb(orient) < GetScrollRange(orient) : pos > 0;
}

// The grid's scrolling takes the wheel and ends its way there even where
// the grid has nothing left to scroll, so a page around a grid that shows
// all its rows stood still under the pointer. A turn the grid cannot use
// scrolls the nearest window around it that scrolls, by the lines the
// toolkit gives a turn.
void FlexGrid::OnMouseWheel(wxMouseEvent& event) {
  const bool vertical = event.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL;
  const int orient = vertical ? wxVERTICAL : wxHORIZONTAL;
  const bool towardEnd = vertical ? event.GetWheelRotation() < 0 : event.GetWheelRotation() > 0;
  wxWindow* outer = GetParent();
  while (outer && !outer->IsTopLevel() && !dynamic_cast<wxScrollHelperBase*>(outer)) outer = outer->GetParent();
  if (CanScrollToward(orient, towardEnd) || !outer || outer->IsTopLevel() || event.GetWheelDelta() <= 0) {
    event.Skip();
    return;
  }
  m_wheelRest += event.GetWheelRotation();
  const int turns = m_wheelRest / event.GetWheelDelta();
  m_wheelRest -= turns * event.GetWheelDelta();
  wxScrollWinEvent line(towardEnd ? wxEVT_SCROLLWIN_LINEDOWN : wxEVT_SCROLLWIN_LINEUP, 0, orient);
  line.SetEventObject(outer);
  for (int i = std::abs(turns) * event.GetLinesPerAction(); i > 0; --i) outer->GetEventHandler()->ProcessEvent(line);
}

// --- size -------------------------------------------------------------------

int FlexGrid::GetRows() const { return GetNumberRows() + m_fixedRows; }
int FlexGrid::GetCols() const { return GetNumberCols() + m_fixedCols; }

void FlexGrid::SetRows(int rows) {
  int want = std::max(0, rows - m_fixedRows);
  int have = GetNumberRows();
  if (want > have) AppendRows(want - have);
  if (want < have) {
    DeleteRows(want, have - want);
    for (auto it = m_checks.begin(); it != m_checks.end();)
      it = it->first.first >= want ? m_checks.erase(it) : std::next(it);
  }
  // Row headings are empty unless the caller writes them.
  for (int r = have; r < want; ++r) SetRowLabelValue(r, "");
}

void FlexGrid::SetCols(int cols) {
  int want = std::max(0, cols - m_fixedCols);
  int have = GetNumberCols();
  if (want > have) AppendCols(want - have);
  if (want < have) {
    DeleteCols(want, have - want);
    for (auto it = m_checks.begin(); it != m_checks.end();)
      it = it->first.second >= want ? m_checks.erase(it) : std::next(it);
  }
  for (int c = have; c < want; ++c) {
    SetColLabelValue(c, "");
    ApplyAlignment(c + m_fixedCols);
  }
}

void FlexGrid::SetFixedRows(int fixed) {
  fixed = std::clamp(fixed, 0, 1);
  if (fixed == m_fixedRows) return;
  int rows = GetRows();
  m_fixedRows = fixed;
  SetColLabelSize(fixed ? WXGRID_DEFAULT_COL_LABEL_HEIGHT : 0);
  SetRows(rows);
}

void FlexGrid::SetFixedCols(int fixed) {
  fixed = std::clamp(fixed, 0, 1);
  if (fixed == m_fixedCols) return;
  int cols = GetCols();
  m_fixedCols = fixed;
  SetRowLabelSize(fixed ? kEmptyFixedWidth : 0);
  SetCols(cols);
}

// --- cells ------------------------------------------------------------------

bool FlexGrid::InGrid(int row, int col) const { return row >= 0 && col >= 0 && row < GetRows() && col < GetCols(); }

bool FlexGrid::ToData(int row, int col, int* dataRow, int* dataCol) const {
  if (!InGrid(row, col) || row < m_fixedRows || col < m_fixedCols) return false;
  *dataRow = row - m_fixedRows;
  *dataCol = col - m_fixedCols;
  return true;
}

wxString FlexGrid::GetTextMatrix(int row, int col) const {
  if (!InGrid(row, col)) return {};
  auto* self = const_cast<FlexGrid*>(this);
  bool fixedRow = row < m_fixedRows, fixedCol = col < m_fixedCols;
  if (fixedRow && fixedCol) return self->GetCornerLabelValue();
  if (fixedRow) return self->GetColLabelValue(col - m_fixedCols);
  if (fixedCol) return self->GetRowLabelValue(row - m_fixedRows);
  return self->GetCellValue(row - m_fixedRows, col - m_fixedCols);
}

void FlexGrid::SetTextMatrix(int row, int col, const wxString& text) {
  if (!InGrid(row, col)) return;
  bool fixedRow = row < m_fixedRows, fixedCol = col < m_fixedCols;
  if (fixedRow && fixedCol) SetCornerLabelValue(text);
  else if (fixedRow) SetColLabelValue(col - m_fixedCols, text);
  else if (fixedCol) SetRowLabelValue(row - m_fixedRows, text);
  else SetCellValue(row - m_fixedRows, col - m_fixedCols, text);
}

void FlexGrid::ClearTexts() {
  ClearGrid();
  m_checks.clear();
  ForceRefresh();
}

CellCheck FlexGrid::DataCheck(int dataRow, int dataCol) const {
  auto it = m_checks.find({dataRow, dataCol});
  return it == m_checks.end() ? CellCheck::kNone : it->second;
}

CellCheck FlexGrid::GetCellChecked(int row, int col) const {
  int r = 0, c = 0;
  return ToData(row, col, &r, &c) ? DataCheck(r, c) : CellCheck::kNone;
}

void FlexGrid::SetCellChecked(int row, int col, CellCheck check) {
  int r = 0, c = 0;
  if (!ToData(row, col, &r, &c)) return;
  if (check == CellCheck::kNone) m_checks.erase({r, c});
  else m_checks[{r, c}] = check;
  RefreshBlock(r, c, r, c);
}

bool FlexGrid::ToggleCheck(int row, int col) {
  CellCheck check = GetCellChecked(row, col);
  if (check == CellCheck::kNone) return false;
  bool cancel = false;
  if (onBeforeEdit) onBeforeEdit(row, col, &cancel);
  if (cancel) return false;
  SetCellChecked(row, col, check == CellCheck::kChecked ? CellCheck::kUnchecked : CellCheck::kChecked);
  if (onAfterEdit) onAfterEdit(row, col);
  return true;
}

void FlexGrid::SetCellForeColor(int row, int col, uint32_t colorref) {
  int r = 0, c = 0;
  if (!ToData(row, col, &r, &c)) return;
  SetCellTextColour(r, c, FromColorref(colorref));
  RefreshBlock(r, c, r, c);
}

void FlexGrid::SetBackColorBkg(uint32_t colorref) {
  wxColour colour = FromColorref(colorref);
  SetDefaultCellBackgroundColour(colour);
  GetGridWindow()->SetBackgroundColour(colour);
  Refresh();
}

// --- current cell and scrolling ------------------------------------------

int FlexGrid::GetRow() const {
  int r = GetGridCursorRow();
  return r < 0 ? -1 : r + m_fixedRows;
}

int FlexGrid::GetCol() const {
  int c = GetGridCursorCol();
  return c < 0 ? -1 : c + m_fixedCols;
}

void FlexGrid::SetRow(int row) {
  int r = 0, c = 0;
  int col = std::max(GetCol(), m_fixedCols);
  if (ToData(row, col, &r, &c)) SetGridCursor(r, c);
}

void FlexGrid::SetCol(int col) {
  int r = 0, c = 0;
  int row = std::max(GetRow(), m_fixedRows);
  if (ToData(row, col, &r, &c)) SetGridCursor(r, c);
}

int FlexGrid::GetTopRow() const {
  int top = GetFirstFullyVisibleRow();
  return top < 0 ? m_fixedRows : top + m_fixedRows;
}

void FlexGrid::SetTopRow(int row) {
  int r = row - m_fixedRows;
  if (r < 0 || r >= GetNumberRows() || GetScrollLineY() <= 0) return;
  int x = 0, y = 0;
  GetViewStart(&x, &y);
  Scroll(x, GetRowTop(r) / GetScrollLineY());
}

// --- columns ------------------------------------------------------------------

int FlexGrid::PixelsFromTwips(int twips) const {
  int dpi = std::max(1, GetDPI().x);
  return twips * dpi / kTwipsPerInch;
}

int FlexGrid::TwipsFromPixels(int pixels) const {
  int dpi = std::max(1, GetDPI().x);
  return pixels * kTwipsPerInch / dpi;
}

int FlexGrid::GetColWidthTwips(int col) const {
  if (col < 0 || col >= GetCols()) return 0;
  if (col < m_fixedCols) return TwipsFromPixels(GetRowLabelSize());
  return TwipsFromPixels(GetColSize(col - m_fixedCols));
}

void FlexGrid::SetColWidthTwips(int col, int twips) {
  if (col < 0 || col >= GetCols()) return;
  if (col < m_fixedCols) SetRowLabelSize(PixelsFromTwips(twips));
  else SetColSize(col - m_fixedCols, PixelsFromTwips(twips));
}

void FlexGrid::ApplyAlignment(int col) {
  if (col < m_fixedCols || col >= GetCols()) return;
  auto it = m_alignments.find(col);
  wxGridCellAttr* attr = new wxGridCellAttr;
  attr->SetAlignment(WxAlign(it == m_alignments.end() ? ColAlign::kLeft : it->second), wxALIGN_CENTRE);
  SetColAttr(col - m_fixedCols, attr);
}

void FlexGrid::SetColAlignment(int col, ColAlign align) {
  m_alignments[col] = align;
  ApplyAlignment(col);
  Refresh();
}

void FlexGrid::SetFormatString(const wxString& format) {
  wxString columns = format.BeforeFirst(';');
  wxArrayString parts = wxSplit(columns, '|', '\0');
  SetCols(static_cast<int>(parts.size()));
  wxClientDC dc(this);
  dc.SetFont(GetLabelFont());
  for (size_t i = 0; i < parts.size(); ++i) {
    int col = static_cast<int>(i);
    wxString text = parts[i];
    if (!text.empty() && (text[0] == '<' || text[0] == '^' || text[0] == '>')) {
      ColAlign align = text[0] == '<' ? ColAlign::kLeft : text[0] == '^' ? ColAlign::kCenter : ColAlign::kRight;
      text = text.Mid(1);
      if (col >= m_fixedCols) SetColAlignment(col, align);
    }
    if (m_fixedRows > 0) SetTextMatrix(0, col, wxString(text).Trim(true).Trim(false));
    int width = text.empty() ? kEmptyFixedWidth : dc.GetTextExtent(text).x + kCellPadding;
    if (col < m_fixedCols) SetRowLabelSize(width);
    else SetColSize(col - m_fixedCols, width);
  }
  ForceRefresh();
}

void FlexGrid::SetRowHidden(int row, bool hidden) {
  int r = row - m_fixedRows;
  if (r < 0 || r >= GetNumberRows()) return;
  if (hidden) HideRow(r);
  else ShowRow(r);
}

bool FlexGrid::IsRowHidden(int row) const {
  int r = row - m_fixedRows;
  return r >= 0 && r < GetNumberRows() && !IsRowShown(r);
}

void FlexGrid::SetColHidden(int col, bool hidden) {
  if (col >= 0 && col < m_fixedCols) {
    SetRowLabelSize(hidden ? 0 : kEmptyFixedWidth);
    return;
  }
  int c = col - m_fixedCols;
  if (c < 0 || c >= GetNumberCols()) return;
  if (hidden) HideCol(c);
  else ShowCol(c);
}

bool FlexGrid::IsColHidden(int col) const {
  if (col >= 0 && col < m_fixedCols) return GetRowLabelSize() == 0;
  int c = col - m_fixedCols;
  return c >= 0 && c < GetNumberCols() && !IsColShown(c);
}

// --- drawing, selection, editing --------------------------------------------

void FlexGrid::SetRedraw(bool redraw) {
  if (redraw == !m_frozen) return;
  m_frozen = !redraw;
  if (m_frozen) {
    Freeze();
  } else {
    Thaw();
    ForceRefresh();
  }
}

std::vector<int> FlexGrid::GetSelectedRowList() const {
  std::vector<int> rows;
  for (int r : GetSelectedRows()) rows.push_back(r + m_fixedRows);
  std::sort(rows.begin(), rows.end());
  return rows;
}

void FlexGrid::CancelCellEdit() {
  if (!IsCellEditControlEnabled()) return;
  const wxGridCellEditorPtr editor(GetCellEditor(GetGridCursorRow(), GetGridCursorCol()));
  // The editor goes back to the cell's text, so that ending it changes nothing.
  if (editor && editor->IsCreated()) editor->Reset();
  DisableCellEditControl();
}

void FlexGrid::SetEditable(bool editable) {
  m_editable = editable;
  EnableEditing(editable);
}

// --- events -----------------------------------------------------------------

bool FlexGrid::CheckBoxHit(int row, int col, const wxPoint& gridPoint) const {
  int r = 0, c = 0;
  if (!ToData(row, col, &r, &c) || DataCheck(r, c) == CellCheck::kNone) return false;
  wxRect cell = CellToRect(r, c);
  wxPoint point = CalcUnscrolledPosition(gridPoint);
  int boxWidth = wxRendererNative::Get().GetCheckBoxSize(const_cast<FlexGrid*>(this)).x;
  return point.x >= cell.x && point.x < cell.x + 2 + boxWidth + kBoxGap;
}

void FlexGrid::OnCellLeftClick(wxGridEvent& event) {
  int row = event.GetRow() + m_fixedRows, col = event.GetCol() + m_fixedCols;
  if (onMouseDown) onMouseDown(1, ShiftBits(event), event.GetPosition().x, event.GetPosition().y);
  if (CheckBoxHit(row, col, event.GetPosition())) {
    ToggleCheck(row, col);
    event.Skip();
    return;
  }
  const wxGridCellCoords cell(event.GetRow(), event.GetCol());
  // The grid opens the editor of the current cell as soon as it is
  // clicked, and the editor then takes the second click of a double click.
  // Where the window has its own double click, the editor waits until a
  // double click can no longer come.
  if (onDblClick && m_editable && cell == GetGridCursorCoords() && !IsCellEditControlEnabled() &&
      !event.ShiftDown() && !event.ControlDown()) {
    m_clickedCell = cell;
    const int doubleClickMs = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC, this);
    m_currentCellClick.StartOnce(doubleClickMs > 0 ? doubleClickMs : kDoubleClickMs);
    return;  // handled: the grid starts no edit of its own
  }
  event.Skip();
}

void FlexGrid::OnClickOnCurrentCell(wxTimerEvent&) {
  if (IsCellEditControlEnabled() || GetGridCursorCoords() != m_clickedCell || !CanEnableCellControl()) return;
  const int row = m_clickedCell.GetRow(), col = m_clickedCell.GetCol();
  if (!PrepareEdit(row, col)) return;
  m_editPrepared = true;
  EnableCellEditControl();
  m_editPrepared = false;
}

void FlexGrid::OnCellRightClick(wxGridEvent& event) {
  m_mouseRow = event.GetRow() + m_fixedRows;
  if (onMouseDown) onMouseDown(2, ShiftBits(event), event.GetPosition().x, event.GetPosition().y);
  event.Skip();
}

void FlexGrid::OnCellDClick(wxGridEvent& event) {
  if (onDblClick) {
    m_currentCellClick.Stop();
    onDblClick();
    return;  // the window's own handling replaces in-place editing
  }
  event.Skip();
}

void FlexGrid::OnSelectCell(wxGridEvent& event) {
  event.Skip();
  // The cursor moves after this event; tell the window once it has.
  if (onRowColChange) CallAfter([this] {
      if (onRowColChange) onRowColChange();
    });
}

bool FlexGrid::PrepareEdit(int dataRow, int dataCol) {
  bool cancel = false;
  m_comboList.clear();
  m_comboSelected = -1;
  if (onBeforeEdit) onBeforeEdit(dataRow + m_fixedRows, dataCol + m_fixedCols, &cancel);
  if (cancel) return false;
  m_activeComboList = m_comboList;
  m_comboList.clear();
  m_comboIndex = -1;
  if (!m_activeComboList.empty())
    SetCellEditor(dataRow, dataCol, new PresetChoiceEditor(wxSplit(m_activeComboList, '|', '\0'), m_comboSelected));
  else
    SetCellEditor(dataRow, dataCol, new wxGridCellTextEditor);
  // The grid's remembered attribute of the cell would still name the old editor.
  ClearAttrCache();
  return true;
}

// An edit started by the mouse or by the program: the grid fetches the
// cell's editor only after this event, so it can still be chosen here.
void FlexGrid::OnEditorShown(wxGridEvent& event) {
  if (!m_editPrepared && !PrepareEdit(event.GetRow(), event.GetCol())) {
    event.Veto();
    return;
  }
  event.Skip();
}

// A key typed into a selected cell starts its edit with that key. The
// grid's own key handling takes the cell's editor before the edit starts
// and hands the key to it afterwards, while the editor is only chosen as
// the edit starts: the key would reach an editor that was replaced and
// never created. So the edit is started here, its editor chosen first.
void FlexGrid::OnChar(wxKeyEvent& event) {
  if (IsCellEditControlEnabled() || !CanEnableCellControl()) {
    event.Skip();
    return;
  }
  const bool f2 = event.GetKeyCode() == WXK_F2 && !event.HasModifiers();
  // Keys that no editor takes (shortcuts, function keys) go their way
  // without asking the window about an edit.
  if (!f2 && !wxGridCellEditorPtr(new wxGridCellTextEditor)->IsAcceptedKey(event)) {
    event.Skip();
    return;
  }
  const int row = GetGridCursorRow(), col = GetGridCursorCol();
  if (!PrepareEdit(row, col)) return;  // the cell stays as it is
  const wxGridCellEditorPtr editor(GetCellEditor(row, col));
  if (!f2 && !editor->IsAcceptedKey(event)) {
    event.Skip();
    return;
  }
  MakeCellVisible(row, col);
  m_editPrepared = true;
  EnableCellEditControl();
  m_editPrepared = false;
  if (!f2 && IsCellEditControlEnabled() && editor->IsCreated()) editor->StartingKey(event);
}

void FlexGrid::OnCellChanged(wxGridEvent& event) {
  int row = event.GetRow() + m_fixedRows, col = event.GetCol() + m_fixedCols;
  if (!m_activeComboList.empty()) {
    wxArrayString entries = wxSplit(m_activeComboList, '|', '\0');
    m_comboIndex = entries.Index(GetCellValue(event.GetRow(), event.GetCol()));
  }
  if (onAfterEdit) onAfterEdit(row, col);
  event.Skip();
}

void FlexGrid::OnKeyDown(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_SPACE && !IsCellEditControlEnabled() &&
      GetCellChecked(GetRow(), GetCol()) != CellCheck::kNone) {
    ToggleCheck(GetRow(), GetCol());
    return;
  }
  event.Skip();
}

}  // namespace platform::ui
