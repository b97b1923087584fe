// A push button that shows nothing but a solid colour inside a sunken edge
// (the colour button of a line dialog). Clicking it, or Space and Enter
// while it has the focus, sends wxEVT_BUTTON with its id.
#pragma once

#include <wx/control.h>

#include "controls/core/canvas.h"

class CColorButton : public wxControl {
 public:
  CColorButton(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize);

  void SetColor(controls::Rgb color);
  controls::Rgb GetColor() const { return m_color; }

  bool AcceptsFocus() const override { return true; }

 protected:
  wxSize DoGetBestSize() const override;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void Click();

  controls::Rgb m_color;
  bool m_pressed = false;
};
