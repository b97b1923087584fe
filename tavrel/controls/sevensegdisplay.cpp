/*
 * Draws a short text as seven-segment digits. SetValue and SetText store the text and request a
 * repaint without erasing. The paint handler renders into a memory DC sized to the client area, so
 * the whole area is replaced at once. Draw works out the segment geometry from the client height
 * on its first call and reuses it afterwards.
 */
#include "sevensegdisplay.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>

#include "controls/core/controlsids.h"
#include "dccanvas.h"
#include "memdc.h"

namespace {
constexpr int kDefaultHeight = 32;
}

CSevenSegDisplay::CSevenSegDisplay(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxControl(parent, id, pos, size, wxBORDER_NONE) {
  m_look = {controls::kSevenSegBackground, controls::kSevenSegColor, true};
  SetBackgroundStyle(wxBG_STYLE_PAINT);  // the paint covers everything: no erasing, no flicker
  Bind(wxEVT_PAINT, &CSevenSegDisplay::OnPaint, this);
  SetInitialSize(size);
}

void CSevenSegDisplay::SetValue(double value) { SetText(controls::SevenSegValueText(value)); }

void CSevenSegDisplay::SetText(const std::string& text) {
  m_text = text;
  // false: the background is not erased first, since the paint covers the whole client area
  // anyway.
  Refresh(false);
}

void CSevenSegDisplay::Draw(wxDC& dc) {
  const wxSize size = GetClientSize();
  if (!m_geometryKnown) {
    m_geometry = controls::GeometryForHeight(size.y);
    m_geometryKnown = true;
  }
  controls::DcCanvas canvas(dc);
  controls::DrawSevenSeg(canvas, {0, 0, size.x, size.y}, m_text, m_geometry, m_look);
}

void CSevenSegDisplay::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  CMemDC memory(dc, wxRect(GetClientSize()));
  Draw(memory.DC());
}

wxSize CSevenSegDisplay::DoGetBestSize() const {
  controls::SegmentGeometry g = controls::GeometryForHeight(kDefaultHeight);
  // The best width gives each of the cells its segment length plus four segment thicknesses, taken
  // at the default height.
  return {controls::kSevenSegCells * (g.length + 4 * g.thickness), kDefaultHeight};
}
