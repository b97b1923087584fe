/*
 * Draws a combo box's items as line samples by passing each one to DrawLineComboItem on a DcCanvas
 * at scale 1. The setters only store mode, pen style and item height in m_look, which OnDrawItem
 * and OnMeasureItem read the next time they run.
 */
#include "linecombobox.h"

#include "controls/core/controlsids.h"
#include "dccanvas.h"

CLineComboBox::CLineComboBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxOwnerDrawnComboBox(parent, id, wxString(), pos, size, 0, nullptr, wxCB_READONLY) {
  // The combo box settles its focus after its list closed at idle time.
  SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
}

void CLineComboBox::SetMode(int mode) { m_look.mode = mode; }

void CLineComboBox::SetPenStyle(int penStyle) { m_look.penStyle = penStyle; }

void CLineComboBox::SetItemHeight(int height) { m_look.itemHeight = height; }

void CLineComboBox::SetCurSel(int index) { SetSelection(index); }

int CLineComboBox::GetCurSel() const { return GetSelection(); }

void CLineComboBox::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const {
  // An index outside the list draws nothing.
  if (item < 0 || item >= static_cast<int>(GetCount())) return;
  controls::DcCanvas canvas(dc);
  // wx rectangles give inclusive right and bottom edges; the canvas rectangle's edges lie one past
  // them.
  const controls::Rect box{rect.x, rect.y, rect.GetRight() + 1, rect.GetBottom() + 1};
  const bool inField = flags & wxODCB_PAINTING_CONTROL;
  // The closed field never shows the selection highlight.
  const bool selected = (flags & wxODCB_PAINTING_SELECTED) && !inField;
  const int lineHeight = inField || m_look.itemHeight <= 0 ? rect.height : m_look.itemHeight;
  controls::DrawLineComboItem(canvas, box, item, GetString(item).utf8_string(), m_look, selected, lineHeight,
                              controls::DesktopColors());
}

wxCoord CLineComboBox::OnMeasureItem(size_t item) const {
  // A positive item height set by the owner replaces the base class's measure.
  if (m_look.itemHeight > 0) return m_look.itemHeight;
  return wxOwnerDrawnComboBox::OnMeasureItem(item);
}
