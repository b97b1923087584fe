// CRtmView: the real-time trace window (form 10373). It records up to 4
// analog and 8 digital channels of one or more drives, by the drives'
// trace buffer with trigger or by monitor polling, shows the samples as
// they arrive (timer 1, every 50 ms on the window thread), and afterwards
// lets the user measure with the cursors, scroll, copy and print. The
// drive side of a start and a stop is CRealTimeTrace; the poll's
// decisions are DecidePoll; the graph window's arithmetic graphwindow.h.
#pragma once

#include <wx/docview.h>
#include <wx/timer.h>

#include <array>
#include <memory>
#include <string>

#include "dispatch/handles.h"
#include "trace/core/rtmtrace.h"
#include "trace/core/tracesheetowner.h"
#include "trace/grafel.h"
#include "trace/tracegraphhost.h"
#include "trace/waveprint.h"

class wxBitmap;
class wxButton;
class wxChoice;
class wxNotebook;
class wxPanel;
class wxScrollBar;
class wxScrollEvent;
class wxStaticBitmapBase;
class wxStaticText;
class CReadoutField;
class CTraceDoc;
class CTraceGraphDlg;
class CTraceMeasureDlg;

class CRtmView : public wxView, public CTraceGraphHost {
 public:
  CRtmView();
  ~CRtmView() override;

  bool OnCreate(wxDocument* doc, long flags) override;
  void OnUpdate(wxView* sender, wxObject* hint) override;
  void OnDraw(wxDC* dc) override;
  bool OnClose(bool deleteWindow) override;
  wxPrintout* OnCreatePrintout() override;

  // ---- commands and notifications (also what tests drive)
  void OnSettings();
  void OnTraceStartStop();
  // 1 done, 0 refused or failed.
  int StartOrStopTrace(int writeOnly);
  void OnSelectInverter();
  void OnTabSelChange(int page);
  void OnTimer(int timerId);
  void OnYAdjust();
  void OnCopyGraph();
  void OnSaveAs();
  void OnHScroll(wxScrollBar* bar, int code, int pos);
  void OnVScroll(wxScrollBar* bar, int code, int pos);
  void CheckAutoTraceTime();
  bool SetUpAutomaticTrace();

  // ---- CTraceGraphHost
  CGrafel& GetGraph() override { return m_graph; }
  trace::CTraceSetting& GetTraceSetting() override { return m_tables.setting; }
  trace::stLineStyle* GetLineStyles() override { return m_tables.lineStyles; }
  int32_t GetBackColor() const override { return m_backColor; }
  void SetBackColor(int32_t color) override { m_backColor = color; }
  void ApplyBackColor() override;
  void ApplyGraphSettings() override { ApplyGraphDialog(); }
  void SetPrintTriggerInfo() override;
  void SetTimeCursorScrollPos(int position) override { SetTimeScrollPos(position); }
  void SetLevelScrollPos(int position) override;
  void UpdateMeasuredValues(int position) override { UpdateMeasureValues(position, 1); }

  // ---- the graph side
  void SetGraphBase();
  void FillGraph(int keepBank, int quiet);
  void ApplyLineStyles();
  void ApplyChannelScales();
  void ApplyGraphDialog();
  void UpdateChannelNames();
  int UpdateMeasureValues(int index, int show);
  void ReviewNewestSample();
  void SetTimeScrollPos(int position);
  int SetViewStart(int first, int delta);
  // The graph takes count as the trace's samples.
  void RefreshGraph(uint32_t count);
  int32_t DrawGraph();
  void ScrollTimeCursor(int code, int pos);
  void ScrollLevelCursor(int code, int pos);
  int PrintPageCount() const;

  // ---- state a user sees (tests read it)
  wxPanel* GetForm() const { return m_form; }
  wxString StatusText() const;
  bool LampLit() const { return m_lampLit; }
  bool LinkOpen() const;
  bool PollRunning() const { return m_poll.IsRunning(); }
  bool AutoTraceArmed() const { return m_autoTimer.IsRunning(); }
  int ViewStart() const { return m_viewStart; }
  CTraceMeasureDlg* GetMeasureDlg() const { return m_measure; }
  CTraceGraphDlg* GetGraphDlg() const { return m_display; }
  stMultiInvTraceCommand& Request();

 private:
  bool BuildForm();
  void InitialUpdate();
  void DocumentUpdate();
  void RefreshStationList();
  void ReloadAnalogTables();
  void ReadAutoTrace();
  void SetStatus(uint32_t textId);
  void ShowLamp(bool lit);
  void BlinkRecordLamp();
  void EndPoll();
  void EnableStart(bool on);
  int StartTrace(int writeOnly);
  int StopTrace();
  void EndTraceAfterPoll();
  bool BufferMethod() const;
  void ShowEmptyGraph();
  void ShowLoadedTrace();
  void EnableReview();
  void TakeLastSamples();
  // New samples the live graph waits for before it draws them.
  int RefreshStep() const { return BufferMethod() ? 10 : 5; }
  void SetDigitalLanes(int n, int quiet);
  void SetChannelScale(int n, int reduce);
  void MoveCursors(int position);
  void FollowCursor(int oldPos, int newPos);
  void ScrollView(int code, int pos);
  bool FormatAnalogValue(int slot, uint32_t index, std::string* text, int* unit);
  bool FormatLevelValue(int slot, double level, std::string* text);
  bool FormatDigitalValue(int number, uint32_t index, std::string* text);
  const trace::stAnalogSignalDef* SlotTable(int slot) const;
  bool SlotSignal(int slot, trace::SignalInfo* info);
  void LendTraceMemory();
  void RevokeTraceMemory();
  int LevelLimit() const;
  int FontHeight() const;
  void BindEvents();
  void OnGraphMouse(int kind, int x, int y);
  CTraceDoc* TraceDoc() const;
  void ForgetFile();

  trace::TraceWindowTables m_tables{trace::kModeRealTime};
  std::unique_ptr<trace::CRealTimeTrace> m_trace;
  CGrafel m_graph;
  wxPanel* m_form = nullptr;
  wxScrollBar* m_levelBar = nullptr;
  wxScrollBar* m_cursorBar = nullptr;
  wxScrollBar* m_viewBar = nullptr;
  wxChoice* m_stations = nullptr;
  wxStaticBitmapBase* m_lamp = nullptr;
  // Idle and lit, loaded once: the lamp blinks all through a trace.
  std::unique_ptr<wxBitmap> m_lampBitmaps[2];
  wxNotebook* m_tabs = nullptr;
  wxButton* m_startStop = nullptr;
  wxButton* m_settingsButton = nullptr;
  wxStaticText* m_status = nullptr;
  CReadoutField* m_cursorPosition = nullptr;
  CReadoutField* m_viewStartMs = nullptr;
  CReadoutField* m_viewRange = nullptr;
  CTraceMeasureDlg* m_measure = nullptr;
  CTraceGraphDlg* m_display = nullptr;
  wxTimer m_poll;
  wxTimer m_autoTimer;

  // Memory lent to the graph control: channel arrays, lanes of both
  // digital areas, the sample count and the bank status words.
  std::array<platform::dispatch::LentMemory, 4> m_lentChannels;
  std::array<platform::dispatch::LentMemory, 16> m_lentLanes;
  platform::dispatch::LentMemory m_lentCount;
  platform::dispatch::LentMemory m_lentBank;

  trace::CInverterSelect m_select;
  int32_t m_autoTraceOn = 0;
  int64_t m_autoTraceTime = 0;
  std::string m_autoTraceText;
  int32_t m_autoSaveOn = 0;
  std::string m_autoSaveFile;
  int32_t m_backColor = 0;
  uint32_t m_lastCount = 0;
  int m_prevAnalog = 0;
  int m_prevDigital = 0;
  uint16_t m_lastStatus = 0;
  uint16_t m_trgFlags = 0;
  bool m_refill = false;
  int m_selectedTab = 0;
  int m_prevSelectedTab = 0;
  bool m_freshStart = false;
  bool m_triggerShown = false;
  int m_lastIndex = 0;
  int m_timeCursor = 0;
  // Where the level bar stood before the toolkit moved its thumb.
  int m_levelCursor = 0;
  int m_viewStart = 0;
  std::array<unsigned, 3> m_shownView{~0u, ~0u, ~0u};  // start, from, to last shown
  int m_graphSpan = 0;
  std::string m_programFolder;
  bool m_lampLit = false;
  int m_lampTicks = 0;
  bool m_traceFromFile = false;  // the trace shown was loaded from a file
  // The sample the poll placed the time cursor on while a trace runs
  // (-1 before the first): every readout of the cursor names it.
  int m_followedIndex = -1;
  bool m_initialised = false;
  int m_minZoomBase = 0;
  bool m_dragging = false;
  int m_lastHitX = 0;
  int m_lastDragX = -1;
  int16_t m_selInvType = 4;
  bool m_closing = false;
  std::unique_ptr<platform::dispatch::EventSink> m_mouseSink;
  uint32_t m_sinkCookie = 0;

  wxDECLARE_DYNAMIC_CLASS(CRtmView);
};
