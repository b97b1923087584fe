// Time cursors A and B and level cursors A and B: their geometry and the
// readouts they write.
#include <algorithm>
#include <cmath>

#include "model.h"
#include "samples.h"
#include "truncate.h"

namespace grafel {

// Lets cursors A and B share one code path. enable, colour and xdat are copies taken when the refs
// are built, while record and digiXdat are references, so writes through them reach the cursor and
// the settings.
struct GrafelModel::TimeCursorRefs {
  stCursorData& record;
  int32_t enable;
  int32_t colour;
  int32_t xdat;
  Family xFamily;
  Family yFamily;
  int32_t& digiXdat;
};

struct GrafelModel::LevelCursorRefs {
  stCursorData& record;
  int32_t enable;
  int32_t colour;
  // A reference, so MoveLevelCursor's rounding of the position is stored back into the setting.
  float& ydat;
  Family readout;
};

GrafelModel::TimeCursorRefs GrafelModel::TimeRefs(bool b) {
  if (b) return {cursorB_, p_.CursolEnableB, p_.CursolClrB, p_.CursolXdatB, Family::YCsXDatB, Family::YCsYDatB, p_.DigiCsXDatB};
  return {cursorA_, p_.CursolEnable, p_.CursolClr, p_.CursolXdat, Family::YCsXDat, Family::YCsYDat, p_.DigiCsXDat};
}

GrafelModel::LevelCursorRefs GrafelModel::LevelRefs(bool b) {
  if (b) return {levelB_, p_.YkCursolEnableB, p_.YkCursolClrB, p_.YkCursolYDatB, Family::YkYCsYDatB};
  return {levelA_, p_.YkCursolEnable, p_.YkCursolClr, p_.YkCursolYDat, Family::YkYCsYDat};
}

// Signal m of the dg lanes sets bit m-1, and of the grg lanes bit m+7. dg signal 1 and grg signal
// 2 set give 1 | 512 = 513. A missing or short lane counts as 0. An index outside the data returns
// false with bits untouched.
bool GrafelModel::PackDigitalBits(int32_t index, int32_t& bits) const {
  if (index < 0 || index >= data_.count) return false;
  const size_t i = static_cast<size_t>(index);
  int32_t value = 0;
  for (int m = 1; m <= kDigitalSignalCount; ++m) {
    const DigitalLane& dg = data_.dg[static_cast<size_t>(m - 1)];
    const DigitalLane& grg = data_.grg[static_cast<size_t>(m - 1)];
    if (dg.exists && i < dg.bytes.size() && dg.bytes[i] != 0) value |= 1 << (m - 1);
    if (grg.exists && i < grg.bytes.size() && grg.bytes[i] != 0) value |= 1 << (m + 7);
  }
  bits = value;
  return true;
}

void GrafelModel::ReadCursorValues(int32_t index, bool cursorB) {
  // There is nothing to read outside the loaded samples: the readouts keep
  // their values.
  if (index < 0 || index >= data_.count) return;
  const Family family = cursorB ? Family::YCsYDatB : Family::YCsYDat;
  const size_t i = static_cast<size_t>(index);
  for (const stGraphInfo& g : graphs_) {
    if (!g.hasContent) continue;
    if (!g.digital) {
      int32_t raw = 0;
      if (SampleAt(data_.channels[static_cast<size_t>(g.channel - 1)].samples, index, raw))
        p_.L(family, g.number) = raw;
      continue;
    }
    for (int m = 1; m <= kDigitalSignalCount; ++m) {
      if (!g.digitalMarks[static_cast<size_t>(m - 1)]) continue;
      const DigitalLane& dg = data_.dg[static_cast<size_t>(m - 1)];
      const DigitalLane& grg = data_.grg[static_cast<size_t>(m - 1)];
      if (!dg.exists || !grg.exists || i >= dg.bytes.size() || i >= grg.bytes.size()) continue;
      // When several signals are marked, each overwrites the same readout, so the highest-numbered
      // marked signal with both lanes present is what remains.
      p_.L(family, g.number) = grg.bytes[i] * 256 + dg.bytes[i];
    }
  }
}

int32_t GrafelModel::AnalogMarkerY(const stGraphInfo& g, int64_t level) const {
  const double span = static_cast<double>(g.physMax - g.physMin) * g.divisor;
  if (span == 0) return g.zeroY;
  // Level 1500, offset 500, height 200, multiplier 5, physical range 2500 to 0 and divisor 2 give
  // 1000 x 200 x 5 / 5000 = 200 pixels above zeroY.
  const double dy = static_cast<double>(level - g.offset) * (g.bottom - g.top) * g.multiplier / span;
  return g.zeroY - TruncToCoordinate(dy);
}

const stPlotData* GrafelModel::FirstPlotOf(const stGraphInfo& g) const {
  for (int k = 0; k < kPlotRecordCount; ++k)
    if (g.plotOwners[static_cast<size_t>(k)] != 0) return &plots_[static_cast<size_t>(k)];
  return nullptr;
}

int32_t GrafelModel::UpdateTimeCursor(bool b) {
  TimeCursorRefs c = TimeRefs(b);
  stCursorData& r = c.record;
  if (c.enable == 0) {
    r.shown = 0;
    return 0;
  }
  // The X readouts follow the setting even when the checks below hide the cursor.
  for (int n = 1; n <= kGraphCount; ++n) p_.L(c.xFamily, n) = c.xdat;
  c.digiXdat = c.xdat;
  if (p_.ColumCount == 0 || p_.SampleTime <= 0) {
    r.shown = 0;
    return 0;
  }
  // Truncates: a position of 25 with SampleTime 10 is sample 2.
  r.sampleIndex = c.xdat / p_.SampleTime;
  r.penWidth = 1;
  if (p_.DispForm == 0) {
    for (stGraphInfo& g : graphs_) {
      const size_t i = static_cast<size_t>(g.number - 1);
      r.markerFlags[i] = 0;
      if (!g.hasContent) continue;
      r.markerFlags[i] = 1;
      DLine& marker = r.markers[i];
      marker.x1 = g.left;
      marker.x2 = g.right;
      if (!g.digital) {
        // Analog markers start halfway between the offset and the raw maximum, or the raw minimum
        // when physMax is not positive: rawMax 1500 with offset 500 gives 1000.
        const int64_t level = g.physMax > 0 ? (static_cast<int64_t>(g.rawMax) - g.offset) / 2 + g.offset
                                            : (static_cast<int64_t>(g.rawMin) - g.offset) / 2 + g.offset;
        p_.L(c.yFamily, g.number) = static_cast<int32_t>(level);
        marker.y1 = marker.y2 = AnalogMarkerY(g, level);
      } else if (g.traceCount == 1) {
        p_.L(c.yFamily, g.number) = 1;
        const stPlotData* plot = FirstPlotOf(g);
        marker.y1 = marker.y2 = plot ? plot->Rect.top : g.top;
      } else {
        int32_t bits = 0;
        if (PackDigitalBits(r.sampleIndex, bits)) p_.L(c.yFamily, g.number) = bits;
        // A graph of several digital lanes gets only the packed readout, with no marker line.
        r.markerFlags[i] = 0;
      }
    }
    r.line = {0, layout_.lineTop, 0, layout_.lineBottom};
    r.color = TranslateColor(c.colour);
  } else {
    ReadCursorValues(r.sampleIndex, b);
    r.line = {0, 0, 0, layout_.graphAreaHeight};
    r.color = UntranslatedColor(c.colour);
    r.markerFlags.fill(0);
  }
  const int64_t start = p_.AxisXOffset;
  const int64_t end = start + p_.AxisXScale;
  // Shown only when the position lies in the visible time window, with both ends included.
  if (c.xdat >= start && c.xdat <= end) {
    r.shown = 1;
    r.line.x1 = r.line.x2 = SampleX(r.sampleIndex);
  } else {
    r.shown = 0;
  }
  return 0;
}

int32_t GrafelModel::MoveTimeCursor(bool b, int32_t n) {
  TimeCursorRefs c = TimeRefs(b);
  stCursorData& r = c.record;
  const int64_t t = static_cast<int64_t>(p_.L(c.xFamily, 1)) + static_cast<int64_t>(n) * p_.SampleTime;
  const int64_t start = p_.AxisXOffset;
  const int64_t end = start + p_.AxisXScale;
  // The cursor may go as far as the later of the last sample and the window's end: 101 samples at
  // 10 ms and a window from 0 to 500 give 1000. A refused move returns 1 and changes nothing.
  const int64_t limit = std::max(static_cast<int64_t>(data_.count - 1) * p_.SampleTime, end);
  if (t > limit || t < 0 || t > INT32_MAX) return 1;
  // The index moves by n instead of being computed again, so it stays in step with the readout
  // only while both move together.
  r.sampleIndex += n;
  for (int k = 1; k <= kGraphCount; ++k) p_.L(c.xFamily, k) = static_cast<int32_t>(t);
  c.digiXdat = static_cast<int32_t>(t);
  if (t < start || t > end) {
    r.shown = 0;
    return 0;
  }
  r.shown = 1;
  r.line.x1 = r.line.x2 = SampleX(r.sampleIndex);
  if (p_.DispForm == 0) {
    // In the column layout a move refreshes only the packed bits of multi-lane digital graphs;
    // analog readouts keep the level they were given.
    if (p_.DigiPack != 0) {
      for (const stGraphInfo& g : graphs_) {
        int32_t bits = 0;
        if (g.hasContent && g.digital && g.traceCount >= 2 && PackDigitalBits(r.sampleIndex, bits))
          p_.L(c.yFamily, g.number) = bits;
      }
    }
  } else {
    ReadCursorValues(r.sampleIndex, b);
  }
  return 0;
}

int32_t GrafelModel::UpdateCursorA() { return UpdateTimeCursor(false); }
int32_t GrafelModel::UpdateCursorB() { return UpdateTimeCursor(true); }
int32_t GrafelModel::MoveCursorA(int32_t n) { return MoveTimeCursor(false, n); }
int32_t GrafelModel::MoveCursorB(int32_t n) { return MoveTimeCursor(true, n); }

// Only in the column layout, and only for a graph whose cursor A marker is set. Returns 1 when the
// step is refused and 0 otherwise. Analog levels stay within rawMin to rawMax. A single digital
// lane takes only 0, drawn at the lane's bottom, or 1, drawn at its top.
int32_t GrafelModel::MoveCursorLevel(int graph, int32_t step) {
  if (p_.DispForm != 0) return 1;
  if (graph < 1 || graph > kGraphCount) return 1;
  const size_t i = static_cast<size_t>(graph - 1);
  const stGraphInfo& g = graphs_[i];
  if (cursorA_.markerFlags[i] == 0) return 0;
  const int64_t v = static_cast<int64_t>(p_.L(Family::YCsYDat, graph)) + step;
  DLine& marker = cursorA_.markers[i];
  if (!g.digital) {
    if (v > g.rawMax || v < g.rawMin) return 1;
    p_.L(Family::YCsYDat, graph) = static_cast<int32_t>(v);
    marker.y1 = marker.y2 = AnalogMarkerY(g, v);
    return 0;
  }
  if (g.traceCount != 1) return 0;
  if (v != 0 && v != 1) return 1;
  p_.L(Family::YCsYDat, graph) = static_cast<int32_t>(v);
  const stPlotData* plot = FirstPlotOf(g);
  const DRect lane = plot ? plot->Rect : DRect{g.left, g.top, g.right, g.bottom};
  marker.y1 = marker.y2 = v == 0 ? lane.bottom : lane.top;
  return 0;
}

int32_t GrafelModel::UpdateLevelCursor(bool b) {
  LevelCursorRefs c = LevelRefs(b);
  stCursorData& r = c.record;
  if (c.enable == 0 || p_.ColumCount == 0) {
    r.shown = 0;
    return 0;
  }
  r.shown = 1;
  r.penWidth = 1;
  if (p_.DispForm != 0) {
    r.line.x1 = layout_.dataLeft;
    // In the framed layout the line runs to the control's design width rather than the data's
    // right edge.
    r.line.x2 = p_.Haba;
    r.color = UntranslatedColor(c.colour);
  } else {
    r.line.x1 = layout_.dataLeft;
    r.line.x2 = layout_.dataRight;
    r.color = TranslateColor(c.colour);
  }
  r.line.y1 = r.line.y2 = TruncToCoordinate(c.ydat);
  // A move of 0 checks the position against the graph area and writes the readouts.
  MoveLevelCursor(b, 0);
  return 0;
}

// shown is set before the checks, so a refused move leaves the line visible at its old place.
int32_t GrafelModel::MoveLevelCursor(bool b, int32_t n) {
  LevelCursorRefs c = LevelRefs(b);
  stCursorData& r = c.record;
  r.shown = 1;
  const double base = std::trunc(static_cast<double>(c.ydat));
  if (!std::isfinite(base)) return 1;
  const double y = base + n;
  if (y > layout_.graphAreaHeight || y < 0) return 1;
  const int32_t yi = static_cast<int32_t>(y);
  r.line.y1 = r.line.y2 = yi;
  c.ydat = static_cast<float>(yi);
  for (int k = 1; k <= kAnalogChannelCount; ++k) {
    const stGraphInfo& g = graph(k);
    if (!g.hasContent || g.digital || g.bottom == g.top) continue;
    // Readout = (zeroY - y) x raw range / pixel height: zeroY 300, y 250, raw range 2000 and
    // height 200 give 50 x 10 = 500. Graphs of zero height are skipped.
    const float perUnit = static_cast<float>(g.rawMax - g.rawMin) / static_cast<float>(g.bottom - g.top);
    p_.F(c.readout, k) = static_cast<float>(g.zeroY - yi) * perUnit;
  }
  return 0;
}

int32_t GrafelModel::UpdateLevelCursorA() { return UpdateLevelCursor(false); }
int32_t GrafelModel::UpdateLevelCursorB() { return UpdateLevelCursor(true); }
int32_t GrafelModel::MoveLevelCursorA(int32_t n) { return MoveLevelCursor(false, n); }
int32_t GrafelModel::MoveLevelCursorB(int32_t n) { return MoveLevelCursor(true, n); }

}  // namespace grafel
