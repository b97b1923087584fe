/*
 * Draws two spin arrows and steps a value that lives as text in a buddy text control. Mouse
 * presses, the held-button timer, the wheel and Up or Down in the buddy all go through Step. Step
 * rewrites the buddy, moves m_position within the range's position range and sends wxEVT_SPIN.
 * GetValue parses the buddy's text on every call, so without a buddy the value reads as 0.
 */
#include "numspinctrl.h"

#include <wx/dcbuffer.h>
#include <wx/spinbutt.h>
#include <wx/time.h>

#include <algorithm>

#include "dccanvas.h"

CNumSpinCtrl::CNumSpinCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxControl(parent, id, pos, size, wxBORDER_NONE), m_repeat(this) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &CNumSpinCtrl::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &CNumSpinCtrl::OnLeftDown, this);
  Bind(wxEVT_LEFT_DCLICK, &CNumSpinCtrl::OnLeftDown, this);
  Bind(wxEVT_LEFT_UP, &CNumSpinCtrl::OnLeftUp, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &CNumSpinCtrl::OnCaptureLost, this);
  Bind(wxEVT_MOUSEWHEEL, &CNumSpinCtrl::OnWheel, this);
  // Bound by the timer's id, so only m_repeat's ticks reach OnRepeat.
  Bind(wxEVT_TIMER, &CNumSpinCtrl::OnRepeat, this, m_repeat.GetId());
  SetInitialSize(size);
}

CNumSpinCtrl::~CNumSpinCtrl() {
  m_repeat.Stop();
  // The handler was bound with this, so it is removed while the buddy still exists; the weak
  // reference is null once the buddy is gone.
  if (m_buddy) m_buddy->Unbind(wxEVT_KEY_DOWN, &CNumSpinCtrl::OnBuddyKey, this);
}

void CNumSpinCtrl::SetBuddy(wxTextCtrl* buddy) {
  if (m_buddy) m_buddy->Unbind(wxEVT_KEY_DOWN, &CNumSpinCtrl::OnBuddyKey, this);
  m_buddy = buddy;
  if (m_buddy) m_buddy->Bind(wxEVT_KEY_DOWN, &CNumSpinCtrl::OnBuddyKey, this);
  // Reapplying the stored range derives the position from the new buddy's text.
  SetRange(m_range.minimum, m_range.maximum, m_range.step);
}

void CNumSpinCtrl::SetRange(double minimum, double maximum, double step) {
  m_range = controls::WithRange(m_range, minimum, maximum, step);
  // With a zero step the range is stored but the position is left as it was.
  if (step == 0.0) return;
  m_position = std::clamp(m_position, 0, m_range.positionRange);
  SetPositionFromValue(GetValue());
}

void CNumSpinCtrl::GetRange(double& minimum, double& maximum, double& step) const {
  minimum = m_range.minimum;
  maximum = m_range.maximum;
  step = m_range.step;
}

void CNumSpinCtrl::SetDecimals(int decimals) { m_decimals = decimals; }

void CNumSpinCtrl::SetTrimZeros(bool trim) { m_trimZeros = trim; }

void CNumSpinCtrl::SetValue(double value) {
  if (m_buddy) m_buddy->SetValue(controls::FormatSpinValue(value, m_decimals, m_trimZeros));
  SetPositionFromValue(value);
}

double CNumSpinCtrl::GetValue() const {
  return m_buddy ? controls::ParseSpinValue(m_buddy->GetValue().utf8_string()) : 0.0;
}

void CNumSpinCtrl::SetPositionFromValue(double value) {
  // Keeps the low 16 bits; when PositionOf yields nothing, the position stays unchanged.
  if (auto position = controls::PositionOf(value, m_range)) m_position = *position & 0xFFFF;
}

void CNumSpinCtrl::Step(int delta) {
  if (!IsEnabled() || delta == 0) return;
  const double value = controls::SteppedValue(GetValue(), delta, m_range);
  if (m_buddy) m_buddy->SetValue(controls::FormatSpinValue(value, m_decimals, m_trimZeros));
  // The position moves by the raw delta and is clamped: with position 5, position range 10 and
  // delta 8, it becomes 10.
  m_position = std::clamp(m_position + delta, 0, m_range.positionRange);
  wxSpinEvent spin(wxEVT_SPIN, GetId());
  spin.SetEventObject(this);
  spin.SetPosition(m_position);
  ProcessWindowEvent(spin);
}

void CNumSpinCtrl::OnPaint(wxPaintEvent&) {
  wxBufferedPaintDC dc(this);
  controls::DcCanvas canvas(dc);
  const wxSize size = GetClientSize();
  controls::DrawSpinButtons(canvas, {0, 0, size.x, size.y}, m_held, IsEnabled(), controls::DesktopColors());
}

void CNumSpinCtrl::OnLeftDown(wxMouseEvent& event) {
  if (!IsEnabled()) return;
  m_held = controls::SpinPartAt(event.GetPosition().y, GetClientSize().y);
  if (m_held == controls::SpinPart::kNone) return;
  // Capturing makes the button release arrive even when the pointer has left the control.
  if (IsShownOnScreen() && !HasCapture()) CaptureMouse();
  m_heldSince = wxGetLocalTimeMillis();
  Step(m_held == controls::SpinPart::kUp ? 1 : -1);
  // One-shot timer: OnRepeat re-arms it with the shorter kSpinRepeatMs after each step, so the
  // repeat ends as soon as the hold does.
  m_repeat.StartOnce(controls::kSpinFirstRepeatMs);
  Refresh(false);
}

void CNumSpinCtrl::OnRepeat(wxTimerEvent&) {
  if (m_held == controls::SpinPart::kNone) return;
  const int heldMs = static_cast<int>((wxGetLocalTimeMillis() - m_heldSince).GetValue());
  // The step size grows with how long the arrow has been held.
  const int delta = controls::HeldDelta(heldMs);
  Step(m_held == controls::SpinPart::kUp ? delta : -delta);
  m_repeat.StartOnce(controls::kSpinRepeatMs);
}

void CNumSpinCtrl::OnLeftUp(wxMouseEvent&) { StopHolding(); }

void CNumSpinCtrl::OnCaptureLost(wxMouseCaptureLostEvent&) { StopHolding(); }

void CNumSpinCtrl::StopHolding() {
  m_repeat.Stop();
  // Shared by button-up and lost capture, so the repeat stops and the arrow is redrawn released
  // either way.
  if (HasCapture()) ReleaseMouse();
  if (m_held == controls::SpinPart::kNone) return;
  m_held = controls::SpinPart::kNone;
  Refresh(false);
}

// Any positive rotation is one step up, whatever its size.
void CNumSpinCtrl::OnWheel(wxMouseEvent& event) { Step(event.GetWheelRotation() > 0 ? 1 : -1); }

void CNumSpinCtrl::OnBuddyKey(wxKeyEvent& event) {
  switch (event.GetKeyCode()) {
    case WXK_UP: case WXK_NUMPAD_UP: Step(1); return;
    case WXK_DOWN: case WXK_NUMPAD_DOWN: Step(-1); return;
    // Other keys are skipped so that the buddy still edits normally.
    default: event.Skip();
  }
}

wxSize CNumSpinCtrl::DoGetBestSize() const {
  // Takes the buddy's height so the two line up; 24 DIPs without a buddy.
  const int height = m_buddy ? m_buddy->GetSize().y : FromDIP(24);
  return {FromDIP(controls::kSpinWidth), height};
}
