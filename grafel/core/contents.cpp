// What each graph shows, its conversion and Y range, the display order and
// the X axis.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "model.h"
#include "paths.h"
#include "profile.h"
#include "samples.h"
#include "truncate.h"

namespace grafel {

namespace {

// Saturates instead of wrapping: 3000000000 becomes INT32_MAX and -3000000000 becomes INT32_MIN.
int32_t ClampToInt32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// (raw - offset) x multiplier / divisor; a divisor of 0 gives 0 so that no
// infinity reaches a scale, a label or a property.
float Physical(int64_t raw, const stGraphInfo& g) {
  if (g.divisor == 0) return 0.0f;
  // The product is taken in 64 bits before the double division: raw 1500, offset 500, multiplier
  // 5, divisor 2 give 1000 x 5 / 2 = 2500.
  return static_cast<float>(static_cast<double>((raw - g.offset) * g.multiplier) / g.divisor);
}

// The span picks the unit. Below 5000 the value is printed whole with "ms"; up to 60000 it is
// divided by 1000 with two decimals and "s"; above that it is divided by 60000 and given "min", so
// a value of 90000 with a span of 120000 reads "1.50min".
std::string FormatXLabel(int64_t value, int32_t span) {
  char buf[64];
  if (span < 5000) std::snprintf(buf, sizeof buf, "%lld%s", static_cast<long long>(value), "ms");
  else if (span <= 60000) std::snprintf(buf, sizeof buf, "%.2f%s", static_cast<double>(value) / 1000.0, "s");
  else std::snprintf(buf, sizeof buf, "%.2f%s", static_cast<double>(value) / 60000.0, "min");
  return buf;
}

}  // namespace

// Conversions must be parsed before the Y ranges, which use multiplier, divisor and offset. Both
// come before the scale labels built from them. With no graph showing anything, only the label
// edge is set. Every path returns 1.
int32_t GrafelModel::BuildLayout() {
  int any = 0;
  // The bitwise OR runs AssignGraphContents for every graph, so each one has its flags reset even
  // after an earlier one reported content.
  for (int n = 1; n <= kGraphCount; ++n) any |= AssignGraphContents(n);
  if (!any) {
    layout_.labelEdge = kLeftMargin;
    return 1;
  }
  ParseConversions();
  ComputeYRanges();
  BuildScaleLabels();
  if (p_.DispForm == 0) {
    LayoutColumns();
    OrderGraphsByIndex();
  } else {
    LayoutFramed();
  }
  // A zero ScaleX lets the trace decide the span: 1001 samples at 2 ms give 2000.
  if (p_.ScaleX == 0) {
    // A trace of one sample or none spans no time; the span never goes negative.
    p_.AxisXScale = ClampToInt32(std::max<int64_t>(0, static_cast<int64_t>(p_.SampleTime) * (data_.count - 1)));
  }
  BuildXAxis();
  return 1;
}

// Resets the graph first, so a graph with its Y axis disabled or no channel routed to it shows
// nothing. Channels are tried in order 1 to 4, and the first one that matches fills the graph.
// Channels 3 and 4 offer their digital signals only while their analog input is disabled.
int32_t GrafelModel::AssignGraphContents(int n) {
  stGraphInfo& g = graphs_[static_cast<size_t>(n - 1)];
  g.hasContent = 0;
  g.selected = 0;
  g.digitalMarks.fill(0);
  g.plotOwners.fill(0);
  if (p_.L(Family::AxisYEnable, n) == 0) return 0;

  auto analog = [&](int channel) {
    g.hasContent = 1;
    g.drawn = 1;
    g.digital = 0;
    g.traceCount = 1;
    g.channel = channel;
    return 1;
  };
  // Marks every digital signal whose family entry names graph n, and counts them as the graph's
  // traces. With none marked it returns 0 and leaves the graph as reset.
  auto digital = [&](int channel, Family family) {
    int marked = 0;
    for (int m = 1; m <= kDigitalSignalCount; ++m) {
      if (p_.L(family, m) == n) {
        g.digitalMarks[static_cast<size_t>(m - 1)] = 1;
        ++marked;
      }
    }
    if (marked == 0) return 0;
    g.hasContent = 1;
    g.drawn = 1;
    g.digital = 1;
    g.traceCount = marked;
    g.channel = channel;
    return 1;
  };

  if (p_.Ch1Enable != 0 && p_.ShowCh1 == n) return analog(1);
  if (p_.Ch2Enable != 0 && p_.ShowCh2 == n) return analog(2);
  if (p_.Ch3Enable != 0) {
    if (p_.ShowCh3 == n) return analog(3);
  } else if (p_.DChCh3Enable != 0 && digital(3, Family::Ch3Dch)) {
    return 1;
  }
  if (p_.Ch4Enable != 0) {
    if (p_.ShowCh4 == n) return analog(4);
  } else if (p_.DChCh4Enable != 0 && digital(4, Family::Ch4Dch)) {
    return 1;
  }
  return 0;
}

// Starts from the graph's current values, so a field sscanf cannot read keeps its earlier value.
// Only the offset is forced to 0 when the text has no '-'. For example, "5/2-500:1" gives
// multiplier 5, divisor 2, offset 500 and 1 decimal.
void GrafelModel::ParseConversions() {
  for (stGraphInfo& g : graphs_) {
    if (!g.hasContent || g.digital) continue;
    const std::string& text = p_.S(Family::ChConv, g.channel);
    int mult = g.multiplier, div = g.divisor, off = g.offset, dec = g.decimals;
    if (text.find('-') == std::string::npos) {
      off = 0;
      std::sscanf(text.c_str(), "%d/%d:%d", &mult, &div, &dec);
    } else {
      std::sscanf(text.c_str(), "%d/%d-%d:%d", &mult, &div, &off, &dec);
    }
    g.multiplier = mult;
    g.divisor = div;
    g.offset = off;
    g.decimals = dec;
  }
}

void GrafelModel::ComputeYRanges() {
  for (stGraphInfo& g : graphs_) {
    if (!g.hasContent || g.digital) continue;
    const int n = g.number;
    // Fixed scale: the physical limits are mapped back to raw as trunc(divisor x physical /
    // multiplier) + offset. A physical 2500 with divisor 2, multiplier 5 and offset 500 gives
    // 1500. A zero multiplier collapses both limits onto the offset.
    if (p_.ScaleY != 0) {
      g.physMax = p_.F(Family::AxisYPScale, n);
      g.physMin = p_.F(Family::AxisYNScale, n);
      if (g.multiplier != 0) {
        g.rawMax = TruncToInt32(std::trunc(static_cast<double>(g.divisor) * g.physMax / g.multiplier) + g.offset);
        g.rawMin = TruncToInt32(std::trunc(static_cast<double>(g.divisor) * g.physMin / g.multiplier) + g.offset);
      } else {
        g.rawMax = g.rawMin = g.offset;
      }
      continue;
    }
    const stChannelSlot& slot = data_.channels[static_cast<size_t>(g.channel - 1)];
    // While filtering, only samples whose status byte is 0 count, and samples past the end of the
    // status array are skipped.
    const bool filter = p_.TraceSelect == 1 && p_.BnCkFnc != 0 && data_.hasStatus;
    int64_t hi = g.offset, lo = g.offset;
    bool any = false;
    WithSamples(slot.samples, [&](const auto& v) {
      for (size_t i = 0; i < v.size(); ++i) {
        if (filter && (i >= data_.status.size() || data_.status[i] != 0)) continue;
        const int64_t s = RawValue(v[i]);
        if (!any) hi = lo = s, any = true;
        else if (s > hi) hi = s;
        else if (s < lo) lo = s;
      }
    });
    // The range always reaches the offset, which is physical zero. A maximum at or below the
    // offset becomes the offset itself. Unsigned channel types never get a minimum below it.
    if (hi - g.offset > 0) {
      g.rawMax = ClampToInt32(hi);
      g.physMax = Physical(hi, g);
    } else {
      g.rawMax = g.offset;
      g.physMax = 0;
    }
    if (lo - g.offset < 0 && !IsUnsignedType(slot.type)) {
      g.rawMin = ClampToInt32(lo);
      g.physMin = Physical(lo, g);
    } else {
      g.rawMin = g.offset;
      g.physMin = 0;
    }
  }
}

// Selection is cleared even when IndexCtl is 0, and in that case order_ is left as it was. The
// stable sort keeps graph-number order among equal keys: keys 3, 1, 3 for graphs 1 to 3 give the
// order 2, 1, 3, and graph 2 is selected.
void GrafelModel::OrderGraphsByIndex() {
  for (stGraphInfo& g : graphs_)
    if (g.hasContent) g.selected = 0;
  if (p_.IndexCtl == 0) return;
  std::vector<std::pair<int32_t, int32_t>> keyed;  // key, graph
  for (const stGraphInfo& g : graphs_)
    if (g.hasContent) keyed.emplace_back(p_.L(Family::IndexY, g.number), g.number);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  order_.clear();
  for (const auto& [key, n] : keyed) order_.push_back(n);
  orderPos_ = 0;
  orderLast_ = static_cast<int32_t>(order_.size()) - 1;
  if (!order_.empty()) graphs_[static_cast<size_t>(order_.front() - 1)].selected = 1;
}

// Integer division truncates: 1500 ms is 1 in seconds and anything under 3600000 is 0 in hours.
// Microseconds saturate rather than overflow.
int32_t GrafelModel::ConvertTimeUnit(int32_t ms) const {
  switch (p_.GrpDim) {
    case kUnitS: return ms / 1000;
    case kUnitUs: return ClampToInt32(static_cast<int64_t>(ms) * 1000);
    case kUnitH: return ms / 3600000;
    default: return ms;
  }
}

void GrafelModel::BuildXAxis() {
  const int32_t span = ConvertTimeUnit(p_.AxisXScale);
  const int32_t division = ConvertTimeUnit(p_.SubXAxisWd);
  const double w = layout_.dataWidth;
  const int32_t left = layout_.dataLeft;
  // The geometry uses the millisecond values: their ratios are those of the
  // converted values, and an integer conversion cannot collapse them to 0.
  double divisionWidth = 0;
  axis_ = XAxis{};
  axis_.present = true;
  if (p_.AxisXScale > 0) {
    // With AxisXScale at 0 or below, gridCount stays 0: no grid lines are placed and only the
    // label for division 0 is made. Pixels per sample are width x SampleTime / scale; for example
    // 800 x 10 / 2000 gives 4.
    axis_.xPerSample = static_cast<float>(w * p_.SampleTime / p_.AxisXScale);
    divisionWidth = w * p_.SubXAxisWd / p_.AxisXScale;
    axis_.gridCount = kXDivisionCount;
  }
  for (int k = 1; k <= axis_.gridCount; ++k)
    axis_.gridX[static_cast<size_t>(k - 1)] = left + static_cast<int32_t>(std::trunc(k * divisionWidth));

  const int32_t cw = MeasureAxisFont(p_.XYTxtFontSize).width;
  const int32_t step = std::max<int32_t>(1, p_.AxKankaku);
  const int64_t start = ConvertTimeUnit(p_.AxisXOffset);
  const int lastDivision = axis_.gridCount > 0 ? kXDivisionCount : 0;
  size_t j = 0;
  // k steps over grid divisions by AxKankaku, and j counts the labels written. With start 0, a
  // division of 500 and a step of 2, the labels read 0ms, 1000ms and 2000ms. Each label is centred
  // on its grid line using the estimated width cw x characters.
  for (int k = 0; k <= lastDivision && j < axis_.labelText.size(); k += step, ++j) {
    const std::string text = FormatXLabel(start + static_cast<int64_t>(k) * division, span);
    const int32_t len = TextColumns(text);
    int32_t x;
    if (k == 0) x = p_.DispForm == 0 ? left + cw / 2 : left - (cw * len) / 2;
    else x = left + static_cast<int32_t>(std::trunc(k * divisionWidth)) - (cw * len) / 2;
    axis_.labelText[j] = text;
    axis_.labelX[j] = x;
  }
}

// Window 100 from 0 with 250 samples: (249 - 0) / 100 = 2 windows on, so the start is 200 and the
// window holds sample 249.
void GrafelModel::AdvanceWindow() {
  const int64_t f = visStart_;
  const int64_t w = visWindow_;
  const int64_t count = data_.count;
  if (w > 0 && f + w < count) {
    // Whole windows on, so that the window holds the newest sample; counting
    // to the last sample (not one past it) keeps the window from landing
    // behind the data when the count is a multiple of the window.
    visStart_ = static_cast<int32_t>(f + ((count - 1 - f) / w) * w);
    p_.AxisXOffset = ClampToInt32(static_cast<int64_t>(visStart_) * p_.SampleTime);
  }
}

std::string GrafelModel::UnitText(int n) const {
  const int32_t dim = p_.L(Family::YDim, n);
  // Dim 0 has fixed text, and a dim beyond the loaded table gives an empty string.
  if (dim == 0) return "[ /div]";
  if (dim < 0 || static_cast<size_t>(dim) >= unitNames_.size()) return "";
  return unitNames_[static_cast<size_t>(dim)];
}

void GrafelModel::LoadUnitNames(const std::string& moduleFolder) {
  const std::string file = platform::JoinPath(moduleFolder, "IniFile\\BasicInfoTable.ini");
  const std::string countText = platform::Profile::GetString(file, "UNIT", "ItemCount", "");
  // A missing or non-numeric count gives atoi 0 and an empty table. Larger counts are capped at
  // kMaxUnitNames.
  const int count = std::clamp(std::atoi(countText.c_str()), 0, kMaxUnitNames);
  unitNames_.clear();
  unitNames_.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    std::string value = platform::Profile::GetString(file, "UnitName", "Item" + std::to_string(i), "");
    if (value.size() > 199) value.resize(199);
    // An empty name becomes one space, so the unit still reads as "[ /div]" rather than "[/div]".
    if (value.empty()) value = " ";
    unitNames_.push_back("[" + value + "/div]");
  }
}

}  // namespace grafel
