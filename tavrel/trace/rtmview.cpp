/*
 * Runs the real-time trace window: it picks the station, arms or starts a trace through
 * CRealTimeTrace, polls the live trace on a timer, and shows the samples in the graph with time
 * and level cursors. Each poll tick reads the live words, lets DecidePoll choose an action, and
 * then either ends the trace or refreshes the graph, the view start and the cursor figures. A
 * second timer waits for the armed time of the automatic trace and then starts it in
 * stop-when-full form. The graph reads the sample areas through lent memory handles: these are
 * revoked before a start, because the library reallocates the areas then, and every read of
 * worker-written areas takes AreaReadLock. The view shares the real-time mode's process-wide
 * records (wave setting, trace info, trace state, bank status) with the library and the settings
 * sheet.
 */
#include "trace/rtmview.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/font.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/scrolbar.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <ctime>

#include "controls/readoutfield.h"
#include "dispatch/dispatch.h"
#include "grafel/grafelids.h"
#include "parvio/connectedset.h"
#include "shell/core/appsettings.h"
#include "shell/core/messages.h"
#include "shell/core/shellservices.h"
#include "shell/tavrelapp.h"
#include "textformat.h"
#include "trace/core/cursormeasure.h"
#include "trace/core/graphwindow.h"
#include "trace/core/tracefile.h"
#include "trace/core/livetrace.h"
#include "trace/core/rtmpoll.h"
#include "trace/core/traceids.h"
#include "trace/core/traceparamblock.h"
#include "trace/core/traceservices.h"
#include "trace/core/tracestate.h"
#include "trace/core/tracestore.h"
#include "trace/core/waveprintlayout.h"
#include "trace/graphfamily.h"
#include "trace/rtmdoc.h"
#include "trace/shelltraceservices.h"
#include "trace/tracegraphdlg.h"
#include "trace/tracemeasuredlg.h"
#include "trace/traceprintout.h"
#include "trace/tracesheet.h"
#include "trace/wxchoicelist.h"
#include "tracvel/constants.h"
#include "ui/dialogs.h"
#include "ui/wxresources.h"

using namespace trace;

wxIMPLEMENT_DYNAMIC_CLASS(CRtmView, wxView);

namespace {

// Every process-wide record this view reads or writes is the one of the real-time mode.
constexpr int kMode = kModeRealTime;
// The kinds GraphMouseSink passes to OnGraphMouse.
constexpr int kMouseDown = 0;
constexpr int kMouseUp = 1;
constexpr int kMouseMove = 2;

// Shortcuts to the real-time mode's process-wide wave setting and trace info records.
stWaveSetting& Wave() { return *GetWaveSetting(kMode); }
stTraceInfo& Info() { return *GetTraceInfo(kMode); }
// The published count while the worker fills the area; the record itself
// otherwise, which also holds what a file loaded into it (no worker
// publishes that).
bool AreaHasSamples() {
  if (WorkerFillsArea(kMode)) return ReadLiveTrace(kMode).areaCount > 0;
  return GetModeTraceArea(kMode)->count > 0;
}
// The worker moves the record's count while it fills the area.
int AreaCount() {
  // The lock covers only the read: the count can move on as soon as it returns.
  AreaReadLock lock;
  return GetModeTraceArea(kMode)->count;
}

// A language text by id, converted from the UTF-8 that the services return.
wxString Text(uint32_t id) { return wxString::FromUTF8(Services().Text(id)); }

// The graph's mouse events go to the view that hosts it.
class GraphMouseSink : public platform::dispatch::EventSink {
 public:
  explicit GraphMouseSink(std::function<void(int, int, int)> handler) : handler_(std::move(handler)) {}
  void OnEvent(platform::dispatch::DISPID id, std::span<const platform::dispatch::Variant> args) override {
    // args[0] carries the button and args[2] and args[3] the position, so an event with fewer than
    // four arguments is dropped.
    if (args.size() < 4) return;
    const int x = args[2].i4();
    const int y = args[3].i4();
    // Cursors are placed with the left button; the others leave them.
    const bool left = args[0].i4() == grafel::kLeftButton;
    if ((id == grafel::DISPID_MouseDown || id == grafel::DISPID_MouseUp) && !left) return;
    // Move events are not filtered by button: OnGraphMouse decides through m_dragging whether a
    // move counts.
    if (id == grafel::DISPID_MouseDown) handler_(kMouseDown, x, y);
    else if (id == grafel::DISPID_MouseUp) handler_(kMouseUp, x, y);
    else if (id == grafel::DISPID_MouseMove) handler_(kMouseMove, x, y);
  }

 private:
  std::function<void(int, int, int)> handler_;
};

}  // namespace

// Resets the real-time mode's shared records before any document exists (bank pointer, trace info,
// unsaved flag, print record), reads the wave settings, calls TrgInit and takes the saved
// background colour. The timers get their owner later, in BuildForm.
CRtmView::CRtmView() : m_poll(nullptr, kTimerPoll), m_autoTimer(nullptr, kTimerAutoTrace) {
  EnsureShellTraceServices();
  pBankStatus = nullptr;
  ClearTraceInfo(kMode);
  bRealTraceUnsaved = 0;  // a new window holds no trace
  // The print record outlives the windows: a file a closed window showed
  // is not this window's trace.
  PrintAsUnsaved(kMode);
  ReadWaveSetting(kMode);
  TrgInit();
  m_backColor = m_tables.setting.ReadBackColor(kMode);
}

CRtmView::~CRtmView() = default;

// Null when the attached document is not a CTraceDoc; Request needs one to be attached.
CTraceDoc* CRtmView::TraceDoc() const { return dynamic_cast<CTraceDoc*>(GetDocument()); }

stMultiInvTraceCommand& CRtmView::Request() { return TraceDoc()->Command(); }

// Before OnCreate there is no trace object, and that counts as a closed link.
bool CRtmView::LinkOpen() const { return m_trace && m_trace->LinkOpen(); }

// A nonzero nRealMethod is the trigger method (the drive's trace buffer); zero is monitor polling.
bool CRtmView::BufferMethod() const { return Wave().nRealMethod != 0; }

// ------------------------------------------------------------ construction

bool CRtmView::OnCreate(wxDocument* doc, long) {
  wxWindow* frame = GetFrame();
  CTraceDoc* traceDoc = dynamic_cast<CTraceDoc*>(doc);
  // Without the frame or a trace document, creation fails before anything is built.
  if (!frame || !traceDoc) return false;
  // The tables are loaded before CRealTimeTrace is built on them and on their setting.
  m_tables.Load();
  m_trace = std::make_unique<CRealTimeTrace>(m_tables, m_tables.setting, traceDoc->Command(), traceDoc->Links());
  // Every connection starts with the first inverter type the application enables.
  int16_t firstType = 0;
  // For example, with types 0 and 1 disabled and type 2 enabled, every connection slot starts with
  // type 2; with none enabled, or without a CTavrelApp, the slots stay at 0.
  if (auto* app = dynamic_cast<CTavrelApp*>(wxTheApp)) {
    for (int i = 0; i < app->GetInverterTypeCount(); ++i) {
      int enabled = 0;
      if (app->GetInverterType(i, nullptr, &enabled) && enabled) {
        firstType = static_cast<int16_t>(i);
        break;
      }
    }
  }
  std::fill_n(m_trace->InverterTypes(), kConnectionSlots, firstType);
  // InitialUpdate runs only on a completely built form; a failed build fails the creation.
  if (!BuildForm()) return false;
  InitialUpdate();
  return true;
}

bool CRtmView::BuildForm() {
  wxWindow* frame = GetFrame();
  m_form = new wxPanel();
  // On a failed load the panel is deleted here and m_form is cleared, so no later code sees a
  // half-built form.
  if (!platform::ui::LoadPanel(m_form, platform::ui::ScrollHost(frame), kIddRtmView)) {
    delete m_form;
    m_form = nullptr;
    return false;
  }
  using platform::ui::FindControl;
  m_levelBar = FindControl<wxScrollBar>(m_form, kCtlLevelBar);
  m_stations = FindControl<wxChoice>(m_form, kCtlStationList);
  m_lamp = platform::ui::ReplaceWithPaintedBitmap(FindControl<wxStaticBitmap>(m_form, kCtlRecordLamp));
  m_cursorBar = FindControl<wxScrollBar>(m_form, kCtlCursorBar);
  m_viewBar = FindControl<wxScrollBar>(m_form, kCtlViewBar);
  m_tabs = FindControl<wxNotebook>(m_form, kCtlTabs);
  m_startStop = FindControl<wxButton>(m_form, kCtlStartStop);
  m_settingsButton = FindControl<wxButton>(m_form, kCtlSettings);
  m_status = FindControl<wxStaticText>(m_form, kCtlTraceStatus);
  m_cursorPosition = CReadoutField::Attach(m_form, kCtlCursorPosition, wxALIGN_RIGHT);
  m_viewStartMs = CReadoutField::Attach(m_form, kCtlViewStartMs, wxALIGN_RIGHT);
  m_viewRange = CReadoutField::Attach(m_form, kCtlViewRange, wxALIGN_LEFT);
  // Any missing control fails the build, so the handlers can use these pointers without checking
  // them.
  if (!m_levelBar || !m_stations || !m_lamp || !m_cursorBar || !m_viewBar || !m_tabs || !m_startStop ||
      !m_settingsButton || !m_status || !m_cursorPosition || !m_viewStartMs || !m_viewRange)
    return false;
  // The graph is created at 640 by 503 on the form and attached under kIdcGraph; either step
  // failing fails the build.
  if (!m_graph.Create(nullptr, 0, wxRect(0, 0, 640, 503), m_form, kIdcGraph) ||
      !platform::ui::AttachControl(m_form, m_graph.GetWindow(), kIdcGraph))
    return false;
  // The graph keeps at least the size its scales are laid out for.
  m_graph.GetWindow()->SetMinSize(wxSize(kMinGraphWidth, kMinGraphHeight));
  // The measurement page is added first and the graph display page second, with consecutive title
  // text ids; both get this view as their graph host.
  m_measure = new CTraceMeasureDlg(*this, kMode, m_tabs);
  m_display = new CTraceGraphDlg(*this, kMode, m_tabs);
  m_tabs->AddPage(m_measure, Text(kTextTab0));
  m_tabs->AddPage(m_display, Text(kTextTab0 + 1));
  // Both timers post to the form, where BindEvents routes wxEVT_TIMER to OnTimer by id.
  m_poll.SetOwner(m_form, kTimerPoll);
  m_autoTimer.SetOwner(m_form, kTimerAutoTrace);
  BindEvents();
  platform::ui::FillFrame(frame, m_form);
  // The form as large as the main window allows, at least its own size.
  wxSize size = m_form->GetBestSize();
  // For example, a main window client area of 1200 by 900 asks for at least 1140 by 840; a larger
  // best size wins on either axis.
  if (wxWindow* top = wxTheApp->GetTopWindow()) {
    const wxSize room = top->GetClientSize() - wxSize(60, 60);
    size.x = std::max(size.x, room.x);
    size.y = std::max(size.y, room.y);
  }
  frame->SetClientSize(size);
  frame->Layout();
  return true;
}

void CRtmView::BindEvents() {
  m_form->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnTraceStartStop(); }, kCtlStartStop);
  m_form->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSettings(); }, kCtlSettings);
  m_form->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnYAdjust(); }, kCmdYAdjust);
  m_form->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCopyGraph(); }, kCmdCopyGraph);
  m_form->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelectInverter(); }, kCtlStationList);
  // Only page changes of this notebook count; the event is passed on with Skip.
  m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
    if (e.GetEventObject() == m_tabs) OnTabSelChange(e.GetSelection());
    e.Skip();
  });
  m_form->Bind(wxEVT_TIMER, [this](wxTimerEvent& e) { OnTimer(e.GetId()); });
  // Events from the level bar go to the vertical handler and all others to the horizontal one,
  // which tells the cursor bar from the view bar.
  auto scroll = [this](wxScrollEvent& e, int code) {
    auto* bar = dynamic_cast<wxScrollBar*>(e.GetEventObject());
    if (bar == m_levelBar) OnVScroll(bar, code, e.GetPosition());
    else OnHScroll(bar, code, e.GetPosition());
  };
  m_form->Bind(wxEVT_SCROLL_LINEUP, [scroll](wxScrollEvent& e) { scroll(e, kScrollLineUp); });
  m_form->Bind(wxEVT_SCROLL_LINEDOWN, [scroll](wxScrollEvent& e) { scroll(e, kScrollLineDown); });
  m_form->Bind(wxEVT_SCROLL_PAGEUP, [scroll](wxScrollEvent& e) { scroll(e, kScrollPageUp); });
  m_form->Bind(wxEVT_SCROLL_PAGEDOWN, [scroll](wxScrollEvent& e) { scroll(e, kScrollPageDown); });
  m_form->Bind(wxEVT_SCROLL_THUMBTRACK, [scroll](wxScrollEvent& e) { scroll(e, kScrollThumbTrack); });
  m_form->Bind(wxEVT_SCROLL_TOP, [scroll](wxScrollEvent& e) { scroll(e, kScrollTop); });
  m_form->Bind(wxEVT_SCROLL_BOTTOM, [scroll](wxScrollEvent& e) { scroll(e, kScrollBottom); });
  // A left release that reaches the graph window itself also ends a drag; Skip keeps its default
  // handling.
  m_graph.GetWindow()->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
    m_dragging = false;
    e.Skip();
  });
  // The graph takes the window's new size. The level bar's range is the height minus one text
  // line: for example, 503 pixels high with a 13 pixel font gives a range of 490.
  m_graph.GetWindow()->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    e.Skip();
    const wxSize size = e.GetSize();
    m_graph.SetHidari(0);
    m_graph.SetUe(0);
    m_graph.SetHaba(size.x);
    m_graph.SetTakasa(size.y);
    m_levelBar->SetScrollbar(m_levelCursor, 1, std::max(1, size.y - FontHeight()), 1);
    m_levelCursor = m_levelBar->GetThumbPosition();  // a shorter bar may have taken it in
    // An empty graph has no samples lent: it lays out anew with what it
    // loaded last.
    if (m_initialised && DrawGraph() != 0) m_graph.FuncGrpDraw(1);
  });
  // The sink forwards the graph's dispatch mouse events; the cookie is kept so OnClose can
  // unadvise it.
  m_mouseSink = std::make_unique<GraphMouseSink>([this](int kind, int x, int y) { OnGraphMouse(kind, x, y); });
  m_graph.GrafelDispatch().Advise(m_mouseSink.get(), m_sinkCookie);
}

void CRtmView::InitialUpdate() {
  WaitScope wait;
  m_programFolder = GetExeFolder();
  m_trace->SetProgramFolder(m_programFolder);
  SetStatus(kTextStopped);
  stMultiInvTraceCommand& request = Request();
  // The request starts zeroed, then takes the buffer size, the frequency settings and the
  // triggered sample count from the settings.
  request = stMultiInvTraceCommand{};
  request.nBufferSize = m_tables.setting.GetRealMaxTraceByteSize();
  m_tables.setting.ReadMaxFrequencySetting(request);
  m_tables.setting.ReadLineStyles(m_tables.lineStyles, kMode);
  const int held = m_tables.setting.GetRealTrgTraceDataNum();
  request.nTrgSamples = held;
  // The same held count becomes the trace record's capacity.
  Info().nCapacity = held;
  ReloadAnalogTables();
  RefreshStationList();
  UpdateChannelNames();
  // Only when the area holds no trace is the graph drawn empty and the automatic trace read; the
  // document path then becomes the automatic save file.
  if (!AreaHasSamples()) {
    ShowEmptyGraph();
    ReadAutoTrace();
    if (TraceDoc()) TraceDoc()->SetPathName(wxString::FromUTF8(m_autoSaveFile));
  }
  if (m_display) {
    m_display->RefreshControls();
    m_display->ApplyLineSamples();
  }
  if (m_measure) {
    m_measure->ResetCursors();
    m_measure->ApplyLineSamples();
  }
  ApplyGraphDialog();
  m_tabs->SetFocus();
  // From here on, OnUpdate and the graph's size handler act.
  m_initialised = true;
}

void CRtmView::ReadAutoTrace() {
  int32_t time = 0;
  // ReadAutoTrace returns the save file and fills the on flag, the time and the save flag; the
  // time arrives as 32 bits and is widened to time_t.
  m_autoSaveFile = m_tables.setting.ReadAutoTrace(kMode, &m_autoTraceOn, &time, &m_autoSaveOn);
  m_autoTraceTime = time;
}

void CRtmView::ReloadAnalogTables() {
  // Zeroed first, so slots the settings do not name read as empty.
  std::memset(&m_tables.analog, 0, sizeof m_tables.analog);
  m_tables.setting.ReadAnalogSignals(kMode, m_tables.analog);
}

void CRtmView::OnUpdate(wxView*, wxObject*) {
  // Updates before InitialUpdate has finished are ignored, because the form is complete only after
  // it.
  if (m_initialised) DocumentUpdate();
}

// With samples present the user is asked whether to go on; Cancel clears stationLink, so the
// station list is filled without reading the connections.
void CRtmView::DocumentUpdate() {
  m_tables.stationLink = true;
  if (AreaHasSamples() &&
      MsgBoxIdText(kTextWithoutStations, Services().Text(kTextWithoutStations), MB_OKCANCEL) == IDCANCEL)
    m_tables.stationLink = false;
  RefreshStationList();
  if (m_measure) m_measure->ResetCursors();
  ReloadAnalogTables();
  // With no samples only the station list, the cursors and the analog tables change.
  if (!AreaHasSamples()) return;
  ShowLoadedTrace();
  // Marks the shown trace as loaded, so UpdateChannelNames sets the from-file status.
  m_traceFromFile = true;
  m_viewStart = 0;
  UpdateChannelNames();
  if (m_display) m_display->RefreshControls();
  ApplyGraphDialog();
  // With the measurement page showing, the figures start at sample 0.
  if (m_selectedTab == kTabMeasure) UpdateMeasureValues(0, 1);
}

void CRtmView::RefreshStationList() {
  stWaveSetting& w = Wave();
  int type = 0;
  int16_t w87 = 0;
  // With stationLink, the first enabled connection that has a station number becomes slot 0's
  // connection, and type is -1 until its kind is known. Without stationLink the stored connection
  // stays and type starts at 0.
  if (m_tables.stationLink) {
    CConnectedSetData connections;
    connections.readData();
    w.nConnNo[0] = 0;
    // The first connection the Station box lists: one in use without a
    // station (a row of the list read without it) is no drive to ask.
    for (int n = 1; n <= kConnectionSlots; ++n) {
      stConnectedSet record{};
      if (connections.getInformation(n, &record) == 0 && record.enabled == 1 && record.stationNo > 0) {
        w.nConnNo[0] = static_cast<int16_t>(n);
        break;
      }
    }
    type = -1;
  }
  int16_t* types = m_trace->InverterTypes();
  // With a connection, GetStationKind gives its type and version; a negative type leaves the
  // stored types as they were and keeps Start disabled.
  if (w.nConnNo[0] > 0) {
    type = m_tables.setting.GetStationKind(m_select, w.nConnNo[0], &w87);
    if (type >= 0) {
      types[w.nConnNo[0] - 1] = static_cast<int16_t>(type);
      w.nInvType[0] = static_cast<int16_t>(type);
    }
  }
  m_stations->Enable(true);
  m_stations->Clear();
  CWxChoiceList list(m_stations);
  const int filled = m_tables.setting.SetupStationCombo(0, m_tables.stationLink, w, m_select, list, types, &m_selInvType);
  platform::ui::FitListBoxWithin(m_stations, kStationBoxMostWidth);
  // Start needs a filled list and a known type. For example, a type of -1 because no connection
  // was found disables Start even when the list has rows.
  EnableStart(filled != 0 && type >= 0);
  m_settingsButton->Enable(true);
  // m_selInvType is the type SetupStationCombo chose; every other slot copies slot 0's connection
  // and type.
  w.nInvType[0] = m_selInvType;
  for (int s = 1; s < kSlotCount; ++s) {
    w.nConnNo[s] = w.nConnNo[0];
    w.nInvType[s] = w.nInvType[0];
  }
  Request().nSelInvType = w.nInvType[0];
  w.nStationVer = w87;
}

void CRtmView::OnSelectInverter() {
  stWaveSetting& w = Wave();
  int16_t* types = m_trace->InverterTypes();
  // A connection number of 0 or less (for example, no selection) disables both Start and Settings.
  const int n = m_select.ConnectionOfListIndex(m_stations->GetSelection(), false, &w.nInvType[0], types);
  if (n <= 0) {
    EnableStart(false);
    m_settingsButton->Enable(false);
    return;
  }
  int16_t w87 = 0;
  w.nConnNo[0] = static_cast<int16_t>(n);
  const int type = m_tables.setting.GetStationKind(m_select, n, &w87);
  // types is indexed by connection number minus one; a failed kind query keeps the slot's earlier
  // type.
  if (type >= 0) types[n - 1] = static_cast<int16_t>(type);
  w.nInvType[0] = types[n - 1];
  w.nStationVer = w87;
  for (int s = 1; s < kSlotCount; ++s) {
    w.nConnNo[s] = w.nConnNo[0];
    w.nInvType[s] = w.nInvType[0];
  }
  Request().nSelInvType = w.nInvType[0];
  EnableStart(true);
  m_settingsButton->Enable(true);
}

void CRtmView::EnableStart(bool on) { m_startStop->Enable(on); }

// Set on every poll that shows a trigger; a label set anew is laid out and
// repainted anew.
void CRtmView::SetStatus(uint32_t textId) {
  const wxString text = Text(textId);
  if (m_status->GetLabel() != text) m_status->SetLabel(text);
}

// Empty before the form is built.
wxString CRtmView::StatusText() const { return m_status ? m_status->GetLabel() : wxString(); }

void CRtmView::OnTabSelChange(int page) {
  // The previous tab is kept so the poll can refresh the names once the measurement tab is
  // entered.
  m_prevSelectedTab = m_selectedTab;
  m_selectedTab = page;
  setMonitorKind(static_cast<short>(page));
  if (page == kTabMeasure && AreaHasSamples()) {
    UpdateChannelNames();
    // While the trace runs the figures name the sample the line stands on,
    // which the worker may have passed since the last poll.
    const bool running = nRealTraceState == kTraceRunning;
    // For example, while running with sample 41 followed, the figures use 41; while running with
    // nothing followed, the count minus one; while stopped, the time cursor.
    m_lastIndex = running && m_followedIndex >= 0 ? m_followedIndex
                  : running                       ? static_cast<int>(GetTraceSampleCount(kMode)) - 1
                                                  : m_timeCursor;
    UpdateMeasureValues(m_lastIndex, 1);
  }
}

// The trace the window held is gone: its file no longer holds what the
// window shows.
void CRtmView::ForgetFile() {
  if (TraceDoc()) TraceDoc()->ForgetFile();
}

void CRtmView::OnSaveAs() {
  // A running trace is not saved; the user is told and nothing is written.
  if (nRealTraceState == kTraceRunning) {
    InfoBoxId(kTextSaveRunning);
    return;
  }
  if (TraceDoc()) TraceDoc()->SaveAs();
}

// ---------------------------------------------------------------- settings

void CRtmView::OnSettings() {
  stWaveSetting& w = Wave();
  // The channel counts before the sheet, used below to tell whether the graph must take a new
  // channel set.
  m_prevAnalog = w.nAnalogCh;
  m_prevDigital = w.nDigitalCh;
  CTraceSheet sheet(m_form, m_tables);
  // A sheet whose template failed to load ends the command with nothing changed.
  if (!sheet.IsLoaded()) return;
  // The sheet is told whether the area holds samples; a true result means the settings were
  // applied.
  const bool applied = sheet.Run(AreaHasSamples());
  if (applied) {
    // An applied sheet discards the trace held: the unsaved flag, the file, the status, the sample
    // counts and both area counts are reset, and the graph is lent no count.
    bRealTraceUnsaved = 0;
    m_traceFromFile = false;
    PrintAsUnsaved(kMode);
    ForgetFile();
    SetStatus(kTextStopped);
    m_programFolder = GetExeFolder();
    m_trace->SetProgramFolder(m_programFolder);
    m_selectedTab = kTabMeasure;
    UpdateChannelNames();
    nRealTraceState = kTraceIdle;
    Info().nSampleCount = 0;
    Info().nSampleMs = 0;  // a polled trace's period went with it
    GetModeTraceArea(kMode)->count = 0;
    GetDigitalArea1(kMode)->count = 0;
    m_graph.SetTraceRealCont(0);
    // The view bar shrinks to a single position and the view starts at 0.
    m_viewBar->SetScrollbar(0, 1, 1, 1);
    SetViewStart(0, 0);
    if (m_measure) m_measure->ResetCursors();
    if (w.nAnalogCh != m_prevAnalog || w.nDigitalCh != m_prevDigital) {
      // The graph places the graphs it holds: it takes the new channel set
      // first, so that channels new in the set get their places too.
      FillGraph(0, 1);
      m_graph.FuncGrpDraw(1);
      m_graph.FuncGrpGraphIchiReset(0);
      // Each slot takes the Y bias the graph placed it at after the reset, and loses its zoom and
      // reduction.
      for (int n = 1; n <= kSlotCount; ++n) {
        w.nYPos[n - 1] = static_cast<int16_t>(GetGraphLong(m_graph, "YBias", n));
        w.nZoom[n - 1] = 0;
        w.nYReduce[n - 1] = 0;
      }
    }
    ApplyChannelScales();
    if (m_display) m_display->RefreshControls();
  }
  // A false result means the user cancelled the automatic trace, and the steps below are skipped.
  // After a cancelled sheet these steps still run.
  if (applied && !SetUpAutomaticTrace()) return;
  if (TraceDoc()) TraceDoc()->SetPathName(wxString::FromUTF8(m_autoSaveFile));
  m_tables.setting.WriteLineStyles(m_tables.lineStyles, kMode);
  ApplyLineStyles();
  if (m_display) m_display->ApplyLineSamples();
  if (m_measure) m_measure->ApplyLineSamples();
  FillGraph(0, 1);
  // The graph takes its settings anew from its first sample: a trace the
  // settings kept (a cancelled sheet) stays shown where its view bar and
  // boxes say, not from 0 ms beside them.
  m_graph.SetAxisXOffset(m_viewStart * m_graph.GetSampleTime());
  m_graph.FuncGrpDraw(1);
}

// Arms the automatic trace of the settings: the drives get their
// parameters now and timer 33 starts the trace at the set second. False
// when the user cancelled it (the settings command ends there).
bool CRtmView::SetUpAutomaticTrace() {
  ReadAutoTrace();
  // There is nothing to arm without the automatic trace or outside the trigger method; true lets
  // the settings command go on.
  if (!m_autoTraceOn || !BufferMethod()) return true;
  {
    // A time that has already passed is refused with a message; a time equal to the current second
    // still arms.
    if (static_cast<int64_t>(std::time(nullptr)) > m_autoTraceTime) {
      InfoBoxId(kTextStartPassed);
      m_autoTimer.Stop();
    } else {
      const std::string& file = m_autoSaveFile;
      const size_t dot = file.rfind('.');
      // A .csv save file in any letter case needs the user's OK: for example "run.CSV" asks, while
      // "run.rtm" or a name with no dot does not.
      if (m_autoSaveOn && dot != std::string::npos && wxString::FromUTF8(file.substr(dot)).IsSameAs(".csv", false)) {
        const std::string question = Services().Text(kTextCsvAutoSave) + "\n" + Services().Text(kTextCsvWarning);
        if (MsgBoxIdText(kTextCsvAutoSave, question, MB_OKCANCEL) != IDOK) {
          m_autoTimer.Stop();
          InfoBoxId(kTextAutoCancelled);
          return false;
        }
      }
      // The armed time as local time text in kAutoTimeFormat, handed to the start through
      // m_autoTraceText.
      char text[64] = "";
      std::tm local{};
      const std::time_t t = static_cast<std::time_t>(m_autoTraceTime);
      localtime_r(&t, &local);
      std::strftime(text, sizeof text, kAutoTimeFormat, &local);
      m_autoTraceText = text;
      // With writeOnly set under the trigger method, the start only hands the drives their
      // parameters and leaves the graph as it is; the timer then checks the time every
      // kAutoTracePeriodMs.
      if (StartTrace(1)) {
        m_autoTimer.Start(kAutoTracePeriodMs);
      } else {
        InfoBoxId(kTextArmFailed);
        m_autoTimer.Stop();
      }
    }
  }
  return true;
}

// ----------------------------------------------------------- start and stop

void CRtmView::OnTraceStartStop() {
  // A start or stop by hand cancels an armed automatic trace and any automatic save.
  if (m_autoTraceOn && BufferMethod()) {
    m_autoTimer.Stop();
    m_autoTraceOn = 0;
  }
  m_autoSaveOn = 0;
  // A refused start enables Start again, since StartTrace may have disabled it.
  if (!StartOrStopTrace(0)) EnableStart(true);
}

int CRtmView::StartOrStopTrace(int writeOnly) {
  // Any state other than idle stops the trace, so the same button both starts and stops.
  if (nRealTraceState != kTraceIdle) return StopTrace();
  return StartTrace(writeOnly);
}

int CRtmView::StartTrace(int writeOnly) {
  const bool buffer = BufferMethod();
  // An automatic start (trigger method with stop-when-full set, as CheckAutoTraceTime sets it)
  // skips the link-in-use confirmation.
  const bool automatic = buffer && m_trace->StoppingWhenFull();
  if (!automatic) {
    shell::ShellServices* shell = TraceDoc() ? TraceDoc()->Services() : nullptr;
    if (shell && !shell->ConfirmLinkInUse()) return 0;
  }
  if (WorkerFillsArea(kMode)) {
    // The last trace's worker still writes the areas: nothing new until it ended.
    InfoBoxId(kTextWorkerBusy);
    return 0;
  }
  // A write-only start under the trigger method leaves the graph and the cursors alone; any other
  // start disables Start, resets the cursors and erases a trace being shown.
  if (!buffer || !writeOnly) {
    EnableStart(false);
    if (m_measure) m_measure->ResetCursors();
    if (AreaHasSamples()) {
      m_graph.SetTrgPntX(-1);
      DrawGraph();
      m_graph.FuncGrpErase(0);
    }
  }
  // Reset for the new trace: the poll counts new samples from 0, and the first refresh is not
  // treated as fresh until a start succeeds.
  m_lastCount = 0;
  m_freshStart = false;
  SetGraphBase();
  // A poll still running is stopped before the trace object starts again.
  EndPoll();
  // The library frees and reallocates the areas at the start: the graph
  // is lent nothing until it is filled again.
  RevokeTraceMemory();
  // writeOnly reaches the trace object only under the trigger method.
  const StartOutcome outcome = m_trace->Start(buffer, writeOnly != 0 && buffer, m_autoTraceText);
  // A start that went as far as the areas replaced the trace, whether or
  // not the drives then began.
  if (outcome == StartOutcome::Started || Info().nSampleCount == 0) ForgetFile();
  // Copied as bytes: the request is packed, so its array may lie unaligned.
  static_assert(sizeof m_tables.driveMax == sizeof Request().dDriveMax);
  std::memcpy(m_tables.driveMax, Request().dDriveMax, sizeof m_tables.driveMax);
  // Refused returns 0, and the caller enables Start again. Armed and DriveNotStarted return 1
  // without polling. Only Started goes on to set up the poll.
  switch (outcome) {
    case StartOutcome::Refused:
      // The status goes back to stopped when the refusal left no open link.
      if (!LinkOpen()) SetStatus(kTextStopped);
      return 0;
    case StartOutcome::Armed:
      return 1;
    case StartOutcome::DriveNotStarted:
      EnableStart(true);
      return 1;
    case StartOutcome::Started:
      break;
  }
  m_traceFromFile = false;
  EnableStart(true);
  SetStatus(m_trace->StartedStatusText(buffer));
  UpdateChannelNames();
  m_triggerShown = false;
  m_freshStart = true;
  // Both bars get a minimal range until the review sets the real one: the view bar has range 2 at
  // position 1, the cursor bar range 2 at 0.
  m_viewBar->SetScrollbar(1, 1, 2, 1);
  m_cursorBar->SetScrollbar(0, 1, 2, 1);
  SetTimeScrollPos(1);
  SetLevelScrollPos(0);
  m_lampTicks = 0;
  // -1 means no sample is followed yet, so OnTabSelChange falls back to the count.
  m_followedIndex = -1;
  // Polling begins only after all of this is set, because the first tick reads these members.
  m_poll.Start(kPollPeriodMs);
  return 1;
}

int CRtmView::StopTrace() {
  // The poll ends first so that no tick runs against a trace being stopped; the wait for the
  // worker is limited to kWorkerStopLimitMs.
  EndPoll();
  ShowLamp(false);
  m_trace->Stop(BufferMethod(), kWorkerStopLimitMs);
  SetStatus(kTextStopped);
  // With samples, the review is set up at the newest sample; with none, the view bar is disabled.
  if (AreaHasSamples()) ReviewNewestSample();
  else m_viewBar->Enable(false);
  m_lastIndex = static_cast<int>(GetTraceSampleCount(kMode));
  if (m_autoSaveOn) {
    if (TraceDoc()) {
      TraceDoc()->SetPathName(wxString::FromUTF8(m_autoSaveFile));
      // The save runs later from the event loop, after this stop returns; m_closing keeps it from
      // running on a window that is being closed.
      CallAfter([this] {
        if (TraceDoc() && !m_closing) TraceDoc()->OnSaveDocument(wxString::FromUTF8(m_autoSaveFile));
      });
    }
  }
  // The print record takes the trigger signals of the trace just stopped.
  SetPrintTriggerInfo();
  return 1;
}

void CRtmView::EndPoll() {
  m_poll.Stop();
  m_settingsButton->Enable(true);
}

void CRtmView::CheckAutoTraceTime() {
  // At or after the time, not only in its very second: a check delayed past
  // it (a busy window thread, a message box) must not leave the drives armed
  // for a trace that never comes. The timer ends with the start, so it
  // starts once.
  if (static_cast<int64_t>(std::time(nullptr)) < m_autoTraceTime) return;
  m_autoTimer.Stop();
  m_autoTraceOn = 0;
  // Stop-when-full makes the trace end itself once full and lets StartTrace skip the link
  // confirmation.
  m_trace->SetStopWhenFull(true);
  // StartOrStopTrace is called directly rather than OnTraceStartStop, so m_autoSaveOn stays set
  // for the save after the stop.
  StartOrStopTrace(0);
}

// -------------------------------------------------------------------- poll

void CRtmView::OnTimer(int timerId) {
  // The auto timer only checks the armed time; it neither blinks the lamp nor polls.
  if (timerId == kTimerAutoTrace) {
    CheckAutoTraceTime();
    return;
  }
  // The lamp blinks on every tick of the other timers, even with the link closed.
  BlinkRecordLamp();
  if (timerId != kTimerPoll || !LinkOpen()) return;
  // The poll decision gets the live words, the last count, whether a trace is active, whether a
  // trigger must be watched (trigger method with a trigger set) and the pre-trigger count.
  PollInput in;
  in.words = ReadLiveTrace(kMode);
  in.lastCount = m_lastCount;
  in.traceActive = nRealTraceState != kTraceIdle;
  in.watchTrigger = BufferMethod() && CheckTriggerSetting(kMode) != -1;
  in.preTrigger = Wave().nPreTrigger;
  in.triggerShown = m_triggerShown;
  const PollStep step = DecidePoll(in);
  // The decided count and refill flag are stored even when the action returns early.
  m_trgFlags = in.words.trgFlags;
  m_lastCount = step.lastCount;
  m_refill = step.refill;
  switch (step.action) {
    case PollAction::Shifting:
    case PollAction::NoNewSamples:
    case PollAction::WaitPreTrigger:
      return;
    case PollAction::WaitTrigger:
      SetStatus(kTextWaitTrigger);
      return;
    // Each ending action stops the poll before its message box, so no tick runs while the box
    // waits.
    case PollAction::EndDriveEnd:
      EndPoll();
      InfoBoxId(kTextDriveEnded);
      m_lastStatus = step.status;
      EndTraceAfterPoll();
      return;
    case PollAction::EndLinkError:
      EndPoll();
      Services().Info(TraceErrorText(step.errorCode));
      InfoBoxId(kTextTraceBroken);
      // After a link error the drives are sent a stop command directly, and a failed send is
      // reported.
      Request().nCommand = tracvel::kCmdStop;
      if (!MultiInvTraceCommand(&Request())) InfoBoxId(kTextDriveStopFailed);
      m_lastStatus = step.status;
      EndTraceAfterPoll();
      return;
    case PollAction::EndQuietly:
      EndPoll();
      m_lastStatus = step.status;
      EndTraceAfterPoll();
      return;
    case PollAction::Refresh:
      break;
  }
  // The trace's period before anything on the tick names a sample's time:
  // a start leaves the record without one until the graph is first filled,
  // later on this tick, and a polled trace's is the link's.
  if (!BufferMethod()) m_trace->TakePollingPeriod();
  stTraceInfo& info = Info();
  info.nSampleMs = static_cast<int16_t>(GetSamplingMs(kMode));
  // The trigger is shown once: the graph marks its position and the trace info records it. An
  // analog trigger (a positive channel not flagged digital) also records its channel.
  if (step.showTrigger) {
    SetStatus(kTextTracing);
    m_graph.SetTrgPntX(static_cast<uint16_t>(in.words.trgPosition));
    const bool analogTrigger = !step.digitalTrigger && in.words.trgChannel > 0;
    if (analogTrigger) info.nTrgAnCh = in.words.trgChannel;
    SetTriggerMarks(m_graph, Wave(), analogTrigger ? in.words.trgChannel : 0);
    m_triggerShown = true;
    info.nTrgFound = 1;
    info.nTrgPos = static_cast<uint16_t>(in.words.trgPosition);
  }
  // With digital channels, the packed area is split into the two digital areas on each tick, and a
  // failed split ends the trace.
  if (Wave().nDigitalCh > 0 &&
      !TrgDigitalMemSeparation(GetModeTraceArea(kMode), 4, GetDigitalArea1(kMode), GetDigitalArea2(kMode))) {
    EndPoll();
    InfoBoxId(kTextSeparationFailed);
    EndTraceAfterPoll();
    return;
  }
  // During a trace the names are refreshed once when the measurement tab is entered.
  if (m_selectedTab == kTabMeasure && m_prevSelectedTab != kTabMeasure) {
    UpdateChannelNames();
    m_prevSelectedTab = kTabMeasure;
  }
  // One count for the tick: the worker moves the area's count on while the
  // tick runs, and the line, the graph and every readout of the cursor must
  // name the same sample.
  const uint32_t n = GetTraceSampleCount(kMode);
  const bool following = in.words.areaCount > 0 && n > 0;
  if (following) {
    m_followedIndex = static_cast<int>(n) - 1;
    // The time cursor stands on the newest sample: for example, 100 samples at 10 ms put it at 990
    // ms.
    m_graph.SetCursolXdat(static_cast<int32_t>((n - 1) * static_cast<uint32_t>(info.nSampleMs)));
  }
  RefreshGraph(n);
  // Picks up a change on the graph display page and resyncs the view start with the graph's
  // offset.
  ApplyGraphDialog();
  // The cursor box, the measured times and the figures, set last: a refill
  // or a dialog change writes them too.
  if (following && m_measure && m_measure->CursorKind() == kCursorTime) UpdateMeasureValues(m_followedIndex, 1);
  // A trace that stops when full ends itself here, and the flag is cleared so the next start asks
  // for the link confirmation again.
  if (m_trace->FullAndStopping()) {
    StartOrStopTrace(0);
    m_trace->SetStopWhenFull(false);
  }
}

// The poll ended the trace (an error status or a failed separation): the
// worker has ended or been asked to, and the link goes. The samples that
// arrived before the failure are the recorded trace, to be saved as after a
// stop: they hold the moments before the failure.
void CRtmView::EndTraceAfterPoll() {
  nRealTraceState = kTraceIdle;
  SetStatus(kTextStopped);
  // Asks the worker to end; the wait is limited to kWorkerStopLimitMs.
  setTraceStopFlg(1);
  const bool ended = WaitForWorker(kMode, kWorkerStopLimitMs);
  if (!ended) InfoBoxId(kTextWorkerBusy);
  if (LinkOpen()) m_trace->CloseLink();
  // The trace is recorded, and its print trigger information set, only when the worker ended;
  // otherwise the areas could still change.
  if (ended) {
    m_trace->RecordTrace();
    SetPrintTriggerInfo();
  }
  ShowLamp(false);
  EnableStart(true);
  if (AreaHasSamples()) ReviewNewestSample();
}

// A trace that ended is reviewed from its newest sample, the figures with it.
void CRtmView::ReviewNewestSample() {
  EnableReview();
  // For example, 50 samples put the figures on index 49; an empty count gives 0.
  UpdateMeasureValues(std::max(static_cast<int>(GetTraceSampleCount(kMode)) - 1, 0), 1);
}

void CRtmView::BlinkRecordLamp() {
  // Counts ticks and toggles the lamp every kLampTicks ticks.
  if (++m_lampTicks < kLampTicks) return;
  m_lampTicks = 0;
  ShowLamp(!m_lampLit);
}

void CRtmView::ShowLamp(bool lit) {
  // Nothing changes if the lamp already shows that state, unless it has no valid bitmap yet, as on
  // the first call.
  if (lit == m_lampLit && m_lamp->GetBitmap().IsOk()) return;
  m_lampLit = lit;
  std::unique_ptr<wxBitmap>& bitmap = m_lampBitmaps[lit ? 1 : 0];
  // Each bitmap is loaded on first use and then kept; a failed load leaves the lamp as it was.
  if (!bitmap) bitmap = std::make_unique<wxBitmap>(platform::ui::LoadBitmap(lit ? kBmpLampLit : kBmpLampIdle));
  if (bitmap->IsOk()) m_lamp->SetBitmap(*bitmap);
}

// The graph copies the samples from the areas it was lent as it loads them
// (and paints later from its copy): the worker changes nothing meanwhile.
int32_t CRtmView::DrawGraph() {
  AreaReadLock lock;
  return m_graph.FuncGrpDraw(0);
}

void CRtmView::RefreshGraph(uint32_t count) {
  // The count goes to the graph first. Then a fresh start refills and draws the graph and computes
  // the figures on the newest sample without showing them; a refill asked for by the poll lends
  // the areas again; otherwise the graph takes the new samples and moves its window.
  m_graph.SetTraceSTCnt(static_cast<int32_t>(count));
  if (m_freshStart) {
    m_freshStart = false;
    m_graph.FuncGrpErase(0);
    FillGraph(0, 0);
    DrawGraph();
    UpdateMeasureValues(static_cast<int>(count) - 1, 0);
    return;
  }
  if (m_refill) {
    m_refill = false;
    FillGraph(0, 0);
    ResetOffRingBuffSts();
    return;
  }
  {
    AreaReadLock lock;
    // Under the lock, because the graph reads the areas the worker writes.
    m_graph.FuncGrpRealRflash();
  }
  m_graph.FuncGrpXMove(0, 1);
}

// ------------------------------------------------------------ graph memory

void CRtmView::RevokeTraceMemory() {
  // Each lent block is replaced by an empty one, and the graph is told it holds no samples.
  for (auto& lent : m_lentChannels) lent = {};
  for (auto& lent : m_lentLanes) lent = {};
  m_lentCount = {};
  m_lentBank = {};
  m_graph.SetTraceSTCnt(0);
}

// Lends the graph the areas as they are now: the library allocates them
// at a start and the lanes at the first separation.
void CRtmView::LendTraceMemory() {
  namespace pd = platform::dispatch;
  const stTraceArea& area = *GetModeTraceArea(kMode);
  const int32_t capacity = area.capacity;  // packed: a copy, not a reference
  const size_t samples = static_cast<size_t>(std::max(capacity, 0));
  for (int k = 0; k < kAnalogCount; ++k) {
    // Each present channel lends capacity 32-bit samples, for example 40000 bytes for a capacity
    // of 10000; a missing channel lends nothing.
    m_lentChannels[k] = area.data[k] ? pd::LentMemory(area.data[k], samples * sizeof(int32_t)) : pd::LentMemory();
    SetGraphLong(m_graph, "TraceMemCh", k + 1, m_lentChannels[k].property());
  }
  const stDigitalArea* digital[2] = {GetDigitalArea1(kMode), GetDigitalArea2(kMode)};
  // The lanes of the first digital area fill entries 0 to kSlotCount-1 of m_lentLanes, and those
  // of the second area the next kSlotCount entries.
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < kSlotCount; ++b) {
      const uint8_t* lane = digital[a]->lane[b];
      const int32_t capacity = digital[a]->capacity;  // packed: a copy, not a reference
      const size_t bytes = static_cast<size_t>(std::max(capacity, 0));
      m_lentLanes[a * kSlotCount + b] = lane ? pd::LentMemory(lane, bytes) : pd::LentMemory();
    }
  // The graph's count comes from the first digital area when any digital channel is traced, and
  // from the analog area otherwise.
  const int32_t* count = Wave().nDigitalCh >= 1 ? &GetDigitalArea1(kMode)->count : &GetModeTraceArea(kMode)->count;
  m_lentCount = pd::LentMemory(count, sizeof(int32_t));
  uint16_t* bank = BankStatus();
  // The bank status lends one 16-bit word per sample of the analog capacity.
  m_lentBank = bank ? pd::LentMemory(bank, samples * sizeof(uint16_t)) : pd::LentMemory();
}

// ------------------------------------------------------------- graph side

void CRtmView::SetGraphBase() {
  // Sets the graph's font, colours, axis enables and per-slot bias and zoom from the wave setting,
  // and hides the graph until FillGraph shows it.
  m_graph.SetXYTxtFont(Services().Text(kTextGraphFont).c_str());
  m_graph.SetXYTxtFontSize(kGraphFontSize);
  ApplyLineStyles();
  m_graph.SetDispForm(1);
  m_graph.SetBackColor(static_cast<grafel::OLE_COLOR>(m_backColor));
  m_graph.SetXYTxtClr(0);
  m_graph.SetXYTxtBkClr(kGraphTextBack);
  for (int n = 1; n <= kSlotCount; ++n) SetGraphBool(m_graph, "AxisYEnable", n, true);
  m_graph.SetHlblSH(1);
  m_graph.SetGrdRtp(1);
  m_graph.SetVisible(FALSE);
  m_graph.SetRepaint(FALSE);
  const stWaveSetting& w = Wave();
  for (int n = 1; n <= kSlotCount; ++n) {
    SetGraphLong(m_graph, "YBias", n, w.nYPos[n - 1]);
    // The graph's amplitude is the stored zoom plus one, so zoom 0 is amplitude 1.
    SetGraphLong(m_graph, "YAmplitude", n, w.nZoom[n - 1] + 1);
  }
  m_graph.SetTrgPntX(-1);
  m_graph.SetTrgPntSize(1);
  // The minimum zoom width follows the lamp's width: for example, a 16 pixel lamp gives 32, and
  // the graph gets 52.
  m_minZoomBase = 2 * m_lamp->GetSize().x;
  m_graph.SetMinZoomWidth(m_minZoomBase + 20);
}

void CRtmView::ApplyLineStyles() { ApplyGraphLineStyles(m_graph, m_tables.lineStyles); }

const stAnalogSignalDef* CRtmView::SlotTable(int slot) const {
  // The slot is clamped into the slot range, and the table is chosen by that slot's inverter type.
  return m_tables.AnalogTable(Wave().nInvType[std::clamp(slot, 0, kSlotCount - 1)]);
}

bool CRtmView::SlotSignal(int slot, SignalInfo* info) {
  const stWaveSetting& w = Wave();
  // Only analog slots below kAnalogCount have a signal: the list index gives the signal, then its
  // info is read with the slot's scaling maximum.
  if (slot < 0 || slot >= kAnalogCount || w.nChKind[slot] != kSlotAnalog) return false;
  const stAnalogSignalDef* table = SlotTable(slot);
  const int signal = m_tables.setting.GetSignalByListIndex(table, w.bySignalSel[slot], nullptr);
  return m_tables.setting.GetSignalInfo(table, ChannelScalingMaximum(Info(), slot), signal, info) != 0;
}

// Sets every graph property for the current channel set and lends the areas. keepBank leaves
// pBankStatus as it is, and quiet suppresses the messages.
void CRtmView::FillGraph(int keepBank, int quiet) {
  const stWaveSetting& w = Wave();
  stTraceInfo& info = Info();
  info.nTimeUnit = 1;
  m_graph.SetGrpDim(1);
  m_graph.SetDChCh3Enable(FALSE);
  m_graph.SetDChCh4Enable(w.nDigitalCh > 0);
  m_graph.SetVisible(TRUE);
  m_graph.SetColumCount(w.nAnalogCh + w.nDigitalCh);
  m_graph.SetAnrgCount(w.nAnalogCh);
  m_graph.SetDigiCount(w.nDigitalCh);
  m_graph.SetGrigeEnable(TRUE);
  m_graph.SetDigiPack(FALSE);
  // k numbers the graph columns: the analog slots first, then one per digital channel. For
  // example, 2 analog slots and 2 digital channels put the digital channels in columns 3 and 4.
  int k = 0;
  for (int n = 1; n <= kAnalogCount; ++n) {
    const bool analog = w.nChKind[n - 1] == kSlotAnalog;
    SetGraphBool(m_graph, "ChEnable", n, analog);
    if (analog) ++k;
  }
  // An analog slot shows as its own number and any other slot as 0.
  for (int n = 1; n <= kAnalogCount; ++n) SetGraphLong(m_graph, "ShowCh", n, w.nChKind[n - 1] == kSlotAnalog ? n : 0);
  for (int n = 1; n <= kSlotCount; ++n) SetGraphLong(m_graph, "Ch4Dch", n, w.nDigitalCh >= n ? ++k : 0);
  info.nSampleMs = static_cast<int16_t>(GetSamplingMs(kMode));
  m_graph.SetSampleTime(info.nSampleMs);
  m_graph.SetScaleX(1);
  m_graph.SetScaleY(1);
  m_graph.SetAxisXOffset(0);
  // The span sets the X scale, and the subdivision is a tenth of it: for example, 5000 ms gives
  // 500 ms.
  m_graphSpan = GetTraceSpanMs(kMode);
  m_graph.SetAxisXScale(m_graphSpan);
  info.nSpanMs = static_cast<int16_t>(m_graphSpan);
  info.nSubDivMs = static_cast<int16_t>(m_graphSpan / 10);
  m_graph.SetSubXAxisWd(m_graphSpan / 10);
  m_graph.SetAxKankaku(2);
  m_graph.SetSubXAxisText(TRUE);
  m_graph.SetSubXAxisMode(1);
  m_graph.SetTraceSelect(1);
  m_graph.SetTraceRead(0);
  for (int n = 1; n <= kSlotCount; ++n) SetGraphLong(m_graph, "Ch3Dch", n, 0);
  m_graph.SetDchLabel(FALSE);
  if (!keepBank) pBankStatus = getBankBuff();
  // The areas are lent before the lane properties below read their handles.
  LendTraceMemory();
  for (int n = 1; n <= kSlotCount; ++n) {
    SetGraphLong(m_graph, "TraceMemDg", n, m_lentLanes[n - 1].property());
    SetGraphLong(m_graph, "TraceMemGrg", n, m_lentLanes[kSlotCount + n - 1].property());
  }
  // Digital slots then get the lanes GetDigitalLanes names, replacing the plain order set above.
  for (int n = 1; n <= kSlotCount; ++n)
    if (w.nChKind[n - 1] == kSlotDigital) SetDigitalLanes(n, quiet);
  m_graph.SetTraceRealCont(m_lentCount.property());
  for (int n = 1; n <= kAnalogCount; ++n) {
    SignalInfo signal;
    const bool found = SlotSignal(n - 1, &signal);
    if (found) {
      // The conversion and data format come from the signal; a slot without one keeps what the
      // graph already had.
      SetGraphText(m_graph, "ChConv", n, signal.formula);
      Request().nChDataFormat[n - 1] = signal.dataFormat;
    }
    SetGraphLong(m_graph, "TraceMemDcl", n, 1);
    if (found) {
      SetGraphLong(m_graph, "YDim", n, signal.unitNo);
      // The Y scale is the signal's range multiplied by the slot's reduction factor.
      const double f = ScaleFactor(w.nYReduce[n - 1]);
      SetGraphFloat(m_graph, "AxisYPScale", n, static_cast<float>(signal.scaleMax * f));
      SetGraphFloat(m_graph, "AxisYNScale", n, static_cast<float>(signal.scaleMin * f));
    } else if (w.nChKind[n - 1] != kSlotAnalog) {
      SetGraphLong(m_graph, "YDim", n, 0);
    }
  }
  m_graph.SetTraceDatRFlsh(RefreshStep());
  m_graph.SetBnCkFnc(TRUE);
  m_graph.SetBnCkSet(2);
  // The status property is set only when a bank buffer was lent.
  if (m_lentBank.handle() != 0) m_graph.SetTraceStatus(m_lentBank.property());
  const int32_t drawn = DrawGraph();
  // A nonzero draw result is reported unless quiet is set.
  if (drawn != 0 && !quiet)
    Tell(kTextDrawFailed, platform::CheckedFormat(Services().Text(kTextDrawFailed), "The graph could not be drawn (%d).",
                                                  "d", static_cast<int>(drawn)));
}

void CRtmView::SetDigitalLanes(int n, int quiet) {
  uint8_t* lane1 = nullptr;
  uint8_t* lane2 = nullptr;
  const int d = GetDigitalLanes(kMode, n, &lane1, &lane2);
  // d is the digital channel, 1 to kSlotCount; any other value, or a missing lane, leaves the
  // graph as it was.
  if (d < 1 || d > kSlotCount) return;
  if (!lane1 || !lane2) {
    if (!quiet) InfoBoxId(kTextNoLanes);
    return;
  }
  // The lanes are lent already (LendTraceMemory); find their handles.
  const stDigitalArea* a1 = GetDigitalArea1(kMode);
  const stDigitalArea* a2 = GetDigitalArea2(kMode);
  // The lanes are matched to their lent blocks by pointer, so the graph gets the handles already
  // lent.
  for (int b = 0; b < kSlotCount; ++b) {
    if (a1->lane[b] == lane1) SetGraphLong(m_graph, "TraceMemDg", d, m_lentLanes[b].property());
    if (a2->lane[b] == lane2) SetGraphLong(m_graph, "TraceMemGrg", d, m_lentLanes[kSlotCount + b].property());
  }
}

// n counts from 0 here, while the graph's slots count from 1.
void CRtmView::SetChannelScale(int n, int reduce) {
  SignalInfo signal;
  if (!SlotSignal(n, &signal)) return;
  const double f = ScaleFactor(reduce);
  SetGraphFloat(m_graph, "AxisYPScale", n + 1, static_cast<float>(signal.scaleMax * f));
  SetGraphFloat(m_graph, "AxisYNScale", n + 1, static_cast<float>(signal.scaleMin * f));
}

void CRtmView::ApplyChannelScales() {
  const stWaveSetting& w = Wave();
  for (int n = 1; n <= kSlotCount; ++n) {
    SetGraphLong(m_graph, "YBias", n, w.nYPos[n - 1]);
    SetGraphLong(m_graph, "YAmplitude", n, w.nZoom[n - 1] + 1);
  }
  // The same span steps as in FillGraph, without lending the areas again.
  m_graphSpan = GetTraceSpanMs(kMode);
  m_graph.SetAxisXScale(m_graphSpan);
  stTraceInfo& info = Info();
  info.nSpanMs = static_cast<int16_t>(m_graphSpan);
  info.nSubDivMs = static_cast<int16_t>(m_graphSpan / 10);
  m_graph.SetSubXAxisWd(m_graphSpan / 10);
  m_graph.SetAxKankaku(2);
  for (int n = 0; n < kAnalogCount; ++n) SetChannelScale(n, w.nYReduce[n]);
}

void CRtmView::ApplyGraphDialog() {
  // Only a changed graph display page reapplies the styles and scales, redraws and refreshes the
  // level figures; the change flag is then cleared.
  if (m_display && m_display->IsChanged()) {
    ApplyLineStyles();
    ApplyChannelScales();
    m_graph.FuncGrpDraw(1);
    if (m_measure && m_measure->CursorKind() == kCursorLevel) UpdateMeasureValues(m_levelCursor, 1);
    m_display->ClearChanged();
  }
  stTraceInfo& info = Info();
  info.nSampleMs = static_cast<int16_t>(GetSamplingMs(kMode));
  // The view start always follows the graph's offset: for example, an offset of 2000 ms at 10 ms a
  // sample gives a start of 200.
  SetViewStart(m_graph.GetAxisXOffset() / std::max<int>(info.nSampleMs, 1), 0);
}

int CRtmView::SetViewStart(int first, int delta) {
  stTraceInfo& info = Info();
  m_viewStart = ClampViewStart(first, delta, GetTraceSampleCount(kMode));
  const int ms = std::max<int>(info.nSampleMs, 1);
  info.nViewStartMs = static_cast<uint32_t>(ms * m_viewStart);
  const unsigned from = static_cast<unsigned>(ms * m_viewStart);
  // For example, 10 ms a sample, a start of 200 and a span of 5000 ms show 2000 ms to (500 + 200)
  // x 10 = 7000 ms.
  const unsigned to = static_cast<unsigned>((m_graphSpan / ms + m_viewStart) * ms);
  // Asked on every poll; the window mostly stays where it was.
  const std::array<unsigned, 3> shown{info.nViewStartMs, from, to};
  if (shown == m_shownView) return m_viewStart;
  m_shownView = shown;
  m_viewStartMs->ChangeValue(wxString::Format("%d", static_cast<int>(info.nViewStartMs)));
  m_viewRange->ChangeValue(wxString::Format("%u ms - %u ms", from, to));
  return m_viewStart;
}

void CRtmView::UpdateChannelNames() {
  stWaveSetting& w = Wave();
  // Every slot is cleared first; names and units are set only for slots with a known analog signal
  // or digital bit, so an unknown slot stays blank.
  const bool measuring = m_selectedTab == kTabMeasure && m_measure;
  if (measuring) m_measure->ClearValues();
  for (int s = 0; s < kSlotCount; ++s) {
    w.szChName[s][0] = '\0';
    auto* label = m_display ? dynamic_cast<wxStaticText*>(m_display->FindWindow(kCtlGraphChannelLabels[s])) : nullptr;
    if (label) label->SetLabel(wxString());
    if (m_measure) {
      m_measure->SetChannelName(s, "");
      m_measure->SetValueA(s, "");
      m_measure->SetValueB(s, "");
      m_measure->SetChannelUnit(s, 0);
    }
    std::string name;
    int unit = 0;
    if (w.nChKind[s] == kSlotAnalog) {
      SignalInfo signal;
      if (!SlotSignal(s, &signal)) continue;
      name = signal.name;
      unit = signal.unitNo;
    } else if (w.nChKind[s] == kSlotDigital) {
      int fileNo = 0;
      int bitNo = 0;
      m_tables.setting.GetDigitalChannelBit(w, s + 1, &fileNo, &bitNo);
      if (!m_tables.setting.FindDigitalSignal(m_tables.DigitalTable(w.nInvType[s]), fileNo, bitNo, &name, nullptr))
        continue;
    } else {
      continue;
    }
    // Truncated to kChannelNameChars; the printout takes its channel names from szChName.
    std::snprintf(w.szChName[s], kChannelNameChars, "%s", name.c_str());
    if (label) label->SetLabel(wxString::FromUTF8(name));
    if (measuring) {
      m_measure->SetChannelName(s, name);
      if (unit != 0) m_measure->SetChannelUnit(s, unit);
    }
  }
  // The print record names the file a recorded trace was saved to as
  // well: only a loaded trace came from a file.
  if (m_traceFromFile) SetStatus(kTextFromFile);
}

bool CRtmView::FormatAnalogValue(int slot, uint32_t index, std::string* text, int* unit) {
  SignalInfo signal;
  if (!SlotSignal(slot, &signal)) return false;
  const stTraceArea& area = *GetModeTraceArea(kMode);
  // An index at or past the area's count has no value.
  if (index >= static_cast<uint32_t>(std::max(AreaCount(), 0))) return false;
  const Conversion conversion = ParseConversion(signal.formula);
  const int32_t raw = slot < kAnalogCount && area.data[slot] ? area.data[slot][index] : 0;
  const bool isSigned = signal.sign == 1;
  *text = ConvertedText(conversion, isSigned, raw);
  stTraceInfo& info = Info();
  // The trace info keeps the slot's format: the decimals in the low bits and bit 15 for a signed
  // signal, with the gain set to the conversion factor.
  info.nFormat[slot] = static_cast<uint16_t>(conversion.decimals | (isSigned ? 0x8000 : 0));
  info.fGain[slot] = static_cast<float>(conversion.factor);
  info.fOffset[slot] = 0;
  if (unit) *unit = signal.unitNo;
  uint16_t* bank = BankStatus();
  // A missing bank pointer is fetched again and kept.
  if (!bank) pBankStatus = bank = getBankBuff();
  // A sample that falls in a bank gap shows as "-" instead of its value.
  if (bank && index < static_cast<uint32_t>(area.capacity) && (bank[index] & tracvel::kBankGap)) *text = "-";
  return true;
}

bool CRtmView::FormatLevelValue(int slot, double level, std::string* text) {
  SignalInfo signal;
  if (!SlotSignal(slot, &signal)) return false;
  *text = ConvertedText(ParseConversion(signal.formula), signal.sign == 1, level);
  return true;
}

bool CRtmView::FormatDigitalValue(int number, uint32_t index, std::string* text) {
  const stDigitalArea& d1 = *GetDigitalArea1(kMode);
  const int32_t count = d1.count;  // packed: a copy, not a reference
  // The first digital area's count bounds the index.
  if (index >= static_cast<uint32_t>(std::max(count, 0))) return false;
  uint16_t* bank = BankStatus();
  if (bank && index < static_cast<uint32_t>(d1.capacity) && (bank[index] & tracvel::kBankGap)) {
    *text = "-";
    return true;
  }
  // Digital channel j (from 0) is lane j of the first digital area.
  *text = Services().Text(GetDigitalLaneByte(kMode, number, static_cast<int>(index)) == 1 ? kTextDigitalOn
                                                                                            : kTextDigitalOff);
  return true;
}

// The figures read the samples and the digital lanes the worker writes.
int CRtmView::UpdateMeasureValues(int a, int show) {
  // With an empty area the cursor box shows 0 and no figure changes.
  AreaReadLock lock;
  if (!AreaHasSamples()) {
    m_cursorPosition->ChangeValue("0");
    return 0;
  }
  if (!m_measure) return 0;
  const stWaveSetting& w = Wave();
  const stTraceInfo& info = Info();
  MeasuredTexts texts;
  bool shown = false;
  if (m_measure->CursorKind() == kCursorTime) {
    TimeCursorState state;
    state.choice = m_measure->ButtonChoice();
    // A negative position becomes 0.
    state.position = static_cast<uint32_t>(std::max(a, 0));
    state.sampleCount = static_cast<uint32_t>(AreaCount());
    state.sampleMs = std::max<int>(info.nSampleMs, 1);
    state.timeA = m_graph.GetCursolXdat();
    state.timeB = m_graph.GetCursolXdatB();
    state.analogCount = w.nAnalogCh;
    state.digitalCount = w.nDigitalCh;
    shown = MeasureTimeCursors(
        state, [this](int slot, uint32_t index, std::string* text) { return FormatAnalogValue(slot, index, text, nullptr); },
        [this](int number, uint32_t index, std::string* text) { return FormatDigitalValue(number, index, text); }, &texts);
    // The cursor box shows the time in ms: for example, sample 42 at 10 ms is 420.
    if (shown) m_cursorPosition->ChangeValue(wxString::Format("%d", a * info.nSampleMs));
  } else {
    LevelCursorState state;
    state.choice = m_measure->ButtonChoice();
    state.position = a;
    state.positionLimit = LevelLimit();
    state.analogCount = w.nAnalogCh;
    for (int n = 1; n <= kAnalogCount; ++n) {
      state.levelA[n - 1] = GetGraphFloat(m_graph, "YkYCsYDat", n);
      state.levelB[n - 1] = GetGraphFloat(m_graph, "YkYCsYDatB", n);
      state.dataMax[n - 1] = GetGraphFloat(m_graph, "ChDataMax", n);
      state.dataMin[n - 1] = GetGraphFloat(m_graph, "ChDataMin", n);
    }
    shown = MeasureLevelCursors(
        state, [this](int slot, double level, std::string* text) { return FormatLevelValue(slot, level, text); },
        &texts);
    // The level cursor box shows the raw bar position.
    if (shown) m_cursorPosition->ChangeValue(wxString::Format("%d", a));
  }
  if (!shown) return 0;
  // With show at 0 the figures are computed but the rows are not written, as on a fresh start in
  // RefreshGraph; the result still tells whether any figures exist.
  if (show) {
    m_measure->SetPositions(texts.positionA, texts.positionB, texts.distance);
    for (int s = 0; s < kSlotCount; ++s) {
      m_measure->SetValueA(s, texts.rows[s].a);
      m_measure->SetValueB(s, texts.rows[s].b);
      m_measure->SetValueDiff(s, texts.rows[s].diff);
    }
  }
  return 1;
}

void CRtmView::SetTimeScrollPos(int position) {
  // The member is what later steps start from, since the bar's thumb may already have moved.
  m_timeCursor = position;
  m_cursorBar->SetThumbPosition(position);
}

void CRtmView::SetLevelScrollPos(int position) {
  m_levelCursor = position;
  m_levelBar->SetThumbPosition(position);
}

int CRtmView::FontHeight() const {
  // kGraphFontSize is divided by ten to give the point size; the height of "0" in the graph font
  // is one text line.
  const wxFont font(wxFontInfo(kGraphFontSize / 10.0).FaceName(Text(kTextGraphFont)));
  int width = 0;
  int height = 0;
  m_form->GetTextExtent("0", &width, &height, nullptr, nullptr, &font);
  return height;
}

// Never below 1, so the level limits stay positive.
int CRtmView::LevelLimit() const { return std::max(1, m_levelBar->GetRange()); }

// ------------------------------------------------------ cursors and scrolling

void CRtmView::MoveCursors(int a) {
  // The choice picks cursor A, cursor B or both. Both moves the pair by the step from the stored
  // cursor position, bounded by the highest time.
  const int ms = std::max<int>(Info().nSampleMs, 1);
  const int choice = m_measure ? m_measure->RadioChoice() : kChoiceA;
  if (!m_measure || m_measure->CursorKind() == kCursorTime) {
    // For example, 100 samples at 10 ms give a highest time of 990 ms.
    const int32_t highest = std::max<int32_t>(AreaCount() * ms - ms, 0);
    if (choice == kChoiceA) {
      m_graph.SetCursolXdat(a * ms);
    } else if (choice == kChoiceB) {
      m_graph.SetCursolXdatB(a * ms);
    } else {
      const CursorPair moved =
          MovePair({m_graph.GetCursolXdat(), m_graph.GetCursolXdatB()}, (a - m_timeCursor) * ms, highest);
      m_graph.SetCursolXdat(moved.a);
      m_graph.SetCursolXdatB(moved.b);
    }
    return;
  }
  // Level cursors run from 0 to the bar's range minus one.
  const int highest = LevelLimit() - 1;
  if (choice == kChoiceA) {
    m_graph.SetYkCursolYDat(static_cast<float>(a));
  } else if (choice == kChoiceB) {
    m_graph.SetYkCursolYDatB(static_cast<float>(a));
  } else {
    const CursorPair moved =
        MovePair({static_cast<int32_t>(m_graph.GetYkCursolYDat()), static_cast<int32_t>(m_graph.GetYkCursolYDatB())},
                 a - m_levelCursor, highest);
    m_graph.SetYkCursolYDat(static_cast<float>(moved.a));
    m_graph.SetYkCursolYDatB(static_cast<float>(moved.b));
  }
}

void CRtmView::ScrollTimeCursor(int code, int pos) {
  // Moving the cursor needs a stopped trace with samples, and the time cursor kind when a
  // measurement page exists.
  if (!AreaHasSamples() || nRealTraceState == kTraceRunning) return;
  if (m_measure && m_measure->CursorKind() != kCursorTime) return;
  const int ms = std::max<int>(Info().nSampleMs, 1);
  // The view start is resynced from the graph before the cursor is followed.
  m_viewStart = m_graph.GetAxisXOffset() / ms;
  int target = 0;
  const int old = m_timeCursor;
  if (!CursorScrollTarget(code, pos, old, AreaCount(), &target)) return;
  MoveCursors(target);
  SetTimeScrollPos(target);
  UpdateMeasureValues(target, 1);
  // The view scrolls only when FollowCursorStart gives a new start, keeping the cursor in view.
  FollowCursor(old, target);
  m_graph.FuncGrpDraw(1);
}

void CRtmView::ScrollLevelCursor(int code, int pos) {
  if (!AreaHasSamples() || nRealTraceState == kTraceRunning) return;
  if (!m_measure || m_measure->CursorKind() != kCursorLevel) return;
  int target = 0;
  if (!CursorScrollTarget(code, pos, m_levelCursor, LevelLimit(), &target)) return;
  MoveCursors(target);
  SetLevelScrollPos(target);
  UpdateMeasureValues(target, 1);
  m_graph.FuncGrpDraw(1);
}

void CRtmView::FollowCursor(int oldPos, int newPos) {
  const int ms = std::max<int>(Info().nSampleMs, 1);
  // last is the final sample shown: for example, a start of 200 with 500 samples per span gives
  // 700.
  const int last = m_viewStart + m_graphSpan / ms;
  const int start = FollowCursorStart(oldPos, newPos, m_viewStart, last);
  if (start >= 0) ScrollView(kScrollThumbPosition, start);
}

void CRtmView::OnHScroll(wxScrollBar* bar, int code, int pos) {
  // Codes past kScrollBottom are ignored.
  if (code > kScrollBottom) return;
  if (bar == m_cursorBar) ScrollTimeCursor(code, pos);
  else if (bar == m_viewBar) ScrollView(code, pos);
}

void CRtmView::OnVScroll(wxScrollBar* bar, int code, int pos) {
  if (bar == m_levelBar) ScrollLevelCursor(code, pos);
}

void CRtmView::ScrollView(int code, int pos) {
  if (!AreaHasSamples() || nRealTraceState == kTraceRunning) return;
  const int count = static_cast<int>(GetTraceSampleCount(kMode));
  // Thumb codes move the graph by the difference from the current start.
  if (code == kScrollThumbPosition || code == kScrollThumbTrack) {
    m_viewBar->SetThumbPosition(pos);
    m_graph.FuncGrpXMove(pos - m_viewStart, 1);
    SetViewStart(m_viewStart, pos - m_viewStart);
    return;
  }
  int step = 0;
  // Top and bottom step by the whole count and leave the limit to the graph.
  if (code == kScrollTop) step = -count;
  else if (code == kScrollBottom) step = count;
  else if (!LineOrPageStep(code, &step)) return;
  m_viewBar->SetThumbPosition(std::clamp(m_viewStart + step, 0, std::max(count - 1, 0)));
  SetViewStart(m_viewStart, step);
  // A result of 2 means the move hit an edge: the view jumps to the first or the last sample. For
  // example, 500 samples at 10 ms put the offset at 5000 ms for the end.
  if (m_graph.FuncGrpXMove(step, 1) == 2) {
    const bool toEnd = code == kScrollLineDown || code == kScrollPageDown || code == kScrollBottom;
    const int ms = std::max<int>(Info().nSampleMs, 1);
    m_viewBar->SetThumbPosition(toEnd ? count - 1 : 0);
    m_viewStart = toEnd ? count - 1 : 0;
    m_graph.SetAxisXOffset(toEnd ? count * ms : 0);
    m_graph.FuncGrpDraw(1);
  }
}

// The graph takes the samples the worker stored after the last tick, with
// its window moved on to the newest as while recording: a trace that ended
// is drawn whole, and so are its fits, copies and prints.
void CRtmView::TakeLastSamples() {
  const uint32_t count = GetTraceSampleCount(kMode);
  // A trace not drawn yet takes the fresh-start path first.
  if (m_freshStart) RefreshGraph(count);
  m_graph.SetTraceSTCnt(static_cast<int32_t>(count));
  // A refresh step of 1 for this refresh only; the usual step is restored right after.
  m_graph.SetTraceDatRFlsh(1);
  {
    AreaReadLock lock;
    m_graph.FuncGrpRealRflash();
  }
  m_graph.SetTraceDatRFlsh(RefreshStep());
  SetViewStart(m_graph.GetAxisXOffset() / std::max<int>(Info().nSampleMs, 1), 0);
}

void CRtmView::EnableReview() {
  TakeLastSamples();
  // Both bars run over every sample and start at the newest, and only cursor A is shown.
  m_lastIndex = static_cast<int>(GetTraceSampleCount(kMode)) - 1;
  const int last = std::max(m_lastIndex, 0);
  m_viewBar->Enable(true);
  m_viewBar->SetScrollbar(last, 1, last + 1, kScrollPageStep);
  m_cursorBar->SetScrollbar(last, 1, last + 1, kScrollPageStep);
  m_graph.SetCursolEnable(TRUE);
  m_graph.SetCursolEnableB(FALSE);
  m_graph.SetYkCursolEnable(FALSE);
  m_graph.SetYkCursolEnableB(FALSE);
  SetTimeScrollPos(last);
  SetLevelScrollPos(0);
  MoveCursors(last);
  m_graph.FuncGrpDraw(1);
}

void CRtmView::ShowEmptyGraph() {
  SetGraphBase();
  // Placeholder buffers give the graph something to lay out with; they are set for this draw, then
  // cleared and revoked before the function returns.
  static int32_t placeholder[4] = {};
  SetTraceAreaBuffers(kMode, placeholder);
  m_freshStart = true;
  RefreshGraph(GetTraceSampleCount(kMode));
  m_graph.SetCursolEnable(FALSE);
  m_graph.SetCursolEnableB(FALSE);
  m_graph.SetYkCursolEnable(FALSE);
  m_graph.SetYkCursolEnableB(FALSE);
  m_graph.SetTrgPntX(-1);
  DrawGraph();
  m_graph.FuncGrpErase(0);
  SetTraceAreaBuffers(kMode, nullptr);
  RevokeTraceMemory();
  m_freshStart = false;
}

void CRtmView::ShowLoadedTrace() {
  m_tables.setting.ReadLineStyles(m_tables.lineStyles, kMode);
  // The bank fetched here is kept, since FillGraph(1, ...) does not fetch it again.
  pBankStatus = getBankBuff();
  const stTraceInfo& info = Info();
  m_lastIndex = static_cast<int>(info.nSampleCount) - 1;
  const int last = std::max(m_lastIndex, 0);
  m_viewBar->Enable(true);
  m_viewBar->SetScrollbar(0, 1, last + 1, kScrollPageStep);
  m_cursorBar->SetScrollbar(0, 1, last + 1, kScrollPageStep);
  SetGraphBase();
  if (info.nTrgFound) {
    m_graph.SetTrgPntX(static_cast<int32_t>(info.nTrgPos));
    // A negative trigger channel counts as 0.
    SetTriggerMarks(m_graph, info.stWave, std::max<int>(info.nTrgAnCh, 0));
  }
  FillGraph(1, 0);
  m_graph.SetTraceSTCnt(static_cast<int32_t>(GetTraceSampleCount(kMode)));
  DrawGraph();
}

void CRtmView::OnYAdjust() {
  if (!AreaHasSamples() || nRealTraceState == kTraceRunning) return;
  // The fit changes each slot's scale through SetChannelScale.
  FitGraphVertically(
      m_graph, Wave(), [this](int slot, SignalInfo* signal) { return SlotSignal(slot, signal); },
      [this](int slot, int reduce) { SetChannelScale(slot, reduce); });
  m_graph.FuncGrpDraw(1);
  if (m_display) m_display->ShowChannel();
  if (m_measure && m_measure->CursorKind() == kCursorLevel) UpdateMeasureValues(m_levelCursor, 1);
}

void CRtmView::OnGraphMouse(int kind, int x, int y) {
  // Mouse input is ignored while a trace runs.
  if (nRealTraceState == kTraceRunning) return;
  if (kind == kMouseDown) {
    m_dragging = true;
    return;
  }
  if (kind == kMouseMove && !m_dragging) return;
  const bool level = m_measure && m_measure->CursorKind() == kCursorLevel;
  const wxFont font(wxFontInfo(kGraphFontSize / 10.0).FaceName(Text(kTextGraphFont)));
  int charWidth = 0;
  int charHeight = 0;
  m_form->GetTextExtent("0", &charWidth, &charHeight, nullptr, nullptr, &font);
  GraphHit hit;
  if (level) {
    // The level hit uses the graph height minus one text line.
    hit = HitTestLevel(y, m_graph.GetTakasa() - charHeight, LevelLimit());
  } else {
    const int ms = std::max<int>(Info().nSampleMs, 1);
    // The view start is taken from the graph when the two disagree.
    if (m_viewStart * ms != m_graph.GetAxisXOffset()) m_viewStart = m_graph.GetAxisXOffset() / ms;
    TimeHitInput in;
    in.x = x;
    in.margin = PlotMargin(AxisCharWidth(m_graph.GetXYTxtFontSize()));
    in.plotRight = m_graph.GetHaba();
    in.first = m_viewStart;
    in.last = m_viewStart + static_cast<double>(m_graphSpan) / ms;
    in.count = static_cast<uint32_t>(AreaCount());
    in.lastX = m_lastHitX;
    hit = HitTestTime(in);
    m_lastHitX = std::max(x, 0);
  }
  // A release places the cursor only inside the plot.
  if (kind == kMouseUp) {
    m_dragging = false;
    if (!hit.inPlot) return;
    if (level) ScrollLevelCursor(kScrollThumbTrack, hit.position);
    else ScrollTimeCursor(kScrollThumbTrack, hit.position);
    return;
  }
  if (level) {
    if (hit.edge == 2) ScrollLevelCursor(kScrollThumbTrack, LevelLimit() - 1);
    else if (hit.edge == 1) ScrollLevelCursor(kScrollThumbTrack, 0);
    else if (hit.inPlot) ScrollLevelCursor(kScrollThumbTrack, hit.position);
    return;
  }
  const int last = AreaCount() - 1;
  const int s = m_viewStart;
  // Dragging past the right edge steps the cursor one sample on, up to the last sample, and
  // scrolls the view by two samples.
  if (hit.edge == 2) {
    ScrollTimeCursor(kScrollThumbTrack, std::min(hit.position + 1, last));
    ScrollView(kScrollThumbPosition, s + 2);
  } else if (hit.edge == 1) {
    // Past the left edge, a drag that moves right is only recorded; one that moves left steps the
    // cursor back by one sample and scrolls the view once the cursor reaches the view start.
    if (m_lastDragX != -1 && m_lastDragX < x) {
      m_lastDragX = x;
      return;
    }
    m_lastDragX = x;
    ScrollTimeCursor(kScrollThumbTrack, std::max(hit.position - 1, 0));
    const int ms = std::max<int>(Info().nSampleMs, 1);
    const int cursor = m_graph.GetCursolXdat() / ms;
    if (cursor <= m_viewStart) ScrollView(kScrollThumbPosition, std::max(cursor - 1, 0));
  } else if (hit.inPlot) {
    ScrollTimeCursor(kScrollThumbTrack, hit.position);
  }
  if (hit.inPlot) m_lastDragX = x;
}

// --------------------------------------------------- copy, print, close

void CRtmView::OnCopyGraph() { m_graph.CopyToClipboard(); }

int CRtmView::PrintPageCount() const {
  const stWaveSetting& w = Wave();
  uint32_t n = 0;
  // With no channels the count is 0, and pages are counted for no samples.
  if (w.nDigitalCh > 0 || w.nAnalogCh > 0)
    n = static_cast<uint32_t>(std::max(static_cast<int32_t>(GetTraceSampleCount(kMode)), 0));
  CGrafel& graph = const_cast<CGrafel&>(m_graph);
  return trace::PrintPageCount(n, graph.GetSampleTime(), graph.GetAxisXScale());
}

wxPrintout* CRtmView::OnCreatePrintout() {
  stChannelNames names;
  // The printout names each slot's channel from szChName.
  for (int s = 0; s < kSlotCount; ++s) names.names[s] = Wave().szChName[s];
  return new CTracePrintout(kMode, m_form, m_graph, names, PrintPageCount());
}

// The graph paints itself, so the view draws nothing.
void CRtmView::OnDraw(wxDC*) {}

void CRtmView::ApplyBackColor() {
  m_graph.SetBackColor(static_cast<grafel::OLE_COLOR>(m_backColor));
  // The colour is also written to the settings.
  m_tables.setting.WriteBackColor(m_backColor, kMode);
  DrawGraph();
}

void CRtmView::SetPrintTriggerInfo() {
  trace::SetPrintTriggerInfo(kMode, [this](int slot, TriggerSignal* signal) {
    const stWaveSetting& w = Wave();
    return m_tables.setting.TriggerSignalOf(SlotTable(slot), w.bySignalSel[slot], signal);
  });
}

bool CRtmView::OnClose(bool deleteWindow) {
  CTraceDoc* doc = TraceDoc();
  // The document's close check and the base close come first; a refusal leaves everything running.
  if (doc && !doc->CanCloseFrame()) return false;
  // The document may still be kept open (its save question cancelled).
  if (!wxView::OnClose(deleteWindow)) return false;
  m_closing = true;
  // The timers stop before the worker is asked to end, so no tick starts while it winds down.
  m_poll.Stop();
  m_autoTimer.Stop();
  // The worker goes before the areas it writes.
  setTraceStopFlg(1);
  if (!WaitForWorker(kMode, kWorkerStopLimitMs)) InfoBoxId(kTextWorkerBusy);
  // The sink is unadvised only while the graph still has its control.
  if (m_graph.HasControl() && m_mouseSink) m_graph.GrafelDispatch().Unadvise(m_sinkCookie);
  RevokeTraceMemory();
  WriteWaveSetting(kMode);
  if (m_trace && m_trace->LinkOpen()) m_trace->CloseLink();
  // The area is deleted only when no worker is still filling it.
  if (!WorkerFillsArea(kMode)) DeleteModeTraceArea(kMode);
  return true;
}
