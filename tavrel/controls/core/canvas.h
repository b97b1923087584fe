// What the shared controls and the list printer need of a device context.
// They draw through this interface only: one adapter paints the screen,
// memory bitmaps and printers, and tests record the calls a picture is
// made of. Coordinates are in the target's units: pixels on the screen,
// 0.1 mm on a printed page (y grows downward in both).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace controls {

using Rgb = uint32_t;  // 0x00BBGGRR

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Pen {
  int style = 0;  // PenStyle
  int width = 1;
  Rgb rgb = 0;
  friend bool operator==(const Pen&, const Pen&) = default;
};

struct Font {
  int points = 10;
  int weight = 400;
  bool italic = false;
  bool fixedPitch = false;
  std::string face;  // empty: chosen by pitch and family
  friend bool operator==(const Font&, const Font&) = default;
};

struct FontMetrics {
  int height = 0;           // ascent and descent
  int externalLeading = 0;
  int averageWidth = 0;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual void SetPen(const Pen& pen) = 0;
  // A straight line in the current pen.
  virtual void Line(Point from, Point to) = 0;
  virtual void FillRect(const Rect& rect, Rgb rgb) = 0;

  virtual void SetFont(const Font& font) = 0;
  virtual FontMetrics Metrics() = 0;
  virtual int TextWidth(std::string_view text) = 0;
  // Text (UTF-8) in the current font with its top-left corner at the point;
  // the background is left as it is.
  virtual void Text(Point topLeft, std::string_view text, Rgb rgb) = 0;

  // Nothing is drawn outside the clip rectangle until it is reset.
  virtual void SetClip(const Rect& rect) = 0;
  virtual void ResetClip() = 0;
};

// Clips a canvas for the life of the object.
class ClipScope {
 public:
  ClipScope(Canvas& canvas, const Rect& rect) : canvas_(canvas) { canvas_.SetClip(rect); }
  ~ClipScope() { canvas_.ResetClip(); }
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;

 private:
  Canvas& canvas_;
};

}  // namespace controls
