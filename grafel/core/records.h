// The control's internal records: loaded samples, graph descriptions,
// layout values, plot geometry and cursors. Everything is in design units
// (x from 0 to Haba, y from 0 at the top to Takasa).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "grafelconst.h"

namespace grafel {

struct DPoint {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const DPoint&, const DPoint&) = default;
};

struct DRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  friend bool operator==(const DRect&, const DRect&) = default;
};

// The samples of one analog channel, in the channel's own type; absent when
// the channel was not loaded.
using SampleArray = std::variant<std::monostate, std::vector<int16_t>, std::vector<int32_t>, std::vector<int8_t>,
                                 std::vector<uint16_t>, std::vector<uint32_t>, std::vector<uint8_t>>;

struct stChannelSlot {
  int32_t type = 0;
  SampleArray samples;
  bool exists() const { return samples.index() != 0; }
};

struct DigitalLane {
  bool exists = false;
  std::vector<uint8_t> bytes;
};

struct stTraceData {
  int32_t count = 0;
  std::array<stChannelSlot, kAnalogChannelCount> channels;
  std::array<DigitalLane, kDigitalSignalCount> dg;   // lane A, from TraceMemDgm
  std::array<DigitalLane, kDigitalSignalCount> grg;  // lane B, from TraceMemGrgm
  // Status words of real-time data, one per sample (0 = valid).
  bool hasStatus = false;
  std::vector<uint16_t> status;
};

struct stGraphInfo {
  int32_t number = 0;
  int32_t hasContent = 0;
  int32_t drawn = 0;
  int32_t digital = 0;
  int32_t selected = 0;
  int32_t traceCount = 0;
  int32_t channel = 0;
  std::array<int32_t, kDigitalSignalCount> digitalMarks{};
  std::array<int32_t, kPlotRecordCount> plotOwners{};
  int32_t rawMax = 0;
  int32_t rawMin = 0;
  float physMax = 0;
  float physMin = 0;
  int32_t multiplier = 1;
  int32_t divisor = 1;
  int32_t offset = 0;
  int32_t decimals = 0;
  // Geometry.
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t middle = 0;
  int32_t zeroY = 0;
  int32_t referenceY = 0;
  int32_t labelTopY = 0, labelBottomY = 0;
  int32_t bandY = 0;
  int32_t xLabelFlag = 0;
  int32_t labelCount = 0;
  std::array<std::string, kLabelSlots> labels;
  std::array<DPoint, kLabelSlots> labelPos{};
  int32_t packCount = 0;
  std::array<std::string, kLabelSlots> packTexts;
  std::array<DPoint, kLabelSlots> packPos{};
};

// The X axis: ten divisions with grid lines and up to eleven labels.
struct XAxis {
  bool present = false;   // false: no layout yet (no grid, no labels)
  int32_t gridCount = 0;  // grid lines in use (10, or 0 for an empty span)
  float xPerSample = 0;   // design units per sample
  std::array<int32_t, kXDivisionCount> gridX{};
  std::array<std::string, kXLabelSlots> labelText;
  std::array<int32_t, kXLabelSlots> labelX{};
};

// Values shared by the layout, the plot conversion and the drawing.
struct LayoutValues {
  int32_t columnPack = 0, columnText = 0, columnUnit = 0, columnLabel = 0;  // c0 .. c3
  int32_t labelEdge = kLeftMargin;
  int32_t dataLeft = 0;
  int32_t rightEdge = 0;
  int32_t dataRight = 0;
  int32_t dataWidth = 0;
  DPoint xTextPos;
  int32_t graphAreaHeight = 0;
  int32_t lineTop = 0;
  int32_t lineBottom = 0;
  std::array<float, kGraphCount> divisionValues{};
};

struct PlotPiece {
  std::vector<DPoint> points;
};

struct stPlotData {
  int32_t InUse = 0;
  int32_t Digital = 0;
  int32_t GraphNo = 0;
  int32_t LabelMode = 0;
  int32_t GrigeMode = 0;
  int32_t PatternFill = 0;
  int32_t HighLine = 0;
  DRect Rect;
  std::vector<PlotPiece> Pieces;
  std::vector<DPoint> HighPoints;
  std::vector<DRect> HighRects;
  std::vector<DRect> LowRects;
  std::vector<DRect> GrigeRects;
  int32_t PieceCount = 0;
  int32_t HighPointCount = 0;
  int32_t HighRectCount = 0;
  int32_t LowRectCount = 0;
  int32_t GrigeRectCount = 0;
  int32_t LineStyle = 0;
  int32_t LineWidth = 0;
  uint32_t LineColor = 0;
  int32_t Marker = 0;
  int32_t DotMode = 0;
  std::string HighLabel;
  std::string LowLabel;
  uint32_t HighColor = 0;
  uint32_t LowColor = 0;
};

struct stTrgMark {
  int32_t Shown = 0;
  std::array<DPoint, 2> Line{};
  int32_t MarkCount = 0;
  std::array<std::array<DPoint, 3>, kMaxTriggerMarks> Marks{};
};

struct DLine {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  friend bool operator==(const DLine&, const DLine&) = default;
};

struct stCursorData {
  int32_t shown = 0;
  std::array<int32_t, kGraphCount> markerFlags{};
  int32_t sampleIndex = 0;
  DLine line;
  std::array<DLine, kGraphCount> markers{};
  int32_t penWidth = 1;
  uint32_t color = 0;
};

}  // namespace grafel
