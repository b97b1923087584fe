#include "shell/mainframe.h"

#include <algorithm>

#include <wx/display.h>
#include <wx/filehistory.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include "parvio.h"
#include "areas.h"
#include "shell/accesscodedlg.h"
#include "shell/commsetdlg.h"
#include "shell/connectsetdlg.h"
#include "shell/core/appsettings.h"
#include "shell/core/appstate.h"
#include "shell/core/connectionlistnotice.h"
#include "shell/core/messages.h"
#include "shell/core/shellids.h"
#include "shell/core/statuspanes.h"
#include "shell/doctemplate.h"
#include "shell/optionprogramdlg.h"
#include "shell/tavrelapp.h"
#include "shell/tavreldoc.h"
#include "menukeys.h"
#include "windowtabs.h"
#include "stockids.h"
#include "textformat.h"
#include "wxresources.h"

wxIMPLEMENT_DYNAMIC_CLASS(CMainFrame, wxDocMDIParentFrame);

wxBEGIN_EVENT_TABLE(CMainFrame, wxDocMDIParentFrame)
  EVT_SYS_COLOUR_CHANGED(CMainFrame::OnSysColourChanged)
  EVT_IDLE(CMainFrame::OnIdle)
  EVT_TIMER(shell::kTimerAlarm, CMainFrame::OnAlarmTimer)
  EVT_DROP_FILES(CMainFrame::OnDropFiles)
  EVT_MENU(shell::kCmdCommSettings, CMainFrame::OnCommSettings)
  EVT_MENU(shell::kCmdNewFncData, CMainFrame::OnNewFncData)
  EVT_MENU(shell::kCmdHistTrace, CMainFrame::OnHistTrace)
  EVT_MENU(shell::kCmdRealTrace, CMainFrame::OnRealTrace)
  EVT_MENU(shell::kCmdRealTraceAlways, CMainFrame::OnRealTrace)
  EVT_MENU(shell::kCmdDriveMonitor, CMainFrame::OnDriveMonitor)
  EVT_MENU(platform::ui::ToWxId(shell::kCmdMultiMonitor), CMainFrame::OnMultiMonitor)
  EVT_MENU(shell::kCmdTrialRun, CMainFrame::OnTrialRun)
  EVT_MENU(shell::kCmdLauncher, CMainFrame::OnLauncher)
  EVT_MENU(platform::ui::ToWxId(shell::kCmdConnSettings), CMainFrame::OnConnSettings)
  EVT_MENU(platform::ui::ToWxId(shell::kCmdConnSettingsAlt), CMainFrame::OnConnSettings)
  EVT_MENU(platform::ui::ToWxId(shell::kCmdOptionProgram), CMainFrame::OnOptionProgram)
  EVT_MENU(shell::kCmdToolBar, CMainFrame::OnToolBar)
  EVT_MENU(shell::kCmdInfoWindow, CMainFrame::OnInfoWindow)
  EVT_MENU(shell::kCmdConnectionCheck, CMainFrame::OnConnectionCheck)
  EVT_MENU(shell::kCmdConcealLevel1, CMainFrame::OnConcealLevel1)
  EVT_MENU(platform::ui::ToWxId(shell::kCmdConcealLevel2), CMainFrame::OnConcealLevel2)
  EVT_MENU(platform::ui::ToWxId(shell::kCmdDefaultHelp), CMainFrame::OnDefaultHelp)
  EVT_UPDATE_UI(shell::kCmdHistTrace, CMainFrame::OnUpdateHistTrace)
  EVT_UPDATE_UI(shell::kCmdRealTrace, CMainFrame::OnUpdateRealTrace)
  EVT_UPDATE_UI(shell::kCmdTrialRun, CMainFrame::OnUpdateTrialRun)
  EVT_UPDATE_UI(shell::kCmdToolBar, CMainFrame::OnUpdateToolBar)
  EVT_UPDATE_UI(shell::kCmdInfoWindow, CMainFrame::OnUpdateInfoWindow)
  EVT_UPDATE_UI(shell::kCmdConnectionCheck, CMainFrame::OnUpdateConnectionCheck)
wxEND_EVENT_TABLE()

CMainFrame::CMainFrame()
    : m_alarmTimer(this, shell::kTimerAlarm),
      m_poller(shell::kTimerConnectionPoll,
               {[this] { return OnPollTick(); },
                [link = m_link](const shell::StopToken&) { return Poll(*link); },
                [this](shell::PollOutcome outcome) { ApplyPoll(outcome); }}) {}

CMainFrame::~CMainFrame() {
  m_alarmTimer.Stop();
  shell::SetBeforeErrorBox(nullptr);
}

wxMenuBar* LoadMainMenuBar() {
  wxMenuBar* menuBar = nullptr;
  {
    // Without the language module start-up has said so already.
    wxLogNull quiet;
    menuBar = wxXmlResource::Get()->LoadMenuBar(wxString::Format("%d", shell::kIdrMainFrame));
  }
  if (menuBar) platform::ui::AddMenuKey(menuBar->FindItem(wxID_CLOSE), wxACCEL_CTRL, WXK_F4);
  return menuBar;
}

bool CMainFrame::Create(CTavrelDocManager* manager) {
  wxMenuBar* menuBar = LoadMainMenuBar();
  if (!menuBar) return false;
  if (!wxDocMDIParentFrame::Create(manager, nullptr, wxID_ANY, wxString::FromUTF8(AppTitle()), wxDefaultPosition,
                                   wxSize(shell::kDefaultWindowWidth, shell::kDefaultWindowHeight),
                                   wxDEFAULT_FRAME_STYLE | wxFRAME_NO_WINDOW_MENU)) {
    delete menuBar;
    return false;
  }
  // Closing must first see whether a trial run forbids it; handlers bound
  // later run first, so this one precedes the document manager's.
  Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
  platform::ui::AskBeforeTabTurns(GetClientWindow(), [this](const wxPoint& at) { return MayTurnWindowTab(at); });

  wxIcon icon = platform::ui::LoadIcon(shell::kIdrMainFrame);
  if (icon.IsOk()) SetIcon(icon);
  SetMenuBar(menuBar);
  AttachRecentFiles(manager);
  CreateStatusPanes();
  CreateToolBarFromResource();
  shell::SetBeforeErrorBox([this] { UpdateStationPane(); });
  m_link->pollingOn = true;
  m_poller.Start(m_link->check.GetInterval());
  m_alarmTimer.Start(shell::kAlarmPeriodMs);
  m_tools = AllAreaTools();
  GetInfoWindow();
  return true;
}

CTavrelDocManager* CMainFrame::DocManager() const {
  return dynamic_cast<CTavrelDocManager*>(GetDocumentManager());
}

void CMainFrame::CreateStatusPanes() {
  CreateStatusBar(3);
  // The panes are as wide as their longest texts, at least the usual width.
  // The last pane also holds the size grip, as wide as the bar is high.
  constexpr int kPanePadding = 16;
  wxStatusBar* bar = GetStatusBar();
  auto extent = [bar](const std::string& text) { return bar->GetTextExtent(wxString::FromUTF8(text)).x; };
  int alarmWidth = extent(shell::AlarmPaneText(kConnectionCount));
  int stateWidth = 0;
  for (int state = shell::kPollNotProbed; state <= shell::kPollBusy + 1; ++state)
    stateWidth = std::max(stateWidth, extent(shell::StationPaneText(kConnectionCount - 1, state)));
  int grip = bar->GetSize().y;
  const int widths[] = {-1, std::max(shell::kPaneWidth, alarmWidth + kPanePadding),
                        std::max(shell::kPaneWidth, stateWidth + kPanePadding + grip)};
  const int styles[] = {wxSB_FLAT, wxSB_NORMAL, wxSB_NORMAL};
  bar->SetStatusWidths(3, widths);
  bar->SetStatusStyles(3, styles);
  SetStatusBarPane(shell::kPaneMenuHelp);
  UpdateStationPane();
}

void CMainFrame::CreateToolBarFromResource() {
  // Idle time would ask every window of the program for command states,
  // several times a second while a trace follows; only the tool bar shows
  // any between times (a menu asks as it opens).
  wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
  // So would idle events go to every window, where only the windows that
  // mark themselves use them (this frame, the information window, the
  // owner-drawn combo boxes).
  wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
  SetExtraStyle(GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
  wxToolBar* toolBar = wxXmlResource::Get()->LoadToolBar(this, wxString::Format("%d", shell::kIdrMainFrame));
  if (!toolBar) return;
  toolBar->SetExtraStyle(toolBar->GetExtraStyle() | wxWS_EX_PROCESS_UI_UPDATES);
  toolBar->SetLabel(platform::ui::LoadText(shell::kTxtToolBarTitle));
  SetToolBar(toolBar);
}

void CMainFrame::AttachRecentFiles(wxDocManager* manager) {
  int id = XRCID("recentfiles");
  wxMenuItem* item = GetMenuBar()->FindItem(id);
  if (!manager || !item || !item->GetSubMenu()) return;
  manager->FileHistoryUseMenu(item->GetSubMenu());
  manager->FileHistoryAddFilesToMenu(item->GetSubMenu());
}

// --- services ---------------------------------------------------------

bool CMainFrame::SuspendPolling(bool suspend) {
  m_link->pollingOn = !suspend;
  if (suspend) WaitForProbe();
  return m_link->pollingOn.load();
}

void CMainFrame::WaitForProbe() {
  wxBusyCursor wait;
  std::lock_guard<std::mutex> passed(m_link->criticalSection);
}

void CMainFrame::SetConnectionCheck(bool on, bool notify) {
  if (!on) WaitForProbe();
  m_link->check.SetEnabled(on, notify);
}

// --- station polling --------------------------------------------------------

bool CMainFrame::OnPollTick() {
  bool start = m_link->pollingOn && !m_closing && !IsTrialOpen();
  UpdateStationPane();
  if (start) m_link->startIndex = m_polling.StartIndex();
  return start;
}

shell::PollOutcome CMainFrame::Poll(PollLink& link) {
  return CStationPolling::PollNextStation(
      link.startIndex, [&link](int16_t station, uint8_t* status) { return link.check.Probe(station, status); },
      link.pollingOn, link.criticalSection);
}

// The first poll reads the connection list as the program starts: a list
// that is no connection list, or holds a connection that cannot be used as
// it stands, is told then, once, rather than met later as an empty list or
// an empty station without a word.
void CMainFrame::ApplyPoll(const shell::PollOutcome& outcome) {
  m_polling.Apply(outcome);
  if (outcome.fileRead && outcome.beyondLimitsLines.empty()) shell::ForgetDamagedListNotice();
  std::vector<shell::DamagedListText> messages;
  if (outcome.fileDamaged) messages.push_back(shell::DamagedListMessage(outcome.connectionFile, outcome.failingLine));
  if (!outcome.beyondLimitsLines.empty())
    messages.push_back(shell::RowBeyondLimitsMessage(outcome.connectionFile, outcome.beyondLimitsLines));
  if (messages.empty() || !shell::TakeDamagedListNotice()) return;
  // After the poll's own handling: the box waits for the user.
  CallAfter([messages] {
    for (const shell::DamagedListText& message : messages)
      MsgBoxIdText(message.id, message.text, MB_OK | MB_ICONINFORMATION);
  });
}

void CMainFrame::StopPolling() {
  m_closing = true;
  m_alarmTimer.Stop();
  wxBusyCursor wait;
  m_poller.StopAndJoin(shell::kWorkerJoinLimitMs);
}

void CMainFrame::RestartPolling() {
  m_closing = false;
  m_poller.Start(m_link->check.GetInterval());
  m_alarmTimer.Start(shell::kAlarmPeriodMs);
}

void CMainFrame::OnAlarmTimer(wxTimerEvent&) {
  shell::AlarmCheck check = m_polling.CheckAlarm();
  if (check.raise) {
    RaiseAlarm(check.index);
    m_polling.AlarmAnswered(check.index);
  }
  ShowAlarmPane(m_polling.StepAlarmPane());
}

void CMainFrame::RaiseAlarm(int index) {
  int connection = index + 1;
  if (IsMonitorOpen()) {
    std::string text = platform::CheckedFormat(LangText(shell::kTxtAlarmMonitorOpen), "No.%d: alarm", "d", connection);
    MsgBoxIdText(shell::kTxtAlarmMonitorOpen, text, MB_OK | MB_ICONWARNING);
    return;
  }
  std::string text = platform::CheckedFormat(LangText(shell::kTxtAlarmQuestion), "No.%d: alarm", "d", connection);
  if (MsgBoxIdText(shell::kTxtAlarmQuestion, text, MB_YESNO | MB_ICONWARNING) == IDYES)
    OpenNewWindow(shell::kExtDriveMonitor);
}

void CMainFrame::ShowAlarmPane(const shell::AlarmPane& pane) {
  if (!pane.changed || !GetStatusBar()) return;
  std::string text;
  if (pane.code == shell::kAlarmPaneText) text = shell::AlarmPaneText(pane.index + 1);
  SetStatusText(wxString::FromUTF8(text), shell::kPaneAlarm);
}

BOOL CMainFrame::RequestConcealLevel1() {
  RunConcealLevel(1);
  return !m_promptCancelled && g_bConcealLevel1 ? TRUE : FALSE;
}

BOOL CMainFrame::RequestConcealLevel2() {
  RunConcealLevel(2);
  return !m_promptCancelled && g_bConcealLevel2 ? TRUE : FALSE;
}

bool CMainFrame::ConfirmLinkInUse() {
  bool busy = m_link->check.IsEnabled();
  for (const char* ext : shell::kLinkUserKinds) busy = busy || IsKindOpen(ext);
  if (!busy) return true;
  return MsgBoxId(shell::kTxtLinkInUse, MB_YESNO | MB_ICONWARNING) == IDYES;
}

bool CMainFrame::IsKindOpen(const std::string& ext) const {
  CTavrelDocManager* manager = DocManager();
  return manager && manager->IsKindOpen(wxString::FromUTF8(ext));
}

bool CMainFrame::OpenKind(const std::string& ext) { return OpenNewWindow(ext.c_str()) != nullptr; }

wxWindow* CMainFrame::GetInfoWindow() {
  if (!m_infoWindow && m_tools.createInfoWindow) m_infoWindow = m_tools.createInfoWindow(this);
  if (!m_infoWindow) InfoBoxId(shell::kTxtInfoWindowFailed);
  return m_infoWindow;
}

int CMainFrame::NewFncFromDrive(int connection, const char* ext) {
  CTavrelDocManager* manager = DocManager();
  CTavrelDocTemplate* tmpl = manager ? manager->FindTemplateByExt(ext) : nullptr;
  if (!tmpl || g_nNewDocReadStation >= 0) return shell::kErrNoTemplate;
  g_nNewDocReadStation = connection;
  wxDocument* doc = manager->OpenNewDocument(tmpl);
  g_nNewDocReadStation = -1;
  return doc ? 0 : shell::kErrNoTemplate;
}

void CMainFrame::RestorePlacement(int showState) {
  shell::WindowPlacement p = shell::ReadPlacement();
  if (p.zoomed || showState == shell::kShowMaximized) {
    Maximize(true);
    Show();
    return;
  }
  wxSize screen = wxGetDisplaySize();
  if (shell::PlacementFits(p, screen.GetWidth(), screen.GetHeight())) SetSize(p.x, p.y, p.width, p.height);
  Show();
}

void CMainFrame::SavePlacement() {
  wxRect rect = GetRect();
  shell::WritePlacement({IsMaximized(), rect.x, rect.y, rect.width, rect.height});
}

void CMainFrame::UpdateStationPane() {
  if (!GetStatusBar()) return;
  int index = m_polling.CurrentIndex();
  std::string text = shell::StationPaneText(index, m_polling.State(index));
  SetStatusText(wxString::FromUTF8(text), shell::kPaneStation);
}

void CMainFrame::OnUpdateFrameTitle() {
  // Asked at every idle time: the program's own part of it once.
  if (m_appTitle.empty()) m_appTitle = wxString::FromUTF8(AppTitle());
  wxString title = m_appTitle;
  wxMDIChildFrame* child = GetActiveChild();
  // A closed window may still be on its way out.
  if (child && !child->IsBeingDeleted() && !child->GetTitle().empty()) title += " - " + child->GetTitle();
  if (GetTitle() != title) wxDocMDIParentFrame::SetTitle(title);
}

// The toolkit turns to a window's tab as soon as it is pressed, so the
// press itself asks the window in front whether it lets go (a value typed
// into it is taken first, or refused and told).
bool CMainFrame::MayTurnWindowTab(const wxPoint& at) {
  auto* child = dynamic_cast<wxDocMDIChildFrame*>(GetActiveChild());
  // A press inside the window in front that it left to the tabs turns none.
  if (!child || child->GetScreenRect().Contains(at)) return true;
  auto* doc = dynamic_cast<CTavrelDoc*>(child->GetDocument());
  return !doc || !doc->RefusesLeavingFront();
}

// --- helpers ------------------------------------------------------------

wxDocument* CMainFrame::OpenNewWindow(const char* ext) {
  CTavrelDocManager* manager = DocManager();
  CTavrelDocTemplate* tmpl = manager ? manager->FindTemplateByExt(ext) : nullptr;
  return tmpl ? manager->OpenNewDocument(tmpl) : nullptr;
}

void CMainFrame::OpenTraceWindow(const char* ext) {
  if (IsKindOpen(ext)) {
    InfoBoxId(shell::kTxtTraceWindowOpen);
    return;
  }
  OpenNewWindow(ext);
}

void CMainFrame::PostCommand(int commandId) {
  wxCommandEvent command(wxEVT_MENU, platform::ui::ToWxId(commandId));
  command.SetEventObject(this);
  wxPostEvent(this, command);
}

void CMainFrame::ShowNotAvailable() { InfoBoxId(shell::kTxtFunctionNotAvailable); }

void CMainFrame::RunConcealLevel(int level) {
  m_promptCancelled = 0;
  int& flag = level == 1 ? g_bConcealLevel1 : g_bConcealLevel2;
  switch (RunAccessCodePrompt(level)) {
    case PromptResult::kRight:
      flag = 1;
      if (wxMenuBar* menuBar = GetMenuBar()) menuBar->Refresh();
      break;
    case PromptResult::kWrong: flag = 0; break;
    case PromptResult::kCancelled: m_promptCancelled = 1; break;
  }
}

CMainFrame::PromptResult CMainFrame::RunAccessCodePrompt(int level) {
  switch (::RunAccessCodePrompt(shell::ReadAccessCode(level), this)) {
    case shell::kAccessRight: return PromptResult::kRight;
    case shell::kAccessWrong: return PromptResult::kWrong;
    default: return PromptResult::kCancelled;
  }
}

// --- window messages ------------------------------------------------------

void CMainFrame::OnClose(wxCloseEvent& event) {
  if (IsTrialOpen() && event.CanVeto()) {
    MsgBoxId(shell::kTxtTrialOpenAtClose, MB_OK | MB_ICONWARNING);
    event.Veto();
    return;
  }
  // Every window's question comes before any window closes, so that
  // Cancel at any of them leaves all as they were.
  if (event.CanVeto() && !AskEveryDocumentBeforeQuit()) {
    event.Veto();
    return;
  }
  // Always wait for a running poll, check on or off: its result is posted
  // to this window, which must outlive it.
  StopPolling();
  SavePlacement();
  if (m_infoWindow && m_tools.saveInfoPlacement) m_tools.saveInfoPlacement(m_infoWindow);
  event.Skip();  // the document manager closes the documents, then the frame goes
  // When a document refuses to close, the frame stays and polls again, and
  // the windows left ask again when they close.
  CallAfter([this] {
    if (wxTheApp->IsScheduledForDestruction(this)) return;
    ForgetQuitAnswers();
    RestartPolling();
  });
}

bool CMainFrame::AskEveryDocumentBeforeQuit() {
  wxDocManager* manager = GetDocumentManager();
  if (!manager) return true;
  // Every window that cannot close now is told, and none asks its question
  // then: an answer would write to the drive or save for an end that does
  // not come.
  bool refused = false;
  for (wxDocument* doc : manager->GetDocumentsVector())
    if (auto* own = dynamic_cast<CTavrelDoc*>(doc); own && own->RefusesCloseNow()) refused = true;
  if (refused) {
    ForgetQuitAnswers();
    return false;
  }
  for (wxDocument* doc : manager->GetDocumentsVector()) {
    auto* own = dynamic_cast<CTavrelDoc*>(doc);
    if (own ? own->AskBeforeQuit() : doc->OnSaveModified()) continue;
    ForgetQuitAnswers();
    return false;
  }
  return true;
}

void CMainFrame::ForgetQuitAnswers() {
  if (wxDocManager* manager = GetDocumentManager())
    for (wxDocument* doc : manager->GetDocumentsVector())
      if (auto* own = dynamic_cast<CTavrelDoc*>(doc)) own->ForgetQuitAnswer();
}

void CMainFrame::OnIdle(wxIdleEvent& event) {
  event.Skip();
  // The title follows the active window, also when the last one closed.
  OnUpdateFrameTitle();
}

wxVisualAttributes CMainFrame::GetDefaultAttributes() const {
  return m_look.Get([this] { return wxDocMDIParentFrame::GetDefaultAttributes(); });
}

void CMainFrame::OnSysColourChanged(wxSysColourChangedEvent& event) {
  event.Skip();
  m_look.Forget();
  ReadMenuColor();
}

void CMainFrame::OnDropFiles(wxDropFilesEvent& event) {
  CTavrelDocManager* manager = DocManager();
  if (!manager || !manager->GetHooks().openFile) return;
  for (int i = 0; i < event.GetNumberOfFiles(); ++i) manager->GetHooks().openFile(event.GetFiles()[i]);
}

// --- commands -------------------------------------------------------------

void CMainFrame::OnCommSettings(wxCommandEvent&) {
  CCommSetDlg dialog(*this, this);
  dialog.ShowModal();
}
void CMainFrame::OnNewFncData(wxCommandEvent&) {
  NewDataResult result;
  if (!m_tools.runNewDataDialog || !m_tools.runNewDataDialog(this, result)) return;
  CTavrelApp* app = GetTavrelApp();
  if (app) app->SetFileType(result.fileKind);
  m_nextInitialDataPath = result.initDataPath;
  m_nextRegionIndex = result.region;
  // Only a drive read counts groups; another source leaves none behind.
  m_nextGroupCount = 0;
  switch (result.source) {
    case 0: OpenNewWindow(shell::kExtParameter); break;
    case 1:
      if (app) app->PromptOpenFile(shell::kExtParameter);
      break;
    case 2: {
      m_nextGroupCount = result.groupCount;
      const int connection = GetCurrentStationNo();
      if (connection < 0) break;
      if (app) app->SetFileType(result.fileKind);
      NewFncFromDrive(connection, shell::kExtParameter);
      break;
    }
    default: break;
  }
}
void CMainFrame::OnHistTrace(wxCommandEvent&) { OpenTraceWindow(shell::kExtHistTrace); }
void CMainFrame::OnRealTrace(wxCommandEvent&) { OpenTraceWindow(shell::kExtRealTrace); }
void CMainFrame::OnDriveMonitor(wxCommandEvent&) { OpenNewWindow(shell::kExtDriveMonitor); }
void CMainFrame::OnMultiMonitor(wxCommandEvent&) { OpenNewWindow(shell::kExtMultiMonitor); }
void CMainFrame::OnTrialRun(wxCommandEvent&) {
  // Every connection in use counts as connected for the trial run. A file
  // that cannot be read is left as it is rather than overwritten.
  CConnectedSetData connections;
  if (connections.readData() == 0) {
    connections.setnState();
    connections.writeData();
  }
  OpenNewWindow(shell::kExtTrialRun);
}

void CMainFrame::OnLauncher(wxCommandEvent&) {
  CTavrelDocManager* manager = DocManager();
  CTavrelDocTemplate* tmpl = manager ? manager->FindTemplateByExt(shell::kExtLauncher) : nullptr;
  if (!tmpl) return;
  wxDocument* open = tmpl->FirstDocument();
  if (!open) {
    manager->OpenNewDocument(tmpl);
    return;
  }
  wxView* view = open->GetFirstView();
  auto* frame = view ? dynamic_cast<wxMDIChildFrame*>(view->GetFrame()) : nullptr;
  if (!frame) return;
  if (frame->IsIconized()) frame->Restore();
  else frame->Activate();
}

void CMainFrame::OnConnSettings(wxCommandEvent&) {
  stInvSet settings{};
  srvPrd_Set_Rd(&settings);
  CConnectSetDlg dialog(*this, settings.usb != 0, this);
  dialog.ShowModal();
}
void CMainFrame::OnOptionProgram(wxCommandEvent&) {
  COptionProgramDlg dialog(this);
  dialog.ShowModal();
}

void CMainFrame::OnToolBar(wxCommandEvent&) {
  wxToolBar* toolBar = GetToolBar();
  if (!toolBar) return;
  toolBar->Show(!toolBar->IsShown());
  SendSizeEvent();
}

void CMainFrame::OnInfoWindow(wxCommandEvent&) {
  wxWindow* info = GetInfoWindow();
  if (info) info->Show(!info->IsShown());
}

void CMainFrame::OnConnectionCheck(wxCommandEvent&) { SetConnectionCheck(!m_link->check.IsEnabled(), true); }

void CMainFrame::OnConcealLevel1(wxCommandEvent&) { RunConcealLevel(1); }
void CMainFrame::OnConcealLevel2(wxCommandEvent&) {
  wxBusyCursor wait;
  RunConcealLevel(2);
}

void CMainFrame::OnDefaultHelp(wxCommandEvent&) { ShowNotAvailable(); }

void CMainFrame::OnUpdateHistTrace(wxUpdateUIEvent& event) { event.Enable(!IsKindOpen(shell::kExtHistTrace)); }
void CMainFrame::OnUpdateRealTrace(wxUpdateUIEvent& event) { event.Enable(!IsKindOpen(shell::kExtRealTrace)); }

void CMainFrame::OnUpdateTrialRun(wxUpdateUIEvent& event) { event.Enable(m_trialRunEnabled && !IsTrialOpen()); }

void CMainFrame::OnUpdateToolBar(wxUpdateUIEvent& event) { event.Check(GetToolBar() && GetToolBar()->IsShown()); }

void CMainFrame::OnUpdateInfoWindow(wxUpdateUIEvent& event) {
  bool visible = m_infoWindow && m_infoWindow->IsShown();
  event.Check(visible);
  wxDocument* active = GetDocumentManager() ? GetDocumentManager()->GetCurrentDocument() : nullptr;
  auto* tmpl = active ? dynamic_cast<CTavrelDocTemplate*>(active->GetDocumentTemplate()) : nullptr;
  event.Enable(visible || (tmpl && tmpl->GetResourceId() == shell::kTplParameter));
}

void CMainFrame::OnUpdateConnectionCheck(wxUpdateUIEvent& event) { event.Check(m_link->check.IsEnabled()); }
