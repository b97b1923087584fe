#include "commsetdlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/xrc/xmlres.h>

#include <cctype>

#include "connectsetdlg.h"
#include "mainframe.h"
#include "shellids.h"
#include "textformat.h"
#include "windowkinds.h"

namespace shell {

std::vector<std::string> TimeoutEntries() {
  std::vector<std::string> entries = {"100 [ms]", "300 [ms]", "500 [ms]"};
  for (int tenth = 0; tenth <= 9; ++tenth) entries.push_back(platform::Format("%s%d [s]", "1.", tenth));
  for (int s = 2; s <= 9; ++s) entries.push_back(platform::Format("%d.0 [s]", s));
  for (int s = 10; s <= 60; s += 10) entries.push_back(platform::Format("%d.0 [s]", s));
  return entries;
}

int TimeoutEntryValue(const std::string& entry) {
  size_t i = 0;
  while (i < entry.size() && entry[i] == ' ') ++i;
  long long whole = 0;
  for (; i < entry.size() && std::isdigit(static_cast<unsigned char>(entry[i])); ++i) whole = whole * 10 + (entry[i] - '0');
  if (entry.find("ms") != std::string::npos) return static_cast<int>(whole);
  // Seconds with up to three decimals make whole milliseconds; further
  // decimals are cut off.
  long long ms = whole * 1000;
  if (i < entry.size() && entry[i] == '.') {
    int scale = 100;
    for (++i; i < entry.size() && std::isdigit(static_cast<unsigned char>(entry[i])) && scale > 0; ++i, scale /= 10)
      ms += (entry[i] - '0') * scale;
  }
  return static_cast<int>(ms);
}

int TimeoutEntryIndex(const std::vector<std::string>& entries, int ms) {
  int found = 0;
  for (size_t i = 0; i < entries.size(); ++i)
    if (TimeoutEntryValue(entries[i]) == ms) found = static_cast<int>(i);
  return found;
}

}  // namespace shell

wxBEGIN_EVENT_TABLE(CCommSetDlg, wxDialog)
  EVT_RADIOBUTTON(shell::kCtlCommUsb, CCommSetDlg::OnUsb)
  EVT_RADIOBUTTON(shell::kCtlCommSerial, CCommSetDlg::OnSerial)
  EVT_BUTTON(shell::kCtlCommConnections, CCommSetDlg::OnConnections)
  EVT_BUTTON(wxID_OK, CCommSetDlg::OnOK)
wxEND_EVENT_TABLE()

CCommSetDlg::CCommSetDlg(CMainFrame* owner, wxWindow* parent) : m_owner(owner) {
  srvPrd_Set_Rd(&m_settings);  // a missing file leaves the defaults
  m_loaded = wxXmlResource::Get()->LoadDialog(this, parent, wxString::Format("%d", shell::kIddCommSet));
  if (!m_loaded) return;
  m_usb = wxDynamicCast(FindWindow(shell::kCtlCommUsb), wxRadioButton);
  m_serial = wxDynamicCast(FindWindow(shell::kCtlCommSerial), wxRadioButton);
  m_port = wxDynamicCast(FindWindow(shell::kCtlCommPort), wxChoice);
  m_baud = wxDynamicCast(FindWindow(shell::kCtlCommBaud), wxChoice);
  m_flow = wxDynamicCast(FindWindow(shell::kCtlCommFlow), wxChoice);
  m_retries = wxDynamicCast(FindWindow(shell::kCtlCommRetries), wxChoice);
  m_timeout = wxDynamicCast(FindWindow(shell::kCtlCommTimeout), wxChoice);
  m_check = wxDynamicCast(FindWindow(shell::kCtlCommCheck), wxCheckBox);
  m_connections = wxDynamicCast(FindWindow(shell::kCtlCommConnections), wxButton);
  m_loaded = m_usb && m_serial && m_port && m_baud && m_flow && m_retries && m_timeout && m_check && m_connections;
}

int CCommSetDlg::ShowModal() {
  if (!m_loaded) return wxID_CANCEL;
  Initialise();
  return wxDialog::ShowModal();
}

void CCommSetDlg::SelectOrNone(wxChoice* list, int position) {
  list->SetSelection(position >= 0 && position < static_cast<int>(list->GetCount()) ? position : wxNOT_FOUND);
}

void CCommSetDlg::Initialise() {
  m_timeouts = shell::TimeoutEntries();
  m_timeout->Clear();
  for (const std::string& entry : m_timeouts) m_timeout->Append(wxString::FromUTF8(entry));
  m_timeout->SetSelection(shell::TimeoutEntryIndex(m_timeouts, m_settings.timeout));
  SelectOrNone(m_port, m_settings.portIndex);
  SelectOrNone(m_baud, m_settings.baudIndex);
  SelectOrNone(m_flow, m_settings.flowControl);
  SelectOrNone(m_retries, m_settings.retries);
  m_check->SetValue(m_owner && m_owner->GetConnectionCheck().IsEnabled());
  UpdateLinkKind(m_settings.usb != 0);
  m_connections->Enable(!shell::IsAnyToolWindowOpen());
}

void CCommSetDlg::UpdateLinkKind(bool usb) {
  m_usb->SetValue(usb);
  m_serial->SetValue(!usb);
  m_port->Enable(!usb);
  m_baud->Enable(!usb);
  m_flow->Enable(!usb);
}

void CCommSetDlg::ApplyControls() {
  m_settings.usb = m_serial->GetValue() ? 0 : 1;
  auto take = [](wxChoice* list, int32_t* value) {
    if (list->GetSelection() != wxNOT_FOUND) *value = list->GetSelection();
  };
  take(m_port, &m_settings.portIndex);
  take(m_baud, &m_settings.baudIndex);
  take(m_flow, &m_settings.flowControl);
  take(m_retries, &m_settings.retries);
  int timeout = m_timeout->GetSelection();
  if (timeout == wxNOT_FOUND || timeout >= static_cast<int>(m_timeouts.size())) return;
  m_settings.timeout = shell::TimeoutEntryValue(m_timeouts[timeout]);
  srvPrd_SetOnc_Wt(&m_settings);
}

void CCommSetDlg::OpenConnections() {
  srvPrd_Set_Rd(&m_saved);
  ApplyControls();
  // The list's online polls use the settings as the dialog shows them.
  CConnectSetDlg connections(m_settings.usb != 0, this);
  connections.ShowModal();
  srvPrd_SetOnc_Wt(&m_saved);
}

void CCommSetDlg::OnUsb(wxCommandEvent&) { UpdateLinkKind(true); }
void CCommSetDlg::OnSerial(wxCommandEvent&) { UpdateLinkKind(false); }
void CCommSetDlg::OnConnections(wxCommandEvent&) { OpenConnections(); }

void CCommSetDlg::OnOK(wxCommandEvent&) {
  ApplyControls();
  if (m_owner) m_owner->SetConnectionCheck(m_check->GetValue(), true);
  EndModal(wxID_OK);
}
