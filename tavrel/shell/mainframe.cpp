#include "mainframe.h"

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

#include "accesscodedlg.h"
#include "appsettings.h"
#include "commsetdlg.h"
#include "connectsetdlg.h"
#include "doctemplate.h"
#include "messages.h"
#include "parvio.h"
#include "shellids.h"
#include "stockids.h"
#include "tavrelapp.h"
#include "textformat.h"
#include "windowkinds.h"
#include "wxresources.h"

int g_bConcealLevel1 = 0;
int g_bConcealLevel2 = 0;
int g_nNewDocReadStation = -1;

namespace {

CMainFrame* s_mainFrame = nullptr;

constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;
constexpr int kScreenMargin = 50;
constexpr int kMinWindowSide = 100;

uint32_t StateText(int state) {
  switch (state) {
    case shell::kPollNotProbed: return shell::kTxtStateNotProbed;
    case shell::kPollFailed: return shell::kTxtStateFailed;
    case shell::kPollConnected: return shell::kTxtStateConnected;
    case shell::kPollBusy: return shell::kTxtStateBusy;
    default: return shell::kTxtStateOther;
  }
}

// The texts of the status panes for a connection number.
std::string AlarmPaneText(int connection) {
  return platform::CheckedFormat(LangText(shell::kTxtAlarmPane), "ALARM No.%d", "d", connection);
}

std::string StationPrefix(int connection) {
  return platform::CheckedFormat(LangText(shell::kTxtStationPrefix), "No.%d ", "d", connection);
}

}  // namespace

namespace shell {

bool PlacementFits(const WindowPlacement& p, int screenWidth, int screenHeight) {
  return p.x >= 0 && p.y >= 0 && p.x < screenWidth - kScreenMargin && p.y < screenHeight - kScreenMargin &&
         p.width >= kMinWindowSide && p.height >= kMinWindowSide;
}

}  // namespace shell

CMainFrame* GetMainFrame() { return s_mainFrame; }

wxIMPLEMENT_DYNAMIC_CLASS(CMainFrame, wxDocMDIParentFrame);

wxBEGIN_EVENT_TABLE(CMainFrame, wxDocMDIParentFrame)
  EVT_SYS_COLOUR_CHANGED(CMainFrame::OnSysColourChanged)
  EVT_TIMER(shell::kTimerConnectionPoll, CMainFrame::OnPollTimer)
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

CMainFrame::CMainFrame() : m_pollTimer(this, shell::kTimerConnectionPoll), m_alarmTimer(this, shell::kTimerAlarm) {}

CMainFrame::~CMainFrame() {
  // The worker posts to this window; it must be gone before the window is.
  m_pollTimer.Stop();
  m_alarmTimer.Stop();
  JoinPollWorker();
  if (s_mainFrame == this) s_mainFrame = nullptr;
}

bool CMainFrame::Create(wxDocManager* manager) {
  wxMenuBar* menuBar = nullptr;
  {
    // Without the language module start-up has said so already.
    wxLogNull quiet;
    menuBar = wxXmlResource::Get()->LoadMenuBar(wxString::Format("%d", shell::kIdrMainFrame));
  }
  if (!menuBar) return false;
  if (!wxDocMDIParentFrame::Create(manager, nullptr, wxID_ANY, wxString::FromUTF8(AppTitle()), wxDefaultPosition,
                                   wxSize(kDefaultWidth, kDefaultHeight),
                                   wxDEFAULT_FRAME_STYLE | wxFRAME_NO_WINDOW_MENU)) {
    delete menuBar;
    return false;
  }
  s_mainFrame = this;
  // Closing must first see whether a trial run forbids it; handlers bound
  // later run first, so this one precedes the document manager's.
  Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);

  wxIcon icon = platform::ui::LoadIcon(shell::kIdrMainFrame);
  if (icon.IsOk()) SetIcon(icon);
  SetMenuBar(menuBar);
  AttachRecentFiles(manager);
  CreateStatusPanes();
  CreateToolBarFromResource();
  m_pollingOn = true;
  m_pollTimer.Start(m_connectionCheck.GetInterval());
  m_alarmTimer.Start(shell::kAlarmPeriodMs);
  GetInfoWindow();
  return true;
}

void CMainFrame::CreateStatusPanes() {
  CreateStatusBar(3);
  // The panes are as wide as their longest texts, at least the usual width.
  constexpr int kPanePadding = 16;
  wxStatusBar* bar = GetStatusBar();
  int alarmWidth = bar->GetTextExtent(wxString::FromUTF8(AlarmPaneText(kConnectionCount))).x;
  int stateWidth = 0;
  for (int state = shell::kPollNotProbed; state <= shell::kPollBusy + 1; ++state)
    stateWidth = std::max(stateWidth, bar->GetTextExtent(wxString::FromUTF8(LangText(StateText(state)))).x);
  stateWidth += bar->GetTextExtent(wxString::FromUTF8(StationPrefix(kConnectionCount))).x;
  const int widths[] = {-1, std::max(shell::kPaneWidth, alarmWidth + kPanePadding),
                        std::max(shell::kPaneWidth, stateWidth + kPanePadding)};
  const int styles[] = {wxSB_FLAT, wxSB_NORMAL, wxSB_NORMAL};
  bar->SetStatusWidths(3, widths);
  bar->SetStatusStyles(3, styles);
  SetStatusBarPane(shell::kPaneMenuHelp);
  UpdateStationPane();
}

void CMainFrame::CreateToolBarFromResource() {
  wxToolBar* toolBar = wxXmlResource::Get()->LoadToolBar(this, wxString::Format("%d", shell::kIdrMainFrame));
  if (!toolBar) return;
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

BOOL CMainFrame::SuspendPolling(BOOL suspend) {
  m_pollingOn = !suspend;
  if (suspend) WaitForProbe();
  return m_pollingOn ? TRUE : FALSE;
}

void CMainFrame::WaitForProbe() {
  wxBusyCursor wait;
  std::lock_guard<std::mutex> passed(m_criticalSection);
}

void CMainFrame::SetConnectionCheck(bool on, bool notify) {
  if (!on) WaitForProbe();
  m_connectionCheck.SetEnabled(on, notify);
}

// --- station polling --------------------------------------------------------

void CMainFrame::OnPollTimer(wxTimerEvent&) {
  if (m_pollingOn && !m_closing && !IsTrialOpen()) StartPoll();
  UpdateStationPane();
}

void CMainFrame::StartPoll() {
  m_pollTimer.Stop();
  // The previous worker posted its result as its last step: it has ended
  // or is about to.
  JoinPollWorker();
  int start = m_polling.StartIndex();
  m_pollWorker = std::thread([this, start] {
    shell::PollOutcome outcome = CStationPolling::PollNextStation(
        start, [this](int16_t station, uint8_t* status) { return m_connectionCheck.Probe(station, status); },
        m_pollingOn, m_criticalSection);
    CallAfter([this, outcome] { OnPollFinished(outcome); });
  });
}

void CMainFrame::OnPollFinished(const shell::PollOutcome& outcome) {
  m_polling.Apply(outcome);
  if (!m_closing) m_pollTimer.Start(m_connectionCheck.GetInterval());
}

void CMainFrame::JoinPollWorker() {
  if (m_pollWorker.joinable()) m_pollWorker.join();
}

void CMainFrame::StopPolling() {
  m_closing = true;
  m_pollTimer.Stop();
  m_alarmTimer.Stop();
  wxBusyCursor wait;
  JoinPollWorker();
}

void CMainFrame::RestartPolling() {
  m_closing = false;
  m_pollTimer.Start(m_connectionCheck.GetInterval());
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
  if (pane.code == shell::kAlarmPaneText) text = AlarmPaneText(pane.index + 1);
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

BOOL CMainFrame::ConfirmLinkInUse() {
  bool busy = m_connectionCheck.IsEnabled();
  for (const char* ext : {shell::kExtTrialRun, shell::kExtDriveMonitor, shell::kExtParameter, shell::kExtParameterOld,
                          shell::kExtHistTrace})
    busy = busy || shell::IsKindOpen(ext);
  if (!busy) return TRUE;
  return MsgBoxId(shell::kTxtLinkInUse, MB_YESNO | MB_ICONWARNING) == IDYES ? TRUE : FALSE;
}

BOOL CMainFrame::IsTrialOpen() const { return shell::IsKindOpen(shell::kExtTrialRun) ? TRUE : FALSE; }
BOOL CMainFrame::IsMonitorOpen() const { return shell::IsKindOpen(shell::kExtDriveMonitor) ? TRUE : FALSE; }

wxWindow* CMainFrame::GetInfoWindow() {
  // The function-code information window comes with parameter editing;
  // until then there is none, which is not a failure to report.
  return m_infoWindow;
}

int CMainFrame::NewFncFromDrive(int connection, const char* ext) {
  CTavrelApp* app = GetTavrelApp();
  CTavrelDocTemplate* tmpl = app ? app->FindTemplateByExt(ext) : nullptr;
  if (!tmpl || g_nNewDocReadStation >= 0) return shell::kErrNoTemplate;
  g_nNewDocReadStation = connection;
  wxDocument* doc = app->OpenNewDocument(tmpl);
  g_nNewDocReadStation = -1;
  return doc ? 0 : shell::kErrNoTemplate;
}

void CMainFrame::RestorePlacement(int showState) {
  shell::WindowPlacement p;
  p.zoomed = ReadSettingInt("Display", "MainWndZoomed", 0) != 0;
  p.x = ReadSettingInt("Display", "MainWndX", -1);
  p.y = ReadSettingInt("Display", "MainWndY", -1);
  p.width = ReadSettingInt("Display", "MainWndW", kDefaultWidth);
  p.height = ReadSettingInt("Display", "MainWndH", kDefaultHeight);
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
  if (IsMaximized()) {
    WriteSettingInt("Display", "MainWndZoomed", 1);
    return;
  }
  wxRect rect = GetRect();
  WriteSettingInt("Display", "MainWndZoomed", 0);
  WriteSettingInt("Display", "MainWndX", rect.x);
  WriteSettingInt("Display", "MainWndY", rect.y);
  WriteSettingInt("Display", "MainWndW", rect.width);
  WriteSettingInt("Display", "MainWndH", rect.height);
}

void CMainFrame::UpdateStationPane() {
  if (!GetStatusBar()) return;
  int index = m_polling.CurrentIndex();
  std::string text = StationPrefix(index + 1) + LangText(StateText(m_polling.State(index)));
  SetStatusText(wxString::FromUTF8(text), shell::kPaneStation);
}

void CMainFrame::OnUpdateFrameTitle() {
  wxString title = wxString::FromUTF8(AppTitle());
  if (wxMDIChildFrame* child = GetActiveChild()) {
    if (!child->GetTitle().empty()) title += " - " + child->GetTitle();
  }
  if (GetTitle() != title) wxDocMDIParentFrame::SetTitle(title);
}

// --- helpers ------------------------------------------------------------

wxDocument* CMainFrame::OpenNewWindow(const char* ext) {
  CTavrelApp* app = GetTavrelApp();
  CTavrelDocTemplate* tmpl = app ? app->FindTemplateByExt(ext) : nullptr;
  return tmpl ? app->OpenNewDocument(tmpl) : nullptr;
}

void CMainFrame::OpenTraceWindow(const char* ext) {
  if (shell::IsKindOpen(ext)) {
    InfoBoxId(shell::kTxtTraceWindowOpen);
    return;
  }
  OpenNewWindow(ext);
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
  // Always wait for a running poll, check on or off: its result is posted
  // to this window, which must outlive it.
  StopPolling();
  SavePlacement();
  event.Skip();  // the document manager closes the documents, then the frame goes
  // When a document refuses to close, the frame stays and polls again.
  CallAfter([this] {
    if (!wxTheApp->IsScheduledForDestruction(this)) RestartPolling();
  });
}

void CMainFrame::OnSysColourChanged(wxSysColourChangedEvent& event) {
  event.Skip();
  ReadMenuColor();
}

void CMainFrame::OnDropFiles(wxDropFilesEvent& event) {
  CTavrelApp* app = GetTavrelApp();
  if (!app) return;
  for (int i = 0; i < event.GetNumberOfFiles(); ++i) app->OpenDocumentFile(event.GetFiles()[i]);
}

// --- commands -------------------------------------------------------------

void CMainFrame::OnCommSettings(wxCommandEvent&) {
  CCommSetDlg dialog(this, this);
  dialog.ShowModal();
}
void CMainFrame::OnNewFncData(wxCommandEvent&) { ShowNotAvailable(); }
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
  CTavrelApp* app = GetTavrelApp();
  CTavrelDocTemplate* tmpl = app ? app->FindTemplateByExt(shell::kExtLauncher) : nullptr;
  if (!tmpl) return;
  wxDocument* open = tmpl->FirstDocument();
  if (!open) {
    app->OpenNewDocument(tmpl);
    return;
  }
  wxView* view = open->GetFirstView();
  auto* frame = view ? wxDynamicCast(view->GetFrame(), wxMDIChildFrame) : nullptr;
  if (!frame) return;
  if (frame->IsIconized()) frame->Restore();
  else frame->Activate();
}

void CMainFrame::OnConnSettings(wxCommandEvent&) {
  stInvSet settings{};
  srvPrd_Set_Rd(&settings);
  CConnectSetDlg dialog(settings.usb != 0, this);
  dialog.ShowModal();
}
void CMainFrame::OnOptionProgram(wxCommandEvent&) { ShowNotAvailable(); }

void CMainFrame::OnToolBar(wxCommandEvent&) {
  wxToolBar* toolBar = GetToolBar();
  if (!toolBar) return;
  toolBar->Show(!toolBar->IsShown());
  SendSizeEvent();
}

void CMainFrame::OnInfoWindow(wxCommandEvent&) {
  wxWindow* info = GetInfoWindow();
  if (!info) {
    ShowNotAvailable();
    return;
  }
  info->Show(!info->IsShown());
}

void CMainFrame::OnConnectionCheck(wxCommandEvent&) { SetConnectionCheck(!m_connectionCheck.IsEnabled(), true); }

void CMainFrame::OnConcealLevel1(wxCommandEvent&) { RunConcealLevel(1); }
void CMainFrame::OnConcealLevel2(wxCommandEvent&) {
  wxBusyCursor wait;
  RunConcealLevel(2);
}

void CMainFrame::OnDefaultHelp(wxCommandEvent&) { ShowNotAvailable(); }

void CMainFrame::OnUpdateHistTrace(wxUpdateUIEvent& event) { event.Enable(!shell::IsKindOpen(shell::kExtHistTrace)); }
void CMainFrame::OnUpdateRealTrace(wxUpdateUIEvent& event) { event.Enable(!shell::IsKindOpen(shell::kExtRealTrace)); }

void CMainFrame::OnUpdateTrialRun(wxUpdateUIEvent& event) {
  CTavrelApp* app = GetTavrelApp();
  event.Enable(app && app->IsTrialRunEnabled() && !IsTrialOpen());
}

void CMainFrame::OnUpdateToolBar(wxUpdateUIEvent& event) { event.Check(GetToolBar() && GetToolBar()->IsShown()); }

void CMainFrame::OnUpdateInfoWindow(wxUpdateUIEvent& event) {
  bool visible = m_infoWindow && m_infoWindow->IsShown();
  event.Check(visible);
  wxDocument* active = GetDocumentManager() ? GetDocumentManager()->GetCurrentDocument() : nullptr;
  auto* tmpl = active ? dynamic_cast<CTavrelDocTemplate*>(active->GetDocumentTemplate()) : nullptr;
  event.Enable(visible || (tmpl && tmpl->GetResourceId() == shell::kTplParameter));
}

void CMainFrame::OnUpdateConnectionCheck(wxUpdateUIEvent& event) { event.Check(m_connectionCheck.IsEnabled()); }
