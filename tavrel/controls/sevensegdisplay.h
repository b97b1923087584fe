// A short numeric text shown the way a drive's keypad shows it: red
// seven-segment digits on black in eight cells, unlit segments faintly
// visible, decimal points between the cells. Painted flicker-free through
// CMemDC. The segment size follows the control's height at the first paint.
#pragma once

#include <wx/control.h>

#include <string>

#include "controls/core/sevenseg.h"

class CSevenSegDisplay : public wxControl {
 public:
  CSevenSegDisplay(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize);

  // The number with two decimals.
  void SetValue(double value);
  void SetText(const std::string& text);
  const std::string& GetText() const { return m_text; }

  // Draws the display as it paints itself into any device context.
  void Draw(wxDC& dc);

 protected:
  wxSize DoGetBestSize() const override;

 private:
  void OnPaint(wxPaintEvent& event);

  std::string m_text = "0";
  bool m_geometryKnown = false;
  controls::SegmentGeometry m_geometry;
  controls::SevenSegLook m_look;
};
