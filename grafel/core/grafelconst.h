// Fixed numbers of the graph control: layout constants in design units,
// sizes of its records, sample types and the like.
#pragma once

#include <cstdint>

namespace grafel {

inline constexpr int kGraphCount = 8;
inline constexpr int kAnalogChannelCount = 4;
inline constexpr int kDigitalSignalCount = 8;
inline constexpr int kPlotRecordCount = 8;
inline constexpr int kLabelSlots = 8;
inline constexpr int kXDivisionCount = 10;
inline constexpr int kXLabelSlots = kXDivisionCount + 1;
inline constexpr int kMaxTriggerMarks = 9;

// Layout constants, design units.
inline constexpr int32_t kTopMargin = 5;
inline constexpr int32_t kBottomMargin = 5;
inline constexpr int32_t kLeftMargin = 5;
inline constexpr int32_t kRightMargin = 10;
inline constexpr int32_t kGraphGap = 10;
inline constexpr int32_t kAxisBand = 5;
inline constexpr int32_t kDataGap = 5;
// Units per division of the framed layout.
inline constexpr int32_t kFramedDivision = 60;
// Half size of a plot marker.
inline constexpr int32_t kMarkerHalf = 4;
// Shift of the framed layout's label texts when drawn.
inline constexpr int32_t kFramedLabelShift = 15;
// Extent of the real-time refresh rectangle in the column layout, device units.
inline constexpr int32_t kRealRefreshExtent = 1000;

// Sample types of a channel (TraceMemNDcl).
enum SampleType : int32_t { kInt16 = 0, kInt32 = 1, kInt8 = 2, kUInt16 = 3, kUInt32 = 4, kUInt8 = 5 };
inline constexpr int32_t kSampleTypeCount = 6;

// Time units of the X axis (GrpDim).
enum TimeUnit : int32_t { kUnitMs = 1, kUnitS = 2, kUnitUs = 3, kUnitH = 4 };

// Pen styles as the drawing numbers them.
enum PenStyle : int32_t { kPenSolid = 0, kPenDash = 1, kPenDot = 2, kPenDashDot = 3, kPenDashDotDot = 4, kPenNull = 5 };

// Screen resolution that point sizes are measured for.
inline constexpr int32_t kScreenDpi = 96;
// A picture drawn to fit a rectangle (a printed page) sets its axis texts
// no smaller than this, in tenths of a point, when it makes them smaller so
// that the time labels stand apart, and steps down by this much at a time.
inline constexpr int32_t kLeastFittedAxisText = 60;
inline constexpr int32_t kFittedAxisTextStep = 5;
// Measurement of a font that reports no size.
inline constexpr int32_t kFallbackFontHeight = 12;
inline constexpr int32_t kFallbackFontWidth = 6;

// Default colours for a digital signal outside 1 to 8.
inline constexpr uint32_t kDefaultHighColor = 0x00FF00;
inline constexpr uint32_t kDefaultLowColor = 0x00FFFF;
inline constexpr uint32_t kWhite = 0xFFFFFF;

// The 8 x 8 fill pattern of lane-B boxes, one byte per row.
inline constexpr uint8_t kDigitalPatternRows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};

// Largest unit-name table read from the installation.
inline constexpr int kMaxUnitNames = 4096;

}  // namespace grafel
