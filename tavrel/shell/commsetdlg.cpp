/*
 * Edits the serial link settings. The constructor reads them from the settings file and finds
 * every control, and marks the dialog as not loaded if any control is missing. ShowModal fills the
 * controls, and OK writes the settings back but keeps the dialog open when the write fails. The
 * connection-list button writes the dialog's current values so the list polls with them, then
 * writes back what the file held before.
 */
#include "shell/commsetdlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>

#include "dialogs.h"
#include "shell/connectsetdlg.h"
#include "shell/core/messages.h"
#include "shell/core/serialsettings.h"
#include "shell/core/shellids.h"


wxBEGIN_EVENT_TABLE(CCommSetDlg, wxDialog)
  EVT_RADIOBUTTON(shell::kCtlCommUsb, CCommSetDlg::OnUsb)
  EVT_RADIOBUTTON(shell::kCtlCommSerial, CCommSetDlg::OnSerial)
  EVT_BUTTON(shell::kCtlCommConnections, CCommSetDlg::OnConnections)
  EVT_BUTTON(wxID_OK, CCommSetDlg::OnOK)
wxEND_EVENT_TABLE()

CCommSetDlg::CCommSetDlg(shell::ShellServices& services, wxWindow* parent) : m_services(services) {
  srvPrd_Set_Rd(&m_settings);  // a missing file leaves the defaults
  m_loaded = platform::ui::LoadDialog(this, parent, shell::kIddCommSet);
  if (!m_loaded) return;
  m_usb = platform::ui::FindControl<wxRadioButton>(this, shell::kCtlCommUsb);
  m_serial = platform::ui::FindControl<wxRadioButton>(this, shell::kCtlCommSerial);
  m_port = platform::ui::FindControl<wxChoice>(this, shell::kCtlCommPort);
  m_baud = platform::ui::FindControl<wxChoice>(this, shell::kCtlCommBaud);
  m_flow = platform::ui::FindControl<wxChoice>(this, shell::kCtlCommFlow);
  m_retries = platform::ui::FindControl<wxChoice>(this, shell::kCtlCommRetries);
  m_timeout = platform::ui::FindControl<wxChoice>(this, shell::kCtlCommTimeout);
  m_check = platform::ui::FindControl<wxCheckBox>(this, shell::kCtlCommCheck);
  m_connections = platform::ui::FindControl<wxButton>(this, shell::kCtlCommConnections);
  // Every control must be found, because the other methods use them without checks.
  m_loaded = m_usb && m_serial && m_port && m_baud && m_flow && m_retries && m_timeout && m_check && m_connections;
}

int CCommSetDlg::ShowModal() {
  if (!m_loaded) return wxID_CANCEL;
  Initialise();
  return wxDialog::ShowModal();
}

void CCommSetDlg::SelectOrNone(wxChoice* list, int position) {
  // A stored index outside the list, such as 5 in a list of 3, shows no selection.
  list->SetSelection(position >= 0 && position < static_cast<int>(list->GetCount()) ? position : wxNOT_FOUND);
}

void CCommSetDlg::Initialise() {
  m_timeouts = shell::TimeoutEntries();
  m_timeout->Clear();
  for (const std::string& entry : m_timeouts) m_timeout->Append(wxString::FromUTF8(entry));
  // The timeout list is rebuilt each time, and the stored value is mapped to its entry.
  m_timeout->SetSelection(shell::TimeoutEntryIndex(m_timeouts, m_settings.timeout));
  SelectOrNone(m_port, m_settings.portIndex);
  SelectOrNone(m_baud, m_settings.baudIndex);
  SelectOrNone(m_flow, m_settings.flowControl);
  SelectOrNone(m_retries, m_settings.retries);
  m_check->SetValue(m_services.IsConnectionCheckOn());
  UpdateLinkKind(m_settings.usb != 0);
  // The connection list can only be opened while no tool window is open.
  m_connections->Enable(!m_services.IsAnyToolWindowOpen());
}

void CCommSetDlg::UpdateLinkKind(bool usb) {
  m_usb->SetValue(usb);
  m_serial->SetValue(!usb);
  // USB needs no port, baud rate or flow control, so those three lists are disabled.
  m_port->Enable(!usb);
  m_baud->Enable(!usb);
  m_flow->Enable(!usb);
}

bool CCommSetDlg::ApplyControls() {
  m_settings.usb = m_serial->GetValue() ? 0 : 1;
  auto take = [](wxChoice* list, int32_t* value) {
    // A list with no selection keeps the value already held.
    if (list->GetSelection() != wxNOT_FOUND) *value = list->GetSelection();
  };
  take(m_port, &m_settings.portIndex);
  take(m_baud, &m_settings.baudIndex);
  take(m_flow, &m_settings.flowControl);
  take(m_retries, &m_settings.retries);
  int timeout = m_timeout->GetSelection();
  // With no timeout chosen, nothing is written and the call reports success.
  if (timeout == wxNOT_FOUND || timeout >= static_cast<int>(m_timeouts.size())) return true;
  m_settings.timeout = shell::TimeoutEntryValue(m_timeouts[timeout]);
  return shell::SaveSerialSettings(m_settings);
}

void CCommSetDlg::OpenConnections() {
  // What the file holds now is kept in m_saved. ApplyControls then writes the dialog's values for
  // the list's polls, and m_saved is written back once the list closes.
  srvPrd_Set_Rd(&m_saved);
  ApplyControls();
  // The list's online polls use the settings as the dialog shows them.
  CConnectSetDlg connections(m_services, m_settings.usb != 0, this);
  connections.ShowModal();
  srvPrd_SetOnc_Wt(&m_saved);
}

void CCommSetDlg::OnUsb(wxCommandEvent&) { UpdateLinkKind(true); }
void CCommSetDlg::OnSerial(wxCommandEvent&) { UpdateLinkKind(false); }
void CCommSetDlg::OnConnections(wxCommandEvent&) { OpenConnections(); }

// Settings that did not reach the file would never take effect: the user
// is told and the dialog stays, as the connection list does.
void CCommSetDlg::OnOK(wxCommandEvent&) {
  if (!ApplyControls()) {
    InfoBoxId(shell::kTxtCommSettingsNotWritten);
    return;
  }
  m_services.SetConnectionCheck(m_check->GetValue(), true);
  EndModal(wxID_OK);
}
