/*
 * Puts the meter canvas on a wxGraphicsContext. Each primitive sets its own pen and brush before
 * drawing, so the calls need no particular order. Integer coordinates are shifted by half a pixel,
 * so one-pixel strokes fall on pixel centres. SetFont sizes a font by cell height, keeps it in
 * m_font and puts it on the context. Metrics and TextWidth then measure with the context's font,
 * and Text applies m_font with its own colour.
 */
#include "monitor/metergccanvas.h"

#include <wx/brush.h>
#include <wx/pen.h>

#include <cmath>
#include <numbers>

#include "controls/dccanvas.h"

namespace monitor::meter {

using controls::ToWxColour;

namespace {

// Pixel centres: a one-pixel line on whole coordinates covers one row.
constexpr double kHalf = 0.5;
constexpr double kQuarterTurn = std::numbers::pi / 2;

// The length is passed explicitly, so a string_view need not be null-terminated.
wxString FromUtf8(std::string_view text) { return wxString::FromUTF8(text.data(), text.size()); }

}  // namespace

// The antialias mode is set once for all drawing through this canvas.
GcMeterCanvas::GcMeterCanvas(wxGraphicsContext& gc) : m_gc(gc) { m_gc.SetAntialiasMode(wxANTIALIAS_DEFAULT); }

void GcMeterCanvas::FillRect(const Rect& rect, Rgb rgb) {
  // An empty or inverted rectangle draws nothing.
  if (rect.Width() <= 0 || rect.Height() <= 0) return;
  m_gc.SetPen(*wxTRANSPARENT_PEN);
  m_gc.SetBrush(wxBrush(ToWxColour(rgb)));
  // There is no half-pixel shift here: a fill covers whole pixels from the left edge to the right
  // edge.
  m_gc.DrawRectangle(rect.left, rect.top, rect.Width(), rect.Height());
}

void GcMeterCanvas::Line(Point from, Point to, Rgb rgb) {
  m_gc.SetPen(wxPen(ToWxColour(rgb), 1));
  m_gc.StrokeLine(from.x + kHalf, from.y + kHalf, to.x + kHalf, to.y + kHalf);
}

void GcMeterCanvas::Arc(Point centre, int radius, double fromAngle, double toAngle, Rgb rgb) {
  // A sweep that does not rise, or a radius that is not positive, draws nothing. The angles are in
  // radians.
  if (toAngle <= fromAngle || radius <= 0) return;
  wxGraphicsPath path = m_gc.CreatePath();
  // The dial counts from straight up, the context from the positive x axis.
  path.AddArc(centre.x + kHalf, centre.y + kHalf, radius, fromAngle - kQuarterTurn, toAngle - kQuarterTurn, true);
  m_gc.SetPen(wxPen(ToWxColour(rgb), 1));
  m_gc.StrokePath(path);
}

void GcMeterCanvas::Polygon(std::span<const Point> points, Rgb outline, Rgb fill) {
  // The first point opens the path and each later point adds an edge. CloseSubpath then joins back
  // to the first point, and DrawPath strokes and fills the whole shape.
  if (points.empty()) return;
  wxGraphicsPath path = m_gc.CreatePath();
  path.MoveToPoint(points[0].x + kHalf, points[0].y + kHalf);
  for (size_t i = 1; i < points.size(); ++i) path.AddLineToPoint(points[i].x + kHalf, points[i].y + kHalf);
  path.CloseSubpath();
  m_gc.SetPen(wxPen(ToWxColour(outline), 1));
  m_gc.SetBrush(wxBrush(ToWxColour(fill)));
  m_gc.DrawPath(path);
}

void GcMeterCanvas::Ellipse(const Rect& bounds, Rgb outline, Rgb fill) {
  m_gc.SetPen(wxPen(ToWxColour(outline), 1));
  m_gc.SetBrush(wxBrush(ToWxColour(fill)));
  // With the half-pixel shift, one pixel less in width and height keeps the outline inside bounds.
  // For example, a width of 10 from left 0 strokes from 0.5 to 9.5.
  m_gc.DrawEllipse(bounds.left + kHalf, bounds.top + kHalf, bounds.Width() - 1, bounds.Height() - 1);
}

wxFont GcMeterCanvas::FontOfCellHeight(int height, const std::string& face) {
  const int asked = std::max(height, 1);
  wxFontInfo info(wxSize(0, asked));
  if (!face.empty()) info.FaceName(FromUtf8(face));
  wxFont font(info);
  // A pixel size is the em height; the text height (ascent and descent)
  // is larger. One correction brings it to the height asked for.
  m_gc.SetFont(font, *wxBLACK);
  wxDouble width = 0, textHeight = 0;
  m_gc.GetTextExtent("Xg", &width, &textHeight);
  if (textHeight > asked) {
    // A single proportional shrink, for example: asked 12, measured 14, gives 144 / 14 = 10.28, so
    // 10 pixels.
    const int corrected = std::max(1, static_cast<int>(asked * asked / textHeight));
    font.SetPixelSize(wxSize(0, corrected));
  }
  return font;
}

void GcMeterCanvas::SetFont(int height, const std::string& face) {
  m_font = FontOfCellHeight(height, face);
  // The colour given here does not matter for measuring; Text applies its own.
  ApplyFont(0);
}

void GcMeterCanvas::ApplyFont(Rgb rgb) { m_gc.SetFont(m_font, ToWxColour(rgb)); }

FontMetrics GcMeterCanvas::Metrics() {
  wxDouble width = 0, height = 0, descent = 0, leading = 0;
  m_gc.GetTextExtent("Xg", &width, &height, &descent, &leading);
  wxDouble xWidth = 0, xHeight = 0;
  m_gc.GetTextExtent("x", &xWidth, &xHeight);
  // Returns the cell height, the ascent (height less descent) and the width of x, each rounded to
  // whole pixels.
  return {static_cast<int>(std::lround(height)), static_cast<int>(std::lround(height - descent)),
          static_cast<int>(std::lround(xWidth))};
}

int GcMeterCanvas::TextWidth(std::string_view text) {
  wxDouble width = 0, height = 0;
  m_gc.GetTextExtent(FromUtf8(text), &width, &height);
  return static_cast<int>(std::lround(width));
}

void GcMeterCanvas::Text(Point topLeft, std::string_view text, Rgb rgb) {
  ApplyFont(rgb);
  m_gc.DrawText(FromUtf8(text), topLeft.x, topLeft.y);
}

}  // namespace monitor::meter
