// CHtmView: the window of the historical trace document (form 10396). It
// arms a drive with the trace settings, reads the trace the drive stored
// after its trigger (by hand or at an armed time) on one worker, shows it
// in its graph, measures it with time and level cursors, and saves, copies
// and prints it. Only one historical window exists at a time; it works on
// the process-wide historical records (mode 0).
#pragma once

#include <wx/docview.h>
#include <wx/timer.h>

#include <array>
#include <ctime>
#include <memory>
#include <string>

#include "dispatch/handles.h"
#include "shell/core/periodicworker.h"
#include "trace/core/graphwindow.h"
#include "trace/core/htmmeasure.h"
#include "trace/core/htmread.h"
#include "trace/core/tracesheetowner.h"
#include "trace/grafel.h"
#include "trace/tracegraphhost.h"

class wxBitmap;
class wxButton;
class wxChoice;
class wxNotebook;
class wxPanel;
class wxScrollBar;
class wxScrollEvent;
class wxStaticBitmapBase;
class wxTextCtrl;
class CReadoutField;
class CTraceSheet;
class CTraceGraphDlg;
class CTraceMeasureDlg;

class CHtmView : public wxView, public CTraceGraphHost {
 public:
  CHtmView();
  ~CHtmView() override;

  bool OnCreate(wxDocument* doc, long flags) override;
  void OnUpdate(wxView* sender, wxObject* hint) override;
  void OnDraw(wxDC* dc) override;
  // The print job of the graph, one page per span of the trace; the
  // framework's print and print preview commands ask for it.
  wxPrintout* OnCreatePrintout() override;
  int PrintPageCount();
  bool OnClose(bool deleteWindow) override;

  // The commands, as the buttons and the timer give them.
  void OnTraceRead();
  void OnTraceSettings();
  void OnSaveTrace();
  void OnVerticalFit();
  void OnCopyGraph();
  void OnSelectInverter();
  void OnTimerTick(int timerId);

  // Read start (or stop while a read runs); 1 done, 0 refused.
  int StartHistoricalTrace(bool writeOnly);
  bool IsReading() const;
  bool IsAutoTraceArmed() const { return m_autoTraceOn != 0; }
  bool IsAutoTraceDue() const;
  // For the settings' automatic trace: the armed moment.
  void SetAutoTraceTime(std::time_t when) { m_autoTraceTime = when; }
  bool IsTimerRunning(int timerId) const;
  // The settings' automatic trace (read from the user's settings): the
  // drive armed and timer 33 started, or the reason it is not.
  void ArmAutoTrace();

  // Cursors and the shown window.
  void MoveTimeCursor(int code, int position);
  void MoveLevelCursor(int code, int position);
  void ScrollView(int code, int position);
  // The graph host of the measurement and graph display pages.
  CGrafel& GetGraph() override { return m_graph; }
  trace::CTraceSetting& GetTraceSetting() override { return m_tables.setting; }
  trace::stLineStyle* GetLineStyles() override { return m_tables.lineStyles; }
  int32_t GetBackColor() const override { return m_backColor; }
  void SetBackColor(int32_t color) override { m_backColor = color; }
  void ApplyBackColor() override;
  void ApplyGraphSettings() override;
  void SetPrintTriggerInfo() override;
  void UpdateMeasuredValues(int position) override;
  void SetTimeCursorScrollPos(int position) override;
  void SetLevelScrollPos(int position) override;
  CTraceMeasureDlg* MeasureDialog() const { return m_measureDlg; }
  CTraceGraphDlg* GraphDialog() const { return m_graphDlg; }
  uint32_t FirstShownSample() const { return m_firstShown; }
  // What the window shows of the measured values (the measurement page's
  // rows, without the page).
  const trace::MeasuredValues& ShownValues() const { return m_values; }

  wxPanel* Form() const { return m_form; }
  wxWindow* Control(int id) const;
  trace::CHtmRead& Reader() { return m_read; }
  trace::TraceWindowTables& Tables() { return m_tables; }
  std::string StatusText() const;
  bool IsStationOnline() const { return m_onlineStations != 0; }

 private:
  bool BuildForm();
  void InitGraphProperties();
  void ApplyLineStyles();
  void FillGraph(bool quiet);
  void SetDigitalLanes(int graphChannel, bool quiet);
  void ApplyGraphLayout();
  void ApplyYRange(int slot, int reduce);
  void SetYRange(int slot, float upper, float lower);
  void ShowChannelNames();
  void ShowLoadedTrace();
  void ShowEmptyGraph();
  int SignalOfSelection(int type, int position, std::string* name);
  // What replaces "Nmax" in the conversion of an analog slot of the trace held.
  static uint16_t ShownMaximum(int slot);
  void LoadAnalogSignalTables();
  void SetupStation();
  void UpdateCapacity();
  void ApplySettings(bool samplesHeld, int analogBefore, int digitalBefore);
  void ForgetFile();
  void StopRead();
  void DropStoppedTrace();
  void OnReadEnded(trace::ReadOutcome outcome);
  void EvaluateRead();
  void FinishRead();
  void SetStatus(uint32_t textId);
  void SetLamp(bool lit);
  void EnableButton(int id, bool on);
  void SetBars(uint32_t count, bool cursorsToEnd);
  uint32_t SetViewStart(int64_t first, int64_t change);
  void ShowViewRange();
  void SetViewBarPos(int position);
  void SetCursorProperties(int q);
  void KeepCursorVisible(int oldPos, int newPos, int first, int last);
  void ShowValues(const trace::MeasuredValues& values);
  int LevelLimit() const;
  void FitLevelBar(int graphHeight);
  // The signal of each analog slot, for the printed trigger legend.
  trace::TriggerSignalLookup TriggerSignals();
  void ResetCursors();
  // The measurement page's choices: time or level cursors, the values
  // shown (A, B, both) and the cursor moved.
  int CursorKind() const;
  int ShowChoice() const;
  int MovedChoice() const;
  int SamplesShown() const;
  void LendTraceMemory();

  void OnCommand(wxCommandEvent& event);
  void OnTimer(wxTimerEvent& event);
  void OnScroll(wxScrollEvent& event);
  void OnGraphMouse(wxMouseEvent& event);

  // Form and controls (children of the frame, which owns them).
  wxPanel* m_form = nullptr;
  wxChoice* m_stationList = nullptr;
  wxTextCtrl* m_status = nullptr;
  wxStaticBitmapBase* m_lamp = nullptr;
  wxNotebook* m_tabs = nullptr;
  wxScrollBar* m_cursorBar = nullptr;
  wxScrollBar* m_viewBar = nullptr;
  wxScrollBar* m_levelBar = nullptr;
  CReadoutField* m_cursorValue = nullptr;
  CReadoutField* m_viewRange = nullptr;
  CTraceMeasureDlg* m_measureDlg = nullptr;
  CTraceGraphDlg* m_graphDlg = nullptr;
  CGrafel m_graph;

  trace::TraceWindowTables m_tables{trace::kModeHistorical};
  trace::CHtmRead m_read{m_tables, m_tables.setting};
  trace::CHtmMeasure m_measure{m_tables.setting, m_tables};
  trace::CInverterSelect m_select;
  trace::MeasuredValues m_values;

  std::unique_ptr<CTraceSheet> m_sheet;
  wxTimer m_readTimer;
  wxTimer m_autoTimer;
  std::unique_ptr<wxBitmap> m_lampBitmaps[2];
  bool m_lampLit = false;

  int32_t m_autoTraceOn = 0;
  std::time_t m_autoTraceTime = 0;
  std::string m_autoTraceText;
  int32_t m_autoSaveOn = 0;
  std::string m_autoSaveFile;
  int32_t m_backColor = 0;
  int32_t m_onlineStations = 1;
  int32_t m_traceLoaded = 0;
  bool m_initialised = false;
  bool m_mouseDown = false;
  int m_lastDragX = -1;
  int m_lastHitX = 0;
  uint32_t m_firstShown = 0;
  // The bars' positions before the toolkit moved their thumbs: a step
  // starts from these, never from the bar, whose thumb has already moved
  // when its event arrives.
  int m_cursorPos = 0;
  int m_levelPos = 0;
  int m_viewPos = 0;
  int32_t m_span = 0;
  int16_t m_selectedType = 4;
  int32_t m_scratch = 0;

  // Memory the graph reads through its handle properties.
  std::array<platform::dispatch::LentMemory, 4> m_lentChannels;
  std::array<platform::dispatch::LentMemory, 8> m_lentLow;
  std::array<platform::dispatch::LentMemory, 8> m_lentHigh;
  platform::dispatch::LentMemory m_lentCount;

  // Declared last: stopped and joined before anything it reads goes.
  shell::WorkerSlot<trace::ReadOutcome> m_worker;

  wxDECLARE_DYNAMIC_CLASS(CHtmView);
};
