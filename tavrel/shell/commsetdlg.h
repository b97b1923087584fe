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
#include "shell/core/shellservices.h"
#include "shell/core/timeouts.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxRadioButton;


class CCommSetDlg : public wxDialog {
 public:
  // services: the main window, whose connection check the dialog switches.
  CCommSetDlg(shell::ShellServices& services, wxWindow* parent);

  bool IsLoaded() const { return m_loaded; }
  int ShowModal() override;

  // Button 2766: the connection list with the dialog's settings.
  void OpenConnections();

 private:
  void Initialise();
  void SelectOrNone(wxChoice* list, int position);
  void UpdateLinkKind(bool usb);
  // Takes the controls into the settings and writes "INV.SET"; nothing is
  // written without a time-out chosen. False when the file could not be
  // written.
  bool ApplyControls();

  void OnUsb(wxCommandEvent& event);
  void OnSerial(wxCommandEvent& event);
  void OnConnections(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);

  bool m_loaded = false;
  shell::ShellServices& m_services;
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
