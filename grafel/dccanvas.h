// The drawing interface on a wxDC: screen, memory bitmaps, printers and
// vector files alike.
#pragma once

#include <wx/dc.h>

#include <string>
#include <vector>

#include "core/canvas.h"

namespace grafel {

struct PixelSurface;

class DcCanvas : public Canvas {
 public:
  explicit DcCanvas(wxDC& dc);
  // A context known to size fonts as the screen does (a window's, or a
  // bitmap's that goes onto one): nothing is measured.
  enum class ScreenFonts { Known };
  DcCanvas(wxDC& dc, ScreenFonts);

  void Save() override;
  void Restore() override;
  bool SelectPen(const PenSpec& pen) override;
  bool SelectBrush(const BrushSpec& brush) override;
  bool SelectFont(const FontSpec& font) override;
  void SetTextColor(uint32_t rgb) override;
  void SetBackgroundColor(uint32_t rgb) override;
  void SetTransparent(bool transparent) override;
  int32_t TextHeight() override;
  int32_t TextWidth(std::string_view text) override;
  int32_t TextReach(std::string_view text) override;
  int32_t PixelsPerInch() override;
  void FillRect(const DRect& rect, uint32_t rgb) override;
  void FillBox(const DRect& rect) override;
  bool Line(DPoint from, DPoint to) override;
  bool Polyline(std::span<const DPoint> points) override;
  bool Polygon(std::span<const DPoint> points) override;
  bool Rectangle(const DRect& rect) override;
  bool Ellipse(const DRect& rect) override;
  bool Text(DPoint at, std::string_view text) override;
  bool TextInRect(const DRect& box, std::string_view text, uint32_t flags) override;
  void ClipTo(const DRect& box) override;
  void TakeClipAway() override;

  static wxColour Colour(uint32_t rgb);

  // Only the box (device pixels) is shown: a repaint of a strip of the
  // control. Lines, texts and plots wholly outside it are skipped; what
  // falls inside comes out pixel for pixel as in a whole repaint.
  void LimitTo(const DRect& visible) {
    visible_ = visible;
    limited_ = true;
  }

  // Solid one-pixel polylines on a memory bitmap drawn 1:1 go straight into
  // its pixels, the same pixels the device would set. Off, everything goes
  // through the device (for comparing the two).
  void AllowDirectPixels(bool allow) { directPixels_ = allow; }
  // Polylines that went straight into the pixels so far.
  size_t directPolylines() const { return directPolylines_; }

 private:
  DcCanvas(wxDC& dc, double fontScale);
  bool DirectPolyline(std::span<const DPoint> points);
  // The text's box in the selected font; on the screen, where it cannot
  // change, it is measured once and remembered across repaints.
  wxSize TextExtent(std::string_view text);
  // The box from left/top to right/bottom, widened by margin, misses the
  // visible box.
  bool Outside(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t margin) const;
  bool OutsideLine(std::span<const wxPoint> points) const;
  // The resolution the character bound is taken at.
  int32_t BoundPpi();

  struct State {
    wxPen pen;
    wxBrush brush;
    wxFont font;
    wxColour text;
    int backgroundMode;
    int32_t escapement;
    int32_t glyphBound;
    std::string fontKey;
  };
  wxDC& dc_;
  std::vector<State> saved_;
  int32_t escapement_ = 0;
  double fontScale_ = 1.0;  // FontPointScale of the context
  bool screen_ = false;     // sizes fonts as the screen does
  std::string fontKey_;     // the selected font, for remembered text boxes
  wxColour background_ = *wxWHITE;
  std::vector<wxPoint> points_;
  bool directPixels_ = true;
  DRect visible_;
  bool limited_ = false;
  // At least the size of one character of the selected font in either
  // direction (an em and a half; the default font before any is selected).
  int32_t glyphBound_ = 32;
  int32_t boundPpi_ = 0;
  size_t directPolylines_ = 0;
};

}  // namespace grafel
