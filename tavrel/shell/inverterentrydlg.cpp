/*
 * CInverterEntryDlg edits one connection row. The constructor loads the template and needs all
 * four controls. Setup stores the row's values, and ShowModal puts them into the controls. The
 * spin and the station text follow each other, and OK checks the name's byte length and the
 * station's range before ending.
 */
#include "shell/inverterentrydlg.h"

#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>

#include "dialogs.h"
#include "shell/core/messages.h"
#include "parvio.h"
#include "shell/core/shellids.h"

namespace {
// Three characters are enough for the highest station, 255.
constexpr int kFirstStation = 1;
constexpr int kLastStation = 255;
constexpr int kStationChars = 3;
}  // namespace

wxBEGIN_EVENT_TABLE(CInverterEntryDlg, wxDialog)
  EVT_SPIN(shell::kCtlEntrySpin, CInverterEntryDlg::OnSpin)
  EVT_TEXT(shell::kCtlEntryStation, CInverterEntryDlg::OnStationText)
  EVT_BUTTON(wxID_OK, CInverterEntryDlg::OnOK)
wxEND_EVENT_TABLE()

CInverterEntryDlg::CInverterEntryDlg(wxWindow* parent) {
  m_loaded = platform::ui::LoadDialog(this, parent, shell::kIddInverterEntry);
  // On failure the control pointers stay null and ShowModal returns Cancel without touching them.
  if (!m_loaded) return;
  m_spin = platform::ui::FindControl<wxSpinButton>(this, shell::kCtlEntrySpin);
  m_nameEdit = platform::ui::FindControl<wxTextCtrl>(this, shell::kCtlEntryName);
  m_rowLabel = platform::ui::FindControl<wxStaticText>(this, shell::kCtlEntryRowLabel);
  m_stationEdit = platform::ui::FindControl<wxTextCtrl>(this, shell::kCtlEntryStation);
  m_loaded = m_spin && m_nameEdit && m_rowLabel && m_stationEdit;
}

// Setup must come before ShowModal; without it the dialog shows connection 1, an empty name and
// station 1.
void CInverterEntryDlg::Setup(int connection, const std::string& name, int station, bool singleStation) {
  m_connection = connection;
  m_name = name;
  m_station = station;
  m_singleStation = singleStation;
}

int CInverterEntryDlg::ShowModal() {
  if (!m_loaded) return wxID_CANCEL;
  Initialise();
  return wxDialog::ShowModal();
}

void CInverterEntryDlg::Initialise() {
  m_spin->SetRange(kFirstStation, kLastStation);
  m_rowLabel->SetLabel(wxString::Format("No.%d", m_connection));
  m_nameEdit->SetMaxLength(kConnectionNameChars);
  m_nameEdit->ChangeValue(wxString::FromUTF8(m_name));
  m_stationEdit->SetMaxLength(kStationChars);
  // ChangeValue raises no text event, so OnStationText does not run for this value.
  SetStation(m_station);
  m_spin->Enable(!m_singleStation);
  m_stationEdit->Enable(!m_singleStation);
  m_nameEdit->SetFocus();
}

void CInverterEntryDlg::SetStation(int station) {
  m_station = station;
  m_stationEdit->ChangeValue(wxString::Format("%d", station));
  // Only the spin is clamped: a station of 0 from Setup shows "0" with the spin at 1, and OK
  // refuses it unless the dialog is in single-station mode.
  m_spin->SetValue(std::clamp(station, kFirstStation, kLastStation));
}

void CInverterEntryDlg::OnSpin(wxSpinEvent& event) {
  // The spin follows the number, so its step is the change to add.
  SetStation(std::clamp(event.GetPosition(), kFirstStation, kLastStation));
}

void CInverterEntryDlg::OnStationText(wxCommandEvent&) {
  // atoi reads the leading digits: "12a" gives 12, while empty or non-numeric text gives 0, which
  // OK refuses. The length limit keeps the value at 999 or below.
  m_station = std::atoi(m_stationEdit->GetValue().utf8_string().c_str());
  // m_station keeps the typed value while the spin is clamped: typing 300 leaves m_station at 300
  // and the spin at 255.
  m_spin->SetValue(std::clamp(m_station, kFirstStation, kLastStation));
}

void CInverterEntryDlg::OnOK(wxCommandEvent&) {
  m_name = m_nameEdit->GetValue().utf8_string();
  // The edit counts characters, the connection holds 64 bytes: a name
  // with accented letters can be typed longer than it keeps, and is told
  // rather than cut where the user does not see it.
  if (m_name.size() > static_cast<size_t>(kConnectionNameChars)) {
    MsgBoxId(shell::kTxtEntryNameTooLong, MB_OK | MB_ICONWARNING);
    m_nameEdit->SetFocus();
    m_nameEdit->SelectAll();
    return;
  }
  // In single-station mode the range is not checked; the station stays as Setup gave it.
  if (!m_singleStation && (m_station < kFirstStation || m_station > kLastStation)) {
    MsgBoxId(shell::kTxtEntryStationRange, MB_OK | MB_ICONWARNING);
    m_stationEdit->Enable();
    m_stationEdit->SetFocus();
    m_stationEdit->SelectAll();
    return;
  }
  EndModal(wxID_OK);
}
