// What the analog meter needs of a drawing surface. The meter's scale and
// needle layers draw through it in true colours, so the screen, a memory
// layer and the tests (which record the calls) share one drawing path.
// Coordinates are pixels with y growing downward; angles are the dial's:
// radians clockwise from straight up.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "controls/core/canvas.h"

namespace monitor::meter {

// The shared controls' colour, point and rectangle.
using Rgb = controls::Rgb;
using Point = controls::Point;
using Rect = controls::Rect;

inline Rect Deflated(const Rect& r, int by) { return {r.left + by, r.top + by, r.right - by, r.bottom - by}; }

// A font measured as the meter's sizing rules want it: height is the
// text height (ascent and descent), averageWidth the average character.
struct FontMetrics {
  int height = 0;
  int ascent = 0;
  int averageWidth = 0;
};

class MeterCanvas {
 public:
  virtual ~MeterCanvas() = default;

  // Every pixel of rect in rgb.
  virtual void FillRect(const Rect& rect, Rgb rgb) = 0;
  // A one-pixel line from one point up to (not including) the other.
  virtual void Line(Point from, Point to, Rgb rgb) = 0;
  // A one-pixel arc of the circle around centre, clockwise from one dial
  // angle to a larger one.
  virtual void Arc(Point centre, int radius, double fromAngle, double toAngle, Rgb rgb) = 0;
  // A closed polygon filled with fill and outlined with outline.
  virtual void Polygon(std::span<const Point> points, Rgb outline, Rgb fill) = 0;
  // The ellipse inside bounds (right and bottom excluded).
  virtual void Ellipse(const Rect& bounds, Rgb outline, Rgb fill) = 0;

  // Chooses the text font: its text height in pixels (the cell height)
  // and face (empty: the desktop's).
  virtual void SetFont(int height, const std::string& face) = 0;
  virtual FontMetrics Metrics() = 0;
  virtual int TextWidth(std::string_view text) = 0;
  // Text (UTF-8) with its top-left corner at the point.
  virtual void Text(Point topLeft, std::string_view text, Rgb rgb) = 0;
};

}  // namespace monitor::meter
