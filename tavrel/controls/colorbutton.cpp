/*
 * Paints a colour face and turns a press-and-release inside the control, or Space or Enter, into
 * wxEVT_BUTTON. The press captures the mouse so that a release outside is still seen. Only a
 * release inside the client area after a press on this control clicks, and losing the capture
 * cancels the press.
 */
#include "colorbutton.h"

#include <wx/dcbuffer.h>

#include "controls/core/controlfaces.h"
#include "controls/core/controlsids.h"
#include "dccanvas.h"

CColorButton::CColorButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxControl(parent, id, pos, size, wxBORDER_NONE), m_color(controls::kColorButtonDefault) {
  // Paint-style background with a buffered DC: the face is drawn whole, with no erase step to
  // flicker.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &CColorButton::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &CColorButton::OnLeftDown, this);
  Bind(wxEVT_LEFT_UP, &CColorButton::OnLeftUp, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &CColorButton::OnCaptureLost, this);
  Bind(wxEVT_KEY_DOWN, &CColorButton::OnKeyDown, this);
  SetInitialSize(size);
}

void CColorButton::SetColor(controls::Rgb color) {
  m_color = color;
  Refresh(true);
}

void CColorButton::OnPaint(wxPaintEvent&) {
  wxBufferedPaintDC dc(this);
  controls::DcCanvas canvas(dc);
  const wxSize size = GetClientSize();
  controls::DrawColorButtonFace(canvas, {0, 0, size.x, size.y}, m_color);
}

void CColorButton::OnLeftDown(wxMouseEvent&) {
  if (!IsEnabled()) return;
  SetFocus();
  m_pressed = true;
  // Capturing twice, or while hidden, is avoided.
  if (IsShownOnScreen() && !HasCapture()) CaptureMouse();
}

void CColorButton::OnLeftUp(wxMouseEvent& event) {
  if (HasCapture()) ReleaseMouse();
  const bool wasPressed = m_pressed;
  m_pressed = false;
  // Releasing outside the control cancels the click.
  if (wasPressed && wxRect(GetClientSize()).Contains(event.GetPosition())) Click();
}

void CColorButton::OnCaptureLost(wxMouseCaptureLostEvent&) { m_pressed = false; }

void CColorButton::OnKeyDown(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if (key == WXK_SPACE || key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
    Click();
    return;
  }
  // Other keys go on to normal handling, such as Tab navigation.
  event.Skip();
}

void CColorButton::Click() {
  wxCommandEvent click(wxEVT_BUTTON, GetId());
  click.SetEventObject(this);
  // Handled by this control first, then passed up to the parents like any command event.
  ProcessWindowEvent(click);
}

// 40 × 21 in DIPs, scaled to the display.
wxSize CColorButton::DoGetBestSize() const { return FromDIP(wxSize(40, 21)); }
