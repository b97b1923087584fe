/*
 * Loads the meter settings dialog from its template and carries two MeterSettingsSide values into
 * and out of each side's controls. The caller sets them with SetInitialValues, and ShowModal then
 * sets each side's limits, fills the controls and runs the dialog. OK parses every text, lets
 * CheckMeterSettings judge both sides and ends the dialog only when nothing is refused. A missing
 * template or control makes ShowModal return wxID_CANCEL without showing the dialog.
 */
#include "monitor/metersetdlg.h"

#include <wx/checkbox.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <cstdlib>

#include "controls/numspinctrl.h"
#include "dialogs.h"
#include "monitor/core/monitorids.h"
#include "shell/core/messages.h"
#include "textformat.h"

using namespace monitor;

// The constructor fills this by position, so the member order here must match the order of its
// initialisers there.
struct CMeterSetDlg::SideIds {
  int minimum, minimumSpin, maximum, maximumSpin, valueDecimals, valueDecimalsSpin, scaleDecimals,
      scaleDecimalsSpin, alert, peak;
};

namespace {

// Whole numbers for decimals and percentages, C-form decimals for the
// range (the numeric spin writes its buddy in the C form); false for
// anything else.
bool ParseInt(wxString text, int* value) {
  // Spaces at either end are dropped first, so " 3 " gives 3; empty text or text such as "3a" is
  // refused, and value is left untouched.
  long parsed = 0;
  if (!text.Trim().Trim(false).ToLong(&parsed)) return false;
  *value = static_cast<int>(parsed);
  return true;
}

// ToCDouble always reads a dot as the decimal point, whatever the user's locale, so "1.5" is taken
// and "1,5" is refused.
bool ParseDouble(wxString text, double* value) {
  return text.Trim().Trim(false).ToCDouble(value);
}

}  // namespace

// OK goes through OnOK so that no value is taken unchecked, and all four decimals spin buttons
// share one handler.
wxBEGIN_EVENT_TABLE(CMeterSetDlg, wxDialog)
  EVT_BUTTON(wxID_OK, CMeterSetDlg::OnOK)
  EVT_SPIN(kCtlSetLeftValueDecimalsSpin, CMeterSetDlg::OnDecimalsSpin)
  EVT_SPIN(kCtlSetRightValueDecimalsSpin, CMeterSetDlg::OnDecimalsSpin)
  EVT_SPIN(kCtlSetLeftScaleDecimalsSpin, CMeterSetDlg::OnDecimalsSpin)
  EVT_SPIN(kCtlSetRightScaleDecimalsSpin, CMeterSetDlg::OnDecimalsSpin)
wxEND_EVENT_TABLE()

CMeterSetDlg::CMeterSetDlg(wxWindow* parent) {
  m_loaded = platform::ui::LoadDialog(this, parent, kIddMeterSettings);
  if (!m_loaded) return;
  const SideIds left{kCtlSetLeftMin,           kCtlSetLeftMinSpin,           kCtlSetLeftMax,
                     kCtlSetLeftMaxSpin,       kCtlSetLeftValueDecimals,     kCtlSetLeftValueDecimalsSpin,
                     kCtlSetLeftScaleDecimals, kCtlSetLeftScaleDecimalsSpin, kCtlSetLeftAlert,
                     kCtlSetLeftPeak};
  const SideIds right{kCtlSetRightMin,           kCtlSetRightMinSpin,           kCtlSetRightMax,
                      kCtlSetRightMaxSpin,       kCtlSetRightValueDecimals,     kCtlSetRightValueDecimalsSpin,
                      kCtlSetRightScaleDecimals, kCtlSetRightScaleDecimalsSpin, kCtlSetRightAlert,
                      kCtlSetRightPeak};
  // The right side is not searched when the left one fails.
  m_loaded = FindSide(m_controls[kMeterLeft], left) && FindSide(m_controls[kMeterRight], right);
}

bool CMeterSetDlg::FindSide(SideControls& c, const SideIds& ids) {
  using platform::ui::FindControl;
  c.minimum = FindControl<wxTextCtrl>(this, ids.minimum);
  c.maximum = FindControl<wxTextCtrl>(this, ids.maximum);
  c.minimumSpin = new CNumSpinCtrl(this, ids.minimumSpin);
  c.maximumSpin = new CNumSpinCtrl(this, ids.maximumSpin);
  // The range spins are made here and attached at their template ids, and a failed attach makes
  // FindSide return false.
  const bool attached = platform::ui::AttachControl(this, c.minimumSpin, ids.minimumSpin) &&
                        platform::ui::AttachControl(this, c.maximumSpin, ids.maximumSpin);
  c.valueDecimals = FindControl<wxTextCtrl>(this, ids.valueDecimals);
  c.valueDecimalsSpin = FindControl<wxSpinButton>(this, ids.valueDecimalsSpin);
  c.scaleDecimals = FindControl<wxTextCtrl>(this, ids.scaleDecimals);
  c.scaleDecimalsSpin = FindControl<wxSpinButton>(this, ids.scaleDecimalsSpin);
  c.alert = FindControl<wxTextCtrl>(this, ids.alert);
  c.peak = FindControl<wxCheckBox>(this, ids.peak);
  return attached && c.minimum && c.maximum && c.valueDecimals && c.valueDecimalsSpin && c.scaleDecimals &&
         c.scaleDecimalsSpin && c.alert && c.peak;
}

// This only stores the values, and the controls get them in ShowModal, so this call must come
// before it.
void CMeterSetDlg::SetInitialValues(const MeterSettingsSide& left, const MeterSettingsSide& right) {
  m_sides[kMeterLeft] = left;
  m_sides[kMeterRight] = right;
}

int CMeterSetDlg::ShowModal() {
  if (!m_loaded) return wxID_CANCEL;
  // The limits go in first, so that each value is set against its side's range and decimals.
  InitSide(kMeterLeft);
  InitSide(kMeterRight);
  TransferToControls();
  return wxDialog::ShowModal();
}

void CMeterSetDlg::InitSide(int side) {
  const MeterSettingsSide& s = m_sides[side];
  SideControls& c = m_controls[side];
  const int decimals = side == kMeterLeft ? s.limits.itemDecimals : s.limits.maxDecimals;
  for (CNumSpinCtrl* spin : {c.minimumSpin, c.maximumSpin}) {
    spin->SetBuddy(spin == c.minimumSpin ? c.minimum : c.maximum);
    spin->SetRange(s.limits.itemMinimum, s.limits.itemMaximum, s.limits.resolution);
    spin->SetDecimals(decimals);
    spin->SetTrimZeros(false);
  }
  // For example, itemDecimals 2 allows 0, 1 or 2 value decimals.
  c.valueDecimalsSpin->SetRange(0, s.limits.itemDecimals);
  c.scaleDecimalsSpin->SetRange(0, s.limits.maxDecimals);
  c.valueDecimals->SetMaxLength(kDecimalsEditChars);
  c.scaleDecimals->SetMaxLength(kDecimalsEditChars);
  c.alert->SetMaxLength(kAlertEditChars);
}

void CMeterSetDlg::TransferToControls() {
  for (int side = 0; side < kMeterSides; ++side) {
    const MeterSettingsSide& s = m_sides[side];
    SideControls& c = m_controls[side];
    c.minimumSpin->SetValue(s.shownMinimum);
    c.maximumSpin->SetValue(s.shownMaximum);
    // ChangeValue raises no text event, and the spin button gets the same number so that the edit
    // and the button start in step.
    c.valueDecimals->ChangeValue(wxString::Format("%d", s.valueDecimals));
    c.valueDecimalsSpin->SetValue(s.valueDecimals);
    c.scaleDecimals->ChangeValue(wxString::Format("%d", s.scaleDecimals));
    c.scaleDecimalsSpin->SetValue(s.scaleDecimals);
    c.alert->ChangeValue(wxString::Format("%d", s.alertPercent));
    c.peak->SetValue(s.peakNeedle != 0);
  }
}

// This stops at the first text that is no number, checking the left side before the right, and
// values parsed before that point are already in m_sides. The ranges are checked later, in OnOK.
bool CMeterSetDlg::TransferFromControls() {
  for (int side = 0; side < kMeterSides; ++side) {
    MeterSettingsSide& s = m_sides[side];
    SideControls& c = m_controls[side];
    // Selecting all of the text lets the user type over the refused value.
    auto refuse = [](wxTextCtrl* edit) {
      MsgBoxId(kTxtEnterNumber, MB_OK | MB_ICONWARNING);
      edit->SetFocus();
      edit->SelectAll();
      return false;
    };
    if (!ParseDouble(c.minimum->GetValue(), &s.shownMinimum)) return refuse(c.minimum);
    if (!ParseDouble(c.maximum->GetValue(), &s.shownMaximum)) return refuse(c.maximum);
    if (!ParseInt(c.valueDecimals->GetValue(), &s.valueDecimals)) return refuse(c.valueDecimals);
    if (!ParseInt(c.scaleDecimals->GetValue(), &s.scaleDecimals)) return refuse(c.scaleDecimals);
    if (!ParseInt(c.alert->GetValue(), &s.alertPercent)) return refuse(c.alert);
    s.peakNeedle = c.peak->GetValue() ? 1 : 0;
  }
  return true;
}

void CMeterSetDlg::OnOK(wxCommandEvent&) {
  if (!TransferFromControls()) return;
  // A nonzero controlId names the control to correct; when there are bounds, the message text is
  // filled with the allowed low and high values.
  const MeterSettingsRefusal refusal = CheckMeterSettings(m_sides[kMeterLeft], m_sides[kMeterRight]);
  if (refusal.controlId != 0) {
    if (refusal.low.empty())
      MsgBoxId(refusal.textId, MB_OK | MB_ICONWARNING);
    else
      MsgBoxIdText(refusal.textId,
                   platform::CheckedFormat(LangText(refusal.textId), "Enter a value between %s and %s.", "ss",
                                           refusal.low.c_str(), refusal.high.c_str()),
                   MB_OK | MB_ICONWARNING);
    // Focus moves only when that control is a text edit, and the dialog stays open either way.
    if (auto* edit = platform::ui::FindControl<wxTextCtrl>(this, refusal.controlId)) {
      edit->SetFocus();
      edit->SelectAll();
    }
    return;
  }
  EndModal(wxID_OK);
}

// Copies the new position into the edit that belongs to whichever spin button sent the event.
void CMeterSetDlg::OnDecimalsSpin(wxSpinEvent& event) {
  for (SideControls& c : m_controls) {
    if (event.GetEventObject() == c.valueDecimalsSpin)
      c.valueDecimals->ChangeValue(wxString::Format("%d", event.GetPosition()));
    else if (event.GetEventObject() == c.scaleDecimalsSpin)
      c.scaleDecimals->ChangeValue(wxString::Format("%d", event.GetPosition()));
  }
}

// Reads m_sides, which hold the checked values once ShowModal has returned wxID_OK.
void CMeterSetDlg::GetRange(int side, double* shownMinimum, double* shownMaximum, int* alertPercent) const {
  *shownMinimum = m_sides[side].shownMinimum;
  *shownMaximum = m_sides[side].shownMaximum;
  *alertPercent = m_sides[side].alertPercent;
}
