#include "trace/core/htmmeasure.h"

#include <algorithm>

#include "textformat.h"
#include "trace/core/htmcursor.h"
#include "trace/core/traceids.h"
#include "trace/core/traceservices.h"
#include "trace/core/tracestore.h"

namespace trace {

namespace {
constexpr const char* kOver = "over";
constexpr uint16_t kFormatSigned = 0x8000;
}  // namespace

bool CHtmMeasure::Conversion(int slot, SignalInfo& info) {
  const stWaveSetting& s = *GetWaveSetting(kModeHistorical);
  if (slot < 0 || slot >= kAnalogCount) return false;
  const stAnalogSignalDef* table = owner_.AnalogTable(std::max<int>(s.nInvType[slot], 0));
  const int signal = setting_.GetSignalByListIndex(table, s.bySignalSel[slot], nullptr);
  return setting_.GetSignalInfo(table, static_cast<uint16_t>(driveMax), signal, &info) != 0;
}

bool CHtmMeasure::FormatValue(int slot, double raw, std::string& text) {
  SignalInfo info;
  if (!Conversion(slot, info)) return false;
  const ValueConversion c = ParseConversion(info.formula);
  text = ConvertedText(c, raw, info.sign != 0);
  stTraceInfo& trace = *GetTraceInfo(kModeHistorical);
  trace.nFormat[slot] = c.decimals >= 1 ? static_cast<uint16_t>(c.decimals | (info.sign != 0 ? kFormatSigned : 0))
                                        : static_cast<uint16_t>(info.sign != 0 ? kFormatSigned : 0);
  trace.fGain[slot] = c.factor;
  trace.fOffset[slot] = 0;
  return true;
}

bool CHtmMeasure::FormatAnalogValue(int slot, int index, std::string& text) {
  const stTraceArea& area = *GetModeTraceArea(kModeHistorical);
  if (slot < 0 || slot >= kAnalogCount || index < 0 || index >= area.count || area.data[slot] == nullptr) return false;
  return FormatValue(slot, area.data[slot][index], text);
}

bool CHtmMeasure::FormatLevelValue(int slot, float value, std::string& text) { return FormatValue(slot, value, text); }

bool CHtmMeasure::FormatDigitalValue(int channel, int index, std::string& text) {
  if (index < 0 || index >= GetDigitalArea1(kModeHistorical)->count) return false;
  text = Services().Text(GetDigitalLaneByte(kModeHistorical, channel, index) == 1 ? kTextHtmDigitalOn
                                                                                  : kTextHtmDigitalOff);
  return true;
}

MeasuredValues CHtmMeasure::AtTime(int p, int show, int32_t xA, int32_t xB) {
  MeasuredValues m;
  const uint32_t n = GetTraceSampleCount(kModeHistorical);
  const int ms = GetSamplingMs(kModeHistorical);
  if (n == 0) {
    m.cursorValue = "0";
    return m;
  }
  if (p < 0 || static_cast<uint32_t>(p) >= n) return m;
  m.shown = true;
  if (show == kShowA) m.positionA = std::to_string(p * ms);
  if (show == kShowB) m.positionB = std::to_string(p * ms);
  if (show == kShowBoth) {
    m.positionA = std::to_string(xA);
    m.positionB = std::to_string(xB);
    m.distance = std::to_string(xB - xA);
  }
  const int indexA = show == kShowBoth ? xA / std::max(ms, 1) : p;
  const int indexB = show == kShowBoth ? xB / std::max(ms, 1) : p;
  const stWaveSetting& s = *GetWaveSetting(kModeHistorical);
  const int analog = std::clamp<int>(s.nAnalogCh, 0, kAnalogCount);
  for (int i = 0; i < analog; ++i) {
    if (show != kShowB) FormatAnalogValue(i, indexA, m.a[i]);
    if (show != kShowA) FormatAnalogValue(i, indexB, m.b[i]);
    if (show == kShowBoth && !m.a[i].empty() && !m.b[i].empty()) m.diff[i] = DifferenceText(m.a[i], m.b[i]);
  }
  const int digital = std::clamp<int>(s.nDigitalCh, 0, kSlotCount - analog);
  for (int j = 0; j < digital; ++j) {
    if (show != kShowB) FormatDigitalValue(j, indexA, m.a[analog + j]);
    if (show != kShowA) FormatDigitalValue(j, indexB, m.b[analog + j]);
  }
  m.cursorValue = std::to_string(p * ms);
  return m;
}

MeasuredValues CHtmMeasure::AtLevel(int p, int limit, int show, const Levels& l) {
  MeasuredValues m;
  if (GetTraceSampleCount(kModeHistorical) == 0) {
    m.cursorValue = "0";
    return m;
  }
  if (p >= limit) return m;
  m.shown = true;
  const stWaveSetting& s = *GetWaveSetting(kModeHistorical);
  const int analog = std::clamp<int>(s.nAnalogCh, 0, kAnalogCount);
  auto inRange = [&](int i, float v) { return v <= l.max[i] && v >= l.min[i]; };
  for (int i = 0; i < analog; ++i) {
    if (show != kShowB) {
      if (inRange(i, l.a[i])) FormatLevelValue(i, l.a[i], m.a[i]);
      else m.a[i] = kOver;
    }
    if (show != kShowA) {
      if (inRange(i, l.b[i])) FormatLevelValue(i, l.b[i], m.b[i]);
      else m.b[i] = kOver;
    }
    if (show == kShowBoth) {
      if (inRange(i, l.a[i]) && inRange(i, l.b[i])) FormatLevelValue(i, l.b[i] - l.a[i], m.diff[i]);
      else m.diff[i] = kOver;
    }
  }
  m.cursorValue = std::to_string(p);
  return m;
}

}  // namespace trace
