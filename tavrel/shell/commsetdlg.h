// The communication settings dialog (template 10111): the serial settings
// file "INV.SET" (USB or serial port, port, baud rate, flow control,
// retries, response time-out) and the connection check. Its button 2766
// opens the connection list with the settings as they stand in the dialog,
// and puts the file back as it was afterwards.
#pragma once

#include <wx/dialog.h>

#include <string>
#include <vector>

#include "parvio.h"

class CMainFrame;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxRadioButton;

namespace shell {
// The entries of the time-out list, in order: 100, 300 and 500 ms, 1.0 to
// 1.9 s, 2.0 to 9.0 s, then 10.0 to 60.0 s.
std::vector<std::string> TimeoutEntries();
// An entry's value in ms: the leading number of an entry with "ms", else
// its decimal number of seconds times 1,000, cut toward zero.
int TimeoutEntryValue(const std::string& entry);
// The last entry whose value is ms; the first entry when none is.
int TimeoutEntryIndex(const std::vector<std::string>& entries, int ms);
}  // namespace shell

class CCommSetDlg : public wxDialog {
 public:
  // owner: the main frame whose connection check the dialog switches.
  CCommSetDlg(CMainFrame* owner, wxWindow* parent);

  bool IsLoaded() const { return m_loaded; }
  int ShowModal() override;

  // Button 2766: the connection list with the dialog's settings.
  void OpenConnections();

 private:
  void Initialise();
  void SelectOrNone(wxChoice* list, int position);
  void UpdateLinkKind(bool usb);
  // Takes the controls into the settings and writes "INV.SET"; nothing is
  // written without a time-out chosen.
  void ApplyControls();

  void OnUsb(wxCommandEvent& event);
  void OnSerial(wxCommandEvent& event);
  void OnConnections(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);

  bool m_loaded = false;
  CMainFrame* m_owner;
  stInvSet m_settings{};
  stInvSet m_saved{};
  std::vector<std::string> m_timeouts;
  wxRadioButton* m_usb = nullptr;
  wxRadioButton* m_serial = nullptr;
  wxChoice* m_port = nullptr;
  wxChoice* m_baud = nullptr;
  wxChoice* m_flow = nullptr;
  wxChoice* m_retries = nullptr;
  wxChoice* m_timeout = nullptr;
  wxCheckBox* m_check = nullptr;
  wxButton* m_connections = nullptr;

  wxDECLARE_EVENT_TABLE();
};
