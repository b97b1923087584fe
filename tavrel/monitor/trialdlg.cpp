#include "monitor/trialdlg.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/spinbutt.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/utils.h>

#include <algorithm>
#include <utility>

#include "controls/sevensegdisplay.h"
#include "dialogs.h"
#include "monitor/core/driveanswers.h"
#include "monitor/core/monitorids.h"
#include "monitor/core/multimonitordata.h"
#include "monitor/core/sheetstate.h"
#include "monitor/monitorframe.h"
#include "parvio/singleaccess.h"
#include "shell/core/appsettings.h"
#include "shell/core/messages.h"
#include "shell/core/shellids.h"
#include "stockids.h"
#include "textformat.h"
#include "wxresources.h"

using namespace monitor;

namespace {

constexpr int kCloseRetryMs = 50;
constexpr const char* kZeroText = "0.00";
constexpr DriveCode kCodeF00{0, 0};
constexpr int kMomentary[] = {kCtlTrialStop, kCtlTrialReset, kCtlTrialWrite, kCtlTrialSwitch};

wxColour ColourOf(uint32_t colorref) {
  return wxColour(colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF);
}

int ItemOfToggle(int id) {
  for (int n = 0; n < kTrialItemToggles; ++n)
    if (kCtlTrialItemToggle[n] == id) return n + 1;
  return 0;
}

}  // namespace

CTrialDlg::CTrialDlg(DriveAccess* access)
    : m_data(std::make_shared<CTrialData>(access)),
      m_worker(kTimerTrial, {[this] { return PrepareRead(); },
                             [data = m_data, job = m_job](const shell::StopToken&) {
                               TrialMonitorRequest request;
                               {
                                 std::lock_guard<std::mutex> hold(job->lock);
                                 request = job->request;
                               }
                               return data->ReadMonitors(request);
                             },
                             [this](TrialReading reading) { ShowReading(std::move(reading)); }}) {
  m_closeRetry.SetOwner(this);
  Bind(wxEVT_TIMER, &CTrialDlg::OnCloseRetry, this, m_closeRetry.GetId());
}

// However the window goes (its close button, the main window, an error),
// the drive it ran is stopped first; then the read in flight is waited for.
CTrialDlg::~CTrialDlg() {
  wxBusyCursor wait;
  m_stopped = true;
  m_closeRetry.Stop();
  StopDrive();
  m_data->CancelAndWait();
  if (!m_worker.StopAndJoin(shell::kWorkerJoinLimitMs)) InfoBoxId(shell::kTxtTransferStillStopping);
}

void CTrialDlg::StopDrive() {
  if (m_driveStopped) return;
  m_driveStopped = true;
  if (m_operationMonitor && m_operationMonitor->GetSelection() != wxNOT_FOUND)
    WriteSettingInt(kTrialSection, "Opration_Index", m_operationMonitor->GetSelection());
  m_worker.Stop();
  m_data->m_closing = true;
  // A station that never answered in this window was never commanded.
  if (!m_everConnected) return;
  m_data->SetStation(static_cast<int16_t>(StationOf(m_connection)));
  WriteStop();
}

std::array<bool, 3> CTrialDlg::ZeroSettings() {
  std::array<bool, 3> zero{true, true, true};
  zero[kSettingSpeed] = m_data->WriteSetting(kSettingSpeed, 0) == 0;
  if (m_data->AccDecWritable()) {
    zero[kSettingAcceleration] = m_data->WriteSetting(kSettingAcceleration, 0) == 0;
    zero[kSettingDeceleration] = m_data->WriteSetting(kSettingDeceleration, 0) == 0;
  }
  return zero;
}

// The command word stops the drive; the zeros and the switch follow even
// when it failed, as any of them may still reach the drive.
void CTrialDlg::WriteStop() {
  if (m_data->WriteCommandWord(0) != 0) TellStopNotDelivered();
  ZeroSettings();
  m_data->WriteSwitch(0);
}

// A drive left running must never go untold: the user has to stop it
// where it stands.
void CTrialDlg::TellStopNotDelivered() {
  if (!m_data->CanCommand()) return;
  auto tell = [] { MsgBoxId(kTxtTrialStopNotDelivered, MB_OK | MB_ICONWARNING); };
  // A window on its way out shows no box of its own: the application
  // tells once the window has gone.
  if (m_stopped && wxTheApp) wxTheApp->CallAfter(tell);
  else tell();
}

int CTrialDlg::CreateTrialDialog(wxWindow* parent) {
  wxBusyCursor wait;
  if (!platform::ui::LoadPanel(this, parent, kIddTrialRun) || !FindControls()) return -1;
  m_connections.readData();
  InitControls();
  LoadTables();
  Show();
  short word = 0;
  m_data->ReadOperationWord(&word, TRUE);
  m_commandWord = static_cast<uint16_t>(word);
  for (int n = 1; n <= kTrialItemToggles; ++n)
    if (wxToggleButton* toggle = Toggle(kCtlTrialItemToggle[n - 1]))
      toggle->SetLabel(n <= m_data->OperationItemCount() ? wxString::FromUTF8(m_data->OperationItem(n).caption)
                                                         : wxString());
  ShowOperationWord(m_commandWord);
  // Nothing is shown as the drive's, or sent, before the drive answered.
  ShowNotLive();
  RefreshIO(true);
  m_worker.Start(m_data->Elapse());
  m_worker.RunNow();  // the first cycle at once
  return 0;
}

bool CTrialDlg::FindControls() {
  using platform::ui::FindControl;
  m_station = FindControl<wxChoice>(this, kCtlTrialStation);
  m_statusText = FindControl<wxStaticText>(this, kCtlTrialStatusText);
  m_driveStatus = FindControl<wxStaticText>(this, kCtlTrialDriveStatus);
  m_operationMonitor = FindControl<wxChoice>(this, kCtlTrialOperationMonitor);
  m_sevenSeg = platform::ui::AttachNewControl<CSevenSegDisplay>(this, kCtlTrialSevenSeg);
  m_operationUnit = FindControl<wxStaticText>(this, kCtlTrialOperationUnit);
  for (int k = 0; k < 3; ++k) {
    m_monitorLists[k] = FindControl<wxChoice>(this, kCtlTrialMonitorList[k]);
    m_monitorValues[k] = FindControl<wxStaticText>(this, kCtlTrialMonitorValue[k]);
  }
  const int edits[] = {kCtlTrialSpeed, kCtlTrialAcceleration, kCtlTrialDeceleration};
  const int spins[] = {kCtlTrialSpeedSpin, kCtlTrialAccelerationSpin, kCtlTrialDecelerationSpin};
  for (int k = 0; k < 3; ++k) {
    m_edits[k] = FindControl<wxTextCtrl>(this, edits[k]);
    m_spins[k] = FindControl<wxSpinButton>(this, spins[k]);
  }
  m_speedUnit = FindControl<wxStaticText>(this, kCtlTrialSpeedUnit);
  m_switchList = FindControl<wxChoice>(this, kCtlTrialSwitchList);
  for (int n = 0; n < kTrialItemToggles; ++n) {
    m_functionLabels[n] = FindControl<wxStaticText>(this, kCtlTrialItemFunction[n]);
    m_contactLabels[n] = FindControl<wxStaticText>(this, kCtlTrialItemContact[n]);
  }
  bool all = m_station && m_statusText && m_driveStatus && m_operationMonitor && m_sevenSeg && m_operationUnit &&
             m_speedUnit && m_switchList;
  for (auto* w : m_monitorLists) all = all && w;
  for (auto* w : m_monitorValues) all = all && w;
  for (auto* w : m_edits) all = all && w;
  for (auto* w : m_spins) all = all && w;
  for (auto* w : m_functionLabels) all = all && w;
  for (auto* w : m_contactLabels) all = all && w;
  for (int id : {kCtlTrialWrite, kCtlTrialSwitch, kCtlTrialForward, kCtlTrialReverse, kCtlTrialStop, kCtlTrialReset})
    all = all && Toggle(id);
  for (int id : kCtlTrialItemToggle) all = all && Toggle(id);
  if (!all) return false;

  Bind(wxEVT_TOGGLEBUTTON, &CTrialDlg::OnToggleEvent, this);
  m_station->Bind(wxEVT_CHOICE, &CTrialDlg::OnSelChangeStation, this);
  m_station->Bind(wxEVT_SET_FOCUS, &CTrialDlg::OnSetFocusStation, this);
  for (wxTextCtrl* edit : m_edits) edit->Bind(wxEVT_TEXT, &CTrialDlg::OnEditChange, this);
  for (wxSpinButton* spin : m_spins) {
    spin->Bind(wxEVT_SPIN_UP, &CTrialDlg::OnSpin, this);
    spin->Bind(wxEVT_SPIN_DOWN, &CTrialDlg::OnSpin, this);
  }
  Bind(wxEVT_BUTTON, &CTrialDlg::OnReconnect, this, kCtlTrialReconnect);
  Bind(wxEVT_BUTTON, &CTrialDlg::OnCloseButton, this, kCtlTrialClose);
  m_driveStatus->SetForegroundColour(ColourOf(kTrialColorStatus));
  m_driveStatusShown = m_driveStatus->GetLabel();
  return true;
}

wxToggleButton* CTrialDlg::Toggle(int id) const {
  return dynamic_cast<wxToggleButton*>(FindWindow(platform::ui::ToWxId(id)));
}

void CTrialDlg::InitControls() {
  FillStationList();
  const bool perUnit = m_data->PerUnitSpeed();
  m_speedUnit->SetLabel(perUnit ? "pu" : "Hz");
  m_edits[0]->ChangeValue(perUnit ? "0" : kZeroText);
  m_spins[0]->SetRange(0, perUnit ? kTrialSpinMaxPerUnit : kTrialSpinMaxHz);
  for (int k = 1; k < 3; ++k) {
    m_edits[k]->ChangeValue(kZeroText);
    m_spins[k]->SetRange(0, kTrialSpinMaxTime);
  }
  m_operationMonitor->Clear();
  for (int i = 0; i < kTrialChoosableOperationItems; ++i)
    m_operationMonitor->Append(wxString::FromUTF8(m_data->MonitorItem(i).name));
  const int operation = ReadSettingInt(kTrialSection, "Opration_Index", 0);
  m_operationMonitor->SetSelection(operation >= 0 && operation < kTrialChoosableOperationItems ? operation : 0);
  m_switchList->Clear();
  for (int p = 0; p < kTrialSwitchPositions; ++p) m_switchList->Append(wxString::FromUTF8(m_data->SwitchText(p)));
  m_switchList->SetSelection(0);
  for (int k = 0; k < 3; ++k) {
    m_monitorLists[k]->Clear();
    for (int i = 0; i < kTrialMonitorItems; ++i) m_monitorLists[k]->Append(wxString::FromUTF8(m_data->MonitorItem(i).name));
    const int chosen = ReadSettingInt(kTrialSection, ("Monitor_Index" + std::to_string(k + 1)).c_str(), 0);
    m_monitorLists[k]->SetSelection(chosen >= 0 && chosen < kTrialMonitorItems ? chosen : 0);
  }
  m_sevenSeg->SetValue(0);
}

// ---- stations ----------------------------------------------------------------

void CTrialDlg::FillStationList() {
  m_connections.readData();
  const int chosen = m_connection;
  m_station->Clear();
  m_stationIndex = -1;
  for (const StationLine& line : ListStations(m_connections)) m_station->Append(wxString::FromUTF8(line.text));
  if (m_station->GetCount() == 0) {
    m_connection = 0;
    return;
  }
  // The chosen connection stays chosen while it is listed: a list filled
  // again never moves the commands to another drive.
  int index = 0;
  for (unsigned i = 0; i < m_station->GetCount(); ++i)
    if (chosen && ConnectionOfLine(m_station->GetString(i).utf8_string()) == chosen) index = static_cast<int>(i);
  m_station->SetSelection(index);
  m_stationIndex = index;
  ChooseConnection(ConnectionOfLine(m_station->GetString(index).utf8_string()));
}

void CTrialDlg::ChooseConnection(int connection) {
  if (connection != m_connection) {
    m_everConnected = false;
    m_connected = false;
    m_terminalsLive = false;
  }
  m_connection = connection;
  m_connections.setConnectionNo(connection);
  m_data->SetStation(static_cast<int16_t>(StationOf(connection)));
}

std::string CTrialDlg::ReadFailedQuestion(ReadFailure failure) {
  stConnectedSet record{};
  if (m_connections.getInformation(m_connection, &record) != 0) record = stConnectedSet{};
  return monitor::ReadFailedQuestion(kTxtTrialReadFailedRetry, WindowTitleOf(this), m_connection, record, failure);
}

int CTrialDlg::StationOf(int connection) {
  stConnectedSet record{};
  return m_connections.getInformation(connection, &record) == 0 ? record.stationNo : 0;
}

int CTrialDlg::StateOf(int connection) {
  stConnectedSet record{};
  return m_connections.getInformation(connection, &record) == 0 ? record.nState : -1;
}

void CTrialDlg::OnSetFocusStation(wxFocusEvent& event) {
  event.Skip();
  const int before = m_connection;
  const bool wasConnected = m_everConnected;
  const auto oldStation = static_cast<int16_t>(StationOf(before));
  FillStationList();
  if (before && m_connection != before && wasConnected) {
    // The chosen connection is no longer listed: its drive is stopped.
    m_data->SetStation(oldStation);
    WriteStop();
    m_data->SetStation(static_cast<int16_t>(StationOf(m_connection)));
  }
}

void CTrialDlg::OnSelChangeStation(wxCommandEvent&) {
  wxBusyCursor wait;
  const int index = m_station->GetSelection();
  if (index == wxNOT_FOUND) return;
  const int connection = ConnectionOfLine(m_station->GetString(index).utf8_string());
  stConnectedSet record{};
  if (m_connections.getInformation(connection, &record) != 0 || connection == m_connection) return;
  if (m_connections.IsProcessing(m_connection)) {
    MsgBoxId(kTxtStationBusy, MB_OK | MB_ICONWARNING);
    m_station->SetSelection(m_stationIndex);
    return;
  }
  // The old drive stops before another is chosen.
  if (m_everConnected) WriteStop();
  ChooseConnection(connection);
  m_stationIndex = index;
  // Nothing of the old drive stays on show, and nothing goes to the new one
  // before it answered.
  ShowNotLive();
  RefreshIO(true);
  m_commandWord = m_data->OperationWord();
  ShowOperationWord(m_commandWord);
  ShowStatus(StatusText(StateOf(m_connection)));
}

// ---- the cycle ---------------------------------------------------------------

// Window thread, at each tick: the write buttons' colours, the chosen
// values (kept in the user settings), the connection file when it changed,
// and the request of the next read.
bool CTrialDlg::PrepareRead() {
  if (m_stopped) return false;
  if (m_writeOk && Toggle(kCtlTrialWrite)->IsEnabled()) {
    SetButtonColour(kCtlTrialWrite, kTrialColorBlack);
    m_writeOk = false;
  }
  if (m_switchOk) {
    SetButtonColour(kCtlTrialSwitch, kTrialColorBlack);
    m_switchOk = false;
  }
  if (m_operationMonitor->GetSelection() != wxNOT_FOUND) m_data->SetOperationMonitor(m_operationMonitor->GetSelection());
  for (int k = 0; k < 3; ++k) {
    const int chosen = m_monitorLists[k]->GetSelection();
    if (chosen == wxNOT_FOUND) continue;
    m_data->SetWatchedMonitor(k, chosen);
    WriteSettingInt(kTrialSection, ("Monitor_Index" + std::to_string(k + 1)).c_str(), chosen);
  }
  if (m_connections.IsChange()) m_connections.readData();
  m_data->SetStation(static_cast<int16_t>(StationOf(m_connection)));
  TrialMonitorRequest request = m_data->BuildMonitorRequest();
  if (request.missingCode) MsgBoxId(kTxtTrialCodeMissing, MB_OK);
  std::lock_guard<std::mutex> hold(m_job->lock);
  m_job->request = std::move(request);
  return true;
}

// The window runs the drive only while the drive answers its reads, its
// terminals are read and its connection is marked connected; otherwise it
// shows none of the drive's values and sends nothing but a stop.
void CTrialDlg::ShowReading(TrialReading reading) {
  if (m_stopped) return;
  m_data->ApplyReading(reading);
  const bool read = m_data->IsReadOk();
  const int state = StateOf(m_connection);
  if (!read || state != kConnectionConnected) {
    // The terminals were read before the drive fell silent, or before the
    // connection was marked not connected (here or in another window).
    m_terminalsLive = false;
  } else if (!m_terminalsLive || !m_tablesRead) {
    // The drive answers again: the window comes back whole.
    LoadTables();
    RefreshIO(false);
  }
  if (read && m_terminalsLive && state == kConnectionConnected)
    ShowLive();
  else
    ShowNotLive();
  ShowStatus(StatusText(state));
}

wxString CTrialDlg::StatusText(int state) const {
  if (m_connected) return platform::ui::LoadText(kTxtStatusRead);
  if (StopAvailable()) return platform::ui::LoadText(kTxtTrialStopOnly);
  const bool known = state == kConnectionConnected || state == kConnectionNotConnected;
  return platform::ui::LoadText(known ? kTxtStatusFailed : kTxtStatusOtherState);
}

void CTrialDlg::ShowLive() {
  const bool comingBack = !m_connected;
  m_connected = true;
  m_everConnected = true;
  UpdateEnables();
  if (comingBack) TakeDriveSettings();
  RefreshDisplay();
}

// The boxes and the toggles start from what the drive has whenever the
// window comes back: never from values of before, or of a read that failed.
void CTrialDlg::TakeDriveSettings() {
  const bool times = m_data->AccDecWritable() != FALSE;
  m_edits[0]->ChangeValue(wxString::FromUTF8(m_shown.speedText));
  m_edits[1]->ChangeValue(times ? wxString::FromUTF8(m_shown.accelerationText) : wxString(kZeroText));
  m_edits[2]->ChangeValue(times ? wxString::FromUTF8(m_shown.decelerationText) : wxString(kZeroText));
  SetButtonColour(kCtlTrialWrite, kTrialColorBlack);
  if (m_shown.operationWordRead) {
    m_commandWord = m_shown.operationWord;
    ShowOperationWord(m_commandWord);
  }
}

// The write buttons' colours tell a write not yet confirmed; a disabled
// button shows the toolkit's own look, so that it never looks pressable.
void CTrialDlg::SetButtonColour(int id, uint32_t colorref) {
  (id == kCtlTrialWrite ? m_writeColour : m_switchColour) = colorref;
  wxToggleButton* button = Toggle(id);
  // GTK keeps a text colour once given in every state of the button, its
  // disabled one too: a disabled button takes the desktop's grey text.
  const wxColour colour =
      button->IsEnabled() ? ColourOf(colorref) : wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
  if (button->GetForegroundColour() != colour) button->SetForegroundColour(colour);
}

bool CTrialDlg::StopAvailable() const { return m_everConnected && m_connection != 0 && m_data->CanCommand(); }

void CTrialDlg::ShowNotLive() {
  m_connected = false;
  m_operationAllowed = false;
  m_settingAllowed = false;
  for (int id : {kCtlTrialForward, kCtlTrialReverse, kCtlTrialWrite, kCtlTrialSwitch, kCtlTrialReset})
    Toggle(id)->Disable();
  SetButtonColour(kCtlTrialWrite, m_writeColour);
  SetButtonColour(kCtlTrialSwitch, m_switchColour);
  // The drive may still run on what this window sent it: a stop is never
  // refused.
  Toggle(kCtlTrialStop)->Enable(StopAvailable());
  for (wxTextCtrl* edit : m_edits) {
    edit->Disable();
    if (!edit->GetValue().empty()) edit->ChangeValue(wxString());
  }
  for (wxSpinButton* spin : m_spins) spin->Disable();
  ShowDriveStatus(wxString());
  if (!m_sevenSeg->GetText().empty()) m_sevenSeg->SetText(std::string());
  for (wxStaticText* value : m_monitorValues)
    if (!value->GetLabel().empty()) value->SetLabel(wxString());
  ShowTerminals();
}

void CTrialDlg::ShowStatus(const wxString& text) {
  if (m_statusText->GetLabel() != text) m_statusText->SetLabel(text);
}

// An alarm's name in the large type of the Drive box is wider than the
// box: it wraps inside the box rather than run past its edge.
void CTrialDlg::ShowDriveStatus(const wxString& text) {
  if (text == m_driveStatusShown) return;
  m_driveStatusShown = text;
  const int width = m_driveStatus->GetSize().x;  // as the box lays it out
  m_driveStatus->SetLabel(text);
  if (width > 0) m_driveStatus->Wrap(width);
  Layout();
}

void CTrialDlg::UpdateEnables() {
  m_shown = m_data->Display();
  const TrialEnables enables = EnablesOf(m_shown.replyStatus, m_data->AccDecWritable() != FALSE);
  m_operationAllowed = enables.operation;
  m_settingAllowed = enables.setting;
  for (int id : {kCtlTrialStop, kCtlTrialForward, kCtlTrialReverse}) Toggle(id)->Enable(enables.operation);
  Toggle(kCtlTrialReset)->Enable();
  m_edits[0]->Enable(enables.setting);
  m_spins[0]->Enable(enables.setting);
  Toggle(kCtlTrialWrite)->Enable(enables.setting);
  for (int k = 1; k < 3; ++k) {
    m_edits[k]->Enable(enables.times);
    m_spins[k]->Enable(enables.times);
  }
  wxToggleButton* switchButton = Toggle(kCtlTrialSwitch);
  const bool inPosition = enables.switchPosition == m_switchList->GetSelection();
  switchButton->Enable(!inPosition);
  SetButtonColour(kCtlTrialSwitch, inPosition ? kTrialColorBlack : kTrialColorPending);
  SetButtonColour(kCtlTrialWrite, m_writeColour);
}

void CTrialDlg::RefreshDisplay() {
  if (m_shown.replyStatus == 0 && m_shown.status.empty() && m_shown.operationText.empty()) return;
  ShowDriveStatus(wxString::FromUTF8(m_shown.status));
  m_sevenSeg->SetText(m_shown.operationText);
  m_operationUnit->SetLabel(wxString::FromUTF8(m_shown.operationUnit));
  for (int k = 0; k < 3; ++k) m_monitorValues[k]->SetLabel(wxString::FromUTF8(m_shown.monitorTexts[k]));
  ShowTerminals();
}

void CTrialDlg::LoadTables() {
  m_tablesRead = m_data->LoadDriveTables() == 0;
  m_terminalsLive = false;
}

bool CTrialDlg::RefreshIO(bool withOperationWord) {
  m_terminalsLive = false;
  // Tables loaded while the drive did not answer are the defaults' and
  // not the drive's.
  if (StateOf(m_connection) == kConnectionConnected && m_tablesRead) {
    m_data->SetStation(static_cast<int16_t>(StationOf(m_connection)));
    m_terminalsLive = m_data->ReadIO(withOperationWord ? TRUE : FALSE) == 0;
  }
  ShowTerminals();
  return m_terminalsLive;
}

bool CTrialDlg::ItemShown(int n) const {
  return m_terminalsLive && n <= m_data->OperationItemCount() && m_data->OperationItem(n).shown;
}

void CTrialDlg::ShowTerminals() {
  for (int n = 1; n <= kTrialItemToggles; ++n) {
    const bool shown = ItemShown(n);
    const bool operable = shown && m_data->OperationItem(n).Operable();
    Toggle(kCtlTrialItemToggle[n - 1])->Enable(operable && m_operationAllowed);
    m_functionLabels[n - 1]->Enable(shown);
    m_contactLabels[n - 1]->Enable(shown);
    uint16_t value = 0;
    wxString function, contact;
    if (shown && m_data->OperationItemValue(n, value)) {
      const TerminalFunction terminal = TerminalFunctionOf(value);
      function = wxString::FromUTF8(m_data->GetValueName(kIoSideX, terminal.number));
      std::string text;
      CDriveIOMntData::OpenCloseText(terminal.closed ? 1 : 0, text);
      contact = wxString::FromUTF8(text);
    }
    if (m_functionLabels[n - 1]->GetLabel() != function) m_functionLabels[n - 1]->SetLabel(function);
    if (m_contactLabels[n - 1]->GetLabel() != contact) m_contactLabels[n - 1]->SetLabel(contact);
  }
}

// ---- toggles -----------------------------------------------------------------

void CTrialDlg::ShowOperationWord(uint16_t word) {
  m_showingWord = true;
  for (int n = 1; n <= kTrialItemToggles; ++n)
    SetToggleValue(kCtlTrialItemToggle[n - 1], m_data->IsOperationBitSet(n, word) != FALSE);
  SetToggleValue(kCtlTrialForward, (word & kCommandForward) != 0);
  SetToggleValue(kCtlTrialReverse, (word & kCommandReverse) != 0);
  m_showingWord = false;
}

void CTrialDlg::SetToggleValue(int id, bool pressed) {
  wxToggleButton* toggle = Toggle(id);
  if (!toggle || toggle->GetValue() == pressed) return;
  toggle->SetValue(pressed);
  OnToggleChanged(id);
}

void CTrialDlg::ClickToggle(int id) {
  wxToggleButton* toggle = Toggle(id);
  if (!toggle || !toggle->IsEnabled()) return;
  toggle->SetValue(!toggle->GetValue());
  wxCommandEvent event(wxEVT_TOGGLEBUTTON, toggle->GetId());
  event.SetEventObject(toggle);
  event.SetInt(toggle->GetValue() ? 1 : 0);
  OnToggleEvent(event);
}

// A click: GTK has already changed the toggle. A locked direction stays
// pressed (only stop or the other direction releases it).
void CTrialDlg::OnToggleEvent(wxCommandEvent& event) {
  const int id = platform::ui::FromWxId(event.GetId());
  wxToggleButton* toggle = Toggle(id);
  if (!toggle) return;
  const bool locked = (id == kCtlTrialForward && m_forwardLocked) || (id == kCtlTrialReverse && m_reverseLocked);
  if (locked && !toggle->GetValue()) {
    toggle->SetValue(true);
    return;
  }
  OnToggleChanged(id);
}

void CTrialDlg::OnToggleChanged(int id) {
  if (id == kCtlTrialForward || id == kCtlTrialReverse) return OnDirection(id);
  // Buttons that act as they are pressed.
  static constexpr std::pair<int, void (CTrialDlg::*)()> kPushActions[] = {
      {kCtlTrialStop, &CTrialDlg::OnStop},
      {kCtlTrialWrite, &CTrialDlg::OnWriteSettings},
      {kCtlTrialSwitch, &CTrialDlg::OnWriteSwitch},
      {kCtlTrialReset, &CTrialDlg::OnReset},
  };
  for (const auto& [pushId, action] : kPushActions)
    if (id == pushId) {
      if (Toggle(id)->GetValue()) (this->*action)();
      return;
    }
  if (ItemOfToggle(id) && !m_showingWord) SendCommand();
}

void CTrialDlg::OnDirection(int id) {
  const bool forward = id == kCtlTrialForward;
  const bool pressed = Toggle(id)->GetValue();
  (forward ? m_forwardLocked : m_reverseLocked) = pressed;
  if (pressed) SetToggleValue(forward ? kCtlTrialReverse : kCtlTrialForward, false);
  if (!m_showingWord && !m_stopping) SendCommand();
}

// Stop always sends a word without either direction, whatever the toggles
// showed: the drive may run on a word the toggles no longer show.
void CTrialDlg::OnStop() {
  m_stopping = true;
  SetToggleValue(kCtlTrialForward, false);
  SetToggleValue(kCtlTrialReverse, false);
  m_stopping = false;
  const bool delivered = SendCommand(true);
  SetToggleValue(kCtlTrialStop, false);
  if (!delivered) TellStopNotDelivered();
}

bool CTrialDlg::MayCommand() const { return m_connected && m_connection != 0; }

bool CTrialDlg::SendCommand(bool stop) {
  if (!MayCommand() && !(stop && StopAvailable())) return true;
  CommandToggles toggles;
  auto state = [this](int id) {
    wxToggleButton* toggle = Toggle(id);
    return ToggleState{toggle->IsEnabled(), toggle->GetValue()};
  };
  toggles.forward = state(kCtlTrialForward);
  toggles.reverse = state(kCtlTrialReverse);
  toggles.stop = state(kCtlTrialStop);
  for (int n = 0; n < kTrialItemToggles; ++n) toggles.items[n] = state(kCtlTrialItemToggle[n]);
  const uint16_t word = ComposeCommandWord(m_commandWord, toggles, *m_data);
  m_data->SetStation(static_cast<int16_t>(StationOf(m_connection)));
  wxBusyCursor wait;
  if (m_data->WriteCommandWord(word) == 0) {
    m_commandWord = word;
    return true;
  }
  // The toggles show the last word the drive has, never one it did not get.
  m_commandWord = m_data->OperationWord();
  ShowOperationWord(m_commandWord);
  return false;
}

void CTrialDlg::OnWriteSettings() {
  if (MayCommand()) {
    wxBusyCursor wait;
    const double maximum = m_shown.frequencyMax;
    const std::optional<double> speed = ValueInRange(m_edits[0]->GetValue().utf8_string(), maximum);
    if (!speed) {
      TellValueNotWritten(kSettingSpeed, m_edits[0]->GetValue(), maximum);
    } else {
      SetButtonColour(kCtlTrialWrite, kTrialColorPending);
      m_writeOk = m_data->WriteSetting(kSettingSpeed, *speed) == 0;
    }
    if (m_data->AccDecWritable())
      for (int k = 1; k < 3; ++k) {
        const std::optional<double> time = ValueInRange(m_edits[k]->GetValue().utf8_string(), kTrialTimeMax);
        if (!time) {
          TellValueNotWritten(k, m_edits[k]->GetValue(), kTrialTimeMax);
          continue;
        }
        m_writeOk = m_data->WriteSetting(k, *time) == 0 && m_writeOk;
      }
  }
  SetToggleValue(kCtlTrialWrite, false);
}

void CTrialDlg::TellValueNotWritten(int which, const wxString& typed, double maximum) {
  static constexpr uint32_t kNames[] = {kTxtTrialSpeedName, kTxtTrialAccelerationName, kTxtTrialDecelerationName};
  const bool wholeUnits = which == kSettingSpeed && m_data->PerUnitSpeed();
  const std::string highest =
      wholeUnits ? platform::Format("%ld", static_cast<long>(maximum)) : platform::Format("%.2f", maximum);
  const std::string text = platform::CheckedFormat(
      LangText(kTxtTrialValueOutOfRange),
      "The %s \"%s\" is not a value from 0 to %s, the range the drive takes, so it was not written.", "sss",
      LangText(kNames[which]).c_str(), typed.utf8_string().c_str(), highest.c_str());
  MsgBoxIdText(kTxtTrialValueOutOfRange, text, MB_OK | MB_ICONWARNING);
}

void CTrialDlg::OnWriteSwitch() {
  if (MayCommand()) {
    wxBusyCursor wait;
    const int position = std::max(0, m_switchList->GetSelection());
    SetButtonColour(kCtlTrialSwitch, kTrialColorPending);
    // Positions without the speed from the link first take the speed away.
    // The edits show 0 only for what the drive took.
    if (position == 0 || position == 2) {
      const std::array<bool, 3> zero = ZeroSettings();
      if (zero[kSettingSpeed]) m_edits[0]->ChangeValue(m_data->PerUnitSpeed() ? "0" : kZeroText);
      if (zero[kSettingAcceleration]) m_edits[1]->ChangeValue(kZeroText);
      if (zero[kSettingDeceleration]) m_edits[2]->ChangeValue(kZeroText);
    }
    m_switchOk = m_data->WriteSwitch(position) == 0;
  }
  SetToggleValue(kCtlTrialSwitch, false);
}

void CTrialDlg::OnReset() {
  if (MayCommand()) {
    wxBusyCursor wait;
    m_data->WriteReset(1.0);
  }
  SetToggleValue(kCtlTrialReset, false);
}

// ---- speed edits -------------------------------------------------------------

void CTrialDlg::OnEditChange(wxCommandEvent& event) {
  auto* edit = dynamic_cast<wxTextCtrl*>(event.GetEventObject());
  if (edit && edit->GetValue() != kZeroText) SetButtonColour(kCtlTrialWrite, kTrialColorPending);
}

void CTrialDlg::OnSpin(wxSpinEvent& event) {
  const int delta = event.GetEventType() == wxEVT_SPIN_UP ? 1 : -1;
  for (int k = 0; k < 3; ++k) {
    if (event.GetEventObject() != m_spins[k]) continue;
    const bool speed = k == 0;
    const TrialCode& code = speed ? m_data->FrequencyCode() : k == 1 ? m_data->AccelerationCode() : m_data->DecelerationCode();
    const double maximum = speed ? m_shown.frequencyMax : kTrialTimeMax;
    if (std::optional<std::string> text = SpinStep(m_edits[k]->GetValue().utf8_string(), delta, code.format, maximum,
                                                   speed && m_data->PerUnitSpeed()))
      m_edits[k]->SetValue(wxString::FromUTF8(*text));
  }
  event.Veto();  // the spin's own position plays no part
}

// ---- reconnect and close -----------------------------------------------------

// Reconnect brings the whole window back, terminals included, or says
// that it could not: the question whether to retry, whose Cancel marks the
// connection not connected. A drive that answers is marked connected in the
// connection list, the simulator's connection included. The boxes and the
// toggles take the drive's values at the next good read.
void CTrialDlg::OnReconnect(wxCommandEvent&) {
  if (!m_connection) return;
  ShowNotLive();
  for (;;) {
    wxBusyCursor wait;
    m_data->SetStation(static_cast<int16_t>(StationOf(m_connection)));
    LoadTables();
    RefreshIO(false);
    bool answered = StateOf(m_connection) == kConnectionConnected;
    ReadFailure failure = ReadFailure::kNoAnswer;
    if (!answered) {
      short value = 0, status = 0;
      const int probe = srvPrd_Para_OneFuncComRd(static_cast<int16_t>(StationOf(m_connection)), kCodeF00.code,
                                                 kCodeF00.group, &value, &status);
      answered = probe == 0;
      failure = FailureOf(false, probe);
      if (answered) {
        DriveAnswers::Instance().Note(m_connection);
        StoreConnectionState(m_connections, m_connection, kConnectionConnected);
      }
    }
    if (answered && RefreshIO(false)) {
      ShowStatus(StatusText(StateOf(m_connection)));
      m_worker.RunNow();
      return;
    }
    if (answered)
      failure = FailureAfterRead(*m_data, static_cast<int16_t>(StationOf(m_connection)), m_data->IoShortReply());
    const bool retry = MsgBoxIdText(kTxtTrialReadFailedRetry, ReadFailedQuestion(failure),
                                    MB_RETRYCANCEL | MB_ICONWARNING) == IDRETRY;
    DriveAnswers::Instance().Note(m_connection);
    if (retry) continue;
    StoreConnectionState(m_connections, m_connection, kConnectionNotConnected);
    ShowStatus(StatusText(StateOf(m_connection)));
    return;
  }
}

BOOL CTrialDlg::IsBusy() const { return m_worker.IsWorking() ? TRUE : FALSE; }

int CTrialDlg::CancelWorker() { return m_data->CancelAndWait(); }

void CTrialDlg::OnCloseButton(wxCommandEvent&) {
  m_data->m_closing = true;
  if (wxWindow* frame = monitor::FrameOf(this)) frame->GetEventHandler()->CallAfter([frame] { frame->Close(); });
}

void CTrialDlg::CloseWhenIdle(wxWindow* frame) {
  m_closingFrame = frame;
  if (!m_closeRetry.IsRunning()) m_closeRetry.StartOnce(kCloseRetryMs);
}

void CTrialDlg::OnCloseRetry(wxTimerEvent&) {
  if (m_closingFrame) m_closingFrame->Close();
}
