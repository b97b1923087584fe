/*
 * Draws its label in its own colours, or in line form a pen sample on the menu colour. Each setter
 * stores its value and repaints, except SetLineMode, which waits for the next paint. OnPaint and
 * outside callers share Draw, so any DC gets the same picture. The best size is the label's extent
 * plus the inset on each side.
 */
#include "colorstatic.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include "controls/core/controlfaces.h"
#include "controls/core/controlsids.h"
#include "dccanvas.h"

CColorStatic::CColorStatic(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                           const wxSize& size, long style)
    : wxControl(parent, id, pos, size, style | wxBORDER_NONE),
      m_background(controls::FromWxColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE))),
      m_text(controls::kBlack),
      m_lineColor(controls::kBlack),
      m_lineStyle(controls::kPenSolid) {
  // Calls the base directly, so construction requests no repaint.
  wxControl::SetLabel(label);
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &CColorStatic::OnPaint, this);
  SetInitialSize(size);
}

void CColorStatic::SetBkColor(controls::Rgb color) {
  m_background = color;
  Redraw();
}

void CColorStatic::SetTextColor(controls::Rgb color) {
  m_text = color;
  Redraw();
}

void CColorStatic::SetLineColor(controls::Rgb color) {
  m_lineColor = color;
  Redraw();
}

void CColorStatic::SetLineStyle(int penStyle) {
  m_lineStyle = penStyle;
  Redraw();
}

void CColorStatic::SetLineWidth(int width) {
  m_lineWidth = width;
  Redraw();
}

void CColorStatic::SetLineMode(bool lineForm) { m_lineMode = lineForm; }

void CColorStatic::SetLabel(const wxString& label) {
  // An unchanged label requests no repaint.
  if (label == GetLabel()) return;
  wxControl::SetLabel(label);
  Redraw();
}

void CColorStatic::Redraw() { Refresh(true); }

void CColorStatic::Draw(wxDC& dc) {
  const wxSize size = GetClientSize();
  const controls::Rect client{0, 0, size.x, size.y};
  dc.SetFont(GetFont());
  controls::DcCanvas canvas(dc);
  if (m_lineMode) {
    const controls::Rgb menu = controls::FromWxColour(wxSystemSettings::GetColour(wxSYS_COLOUR_MENU));
    controls::DrawLineSample(canvas, client, {m_lineStyle, m_lineWidth, m_lineColor}, menu);
    return;
  }
  controls::StaticTextLook look{m_text, m_background, controls::TextAlign::kLeft};
  // Centre wins when both centre and right flags are set.
  if (HasFlag(wxALIGN_CENTRE_HORIZONTAL)) look.align = controls::TextAlign::kCenter;
  else if (HasFlag(wxALIGN_RIGHT)) look.align = controls::TextAlign::kRight;
  controls::DrawColorStaticText(canvas, client, GetLabel().utf8_string(), look);
}

void CColorStatic::OnPaint(wxPaintEvent&) {
  wxBufferedPaintDC dc(this);
  Draw(dc);
}

wxSize CColorStatic::DoGetBestSize() const {
  // wxClientDC needs a non-const window. An empty label is measured as "M" so the control still
  // gets a line's height.
  wxClientDC dc(const_cast<CColorStatic*>(this));
  dc.SetFont(GetFont());
  wxSize text = dc.GetMultiLineTextExtent(GetLabel().IsEmpty() ? wxString("M") : GetLabel());
  return {text.x + 2 * controls::kStaticTextInset, text.y + 2 * controls::kStaticTextInset};
}
