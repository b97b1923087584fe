// A spin (up-down) control that steps a floating value shown in its buddy
// edit control: range, step, decimals and zero trimming, and a position of
// 0 to at most 0x7FFF that keeps the arrows proportional. The value lives in
// the buddy's text, always in the C form ("1.5" whatever the locale). The
// arrows repeat and speed up while held; Up and Down in the buddy step too.
// Every step writes the buddy (wxEVT_TEXT) and sends wxEVT_SPIN.
#pragma once

#include <wx/control.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include "controls/core/controlfaces.h"
#include "controls/core/spinvalue.h"

class CNumSpinCtrl : public wxControl {
 public:
  CNumSpinCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize);
  ~CNumSpinCtrl() override;

  // Binds the buddy, then applies the stored range (which sets the position
  // from the buddy's text).
  void SetBuddy(wxTextCtrl* buddy);
  wxTextCtrl* GetBuddy() const { return m_buddy.get(); }

  void SetRange(double minimum, double maximum, double step);
  void GetRange(double& minimum, double& maximum, double& step) const;
  void SetDecimals(int decimals);  // -1: "%g"
  void SetTrimZeros(bool trim);
  void SetValue(double value);
  double GetValue() const;

  int GetPos() const { return m_position; }
  int GetPositionRange() const { return m_range.positionRange; }

  // What one press of an arrow does: delta +1 up, -1 down.
  void Step(int delta);

  bool AcceptsFocus() const override { return false; }

 protected:
  wxSize DoGetBestSize() const override;

 private:
  void SetPositionFromValue(double value);
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnWheel(wxMouseEvent& event);
  void OnRepeat(wxTimerEvent& event);
  void OnBuddyKey(wxKeyEvent& event);
  void StopHolding();

  controls::SpinRange m_range;
  int m_decimals = controls::kSpinGeneralFormat;
  bool m_trimZeros = true;
  int m_position = 0;
  wxWeakRef<wxTextCtrl> m_buddy;  // a dialog may destroy it first
  controls::SpinPart m_held = controls::SpinPart::kNone;
  wxLongLong m_heldSince;
  wxTimer m_repeat;
};
