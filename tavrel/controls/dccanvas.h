// The shared controls' canvas on a wxDC: screen, memory bitmap, printer or
// PostScript file. Canvas units become the device context's logical units
// by a fixed factor (1 on the screen; logical units per 0.1 mm on a page).
#pragma once

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/pen.h>

#include "controls/core/canvas.h"
#include "controls/core/controlfaces.h"

namespace controls {

wxColour ToWxColour(Rgb rgb);
Rgb FromWxColour(const wxColour& colour);
// The desktop's colours for the controls' pictures.
SystemColors DesktopColors();

class DcCanvas : public Canvas {
 public:
  // Text uses the device context's font until SetFont chooses another.
  // Text is measured on measure when one is given: a printer's logical units
  // are screen pixels while it prints (see CListPrintout), and a screen
  // context measures the fonts that the printer then shows at the same size
  // more faithfully than a PostScript file can.
  explicit DcCanvas(wxDC& dc, double logicalUnitsPerUnit = 1.0, wxDC* measure = nullptr);

  void SetPen(const Pen& pen) override;
  void Line(Point from, Point to) override;
  void FillRect(const Rect& rect, Rgb rgb) override;
  void SetFont(const Font& font) override;
  FontMetrics Metrics() override;
  int TextWidth(std::string_view text) override;
  void Text(Point topLeft, std::string_view text, Rgb rgb) override;
  void SetClip(const Rect& rect) override;
  void ResetClip() override;

 private:
  int Device(int units) const;
  int Units(int device) const;
  wxPoint Device(Point p) const { return {Device(p.x), Device(p.y)}; }

  wxDC& dc_;
  wxDC& measure_;
  double scale_;
  wxPen pen_;
};

}  // namespace controls
