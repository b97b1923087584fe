/*
 * View of a historical trace window. It builds its form from a resource, hosts a CGrafel in place
 * of the form's graph control, and reads a drive's stored trace on a worker thread; the read's end
 * comes back on the UI thread through CallAfter into OnReadEnded. The trace areas, wave setting
 * and nHistReadState are shared per mode and read by every step. The read timer blinks the lamp
 * and polls trigger status, and the auto timer starts an armed read. The graph is lent the areas'
 * memory by FillGraph; scroll bars and mouse drags move the view and the A/B cursors, whose values
 * the measure dialog shows.
 */
#include "trace/htmview.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/scrolbar.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstring>
#include <ctime>

#include "controls/readoutfield.h"
#include "grafel/grafelids.h"
#include "shell/core/messages.h"
#include "shell/tavrelapp.h"
#include "textformat.h"
#include "trace/core/traceids.h"
#include "trace/core/tracestate.h"
#include "trace/core/tracestore.h"
#include "trace/htmdoc.h"
#include "trace/core/cursormeasure.h"
#include "trace/core/tracefile.h"
#include "trace/core/waveprintlayout.h"
#include "trace/graphfamily.h"
#include "trace/tracegraphdlg.h"
#include "trace/traceprintout.h"
#include "trace/tracemeasuredlg.h"
#include "trace/tracesheet.h"
#include "trace/wxchoicelist.h"
#include "ui/dialogs.h"
#include "ui/wxresources.h"

wxIMPLEMENT_DYNAMIC_CLASS(CHtmView, wxView);

using namespace trace;

namespace {

constexpr int kKindTime = 0;
constexpr int kKindLevel = 1;

namespace wrap = grafel::wrap;

// Formats t as local time with kAutoTimeFormat into a 64-byte buffer; this is the armed-start text
// handed to the read.
std::string NowText(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  char text[64] = "";
  std::strftime(text, sizeof text, kAutoTimeFormat, &local);
  return text;
}

// Compares the last four characters case-insensitively, so "TRACE.CSV" gives true and names
// shorter than four characters give false.
bool EndsWithCsv(const std::string& name) {
  return name.size() >= 4 && wxString::FromUTF8(name.substr(name.size() - 4)).Lower() == ".csv";
}

}  // namespace

// The worker's first function queues a call on the application's event loop, or drops it when
// there is no application. Its second function is OnReadEnded.
CHtmView::CHtmView()
    : m_worker([](std::function<void()> call) { if (wxTheApp) wxTheApp->CallAfter(std::move(call)); },
               [this](ReadOutcome outcome) { OnReadEnded(outcome); }) {
  // The two timers share OnTimer and are told apart by these ids.
  m_readTimer.SetOwner(this, kTimerHtmRead);
  m_autoTimer.SetOwner(this, kTimerAutoTrace);
  Bind(wxEVT_TIMER, &CHtmView::OnTimer, this);
  ClearTraceInfo(kModeHistorical);
  bHistTraceUnsaved = 0;  // a new window holds no trace
  // The print record outlives the windows: a file a closed window showed
  // is not this window's trace.
  PrintAsUnsaved(kModeHistorical);
  ReadWaveSetting(kModeHistorical);
  m_tables.Load();
  TrgInit();
  for (int i = 0; i < 2; ++i) {
    m_lampBitmaps[i] = std::make_unique<wxBitmap>(platform::ui::LoadBitmap(i == 0 ? kBmpHtmLampIdle : kBmpHtmLampLit));
  }
  // Every connection slot starts with the index of the first inverter type the application reports
  // as enabled, or 0 when none is.
  int16_t firstType = 0;
  if (auto* app = dynamic_cast<CTavrelApp*>(wxTheApp)) {
    for (int i = 0; i < app->GetInverterTypeCount(); ++i) {
      int enabled = 0;
      if (app->GetInverterType(i, nullptr, &enabled) && enabled) {
        firstType = static_cast<int16_t>(i);
        break;
      }
    }
  }
  std::fill(m_read.TypesByConnection(), m_read.TypesByConnection() + kConnectionSlots, firstType);
  // The capacity depends on the channel counts and type in the settings read above, so it is
  // computed only after them.
  UpdateCapacity();
  m_backColor = m_tables.setting.ReadBackColor(1);
}

// A running read is asked to stop and joined, up to kHtmStopJoinLimitMs, before the area it fills
// is deleted on the last line.
CHtmView::~CHtmView() {
  if (m_worker.IsBusy()) {
    m_read.RequestStop();
    m_worker.StopAndJoin(std::chrono::milliseconds(kHtmStopJoinLimitMs));
  }
  m_readTimer.Stop();
  m_autoTimer.Stop();
  WriteWaveSetting(kModeHistorical);
  if (m_read.LinkOpen()) m_read.CloseDriveLink();
  nHistReadState = kTraceIdle;
  DeleteModeTraceArea(kModeHistorical);
}

// ---------------------------------------------------------------- window

bool CHtmView::OnCreate(wxDocument*, long) {
  if (!BuildForm()) return false;
  SetStatus(kTextStopped);
  m_tables.setting.ReadLineStyles(m_tables.lineStyles, kModeHistorical);
  m_tables.setting.ReadMaxFrequencySetting(m_read.Request());
  InitGraphProperties();
  ShowChannelNames();
  // A placeholder range until a trace gives the bar its sample count; it stays disabled until
  // then.
  m_viewBar->SetScrollbar(0, 1, 101, 10);
  m_viewBar->Disable();
  // Nothing to measure until a trace is read or opened.
  m_cursorBar->Disable();
  if (GetModeTraceArea(kModeHistorical)->count == 0) ShowEmptyGraph();
  int32_t interval = 0;
  // ReadAutoTrace also fills the auto-trace and auto-save flags and returns the save file.
  m_autoSaveFile = m_tables.setting.ReadAutoTrace(kModeHistorical, &m_autoTraceOn, &interval, &m_autoSaveOn);
  m_autoTraceTime = interval;
  m_autoTraceOn = 0;  // armed only by the settings command
  if (auto* doc = dynamic_cast<CTraceDoc*>(GetDocument())) doc->SetPathName(wxString::FromUTF8(m_autoSaveFile));
  // m_initialised is still false here, so OnUpdate skips its refresh steps; they are done
  // explicitly below.
  OnUpdate(nullptr, nullptr);
  m_graphDlg->RefreshControls();
  ApplyGraphSettings();
  ResetCursors();
  // From here on, OnUpdate resets cursors and refreshes the dialogs.
  m_initialised = true;
  m_measureDlg->ApplyLineSamples();
  m_graphDlg->ApplyLineSamples();
  return true;
}

bool CHtmView::BuildForm() {
  wxWindow* frame = GetFrame();
  if (!frame) return false;
  m_form = new wxPanel();
  if (!platform::ui::LoadPanel(m_form, platform::ui::ScrollHost(frame), kIddHtmView)) {
    delete m_form;
    m_form = nullptr;
    return false;
  }
  using platform::ui::FindControl;
  m_stationList = FindControl<wxChoice>(m_form, kCtlStationList);
  m_status = FindControl<wxTextCtrl>(m_form, kCtlHtmStatus);
  m_lamp = platform::ui::ReplaceWithPaintedBitmap(FindControl<wxStaticBitmap>(m_form, kCtlHtmLamp));
  m_tabs = FindControl<wxNotebook>(m_form, kCtlHtmTabs);
  m_cursorBar = FindControl<wxScrollBar>(m_form, kCtlHtmCursorBar);
  m_viewBar = FindControl<wxScrollBar>(m_form, kCtlHtmViewBar);
  m_levelBar = FindControl<wxScrollBar>(m_form, kCtlHtmLevelBar);
  m_cursorValue = CReadoutField::Attach(m_form, kCtlHtmCursorValue, wxALIGN_RIGHT);
  m_viewRange = CReadoutField::Attach(m_form, kCtlViewRange, wxALIGN_CENTRE_HORIZONTAL | wxBORDER_NONE);
  // Every control is required; one missing makes the view fail to build.
  if (!m_stationList || !m_status || !m_lamp || !m_tabs || !m_cursorBar || !m_viewBar || !m_levelBar ||
      !m_cursorValue || !m_viewRange)
    return false;
  // The graph is created at its minimum size with the id kIdcGraph, then attached in place of the
  // form's control with that id.
  if (!m_graph.Create("", 0, wxRect(0, 0, kMinGraphWidth, kMinGraphHeight), m_form, kIdcGraph) ||
      !platform::ui::AttachControl(m_form, m_graph.GetWindow(), kIdcGraph))
    return false;
  // The graph keeps the size its scales are laid out for; the view scrolls.
  m_graph.GetWindow()->SetMinSize(wxSize(kMinGraphWidth, kMinGraphHeight));
  m_measureDlg = new CTraceMeasureDlg(*this, kModeHistorical, m_tabs);
  m_graphDlg = new CTraceGraphDlg(*this, kModeHistorical, m_tabs);
  m_tabs->AddPage(m_measureDlg, wxString::FromUTF8(LangText(kTextHtmTab0)));
  m_tabs->AddPage(m_graphDlg, wxString::FromUTF8(LangText(kTextHtmTab0 + 1)));
  SetLamp(false);
  m_form->Bind(wxEVT_BUTTON, &CHtmView::OnCommand, this);
  m_stationList->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelectInverter(); });
  for (wxScrollBar* bar : {m_cursorBar, m_viewBar, m_levelBar}) {
    bar->Bind(wxEVT_SCROLL_LINEUP, &CHtmView::OnScroll, this);
    bar->Bind(wxEVT_SCROLL_LINEDOWN, &CHtmView::OnScroll, this);
    bar->Bind(wxEVT_SCROLL_PAGEUP, &CHtmView::OnScroll, this);
    bar->Bind(wxEVT_SCROLL_PAGEDOWN, &CHtmView::OnScroll, this);
    bar->Bind(wxEVT_SCROLL_THUMBTRACK, &CHtmView::OnScroll, this);
    bar->Bind(wxEVT_SCROLL_THUMBRELEASE, &CHtmView::OnScroll, this);
    bar->Bind(wxEVT_SCROLL_TOP, &CHtmView::OnScroll, this);
    bar->Bind(wxEVT_SCROLL_BOTTOM, &CHtmView::OnScroll, this);
  }
  if (wxWindow* graph = m_graph.GetWindow()) {
    graph->Bind(wxEVT_LEFT_DOWN, &CHtmView::OnGraphMouse, this);
    graph->Bind(wxEVT_LEFT_UP, &CHtmView::OnGraphMouse, this);
    graph->Bind(wxEVT_MOTION, &CHtmView::OnGraphMouse, this);
  }
  platform::ui::FillFrame(frame, m_form);
  const wxSize screen = wxGetDisplaySize();
  // The height is 570 on screens taller than 600 pixels, else 550. The width is at least 900 but
  // at most the screen width less 10: a best width of 700 gives 900 on a 1280-wide screen and 790
  // on an 800-wide one.
  const int height = screen.GetHeight() > 600 ? 570 : 550;
  frame->SetClientSize(std::min(std::max(m_form->GetBestSize().GetWidth(), 900), screen.GetWidth() - 10), height);
  frame->Layout();
  // After layout, the graph is told its actual width and height; the size handler below keeps them
  // current.
  m_graph.SetHaba(m_graph.GetWindow()->GetSize().GetWidth());
  m_graph.SetTakasa(m_graph.GetWindow()->GetSize().GetHeight());
  m_graph.GetWindow()->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    e.Skip();
    m_graph.SetHaba(e.GetSize().GetWidth());
    m_graph.SetTakasa(e.GetSize().GetHeight());
    FitLevelBar(e.GetSize().GetHeight());
    // A read's worker fills the area, and an empty graph has no samples
    // lent: the graph lays out anew with what it loaded last.
    if (IsReading() || m_graph.FuncGrpDraw(0) != 0) m_graph.FuncGrpDraw(1);
  });
  FitLevelBar(m_graph.GetWindow()->GetSize().GetHeight());
  return true;
}

// Keeps the level bar's range in step with the graph's height. For example, height 400 with
// 16-pixel text gives range 384, so positions run 0..383; the range is at least 1.
void CHtmView::FitLevelBar(int graphHeight) {
  // The level cursor reaches over the graph's height less a line of text.
  const int textHeight = m_graph.GetWindow()->GetTextExtent("0").GetHeight();
  m_levelBar->SetScrollbar(m_levelPos, 1, std::max(graphHeight - textHeight, 1), 10);
  m_levelPos = m_levelBar->GetThumbPosition();  // a shorter bar may have taken it in
}

// Null before the form is built.
wxWindow* CHtmView::Control(int id) const { return m_form ? platform::ui::FindControlWindow(m_form, id) : nullptr; }

std::string CHtmView::StatusText() const { return m_status ? m_status->GetValue().utf8_string() : ""; }

// The document may refuse to close. When other views remain, only this view closes and the
// document is left open.
bool CHtmView::OnClose(bool deleteWindow) {
  auto* doc = dynamic_cast<CTraceDoc*>(GetDocument());
  if (doc && !doc->CanCloseFrame()) return false;
  if (GetDocument() && GetDocument()->GetViewsVector().size() > 1) return true;
  return wxView::OnClose(deleteWindow);
}

// Empty because the graph control paints itself.
void CHtmView::OnDraw(wxDC*) {}

// The sample count comes from the digital area when digital channels exist, else from the analog
// area, else 0. Negative counts count as 0.
int CHtmView::PrintPageCount() {
  const stWaveSetting& s = *GetWaveSetting(kModeHistorical);
  uint32_t n = 0;
  if (s.nDigitalCh > 0) n = static_cast<uint32_t>(std::max(GetDigitalArea1(kModeHistorical)->count, 0));
  else if (s.nAnalogCh > 0) n = static_cast<uint32_t>(std::max(GetModeTraceArea(kModeHistorical)->count, 0));
  return trace::PrintPageCount(n, m_graph.GetSampleTime(), m_graph.GetAxisXScale());
}

wxPrintout* CHtmView::OnCreatePrintout() {
  const stWaveSetting& s = *GetWaveSetting(kModeHistorical);
  stChannelNames names;
  for (int i = 0; i < kSlotCount; ++i) names.names[i] = s.szChName[i];
  return new CTracePrintout(kModeHistorical, m_form, m_graph, names, PrintPageCount());
}

void CHtmView::SetStatus(uint32_t textId) {
  if (m_status) m_status->ChangeValue(wxString::FromUTF8(LangText(textId)));
}

// m_lampLit follows the requested state even without a bitmap, so blinking still alternates.
void CHtmView::SetLamp(bool lit) {
  m_lampLit = lit;
  if (m_lamp && m_lampBitmaps[lit ? 1 : 0]->IsOk()) m_lamp->SetBitmap(*m_lampBitmaps[lit ? 1 : 0]);
}

void CHtmView::EnableButton(int id, bool on) {
  if (wxWindow* w = Control(id)) w->Enable(on);
}

// Any id other than the read timer's is taken as the auto timer.
bool CHtmView::IsTimerRunning(int timerId) const {
  return timerId == kTimerHtmRead ? m_readTimer.IsRunning() : m_autoTimer.IsRunning();
}

// Still true after the state returns to idle until the worker has fully ended.
bool CHtmView::IsReading() const { return nHistReadState.load() != kTraceIdle || m_worker.IsBusy(); }

// ---------------------------------------------------------------- document updates and stations

void CHtmView::OnUpdate(wxView*, wxObject*) {
  // Does nothing until BuildForm has made the form.
  if (!m_form) return;
  if (m_initialised) ResetCursors();
  stWaveSetting& s = *GetWaveSetting(kModeHistorical);
  const bool samples = GetModeTraceArea(kModeHistorical)->count > 0;
  if (samples) {
    LoadAnalogSignalTables();
    ShowLoadedTrace();
    ShowChannelNames();
    if (m_initialised) {
      m_graphDlg->RefreshControls();
      ApplyGraphSettings();
      UpdateMeasuredValues(0);
    }
  } else {
    LoadAnalogSignalTables();
    // A file without samples still brings its own channels.
    if (m_initialised) ShowChannelNames();
  }
  // Stations stay online unless a loaded trace's user cancels kTextWithoutStations; stationLink
  // follows the choice.
  m_onlineStations = 1;
  if (samples && m_initialised && MsgBoxId(kTextWithoutStations, MB_OKCANCEL) == IDCANCEL) m_onlineStations = 0;
  m_tables.stationLink = m_onlineStations != 0;
  // Pre-trigger is held below the sample capacity. For example, capacity 1000 and nPreTrigger 1200
  // give 999.
  if (s.nPreTrigger > m_read.Request().nTrgSamples - 1) s.nPreTrigger = static_cast<int16_t>(m_read.Request().nTrgSamples - 1);
  SetupStation();
}

void CHtmView::LoadAnalogSignalTables() {
  // Zeroing first keeps entries that the read does not fill at zero.
  std::memset(&m_tables.analog, 0, sizeof m_tables.analog);
  m_tables.setting.ReadAnalogSignals(kModeHistorical, m_tables.analog);
  m_tables.setting.ReadDigitalSignals(&m_tables.digital);
}

// A negative type selects table 0.
int CHtmView::SignalOfSelection(int type, int position, std::string* name) {
  return m_tables.setting.GetSignalByListIndex(m_tables.AnalogTable(std::max(type, 0)), position, name);
}

uint16_t CHtmView::ShownMaximum(int slot) {
  return ChannelScalingMaximum(*GetTraceInfo(kModeHistorical), slot);
}

// Online, a window without a trace picks the first enabled connection with a station. The station
// kind found for the connection is recorded at index connection - 1. Offline, type stays -1, and
// Read is still enabled when anything is listed.
void CHtmView::SetupStation() {
  stWaveSetting& s = *GetWaveSetting(kModeHistorical);
  const bool loaded = GetModeTraceArea(kModeHistorical)->count > 0;
  int type = -1;
  int16_t w87 = 0;
  if (m_onlineStations) {
    CConnectedSetData connections;
    connections.readData();
    if (!loaded) {
      s.nConnNo[0] = 0;
      // The first connection the Station box lists: one in use without a
      // station (a row of the list read without it) is no drive to ask.
      for (int n = 1; n <= kConnectionSlots; ++n) {
        stConnectedSet record{};
        if (connections.getInformation(n, &record) == 0 && record.enabled == 1 && record.stationNo > 0) {
          s.nConnNo[0] = static_cast<int16_t>(n);
          break;
        }
      }
    }
    if (s.nConnNo[0] > 0) {
      type = m_tables.setting.GetStationKind(m_select, s.nConnNo[0], &w87);
      if (type >= 0) {
        m_read.TypesByConnection()[s.nConnNo[0] - 1] = static_cast<int16_t>(type);
        if (!loaded) s.nInvType[0] = static_cast<int16_t>(type);
      }
    }
  }
  m_stationList->Enable();
  CWxChoiceList list(m_stationList);
  list.Clear();
  const int listed = m_tables.setting.SetupStationCombo(0, m_onlineStations != 0, s, m_select, list,
                                                       m_read.TypesByConnection(), &m_selectedType);
  platform::ui::FitListBoxWithin(m_stationList, kStationBoxMostWidth);
  EnableButton(kCmdHtmRead, listed != 0 && (type >= 0 || !m_onlineStations));
  EnableButton(kCmdHtmSettings, true);
  // The list's selected type wins. Every slot then copies slot 0's connection and type, so all
  // channels read from one station.
  s.nInvType[0] = m_selectedType;
  for (int k = 1; k < kSlotCount; ++k) {
    s.nConnNo[k] = s.nConnNo[0];
    s.nInvType[k] = s.nInvType[0];
  }
  m_read.Request().nSelInvType = s.nInvType[0];
  s.nStationVer = w87;
  UpdateCapacity();
}

// A list row with no connection disables both Read and Settings.
void CHtmView::OnSelectInverter() {
  stWaveSetting& s = *GetWaveSetting(kModeHistorical);
  int16_t type = 0;
  const int connection = m_select.ConnectionOfListIndex(m_stationList->GetSelection(), true, &type,
                                                        m_read.TypesByConnection());
  if (connection <= 0) {
    EnableButton(kCmdHtmRead, false);
    EnableButton(kCmdHtmSettings, false);
    return;
  }
  s.nConnNo[0] = static_cast<int16_t>(connection);
  int16_t w87 = 0;
  const int kind = m_tables.setting.GetStationKind(m_select, connection, &w87);
  // When the kind cannot be read, the type last known for that connection is kept.
  if (kind >= 0) m_read.TypesByConnection()[connection - 1] = static_cast<int16_t>(kind);
  s.nInvType[0] = m_read.TypesByConnection()[connection - 1];
  s.nStationVer = w87;
  for (int k = 1; k < kSlotCount; ++k) {
    s.nConnNo[k] = s.nConnNo[0];
    s.nInvType[k] = s.nInvType[0];
  }
  m_read.Request().nSelInvType = s.nInvType[0];
  EnableButton(kCmdHtmRead, true);
  EnableButton(kCmdHtmSettings, true);
  UpdateCapacity();
}

// The drive's maximum is asked for only when at least one channel is set; otherwise, or when it
// answers 0, kDefaultHistMaxData is used. The result goes to the trace info, the read request and
// the tables alike.
void CHtmView::UpdateCapacity() {
  const stWaveSetting& s = *GetWaveSetting(kModeHistorical);
  int capacity = s.nAnalogCh + s.nDigitalCh > 0 ? m_tables.setting.GetHistMaxData(s.nInvType[0]) : 0;
  if (capacity == 0) capacity = kDefaultHistMaxData;
  GetTraceInfo(kModeHistorical)->nCapacity = capacity;
  m_read.Request().nTrgSamples = capacity;
  m_tables.capacity = capacity;
}

// ---------------------------------------------------------------- commands

void CHtmView::OnCommand(wxCommandEvent& event) {
  // Unknown ids are skipped, so the event goes on to other handlers.
  switch (event.GetId()) {
    case kCmdHtmRead: OnTraceRead(); break;
    case kCmdHtmSettings: OnTraceSettings(); break;
    case kCmdHtmSave: OnSaveTrace(); break;
    case kCmdHtmVerticalFit: OnVerticalFit(); break;
    case kCmdCopyGraph: OnCopyGraph(); break;
    default: event.Skip(); break;
  }
}

// The trace the window held is gone: its file no longer holds what the
// window shows.
void CHtmView::ForgetFile() {
  if (auto* doc = dynamic_cast<CTraceDoc*>(GetDocument())) doc->ForgetFile();
}

void CHtmView::OnSaveTrace() {
  // A running read blocks saving; only kTraceRunning is checked.
  if (nHistReadState.load() == kTraceRunning) {
    InfoBoxId(kTextSaveRunning);
    return;
  }
  if (GetDocument()) GetDocument()->SaveAs();
}

// The sheet is made once and reused. The channel counts are taken before it runs so that
// ApplySettings can tell whether the channel set changed.
void CHtmView::OnTraceSettings() {
  if (!m_sheet) m_sheet = std::make_unique<CTraceSheet>(GetFrame(), m_tables);
  if (!m_sheet->IsLoaded()) return;
  const stWaveSetting& s = *GetWaveSetting(kModeHistorical);
  const int analogBefore = s.nAnalogCh;
  const int digitalBefore = s.nDigitalCh;
  // Settings are not applied while a read runs: the worker fills what they
  // clear (the sheet refuses OK then).
  const bool applied = m_sheet->Run(GetModeTraceArea(kModeHistorical)->count > 0);
  if (applied && !IsReading()) ApplySettings(true, analogBefore, digitalBefore);
  // Runs whether or not the sheet was applied.
  ArmAutoTrace();
}

// Drops the held trace (unsaved flag, file, counts, graph count, view bar). Only a changed channel
// set refills the graph, resets its placement and reads back the new Y positions with zoom and
// reduction at 0.
void CHtmView::ApplySettings(bool, int analogBefore, int digitalBefore) {
  stWaveSetting& s = *GetWaveSetting(kModeHistorical);
  bHistTraceUnsaved = 0;
  PrintAsUnsaved(kModeHistorical);
  ForgetFile();
  SetStatus(kTextStopped);
  ShowChannelNames();
  nHistReadState = kTraceIdle;
  GetTraceInfo(kModeHistorical)->nSampleCount = 0;
  GetModeTraceArea(kModeHistorical)->count = 0;
  GetDigitalArea1(kModeHistorical)->count = 0;
  m_graph.SetTraceHistCont(0);
  m_viewBar->SetScrollbar(0, 1, 1, 1);
  m_viewPos = 0;
  SetViewStart(0, 0);
  ResetCursors();
  if (s.nAnalogCh != analogBefore || s.nDigitalCh != digitalBefore) {
    // The graph places the graphs it holds: it takes the new channel set
    // first, so that channels new in the set get their places too.
    FillGraph(true);
    m_graph.FuncGrpDraw(1);
    m_graph.FuncGrpGraphIchiReset(0);
    for (int n = 1; n <= kSlotCount; ++n) {
      s.nYPos[n - 1] = static_cast<int16_t>(wrap::GetLong(m_graph.GrafelDispatch(), GraphFamilyId("YBias", n)));
      s.nZoom[n - 1] = 0;
      s.nYReduce[n - 1] = 0;
    }
  }
  ApplyGraphLayout();
  m_graphDlg->RefreshControls();
  UpdateCapacity();
}

// Re-reads the auto-trace settings. A start time already past gives a message; a CSV auto-save the
// user cancels returns early. Otherwise the read is armed with StartHistoricalTrace(true) and the
// auto timer polls for the time. A start time equal to now still arms.
void CHtmView::ArmAutoTrace() {
  int32_t interval = 0;
  m_autoSaveFile = m_tables.setting.ReadAutoTrace(kModeHistorical, &m_autoTraceOn, &interval, &m_autoSaveOn);
  m_autoTraceTime = interval;
  bool finish = true;
  if (m_autoTraceOn) {
    if (std::time(nullptr) > m_autoTraceTime) {
      InfoBoxId(kTextStartPassed);
      m_autoTimer.Stop();
    } else if (m_autoSaveOn && EndsWithCsv(m_autoSaveFile) &&
               MsgBox(LangText(kTextCsvAutoSave) + "\n" + LangText(kTextCsvWarning), MB_OKCANCEL) == IDCANCEL) {
      m_autoTimer.Stop();
      InfoBoxId(kTextAutoCancelled);
      finish = false;
    } else {
      m_autoTraceText = NowText(m_autoTraceTime);
      m_read.SetArmedTimeText(m_autoTraceText);
      if (StartHistoricalTrace(true)) {
        m_autoTimer.Start(kHtmTimerPeriodMs);
      } else {
        InfoBoxId(kTextArmFailed);
        m_autoTimer.Stop();
      }
    }
  }
  // The cancelled CSV case skips the line styles and the graph reload below.
  if (!finish) return;
  if (auto* doc = dynamic_cast<CTraceDoc*>(GetDocument())) doc->SetPathName(wxString::FromUTF8(m_autoSaveFile));
  m_tables.setting.WriteLineStyles(m_tables.lineStyles, kModeHistorical);
  ApplyLineStyles();
  m_graphDlg->ApplyLineSamples();
  m_measureDlg->ApplyLineSamples();
  // FillGraph sets the X offset to 0, which the next step restores; for example, first shown 200
  // at 5 ms gives 1000.
  FillGraph(true);
  // The graph takes its settings anew from its first sample: a trace the
  // settings kept (a cancelled sheet) stays shown where its view bar and
  // boxes say, not from 0 ms beside them.
  m_graph.SetAxisXOffset(static_cast<LONG>(m_firstShown) * m_graph.GetSampleTime());
  m_graph.FuncGrpDraw(1);
}

// ---------------------------------------------------------------- reading

void CHtmView::OnTraceRead() {
  // While a read is armed, the Read command cancels the armed read instead of reading.
  if (m_autoTraceOn) {
    m_autoTimer.Stop();
    m_autoTraceOn = 0;
    return;
  }
  wxWindow* read = Control(kCmdHtmRead);
  // A disabled Read button ignores the command, including a timer-driven one.
  if (read && !read->IsEnabled()) return;
  if (!StartHistoricalTrace(false)) EnableButton(kCmdHtmRead, true);
}

// Returns 1 when a read starts, is armed, or when a read in progress is stopped (the same command
// toggles). Returns 0 when the read is refused or the last worker is still ending. Start's
// callback resets cursors and graph properties.
int CHtmView::StartHistoricalTrace(bool writeOnly) {
  if (nHistReadState.load() != kTraceIdle) {
    StopRead();
    return 1;
  }
  if (m_worker.IsBusy()) return 0;  // the last read is still ending
  if (!writeOnly) EnableButton(kCmdHtmRead, false);
  const ReadStart outcome = m_read.Start(writeOnly, [this] {
    ResetCursors();
    InitGraphProperties();
  });
  if (outcome == ReadStart::Refused) return 0;
  if (outcome == ReadStart::Armed) return 1;
  ForgetFile();
  ShowChannelNames();
  SetStatus(kTextStartWaitTrigger);
  m_span = GetTraceSpanMs(kModeHistorical);
  const bool digital = GetWaveSetting(kModeHistorical)->nDigitalCh >= 1;
  // The graph is cleared before the worker starts to fill the area it reads.
  m_graph.SetTrgPntX(-1);
  m_graph.FuncGrpDraw(0);
  m_graph.FuncGrpErase(0);
  // The worker gets its own copies of the request, span and digital flag, not this view.
  auto request = m_read.WorkerRequest();
  const int16_t span = static_cast<int16_t>(m_span);
  m_worker.Start([request, span, digital](const shell::StopToken&) {
    return CHtmRead::ReadStoredTrace(request, span, digital);
  });
  // Read is enabled again so that a second press reaches StopRead, since the state is no longer
  // idle.
  m_readTimer.Start(kHtmTimerPeriodMs);
  EnableButton(kCmdHtmRead, true);
  return 1;
}

// If the join runs out of time, a message is shown and nothing else changes.
void CHtmView::StopRead() {
  m_read.RequestStop();
  // The worker leaves the link at its next block; only then is the drive
  // told and the link closed.
  if (!m_worker.StopAndJoin(std::chrono::milliseconds(kHtmStopJoinLimitMs))) {
    InfoBoxId(kTextWorkerBusy);
    return;
  }
  m_read.EndStop();
  SetStatus(kTextStopped);
  // Counted before the evaluation and store, which run before FinishRead and DropStoppedTrace
  // clear the area.
  const uint32_t n = static_cast<uint32_t>(std::max(GetModeTraceArea(kModeHistorical)->count, 0));
  // What the stopped worker would have done at its end.
  m_readTimer.Stop();
  SetLamp(false);
  EnableButton(kCmdHtmSettings, true);
  if (n > 0) {
    EvaluateRead();
    m_read.StoreReadResult();
  }
  m_read.FinishRead(false);
  DropStoppedTrace();
  SetStatus(kTextHtmReadStopped);
}

// A stopped read's evaluation does nothing, so what arrived before the stop
// is no trace: the window holds none, as a new window does, and offers
// nothing to scroll, measure or save.
void CHtmView::DropStoppedTrace() {
  ClearHistoricalHeader();
  GetModeTraceArea(kModeHistorical)->count = 0;
  GetDigitalArea1(kModeHistorical)->count = 0;
  GetDigitalArea2(kModeHistorical)->count = 0;
  bHistTraceUnsaved = 0;
  m_graph.SetTraceHistCont(0);
  m_graph.SetTrgPntX(-1);
  m_graph.FuncGrpDraw(0);
  m_graph.FuncGrpErase(0);
  ResetCursors();
  m_viewBar->SetScrollbar(0, 1, 1, 1);
  m_viewBar->Disable();
  m_viewPos = 0;
  m_cursorBar->SetScrollbar(0, 1, 1, 1);
  m_cursorBar->Disable();
  m_cursorPos = 0;
  SetViewStart(0, 0);
  UpdateMeasuredValues(0);
}

void CHtmView::OnReadEnded(ReadOutcome outcome) {
  // Any samples present are kept and evaluated even when the read failed.
  if (!outcome.read) CHtmRead::TellReadFailure(outcome.errStatus);
  // A read the link cut short keeps the samples that arrived as its trace,
  // as a stopped read does, so that they can be saved.
  if (outcome.read || GetModeTraceArea(kModeHistorical)->count > 0) {
    EvaluateRead();
    UpdateMeasuredValues(0);
    m_read.StoreReadResult();
    SetViewBarPos(0);
    SetViewStart(0, 0);
  } else {
    // Nothing arrived: the window holds no trace, and shows it as it does
    // after a stop.
    DropStoppedTrace();
  }
  FinishRead();
}

// Does nothing when the read did not evaluate. The trigger position is taken as an unsigned 16-bit
// value, and channel 0 means a digital trigger, as SetTriggerMarks expects.
void CHtmView::EvaluateRead() {
  const ReadEvaluation e = m_read.Evaluate();
  if (!e.evaluated) return;
  const LONG position = static_cast<uint16_t>(e.trgPosition);
  const LONG channel = e.analogTrigger ? e.trgChannel : 0;
  if (e.triggerFound) {
    m_graph.SetTrgPntX(position);
    SetTriggerMarks(m_graph, *GetWaveSetting(kModeHistorical), channel);
  }
  FillGraph(false);
  // Bars span the new samples with the cursors at the start.
  SetBars(GetTraceSampleCount(kModeHistorical), false);
}

void CHtmView::FinishRead() {
  m_readTimer.Stop();
  EnableButton(kCmdHtmSettings, true);
  SetLamp(false);
  SetStatus(kTextStopped);
  // FinishRead's true result asks for the auto-save, done through the document's SaveAs.
  if (m_read.FinishRead(m_autoSaveOn != 0, TriggerSignals()) && GetDocument()) GetDocument()->SaveAs();
}

// With n samples, the view and time bars range over 0..n-1 with a page of 10, and the level cursor
// returns to 0. For example, n = 500 with cursorsToEnd puts the time cursor at 499. With n = 0,
// both bars are disabled and positions are left as they were.
void CHtmView::SetBars(uint32_t n, bool cursorsToEnd) {
  if (n == 0) {
    m_viewBar->Disable();
    m_cursorBar->Disable();
    return;
  }
  m_viewBar->Enable();
  m_viewBar->SetScrollbar(0, 1, static_cast<int>(n), 10);
  m_viewPos = 0;
  m_cursorBar->Enable();
  m_cursorBar->SetScrollbar(0, 1, static_cast<int>(n), 10);
  SetTimeCursorScrollPos(cursorsToEnd ? static_cast<int>(n) - 1 : 0);
  SetLevelScrollPos(0);
}

void CHtmView::OnTimer(wxTimerEvent& event) { OnTimerTick(event.GetId()); }

void CHtmView::OnTimerTick(int timerId) {
  // The armed flag must be cleared before OnTraceRead, or the call would cancel instead of
  // reading.
  if (timerId == kTimerAutoTrace) {
    if (IsAutoTraceDue()) {
      m_autoTimer.Stop();
      m_autoTraceOn = 0;
      OnTraceRead();
    }
    return;
  }
  // The lamp toggles each tick, and the trigger status picks the status text.
  if (!m_readTimer.IsRunning()) return;  // a tick queued before the read ended
  SetLamp(!m_lampLit);
  short channel = 0, position = 0;
  const uint16_t flags = getTrgStatus(&channel, &position);
  if (flags & tracvel::kTrgFound) SetStatus(kTextTracing);
  else if (flags & tracvel::kTrgPreparing) SetStatus(kTextWaitTrigger);
}

// At or after the time, not only in its very second: a check delayed past
// it (a busy window thread) must not leave the drive armed for a read that
// never comes. The timer ends with the start, so the read starts once.
bool CHtmView::IsAutoTraceDue() const { return std::time(nullptr) >= m_autoTraceTime; }

// ---------------------------------------------------------------- graph

void CHtmView::InitGraphProperties() {
  m_graph.SetAxisColor(0xFFFFFF);
  m_graph.SetAxisBorder(1);
  m_graph.SetXYTxtFont(LangText(kTextGraphFont).c_str());
  m_graph.SetXYTxtFontSize(kGraphFontSize);
  ApplyLineStyles();
  m_graph.SetDispForm(1);
  m_graph.SetBackColor(static_cast<grafel::OLE_COLOR>(m_backColor));
  m_graph.SetXYTxtClr(0);
  m_graph.SetXYTxtBkClr(kGraphTextBack);
  for (int n = 1; n <= kSlotCount; ++n) wrap::PutBool(m_graph.GrafelDispatch(), GraphFamilyId("AxisYEnable", n), 1);
  m_graph.SetHlblSH(1);
  m_graph.SetGrdRtp(1);
  m_graph.SetVisible(0);
  m_graph.SetRepaint(0);
  const stWaveSetting& s = *GetWaveSetting(kModeHistorical);
  for (int n = 1; n <= kSlotCount; ++n) {
    wrap::PutLong(m_graph.GrafelDispatch(), GraphFamilyId("YBias", n), s.nYPos[n - 1]);
    wrap::PutLong(m_graph.GrafelDispatch(), GraphFamilyId("YAmplitude", n), s.nZoom[n - 1] + 1);
  }
  m_graph.SetTrgPntX(-1);
  m_graph.SetTrgPntSize(1);
  if (m_lamp) m_graph.SetMinZoomWidth(2 * m_lamp->GetSize().GetWidth() + 20);
}

void CHtmView::ApplyLineStyles() { ApplyGraphLineStyles(m_graph, m_tables.lineStyles); }

void CHtmView::LendTraceMemory() {
  using platform::dispatch::LentMemory;
  const stTraceArea& area = *GetModeTraceArea(kModeHistorical);
  // Copies: the records are packed, and std::max takes references.
  const int32_t capacity = area.capacity, count = area.count;
  // Each channel is lent max(capacity, count, 1) 4-byte samples. Capacity 0 with count 0 lends 1
  // sample, and capacity 1000 with count 1200 lends 1200.
  const size_t samples = static_cast<size_t>(std::max(capacity, count > 0 ? count : 1));
  for (int k = 0; k < kAnalogCount; ++k)
    m_lentChannels[k] = area.data[k] ? LentMemory(area.data[k], samples * sizeof(int32_t)) : LentMemory();
  const stDigitalArea* low = GetDigitalArea1(kModeHistorical);
  const stDigitalArea* high = GetDigitalArea2(kModeHistorical);
  const int32_t lowCapacity = low->capacity, highCapacity = high->capacity;
  // Each digital lane is lent one byte per sample over the area's capacity, at least 1. A null
  // buffer is lent as an empty LentMemory.
  for (int b = 0; b < 8; ++b) {
    m_lentLow[b] = low->lane[b] ? LentMemory(low->lane[b], static_cast<size_t>(std::max(lowCapacity, 1))) : LentMemory();
    m_lentHigh[b] =
        high->lane[b] ? LentMemory(high->lane[b], static_cast<size_t>(std::max(highCapacity, 1))) : LentMemory();
  }
  // The graph is given the area's live count, not a copy, so it sees the samples as the worker
  // adds them.
  m_lentCount = LentMemory(&GetModeTraceArea(kModeHistorical)->count, sizeof(int32_t));
}

// Lays out the graph's channels and points its data properties at the lent memory. quiet
// suppresses the lane and draw-failure messages.
void CHtmView::FillGraph(bool quiet) {
  stTraceInfo& info = *GetTraceInfo(kModeHistorical);
  const stWaveSetting& s = info.stWave;
  auto& d = m_graph.GrafelDispatch();
  info.nTimeUnit = 1;
  m_graph.SetGrpDim(1);
  m_graph.SetDChCh3Enable(0);
  m_graph.SetDChCh4Enable(s.nDigitalCh > 0 ? 1 : 0);
  m_graph.SetVisible(1);
  m_graph.SetColumCount(s.nAnalogCh + s.nDigitalCh);
  m_graph.SetAnrgCount(s.nAnalogCh);
  m_graph.SetDigiCount(s.nDigitalCh);
  m_graph.SetGrigeEnable(1);
  m_graph.SetDigiPack(0);
  int counter = 0;
  // Analog slots are numbered first, then digital channels follow. For example, analog slots 0 and
  // 2 with nDigitalCh 3 give Ch4Dch 1..3 the values 3, 4, 5 and the rest 0.
  for (int slot = 0; slot < kAnalogCount; ++slot) {
    const bool analog = s.nChKind[slot] == kSlotAnalog;
    if (analog) ++counter;
    wrap::PutBool(d, GraphFamilyId("ChEnable", slot + 1), analog ? 1 : 0);
    wrap::PutLong(d, GraphFamilyId("ShowCh", slot + 1), analog ? slot + 1 : 0);
  }
  for (int n = 1; n <= kSlotCount; ++n)
    wrap::PutLong(d, GraphFamilyId("Ch4Dch", n), s.nDigitalCh >= n ? ++counter : 0);
  info.nSampleMs = static_cast<int16_t>(GetSamplingMs(kModeHistorical));
  m_graph.SetSampleTime(info.nSampleMs);
  m_graph.SetScaleX(1);
  m_graph.SetScaleY(1);
  m_graph.SetAxisXOffset(0);
  m_span = GetTraceSpanMs(kModeHistorical);
  m_graph.SetAxisXScale(m_span);
  // The span goes with its grid: a CSV export of a fresh read writes both.
  info.nSpanMs = static_cast<int16_t>(m_span);
  // The subdivision is a tenth of the span: 1000 ms gives 100.
  info.nSubDivMs = static_cast<int16_t>(m_span / 10);
  m_graph.SetSubXAxisWd(m_span / 10);
  m_graph.SetAxKankaku(2);
  m_graph.SetSubXAxisText(1);
  m_graph.SetSubXAxisMode(1);
  m_graph.SetTraceSelect(0);
  m_graph.SetTraceRead(0);
  for (int n = 1; n <= kSlotCount; ++n) wrap::PutLong(d, GraphFamilyId("Ch3Dch", n), 0);
  m_graph.SetDchLabel(0);
  // Lending comes first because the TraceMem properties take the lent memory's property values.
  LendTraceMemory();
  for (int k = 0; k < kAnalogCount; ++k) wrap::PutLong(d, GraphFamilyId("TraceMemCh", k + 1), m_lentChannels[k].property());
  for (int n = 1; n <= kSlotCount; ++n) {
    wrap::PutLong(d, GraphFamilyId("TraceMemDg", n), m_lentLow[n - 1].property());
    wrap::PutLong(d, GraphFamilyId("TraceMemGrg", n), m_lentHigh[n - 1].property());
  }
  for (int slot = 0; slot < kSlotCount; ++slot)
    if (s.nChKind[slot] == kSlotDigital) SetDigitalLanes(slot + 1, quiet);
  m_graph.SetTraceHistCont(m_lentCount.property());
  for (int i = 0; i < kAnalogCount; ++i) {
    const int n = i + 1;
    if (s.nChKind[i] != kSlotAnalog) {
      wrap::PutLong(d, GraphFamilyId("YDim", n), 0);
      continue;
    }
    // For each analog slot, a negative type uses table 0. A known signal sets the conversion
    // formula, the read's data format, the unit and the Y range scaled by the slot's reduction.
    const int type = std::max<int>(s.nInvType[i], 0);
    SignalInfo sig;
    const bool found = m_tables.setting.GetSignalInfo(m_tables.AnalogTable(type), ShownMaximum(i),
                                                      SignalOfSelection(type, s.bySignalSel[i], nullptr), &sig) != 0;
    if (!found) continue;  // the channel keeps what it showed
    wrap::PutText(d, GraphFamilyId("ChConv", n), sig.formula.c_str());
    m_read.Request().nChDataFormat[i] = sig.dataFormat;
    wrap::PutLong(d, GraphFamilyId("TraceMemDcl", n), 1);
    wrap::PutLong(d, GraphFamilyId("YDim", n), sig.unitNo);
    const float f = static_cast<float>(ScaleFactor(s.nYReduce[i]));
    SetYRange(i, sig.scaleMax * f, sig.scaleMin * f);
  }
  m_graph.SetBnCkFnc(0);
  // FuncGrpDraw(0)'s nonzero result is shown as a message unless quiet.
  const LONG drawn = m_graph.FuncGrpDraw(0);
  if (drawn != 0 && !quiet)
    InfoBox(platform::CheckedFormat(LangText(kTextDrawFailed), "%d", "d", static_cast<int>(drawn)));
}

void CHtmView::SetDigitalLanes(int graphChannel, bool quiet) {
  uint8_t* low = nullptr;
  uint8_t* high = nullptr;
  const int lane = GetDigitalLanes(kModeHistorical, graphChannel, &low, &high);
  // A lane of 0 or less, or a missing buffer, leaves the channel's lanes as they were.
  if (lane <= 0 || low == nullptr || high == nullptr) {
    if (!quiet) InfoBoxId(kTextNoLanes);
    return;
  }
  auto& d = m_graph.GrafelDispatch();
  wrap::PutLong(d, GraphFamilyId("TraceMemDg", lane), m_lentLow[lane - 1].property());
  wrap::PutLong(d, GraphFamilyId("TraceMemGrg", lane), m_lentHigh[lane - 1].property());
}

// Re-sends Y positions, zooms, span and ranges from the settings, without lending memory again.
void CHtmView::ApplyGraphLayout() {
  stTraceInfo& info = *GetTraceInfo(kModeHistorical);
  const stWaveSetting& s = info.stWave;
  auto& d = m_graph.GrafelDispatch();
  for (int n = 1; n <= kSlotCount; ++n) {
    wrap::PutLong(d, GraphFamilyId("YBias", n), s.nYPos[n - 1]);
    wrap::PutLong(d, GraphFamilyId("YAmplitude", n), s.nZoom[n - 1] + 1);
  }
  m_span = GetTraceSpanMs(kModeHistorical);
  m_graph.SetAxisXScale(m_span);
  info.nSpanMs = static_cast<int16_t>(m_span);
  info.nSubDivMs = static_cast<int16_t>(m_span / 10);
  m_graph.SetSubXAxisWd(m_span / 10);
  m_graph.SetAxKankaku(2);
  for (int i = 0; i < kAnalogCount; ++i) ApplyYRange(i, s.nYReduce[i]);
}

void CHtmView::ApplyYRange(int slot, int reduce) {
  const stWaveSetting& s = *GetWaveSetting(kModeHistorical);
  // Non-analog slots and unknown signals keep their range.
  if (s.nChKind[slot] != kSlotAnalog) return;
  const int type = std::max<int>(s.nInvType[slot], 0);
  SignalInfo sig;
  if (!m_tables.setting.GetSignalInfo(m_tables.AnalogTable(type), ShownMaximum(slot),
                                      SignalOfSelection(type, s.bySignalSel[slot], nullptr), &sig))
    return;
  const float f = static_cast<float>(ScaleFactor(reduce));
  SetYRange(slot, sig.scaleMax * f, sig.scaleMin * f);
}

void CHtmView::SetYRange(int slot, float upper, float lower) {
  // Only analog slots; others are ignored.
  if (slot < 0 || slot >= kAnalogCount) return;
  wrap::PutFloat(m_graph.GrafelDispatch(), GraphFamilyId("AxisYPScale", slot + 1), upper);
  wrap::PutFloat(m_graph.GrafelDispatch(), GraphFamilyId("AxisYNScale", slot + 1), lower);
}

void CHtmView::OnVerticalFit() {
  // Without samples there is nothing to fit.
  if (GetModeTraceArea(kModeHistorical)->count <= 0) return;
  FitGraphVertically(
      m_graph, *GetWaveSetting(kModeHistorical),
      [this](int slot, SignalInfo* signal) {
        const stWaveSetting& s = *GetWaveSetting(kModeHistorical);
        const int type = std::max<int>(s.nInvType[slot], 0);
        return m_tables.setting.GetSignalInfo(m_tables.AnalogTable(type), ShownMaximum(slot),
                                              SignalOfSelection(type, s.bySignalSel[slot], nullptr), signal) != 0;
      },
      [this](int slot, int reduce) { ApplyYRange(slot, reduce); });
  m_graph.FuncGrpDraw(1);
  if (m_graphDlg) m_graphDlg->ShowChannel();
  // Level readings depend on the new ranges, so they are refreshed.
  if (CursorKind() == kKindLevel) UpdateMeasuredValues(m_levelPos);
}

void CHtmView::ShowChannelNames() {
  stWaveSetting& s = *GetWaveSetting(kModeHistorical);
  // Every name and dialog cell is cleared first, so a slot without a signal shows blank.
  for (int i = 0; i < kSlotCount; ++i) {
    s.szChName[i][0] = '\0';
    if (m_measureDlg) {
      m_measureDlg->SetChannelName(i, "");
      m_measureDlg->SetValueA(i, "");
      m_measureDlg->SetValueB(i, "");
      m_measureDlg->SetChannelUnit(i, 0);
    }
  }
  for (int i = 0; i < kAnalogCount; ++i) {
    if (s.nChKind[i] != kSlotAnalog) continue;
    const int type = std::max<int>(s.nInvType[0], 0);
    SignalInfo sig;
    if (m_tables.setting.GetSignalInfo(m_tables.AnalogTable(std::max<int>(s.nInvType[i], 0)), ShownMaximum(i),
                                       SignalOfSelection(type, s.bySignalSel[i], nullptr), &sig))
    {
      std::snprintf(s.szChName[i], sizeof s.szChName[i], "%s", sig.name.c_str());
      if (m_measureDlg) {
        m_measureDlg->SetChannelName(i, sig.name);
        m_measureDlg->SetChannelUnit(i, sig.unitNo);
      }
    }
  }
  for (int i = 0; i < kSlotCount; ++i) {
    if (s.nChKind[i] != kSlotDigital) continue;
    int file = 0, bit = 0;
    std::string name;
    // Digital slot 7 uses its own type; the other digital slots use slot 0's.
    const int type = std::max<int>(s.nInvType[i == 7 ? 7 : 0], 0);
    if (m_tables.setting.GetDigitalChannelBit(s, i + 1, &file, &bit) &&
        m_tables.setting.FindDigitalSignal(m_tables.DigitalTable(type), file, bit, &name, nullptr)) {
      // snprintf truncates a long name to the field's size.
      std::snprintf(s.szChName[i], sizeof s.szChName[i], "%s", name.c_str());
      if (m_measureDlg) m_measureDlg->SetChannelName(i, name);
    }
  }
  for (int i = 0; i < kSlotCount && m_graphDlg; ++i)
    if (auto* label = platform::ui::FindControl<wxStaticText>(m_graphDlg, kCtlGraphChannelLabels[i]))
      label->SetLabel(wxString::FromUTF8(s.szChName[i]));
  stWaveInfForPrint print{};
  getWaveInfForPrint(kModeHistorical, &print);
  const std::string file(print.fileName, strnlen(print.fileName, sizeof print.fileName));
  // Only a file named with .HIM or .him sets the from-file status.
  if (file.find(".HIM") != std::string::npos || file.find(".him") != std::string::npos) SetStatus(kTextFromFile);
}

void CHtmView::ShowLoadedTrace() {
  m_tables.setting.ReadLineStyles(m_tables.lineStyles, kModeHistorical);
  const uint32_t n = GetTraceSampleCount(kModeHistorical);
  m_viewBar->Enable();
  // Ranges are at least 1, even for an empty trace.
  m_viewBar->SetScrollbar(0, 1, static_cast<int>(std::max<uint32_t>(n, 1)), 10);
  m_viewPos = 0;
  m_cursorBar->Enable();
  m_cursorBar->SetScrollbar(0, 1, static_cast<int>(std::max<uint32_t>(n, 1)), 10);
  m_cursorPos = 0;
  InitGraphProperties();
  const stTraceInfo& info = *GetTraceInfo(kModeHistorical);
  if (info.nTrgFound) {
    m_graph.SetTrgPntX(static_cast<LONG>(info.nTrgPos));
    SetTriggerMarks(m_graph, info.stWave, std::max<int>(info.nTrgAnCh, 0));
  }
  FillGraph(false);
  m_traceLoaded = 1;
  // The view starts at the first sample.
  m_firstShown = 0;
  ShowViewRange();
}

void CHtmView::ShowEmptyGraph() {
  InitGraphProperties();
  // FillGraph lends the scratch buffers. The area is then detached and lent again, so the graph's
  // memory matches the area as it is left.
  SetTraceAreaBuffers(kModeHistorical, &m_scratch);
  FillGraph(false);
  m_graph.SetCursolEnable(0);
  m_graph.SetCursolEnableB(0);
  m_graph.SetYkCursolEnable(0);
  m_graph.SetYkCursolEnableB(0);
  m_graph.SetTrgPntX(-1);
  m_graph.FuncGrpDraw(0);
  m_graph.FuncGrpErase(0);
  SetTraceAreaBuffers(kModeHistorical, nullptr);
  LendTraceMemory();
}

void CHtmView::OnCopyGraph() { m_graph.CopyToClipboard(); }

// ---------------------------------------------------------------- cursors and scrolling

int CHtmView::LevelLimit() const { return std::max(m_levelBar ? m_levelBar->GetRange() - 1 : 0, 0); }

// Samples that fit the span, with ms at least 1: 1000 ms at 5 ms gives 200.
int CHtmView::SamplesShown() const {
  const int ms = std::max(GetSamplingMs(kModeHistorical), 1);
  return m_span / ms;
}

// These defaults apply before the measure dialog exists.
int CHtmView::CursorKind() const { return m_measureDlg ? m_measureDlg->CursorKind() : kKindTime; }
int CHtmView::ShowChoice() const { return m_measureDlg ? m_measureDlg->ButtonChoice() : kShowA; }
int CHtmView::MovedChoice() const { return m_measureDlg ? m_measureDlg->RadioChoice() : kShowA; }

void CHtmView::ResetCursors() {
  if (m_measureDlg) m_measureDlg->ResetCursors();
}

void CHtmView::ApplyBackColor() {
  m_graph.SetBackColor(static_cast<grafel::OLE_COLOR>(m_backColor));
  m_graph.FuncGrpDraw(0);
}

void CHtmView::ApplyGraphSettings() {
  // The graph is reloaded only after the dialog reports a change; the view range text is refreshed
  // either way.
  if (m_graphDlg && m_graphDlg->IsChanged()) {
    ApplyLineStyles();
    ApplyGraphLayout();
    m_graph.FuncGrpDraw(1);
    if (CursorKind() == kKindLevel) UpdateMeasuredValues(m_levelPos);
    m_graphDlg->ClearChanged();
  }
  ShowViewRange();
}

void CHtmView::SetPrintTriggerInfo() { trace::SetPrintTriggerInfo(kModeHistorical, TriggerSignals()); }

TriggerSignalLookup CHtmView::TriggerSignals() {
  // The lookup captures this, so it must not outlive the view.
  return [this](int slot, TriggerSignal* signal) {
    const stWaveSetting& s = *GetWaveSetting(kModeHistorical);
    return m_tables.setting.TriggerSignalOf(m_tables.AnalogTable(std::max<int>(s.nInvType[slot], 0)),
                                            s.bySignalSel[slot], signal);
  };
}

void CHtmView::OnScroll(wxScrollEvent& event) {
  const wxEventType t = event.GetEventType();
  int code = -1;
  if (t == wxEVT_SCROLL_LINEUP) code = kScrollLineUp;
  else if (t == wxEVT_SCROLL_LINEDOWN) code = kScrollLineDown;
  else if (t == wxEVT_SCROLL_PAGEUP) code = kScrollPageUp;
  else if (t == wxEVT_SCROLL_PAGEDOWN) code = kScrollPageDown;
  else if (t == wxEVT_SCROLL_THUMBTRACK) code = kScrollThumbTrack;
  else if (t == wxEVT_SCROLL_THUMBRELEASE) code = kScrollThumbPosition;
  else if (t == wxEVT_SCROLL_TOP) code = kScrollTop;
  else if (t == wxEVT_SCROLL_BOTTOM) code = kScrollBottom;
  // Other scroll events are ignored. The bar is found from the event object's id.
  if (code < 0) return;
  const int id = event.GetEventObject() ? static_cast<wxWindow*>(event.GetEventObject())->GetId() : event.GetId();
  if (id == kCtlHtmCursorBar) MoveTimeCursor(code, event.GetPosition());
  else if (id == kCtlHtmViewBar) ScrollView(code, event.GetPosition());
  else if (id == kCtlHtmLevelBar) MoveLevelCursor(code, event.GetPosition());
}

void CHtmView::ScrollView(int code, int position) {
  const uint32_t n = GetTraceSampleCount(kModeHistorical);
  // Nothing scrolls without samples or while a read is not idle.
  if (n == 0 || nHistReadState.load() != kTraceIdle) return;
  const int64_t first = m_firstShown;
  // A thumb moves the graph by the difference from the first sample shown.
  if (code == kScrollThumbPosition || code == kScrollThumbTrack) {
    SetViewBarPos(position);
    m_graph.FuncGrpXMove(static_cast<LONG>(position - first), 1);
    SetViewStart(first, position - first);
    m_graph.FuncGrpDraw(1);
    return;
  }
  int64_t change = 0;
  int step = 0;
  if (LineOrPageStep(code, &step)) change = step;
  else if (code == kScrollTop) change = -static_cast<int64_t>(n);
  else if (code == kScrollBottom) change = n;
  else return;
  const bool forward = change > 0;
  // The bar is clamped to 0..n-1: position 995 plus 10 with n = 1000 gives 999.
  SetViewBarPos(static_cast<int>(std::clamp<int64_t>(m_viewPos + change, 0, n - 1)));
  SetViewStart(first, change);
  // When the graph reports nothing to do, the view snaps to an end. With n = 1000 at 5 ms, forward
  // sets offset 5000 and backward sets 0.
  if (m_graph.FuncGrpXMove(static_cast<LONG>(change), 1) == grafel::kResultNothingToDo) {
    const int ms = GetSamplingMs(kModeHistorical);
    if (forward) {
      SetViewBarPos(static_cast<int>(n - 1));
      SetViewStart(0, n - 1);
      m_graph.SetAxisXOffset(static_cast<LONG>(n * ms));
    } else {
      SetViewBarPos(0);
      SetViewStart(0, 0);
      m_graph.SetAxisXOffset(0);
    }
  }
  m_graph.FuncGrpDraw(1);
}

// Clamps first + change to 0..n-1; with n = 0, only the lower bound applies. For example, 990 + 20
// with n = 1000 gives 999.
uint32_t CHtmView::SetViewStart(int64_t first, int64_t change) {
  const uint32_t n = GetTraceSampleCount(kModeHistorical);
  int64_t v = first + change;
  if (v < 0) v = 0;
  if (n > 0 && v > static_cast<int64_t>(n) - 1) v = n - 1;
  m_firstShown = static_cast<uint32_t>(v);
  ShowViewRange();
  return m_firstShown;
}

// For example, first shown 200 at 5 ms with 200 samples shown reads "1000 ms - 2000 ms".
void CHtmView::ShowViewRange() {
  const int ms = GetSamplingMs(kModeHistorical);
  GetTraceInfo(kModeHistorical)->nSampleMs = static_cast<int16_t>(ms);
  const unsigned from = m_firstShown * static_cast<unsigned>(ms);
  const unsigned to = (m_firstShown + static_cast<unsigned>(SamplesShown())) * static_cast<unsigned>(ms);
  if (m_viewRange) m_viewRange->ChangeValue(wxString::Format("%u ms - %u ms", from, to));
}

void CHtmView::MoveTimeCursor(int code, int p) {
  if (CursorKind() != kKindTime || GetModeTraceArea(kModeHistorical)->count <= 0) return;
  const int n = static_cast<int>(GetTraceSampleCount(kModeHistorical));
  const int ms = std::max(GetSamplingMs(kModeHistorical), 1);
  const int c = m_cursorPos;
  // The first sample shown is taken again from the graph's X offset, with a negative offset
  // counted as 0. Offset 1000 at 5 ms gives 200, and this happens even when the check below
  // returns.
  m_firstShown = static_cast<uint32_t>(std::max<LONG>(m_graph.GetAxisXOffset(), 0) / ms);
  const int first = static_cast<int>(m_firstShown);
  const int last = first + SamplesShown();
  if (n <= 0 || nHistReadState.load() != kTraceIdle) return;
  int q = 0;
  if (!CursorScrollTarget(code, p, c, n, &q)) return;
  // Cursor properties are set while m_cursorPos still holds the old position, which the paired
  // move needs for its shift.
  SetCursorProperties(q);
  SetTimeCursorScrollPos(q);
  UpdateMeasuredValues(q);
  // Uses the old position c to decide whether the view follows the cursor.
  KeepCursorVisible(c, q, first, last);
  m_graph.FuncGrpDraw(1);
}

void CHtmView::MoveLevelCursor(int code, int p) {
  if (CursorKind() != kKindLevel || GetModeTraceArea(kModeHistorical)->count <= 0) return;
  if (nHistReadState.load() != kTraceIdle) return;
  const int c = m_levelPos;
  const int m = LevelLimit();
  int q = 0;
  if (!CursorScrollTarget(code, p, c, m, &q)) return;
  // As for the time cursor, the paired move reads m_levelPos before it changes.
  SetCursorProperties(q);
  SetLevelScrollPos(q);
  m_graph.FuncGrpDraw(1);
  UpdateMeasuredValues(q);
}

// Only a cursor that was in view pulls the view along. With 200 samples shown and last 449, q =
// 450 scrolls the view to start at 251. A target before first, or at 0, starts the view one sample
// before it.
void CHtmView::KeepCursorVisible(int c, int q, int first, int last) {
  if (c < first || c > last) return;
  if (q == 0 || q - 1 < first) ScrollView(kScrollThumbPosition, q == 0 ? 0 : q - 1);
  else if (q + 1 > last) ScrollView(kScrollThumbPosition, q - SamplesShown() + 1);
}

// Time cursors are placed at q * ms. Moving both shifts A and B by (q - m_cursorPos) * ms within
// (n - 1) * ms: at 5 ms, going from 100 to 120 shifts both by 100. Level cursors use positions
// bounded by LevelLimit() - 1.
void CHtmView::SetCursorProperties(int q) {
  if (CursorKind() == kKindTime) {
    const int ms = GetSamplingMs(kModeHistorical);
    const int32_t n = static_cast<int32_t>(GetTraceSampleCount(kModeHistorical));
    const LONG a = m_graph.GetCursolXdat();
    const LONG b = m_graph.GetCursolXdatB();
    if (MovedChoice() == kShowA) {
      m_graph.SetCursolXdat(q * ms);
      m_graph.SetCursolXdatB(b);
    } else if (MovedChoice() == kShowB) {
      m_graph.SetCursolXdat(a);
      m_graph.SetCursolXdatB(q * ms);
    } else {
      const int32_t d = (q - m_cursorPos) * ms;
      const CursorPair moved = MovePair({a, b}, d, std::max(n - 1, 0) * ms);
      m_graph.SetCursolXdat(moved.a);
      m_graph.SetCursolXdatB(moved.b);
    }
    return;
  }
  const float a = m_graph.GetYkCursolYDat();
  const float b = m_graph.GetYkCursolYDatB();
  if (MovedChoice() == kShowA) {
    m_graph.SetYkCursolYDat(static_cast<float>(q));
    m_graph.SetYkCursolYDatB(b);
  } else if (MovedChoice() == kShowB) {
    m_graph.SetYkCursolYDat(a);
    m_graph.SetYkCursolYDatB(static_cast<float>(q));
  } else {
    const CursorPair moved = MovePair({static_cast<int32_t>(a), static_cast<int32_t>(b)},
                                      q - m_levelPos, std::max(LevelLimit() - 1, 0));
    m_graph.SetYkCursolYDat(static_cast<float>(moved.a));
    m_graph.SetYkCursolYDatB(static_cast<float>(moved.b));
  }
}

// The member and the bar's thumb are kept equal.
void CHtmView::SetTimeCursorScrollPos(int position) {
  m_cursorPos = position;
  if (m_cursorBar) m_cursorBar->SetThumbPosition(position);
}

void CHtmView::SetLevelScrollPos(int position) {
  m_levelPos = position;
  if (m_levelBar) m_levelBar->SetThumbPosition(position);
}

void CHtmView::SetViewBarPos(int position) {
  m_viewPos = position;
  m_viewBar->SetThumbPosition(position);
}

void CHtmView::UpdateMeasuredValues(int p) {
  if (CursorKind() == kKindTime) {
    // Time values come from the graph's A/B cursor times.
    m_values = m_measure.AtTime(p, ShowChoice(), m_graph.GetCursolXdat(), m_graph.GetCursolXdatB());
  } else {
    CHtmMeasure::Levels levels;
    auto& d = m_graph.GrafelDispatch();
    // Level values use each analog channel's A/B levels and data extremes as the graph reports
    // them.
    for (int i = 0; i < kAnalogCount; ++i) {
      levels.a[i] = wrap::GetFloat(d, GraphFamilyId("YkYCsYDat", i + 1));
      levels.b[i] = wrap::GetFloat(d, GraphFamilyId("YkYCsYDatB", i + 1));
      levels.max[i] = wrap::GetFloat(d, GraphFamilyId("ChDataMax", i + 1));
      levels.min[i] = wrap::GetFloat(d, GraphFamilyId("ChDataMin", i + 1));
    }
    m_values = m_measure.AtLevel(p, LevelLimit(), ShowChoice(), levels);
  }
  ShowValues(m_values);
}

void CHtmView::ShowValues(const MeasuredValues& values) {
  // The dialog updates only when values are shown or a cursor text exists; an empty cursor text
  // leaves the readout as it was.
  if (m_measureDlg && (values.shown || !values.cursorValue.empty())) {
    m_measureDlg->SetPositions(values.positionA, values.positionB, values.distance);
    for (int i = 0; i < kSlotCount; ++i) {
      m_measureDlg->SetValueA(i, values.a[i]);
      m_measureDlg->SetValueB(i, values.b[i]);
      m_measureDlg->SetValueDiff(i, values.diff[i]);
    }
  }
  if (m_cursorValue && !values.cursorValue.empty()) m_cursorValue->ChangeValue(wxString::FromUTF8(values.cursorValue));
}

void CHtmView::OnGraphMouse(wxMouseEvent& event) {
  // Skip lets the graph still handle the mouse. Only a left-up, or a drag after a left-down here,
  // moves a cursor, and a running read blocks both.
  event.Skip();
  if (event.LeftDown()) {
    m_mouseDown = true;
    return;
  }
  const bool up = event.LeftUp();
  if (!up && !(event.Dragging() && m_mouseDown)) return;
  if (up) m_mouseDown = false;
  if (nHistReadState.load() == kTraceRunning) return;
  const wxSize ch = m_graph.GetWindow()->GetTextExtent("0");
  const int margin = PlotMargin(AxisCharWidth(m_graph.GetXYTxtFontSize()));
  if (CursorKind() == kKindTime) {
    TimeHitInput in;
    in.x = event.GetX();
    in.margin = margin;
    in.plotRight = m_graph.GetHaba();
    in.first = static_cast<int>(m_firstShown);
    in.last = in.first + SamplesShown();
    in.count = GetTraceSampleCount(kModeHistorical);
    in.lastX = m_lastHitX;
    const GraphHit hit = HitTestTime(in);
    // The last hit x is kept for the next hit test, clamped at 0.
    m_lastHitX = std::max(in.x, 0);
    if (up) {
      if (hit.inPlot) MoveTimeCursor(kScrollThumbTrack, hit.position);
      return;
    }
    // At edge 1, a drag further right than the last drag only records its x.
    if (hit.edge == 1 && m_lastDragX != -1 && m_lastDragX < event.GetX()) {
      m_lastDragX = event.GetX();
      return;
    }
    if (hit.inPlot || hit.edge != 0) MoveTimeCursor(kScrollThumbTrack, hit.position);
    m_lastDragX = event.GetX();
    return;
  }
  // The level hit test uses the graph's height less one line of text, as the level bar does.
  const GraphHit hit = HitTestLevel(event.GetY(), m_graph.GetTakasa() - ch.GetHeight(), LevelLimit());
  if (up && !hit.inPlot) return;
  if (hit.inPlot || hit.edge != 0) MoveLevelCursor(kScrollThumbTrack, hit.position);
}
