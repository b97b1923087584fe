// The meter's canvas on a wxGraphicsContext: cairo on GTK, so the layers
// are drawn smoothly in true colours and the needle layer keeps its clear
// background. Text heights are cell heights, as the meter's sizing wants:
// a font asked for at 12 pixels measures 12 pixels from top to bottom.
#pragma once

#include <wx/font.h>
#include <wx/graphics.h>


#include "monitor/core/metercanvas.h"

namespace monitor::meter {

class GcMeterCanvas : public MeterCanvas {
 public:
  explicit GcMeterCanvas(wxGraphicsContext& gc);

  void FillRect(const Rect& rect, Rgb rgb) override;
  void Line(Point from, Point to, Rgb rgb) override;
  void Arc(Point centre, int radius, double fromAngle, double toAngle, Rgb rgb) override;
  void Polygon(std::span<const Point> points, Rgb outline, Rgb fill) override;
  void Ellipse(const Rect& bounds, Rgb outline, Rgb fill) override;
  void SetFont(int height, const std::string& face) override;
  FontMetrics Metrics() override;
  int TextWidth(std::string_view text) override;
  void Text(Point topLeft, std::string_view text, Rgb rgb) override;

 private:
  wxFont FontOfCellHeight(int height, const std::string& face);
  void ApplyFont(Rgb rgb);

  wxGraphicsContext& m_gc;
  wxFont m_font;
};

}  // namespace monitor::meter
