// The graph control without its window: properties, loaded samples, layout,
// plot geometry, cursors, the methods of the dispatch interface and the
// drawing into a Canvas. The window class wires a real window to it; tests
// drive it directly.
#pragma once

#include <array>
#include <functional>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "canvas.h"
#include "plotmemory.h"
#include "dispatch/dispatch.h"
#include "grafel/grafelids.h"
#include "properties.h"
#include "records.h"
#include "textmetrics.h"

namespace grafel {

namespace pd = platform::dispatch;

// What the control asks of the window that shows it.
class ControlSite {
 public:
  virtual ~ControlSite() = default;
  // Invalidate the whole control with background erase.
  virtual void Repaint() {}
  // Invalidate a rectangle of the control, device units.
  virtual void InvalidateRect(const DRect& deviceRect) {}
  // Invalidate a strip of new samples while a trace follows: it comes every
  // poll, so the window may draw it straight away rather than through a
  // repaint of everything around it.
  virtual void InvalidateStrip(const DRect& deviceRect) { InvalidateRect(deviceRect); }
  // Move the control within its container; false when it refuses.
  virtual bool MoveControl(const DRect& containerRect) { return true; }
  // The window's own cursor: the hourglass or the arrow.
  virtual void SetWindowCursor(bool hourglass) {}
  // The wait cursor while a long step runs.
  virtual void BeginBusy() {}
  virtual void EndBusy() {}
  virtual void ShowAboutBox() {}
};

// Runs a step with the wait cursor when the host asks for it.
class BusyScope {
 public:
  BusyScope(ControlSite* site, bool busy) : site_(busy ? site : nullptr) {
    if (site_) site_->BeginBusy();
  }
  ~BusyScope() {
    if (site_) site_->EndBusy();
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  ControlSite* site_;
};

// Solid connected analog lines: drawn from their points merged per device
// column.
bool ReducedOnDraw(const stPlotData& plot);

class GrafelModel {
 public:
  // moduleFolder: folder of the control's own module, which holds
  // "IniFile\BasicInfoTable.ini" with the unit names.
  GrafelModel(ControlSite* site, const std::string& moduleFolder, int32_t ambientBackColor = kAmbientWindowColor);

  static constexpr int32_t kAmbientWindowColor = static_cast<int32_t>(0x80000005u);

  // The dispatch interface and the event interface.
  static const pd::TypeInfo& DispatchTypeInfo();
  static const pd::TypeInfo& EventTypeInfo();
  pd::HRESULT Invoke(pd::DISPID id, pd::InvokeKind kind, std::span<pd::Variant> args, pd::Variant* result);
  // Shorthands of Invoke for a property.
  pd::HRESULT Put(pd::DISPID id, const pd::Variant& value);
  pd::Variant Get(pd::DISPID id);

  // Persistence: every property at its default (a fresh control), or a
  // saved set; missing entries take their defaults.
  void ResetState();
  pd::HRESULT Load(const pd::PropertyBag& bag);
  pd::HRESULT Save(pd::PropertyBag& bag) const;
  bool modified() const { return modified_; }
  void ClearModified() { modified_ = false; }

  // Window behaviour.
  void SetContainerRect(const DRect& rect);  // the position the container gives at creation
  void OnSetObjectRects(const DRect& rect);  // the container moved or resized the control
  void OnSpaceKey(bool autoRepeat);

  // Methods of the dispatch interface.
  int32_t FuncGrpRsize();
  int32_t FuncGrpMakeBM(int32_t* status);
  int32_t FuncGrpPrint(int32_t* status);
  int32_t FuncGrpDraw(int32_t dispFlag);
  int32_t FuncGrpRealRflash();
  int32_t FuncGrpCurMove(int32_t cursor, int32_t offset);
  int32_t FuncGrpErase(int32_t graph);
  int32_t FuncGrpXMove(int32_t offset, int32_t set);
  int32_t FuncGrpYGraphAdjust();
  int32_t FuncGrpGraphIchiReset(int32_t ch);
  int32_t FuncGrpCurMoveB(int32_t cursor, int32_t offset);
  int32_t FuncGrpYkCurMove(int32_t cursor, int32_t offset);
  int32_t FuncGrpYkCurMoveB(int32_t cursor, int32_t offset);
  void AboutBox();

  // Drawing into any device, bounds in device units. While a trace follows
  // only its moving layer changes (the traces, the trigger, the cursors); its
  // fixed layer (background, frames, grids and texts) stays as the last whole
  // repaint drew it, and the moving layer drawn over it gives the same
  // picture as all of it drawn at once.
  enum class Layers { All, Fixed, Moving };
  void DrawGraph(Canvas& canvas, const DRect& bounds, Layers layers = Layers::All);

  // Sample loading.
  int32_t LoadTraceData();
  int32_t LoadAnalogChannels();
  int32_t LoadDigitalSignals();
  void FreeTraceData();

  // Contents, scales, X axis.
  int32_t BuildLayout();
  int32_t AssignGraphContents(int graph);
  void ParseConversions();
  void ComputeYRanges();
  void OrderGraphsByIndex();
  void BuildXAxis();
  int32_t ConvertTimeUnit(int32_t ms) const;
  void AdvanceWindow();
  std::string UnitText(int graph) const;

  // A following real-time trace mostly only grows at its right end: what the
  // screen shows is remembered at every full repaint, and while only samples
  // and cursor A have moved since, just the strip they touch is repainted.
  struct PaintedState {
    bool valid = false;
    int32_t visStart = 0, axisXOffset = 0, width = 0, height = 0;
    uint64_t writes = 0;
    int32_t lastX = 0, cursorX = 0;
  };
  void RepaintAll();
  void RememberPainted();
  bool OnlyNewSamples() const;
  int32_t LastSampleX() const;
  int32_t CursorAX() const;
  void InvalidateColumns(int32_t fromX, int32_t toX);

  // Layout geometry.
  void BuildScaleLabels();
  void LayoutColumns();
  void LayoutFramed();

  // Cursors.
  int32_t UpdateCursorA();
  int32_t UpdateCursorB();
  int32_t MoveCursorA(int32_t n);
  int32_t MoveCursorB(int32_t n);
  int32_t MoveCursorLevel(int graph, int32_t step);
  int32_t UpdateLevelCursorA();
  int32_t UpdateLevelCursorB();
  int32_t MoveLevelCursorA(int32_t n);
  int32_t MoveLevelCursorB(int32_t n);
  void ReadCursorValues(int32_t index, bool cursorB);
  bool PackDigitalBits(int32_t index, int32_t& bits) const;

  // Plot conversion.
  int32_t BuildPlot();
  void EraseGraphPlot(int graph);
  void FreePlots();
  int32_t GetYBias(int graph) const;
  std::string GetHighLabel(int signal) const;
  std::string GetLowLabel(int signal) const;

  // State, for the window class and for tests.
  GrafelProperties& props() { return p_; }
  const GrafelProperties& props() const { return p_; }
  int32_t backColor() const { return backColor_; }
  int32_t zoom() const { return zoom_; }
  int32_t minZoomWidth() const { return minZoomWidth_; }
  const stTraceData& traceData() const { return data_; }
  const std::array<stGraphInfo, kGraphCount>& graphs() const { return graphs_; }
  const stGraphInfo& graph(int n) const { return graphs_[static_cast<size_t>(n - 1)]; }
  const LayoutValues& layout() const { return layout_; }
  const XAxis& xAxis() const { return axis_; }
  const std::array<stPlotData, kPlotRecordCount>& plots() const { return plots_; }
  const stTrgMark& trgMark() const { return trg_; }
  const stCursorData& cursorA() const { return cursorA_; }
  const stCursorData& cursorB() const { return cursorB_; }
  const stCursorData& levelCursorA() const { return levelA_; }
  const stCursorData& levelCursorB() const { return levelB_; }
  const std::vector<int32_t>& displayOrder() const { return order_; }
  int32_t orderPosition() const { return orderPos_; }
  const std::vector<std::string>& unitNames() const { return unitNames_; }
  int32_t visStart() const { return visStart_; }
  int32_t visWindow() const { return visWindow_; }
  int32_t visCount() const { return visCount_; }
  void SetVisibleWindow(int32_t start, int32_t window) { visStart_ = start, visWindow_ = window; }
  uint32_t backRGB() const { return backRGB_; }
  const DRect& refreshRect() const { return refresh_; }
  int32_t zoomFactor() const { return zoomFactor_; }

 private:
  struct TimeCursorRefs;
  struct LevelCursorRefs;
  TimeCursorRefs TimeRefs(bool cursorB);
  LevelCursorRefs LevelRefs(bool cursorB);

  // Values of a property put through the dispatch interface.
  pd::HRESULT GetMember(pd::DISPID id, pd::Variant& out) const;
  pd::HRESULT PutMember(pd::DISPID id, const pd::Variant& value);
  pd::HRESULT CallMethod(pd::DISPID id, std::span<pd::Variant> args, pd::Variant* result);

  // True when every property the methods divide by is usable.
  bool DivisorsUsable() const;
  bool SpanUsable() const;

  void LoadUnitNames(const std::string& moduleFolder);
  // Channel 3 or 4 carries digital signals: the lanes are loaded.
  bool DigitalLanesUsed() const;
  int32_t CountFromHost() const;
  int32_t ClampCountToLentSpans(int32_t count) const;
  int32_t FillSamples(int channel, int32_t type, stChannelSlot& slot, int32_t count);
  int32_t FillLane(const std::string& fileName, int32_t handle, DigitalLane& lane, int32_t count);

  void SetGraphLabelGeometry(stGraphInfo& g) const;
  float DivisionValue(const stGraphInfo& g) const;
  void ComputeDivisionValues();

  int32_t UpdateTimeCursor(bool cursorB);
  int32_t MoveTimeCursor(bool cursorB, int32_t n);
  int32_t UpdateLevelCursor(bool cursorB);
  int32_t MoveLevelCursor(bool cursorB, int32_t n);
  int32_t AnalogMarkerY(const stGraphInfo& g, int64_t level) const;
  const stPlotData* FirstPlotOf(const stGraphInfo& g) const;

  int32_t SetVisibleCount(int32_t count);
  int32_t FreePlotRecord();
  void FreePlot(stPlotData& plot);
  void BuildAnalogPlot(stPlotData& plot, const stGraphInfo& g);
  void ConvertAnalog(stPlotData& plot, const stGraphInfo& g, double range, double height, int32_t bias);
  void ConvertAnalogRuns(stPlotData& plot, const stGraphInfo& g, double range, double height, int32_t bias);
  void BuildDigitalPlot(stPlotData& plot, int signal, int graph, const DRect& lane);
  void BuildTrgMark();
  int32_t PieceLimit() const;
  int32_t SampleX(int64_t index) const;
  bool RealTimeGaps() const;

  // Drawing steps.
  int32_t DevX(int64_t x) const;
  int32_t DevY(int64_t y) const;
  DPoint Dev(DPoint p) const { return {DevX(p.x), DevY(p.y)}; }
  PenSpec AxisPen() const;
  PenSpec SubGridPen() const;
  // The axis text font, colour and transparent background; false when the
  // font cannot be made.
  bool SelectAxisText(Canvas& c, int32_t escapement = 0) const;
  void DrawTitles(Canvas& c);
  void DrawColumnGraphs(Canvas& c);
  void DrawAnalogFrame(Canvas& c, const stGraphInfo& g);
  void DrawDigitalFrame(Canvas& c, const stGraphInfo& g);
  void DrawFrameTexts(Canvas& c, const stGraphInfo& g);
  void DrawXTicks(Canvas& c, const stGraphInfo& g);
  void DrawTurnedBox(Canvas& c, int32_t x, const stGraphInfo& g, const std::string& text);
  void DrawSubXGrid(Canvas& c);
  void DrawFramedGrid(Canvas& c);
  void DrawFramedXLabels(Canvas& c);
  DPoint XLabelAt(Canvas& c, int j, int32_t y);
  // The size of the axis texts, tenths of a point, for a picture drawn to
  // fit its bounds; the time labels in that size stand apart.
  int32_t FittedAxisTextSize(Canvas& c);
  bool XLabelsApart(Canvas& c, int32_t tenthsOfPoint);
  bool XLabelsShown() const;
  void MoveXLabelsApart(Canvas& c, int32_t tenthsOfPoint);
  // The largest axis text size, up to the graph's own, whose texts take
  // no more room on the device than the layout gives them.
  int32_t RoomAxisTextSize(Canvas& c);
  void DrawPlots(Canvas& c);
  bool DrawAnalogPlot(Canvas& c, const stPlotData& plot);
  bool DrawDigitalWave(Canvas& c, const stPlotData& plot);
  bool DrawDigitalLabels(Canvas& c, const stPlotData& plot);
  void DrawTrigger(Canvas& c);
  void DrawCursorLine(Canvas& c, const stCursorData& cursor, int32_t penStyle);
  bool DrawPolyline(Canvas& c, std::span<const DPoint> designPoints, bool reduce);
  // A solid analog line drawn from its reduced device points, reduced
  // again only when the plot or the placement has changed.
  bool DrawReducedLine(Canvas& c, size_t plot, size_t piece, std::span<const DPoint> designPoints);
  // Reduces, on several threads, the long solid lines whose reduced points
  // are not kept yet, before they are drawn one after the other.
  void ReduceLinesAhead();
  // The device points of a design line (at least two), merged per device
  // column when reduce is set, and the lowest device y they reach.
  void DeviceLine(std::span<const DPoint> designPoints, bool reduce, std::vector<DPoint>& device,
                  int32_t& lowest) const;
  bool StrokeDeviceLine(Canvas& c, std::span<const DPoint> device, int32_t lowest);
  bool DrawPolygon(Canvas& c, std::span<const DPoint> designPoints);
  void LowerRefreshBottom(int32_t deviceY);

  ControlSite* site_;
  ControlSite nullSite_;
  GrafelProperties p_;
  int32_t backColor_;
  int32_t ambientBackColor_;
  int32_t zoom_ = 0;
  int32_t minZoomWidth_ = 0;
  bool modified_ = false;

  stTraceData data_;
  std::array<stGraphInfo, kGraphCount> graphs_;
  LayoutValues layout_;
  XAxis axis_;
  std::array<stPlotData, kPlotRecordCount> plots_;
  PointPool pointPool_;
  // A solid line merged per device column in its own coordinates, and the
  // device points of its last draw with the placement they were made for;
  // dropped with the plot record. Drawn 1:1 the device points are the
  // merged ones moved: a new placement costs a move of the few merged
  // points, not another pass over the whole line.
  struct ReducedLine {
    const DPoint* design = nullptr;
    size_t designCount = 0;
    bool merged = false;
    std::vector<DPoint> columns;
    int32_t top = 0, bottom = 0;  // the least and greatest y of the line
    std::array<int32_t, 6> placement{};
    int32_t lowest = 0;
    std::vector<DPoint> device;
    // Points were appended to the merged ones (a following trace's new
    // samples): the design is still theirs, longer than designCount.
    bool grown = false;
  };
  std::array<std::vector<ReducedLine>, kPlotRecordCount> reduced_;
  // A graph's last conversion with gaps, so that the next one converts only
  // the samples that came since: valid while the samples it looked at, their
  // status words and the placement are as they were.
  struct ConvertedRuns {
    bool valid = false;
    int32_t channel = 0, type = 0, visStart = 0, limit = 0, dataLeft = 0;
    float xPerSample = 0;
    int32_t zeroY = 0, offset = 0, bias = 0;
    double scale = 0;
    int32_t done = 0;      // samples looked at, from the window's start
    int32_t appended = 0;  // points since the last gap
    bool stopped = false;  // the piece limit ended the conversion
    std::vector<PlotPiece> pieces;  // handed back by the plot record when it is freed
    std::vector<ReducedLine> reduced;  // the pieces' merged lines, handed back with them
    int32_t pieceCount = 1;
    int32_t plotRecord = -1;        // the record that holds the pieces meanwhile
    std::vector<uint8_t> sampleBytes;  // what the samples looked at were
    std::vector<uint16_t> status;      // and their status words
  };
  std::array<ConvertedRuns, kGraphCount> convertedRuns_;
  std::array<int32_t, 6> Placement() const;
  bool MovesOnly() const;
  static bool Holds(const ReducedLine& line, std::span<const DPoint> design);
  // Makes the line's record that of these points, empty.
  static void StartLine(ReducedLine& line, std::span<const DPoint> design);
  static void FinishMerge(ReducedLine& line);
  // Whether the line's merge goes on over the points appended to it.
  bool Grows(const ReducedLine& line, std::span<const DPoint> design) const;
  void GrowLine(ReducedLine& line, std::span<const DPoint> design);
  // Whether placing the line needs a pass over all of its points.
  bool WholePassFor(const ReducedLine& line, std::span<const DPoint> design) const;
  // The line's device points for the placement of this draw.
  void PlaceLine(ReducedLine& line, std::span<const DPoint> design) const;
  // Conversions of long lines made ready by BuildAnalogPlot, run together
  // on several threads when more than one is long.
  std::vector<std::function<void()>> pendingConversions_;
  void RunPendingConversions();
  // A resumed conversion's pieces take their merged lines back; the piece
  // it appended to was before as it is now up to the appended points.
  void KeepMergedLines(const stPlotData& plot, std::vector<ReducedLine>&& lines, size_t growing,
                       std::span<const DPoint> before);
  stTrgMark trg_;
  stCursorData cursorA_, cursorB_, levelA_, levelB_;
  std::array<std::string, 4> timeUnits_{"[ms]", "[s]", "[us]", "[h]"};
  std::vector<std::string> unitNames_;

  uint32_t backRGB_ = kWhite;
  int32_t layoutFresh_ = 0;
  int32_t visCount_ = 0;
  int32_t visStart_ = 0;
  int32_t visWindow_ = 0;
  std::vector<int32_t> order_;
  int32_t orderPos_ = 0;
  int32_t orderLast_ = 0;
  DRect refresh_;
  // Property writes other than the sample count and cursor A's time.
  uint64_t appearanceWrites_ = 0;
  PaintedState painted_;

  // Set by every drawing.
  DRect boundsRect_;
  int32_t drawOrgX_ = 0, drawOrgY_ = 0, drawWidth_ = 1, drawHeight_ = 1;
  int32_t zoomFactor_ = 1;
  int32_t axisTextSize_ = 90;  // tenths of a point
  // Device units each time label is drawn left of where it is laid out, so
  // that it stands apart from the next; only a picture drawn to fit moves
  // its labels.
  std::array<int32_t, kXLabelSlots> xLabelMoved_{};
  // Time labels left out because even moved they would run into the next.
  std::array<bool, kXLabelSlots> xLabelDropped_{};
};

}  // namespace grafel
