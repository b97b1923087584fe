/*
 * Implements the controls' Canvas over a wxDC. Every coordinate and pen width is multiplied by the
 * scale and rounded on its way to the device, and every measured size is divided back on its way
 * out. Drawing goes to dc_, while fonts are set on both contexts and metrics and widths come from
 * measure_. The pen waits in pen_ and is selected again at each Line, because FillRect leaves a
 * transparent pen on the context.
 */
#include "dccanvas.h"

#include <wx/brush.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>

#include "controls/core/controlsids.h"

namespace controls {

namespace {

// Dash patterns of the platform's pen styles, in pen widths.
const wxDash kDash[] = {6, 2};
const wxDash kDot[] = {1, 1};
const wxDash kDashDot[] = {3, 2, 1, 2};
const wxDash kDashDotDot[] = {3, 1, 1, 1, 1, 1};

}  // namespace

// Rgb holds red in the low byte, then green, then blue.
wxColour ToWxColour(Rgb rgb) { return wxColour(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

// An invalid colour reads as 0.
Rgb FromWxColour(const wxColour& c) { return c.IsOk() ? (c.Red() | (c.Green() << 8) | (c.Blue() << 16)) : 0; }

SystemColors DesktopColors() {
  auto system = [](wxSystemColour which) { return FromWxColour(wxSystemSettings::GetColour(which)); };
  SystemColors colors;
  colors.windowText = system(wxSYS_COLOUR_WINDOWTEXT);
  colors.window = system(wxSYS_COLOUR_WINDOW);
  colors.highlight = system(wxSYS_COLOUR_HIGHLIGHT);
  colors.menu = system(wxSYS_COLOUR_MENU);
  colors.buttonFace = system(wxSYS_COLOUR_BTNFACE);
  colors.grayText = system(wxSYS_COLOUR_GRAYTEXT);
  return colors;
}

DcCanvas::DcCanvas(wxDC& dc, double logicalUnitsPerUnit, wxDC* measure)
    : dc_(dc), measure_(measure ? *measure : dc), scale_(logicalUnitsPerUnit) {
  pen_ = *wxBLACK_PEN;
}

// Rounds to the nearest unit: at 0.5 logical units per unit, 3 units become 1.5 and then 2.
int DcCanvas::Device(int units) const { return static_cast<int>(std::lround(units * scale_)); }

int DcCanvas::Units(int device) const { return static_cast<int>(std::lround(device / scale_)); }

void DcCanvas::SetPen(const Pen& pen) {
  // At least one device unit wide, so a pen thinner than one device unit still draws.
  pen_ = wxPen(ToWxColour(pen.rgb), std::max(1, Device(pen.width)));
  const wxDash* dashes = nullptr;
  int count = 0;
  switch (pen.style) {
    case kPenDash: dashes = kDash; count = 2; break;
    case kPenDot: dashes = kDot; count = 2; break;
    case kPenDashDot: dashes = kDashDot; count = 4; break;
    case kPenDashDotDot: dashes = kDashDotDot; count = 6; break;
    default: break;
  }
  // Any other style keeps the solid pen just built.
  if (dashes) {
    pen_.SetStyle(wxPENSTYLE_USER_DASH);
    pen_.SetDashes(count, dashes);
    // Butt caps keep each dash the length its pattern gives instead of lengthening it by a cap.
    pen_.SetCap(wxCAP_BUTT);
  }
}

void DcCanvas::Line(Point from, Point to) {
  dc_.SetPen(pen_);
  dc_.DrawLine(Device(from), Device(to));
}

void DcCanvas::FillRect(const Rect& r, Rgb rgb) {
  if (r.Empty()) return;
  // Both corners are rounded separately and the size is their difference, so rectangles sharing an
  // edge in canvas units also share it on the device.
  const wxPoint topLeft = Device(Point{r.left, r.top});
  const wxPoint bottomRight = Device(Point{r.right, r.bottom});
  dc_.SetPen(*wxTRANSPARENT_PEN);
  dc_.SetBrush(wxBrush(ToWxColour(rgb)));
  dc_.DrawRectangle(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
  dc_.SetBrush(wxNullBrush);
}

void DcCanvas::SetFont(const Font& font) {
  wxFontInfo info(static_cast<double>(font.points));
  info.Family(font.fixedPitch ? wxFONTFAMILY_TELETYPE : wxFONTFAMILY_SWISS);
  info.Weight(font.weight).Italic(font.italic);
  if (!font.face.empty()) info.FaceName(wxString::FromUTF8(font.face));
  const wxFont chosen(info);
  dc_.SetFont(chosen);
  // The measuring context gets the same font, so Metrics and TextWidth measure what Text draws.
  if (&measure_ != &dc_) measure_.SetFont(chosen);
}

FontMetrics DcCanvas::Metrics() {
  wxCoord width = 0, height = 0, descent = 0, leading = 0;
  // "Xg" reaches from a capital's top to a descender's foot, giving the full character height;
  // leading is the external leading, and the width is the font's average character width.
  measure_.GetTextExtent("Xg", &width, &height, &descent, &leading);
  return {Units(height), Units(leading), Units(measure_.GetCharWidth())};
}

int DcCanvas::TextWidth(std::string_view text) {
  // Empty text measures 0 without asking the context.
  if (text.empty()) return 0;
  return Units(measure_.GetTextExtent(wxString::FromUTF8(text.data(), text.size())).x);
}

void DcCanvas::Text(Point topLeft, std::string_view text, Rgb rgb) {
  // Transparent background mode draws only the glyphs, over whatever is already there.
  dc_.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc_.SetTextForeground(ToWxColour(rgb));
  dc_.DrawText(wxString::FromUTF8(text.data(), text.size()), Device(topLeft));
}

void DcCanvas::SetClip(const Rect& r) {
  // Corners are rounded as in FillRect, so a clip matches the rectangles filled with the same
  // coordinates.
  const wxPoint topLeft = Device(Point{r.left, r.top});
  const wxPoint bottomRight = Device(Point{r.right, r.bottom});
  dc_.SetClippingRegion(topLeft, wxSize(bottomRight.x - topLeft.x, bottomRight.y - topLeft.y));
}

void DcCanvas::ResetClip() { dc_.DestroyClippingRegion(); }

}  // namespace controls
