// A static control that shows its text in colours of its own, or, in line
// form, a horizontal sample line in a chosen pen (the alarm texts of the
// alarm history page, the line samples of the trace views). Texts wider than
// the control are cut at its edges. The alignment comes from the window
// style (wxALIGN_LEFT, wxALIGN_CENTRE_HORIZONTAL, wxALIGN_RIGHT).
#pragma once

#include <wx/control.h>

#include "controls/core/canvas.h"

class CColorStatic : public wxControl {
 public:
  CColorStatic(wxWindow* parent, wxWindowID id, const wxString& label = wxString(),
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);

  void SetBkColor(controls::Rgb color);
  void SetTextColor(controls::Rgb color);
  void SetLineColor(controls::Rgb color);
  void SetLineStyle(int penStyle);
  void SetLineWidth(int width);
  // Takes effect at the next redraw.
  void SetLineMode(bool lineForm);

  void SetLabel(const wxString& label) override;
  bool AcceptsFocus() const override { return false; }

  // Draws the control as it paints itself into any device context.
  void Draw(wxDC& dc);

 protected:
  wxSize DoGetBestSize() const override;

 private:
  void OnPaint(wxPaintEvent& event);
  void Redraw();

  bool m_lineMode = false;
  controls::Rgb m_background;
  controls::Rgb m_text;
  controls::Rgb m_lineColor;
  int m_lineStyle;
  int m_lineWidth = 1;
};
