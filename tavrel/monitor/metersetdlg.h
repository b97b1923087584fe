// The meter settings dialog: for the left and the right meter the shown
// range (numeric spin controls stepping by the item's resolution), the
// decimals of the value and of the scale, the alert percentage and the
// peak needle. OK is taken only when every value lies in its range and
// each range is wider than nothing.
#pragma once

#include <wx/dialog.h>

#include "monitor/core/metersettings.h"

class CNumSpinCtrl;
class wxCheckBox;
class wxSpinButton;
class wxSpinEvent;
class wxTextCtrl;

class CMeterSetDlg : public wxDialog {
 public:
  explicit CMeterSetDlg(wxWindow* parent);

  // The page's values of both sides, before the dialog opens.
  void SetInitialValues(const monitor::MeterSettingsSide& left, const monitor::MeterSettingsSide& right);
  int ShowModal() override;

  // After OK; side 0 left, 1 right.
  void GetRange(int side, double* shownMinimum, double* shownMaximum, int* alertPercent) const;
  int GetValueDecimals(int side) const { return m_sides[side].valueDecimals; }
  int GetScaleDecimals(int side) const { return m_sides[side].scaleDecimals; }
  int GetShowPeak(int side) const { return m_sides[side].peakNeedle; }

 private:
  struct SideControls {
    wxTextCtrl* minimum = nullptr;
    CNumSpinCtrl* minimumSpin = nullptr;
    wxTextCtrl* maximum = nullptr;
    CNumSpinCtrl* maximumSpin = nullptr;
    wxTextCtrl* valueDecimals = nullptr;
    wxSpinButton* valueDecimalsSpin = nullptr;
    wxTextCtrl* scaleDecimals = nullptr;
    wxSpinButton* scaleDecimalsSpin = nullptr;
    wxTextCtrl* alert = nullptr;
    wxCheckBox* peak = nullptr;
  };
  struct SideIds;

  bool FindSide(SideControls& controls, const SideIds& ids);
  void InitSide(int side);
  void TransferToControls();
  // False (with the message shown and the control focused) when a text is
  // no number.
  bool TransferFromControls();
  void OnOK(wxCommandEvent& event);
  void OnDecimalsSpin(wxSpinEvent& event);

  bool m_loaded = false;
  monitor::MeterSettingsSide m_sides[monitor::kMeterSides];
  SideControls m_controls[monitor::kMeterSides];

  wxDECLARE_EVENT_TABLE();
};
