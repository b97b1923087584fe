// The entry dialog of one row of the connection list (template 325): the
// connection's name and station number, the number also by a spin
// control. In single-station mode the station cannot be changed.
#pragma once

#include <wx/dialog.h>

#include <string>

class wxSpinButton;
class wxSpinEvent;
class wxStaticText;
class wxTextCtrl;

class CInverterEntryDlg : public wxDialog {
 public:
  explicit CInverterEntryDlg(wxWindow* parent);

  void Setup(int connection, const std::string& name, int station, bool singleStation);
  bool IsLoaded() const { return m_loaded; }
  int ShowModal() override;

  // The results: the name and the number the station text reads as.
  const std::string& GetEntryName() const { return m_name; }
  int GetStation() const { return m_station; }

 private:
  void Initialise();
  void SetStation(int station);
  void OnSpin(wxSpinEvent& event);
  void OnStationText(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);

  bool m_loaded = false;
  int m_connection = 1;
  std::string m_name;
  int m_station = 1;
  bool m_singleStation = false;
  wxSpinButton* m_spin = nullptr;
  wxTextCtrl* m_nameEdit = nullptr;
  wxStaticText* m_rowLabel = nullptr;
  wxTextCtrl* m_stationEdit = nullptr;

  wxDECLARE_EVENT_TABLE();
};
