// What the drawing needs of a device context, in device units. The control
// draws through this interface only: a wxDC adapter paints the screen,
// bitmaps, printers and vector files, and a recording adapter lets tests
// check the calls a picture is made of.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "records.h"

namespace grafel {

struct PenSpec {
  int32_t style = 0;  // PenStyle
  int32_t width = 1;  // device units; 0 draws one device pixel
  uint32_t rgb = 0;   // 0x00BBGGRR
  friend bool operator==(const PenSpec&, const PenSpec&) = default;
};

struct BrushSpec {
  enum Kind : int32_t { Null = 0, Solid = 1, Pattern = 2 };
  Kind kind = Null;
  uint32_t rgb = 0;  // Pattern: the colour of the set bits, over the background colour
  friend bool operator==(const BrushSpec&, const BrushSpec&) = default;
};

struct FontSpec {
  std::string face;
  int32_t tenthsOfPoint = 90;
  int32_t escapement = 0;  // tenths of a degree; 900 turns the text to read upwards
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

enum TextFlags : uint32_t {
  kTextLeft = 0,
  kTextCenter = 1,
  kTextVCenter = 2,
  kTextBottom = 4,
  kTextSingleLine = 8,
  kTextNoPrefix = 16,
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  // Saving and restoring the selected pen, brush, font, text colour and
  // background mode; every drawing step restores what it found.
  virtual void Save() = 0;
  virtual void Restore() = 0;

  // False when the object cannot be made; the previous one stays selected.
  virtual bool SelectPen(const PenSpec& pen) = 0;
  virtual bool SelectBrush(const BrushSpec& brush) = 0;
  virtual bool SelectFont(const FontSpec& font) = 0;
  virtual void SetTextColor(uint32_t rgb) = 0;
  virtual void SetBackgroundColor(uint32_t rgb) = 0;
  virtual void SetTransparent(bool transparent) = 0;

  // Height and width of text in the selected font, device units.
  virtual int32_t TextHeight() = 0;
  virtual int32_t TextWidth(std::string_view text) = 0;
  // A width no narrower than the text's, found without measuring it where
  // the target can; the text's own width where it cannot.
  virtual int32_t TextReach(std::string_view text) { return TextWidth(text); }
  // Vertical resolution of the target in device units per inch: what point
  // sizes become pixels at.
  virtual int32_t PixelsPerInch() = 0;

  virtual void FillRect(const DRect& rect, uint32_t rgb) = 0;
  // Fills with the selected brush, without an outline.
  virtual void FillBox(const DRect& rect) = 0;
  virtual bool Line(DPoint from, DPoint to) = 0;
  virtual bool Polyline(std::span<const DPoint> points) = 0;
  // Filled with the brush and outlined with the pen.
  virtual bool Polygon(std::span<const DPoint> points) = 0;
  virtual bool Rectangle(const DRect& rect) = 0;
  virtual bool Ellipse(const DRect& rect) = 0;
  // Text with its top-left corner at the point (turned fonts: the start of
  // the text, reading upwards).
  virtual bool Text(DPoint at, std::string_view text) = 0;
  // Single-line text placed in the box by flags and clipped to it.
  virtual bool TextInRect(const DRect& box, std::string_view text, uint32_t flags) = 0;

  // Nothing is drawn outside the box until the clip is taken away again.
  virtual void ClipTo(const DRect& box) {}
  virtual void TakeClipAway() {}
};

// Saves the canvas state and restores it when the scope ends.
class CanvasScope {
 public:
  explicit CanvasScope(Canvas& canvas) : canvas_(canvas) { canvas_.Save(); }
  ~CanvasScope() { canvas_.Restore(); }
  CanvasScope(const CanvasScope&) = delete;
  CanvasScope& operator=(const CanvasScope&) = delete;

 private:
  Canvas& canvas_;
};

}  // namespace grafel
