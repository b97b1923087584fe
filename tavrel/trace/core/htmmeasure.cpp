/*
 * Formats the historical trace's values for the cursor measurement page and builds the rows it
 * shows. AtTime and AtLevel clamp the wave setting's channel counts into a cursor state and pass
 * it to the shared measuring routines, with callbacks that come back into FormatAnalogValue,
 * FormatDigitalValue or FormatLevelValue per row. Shown copies their texts into the page's record.
 * Analog formatting finds the slot's signal through SlotSignal and parses its conversion. Each
 * analog value formatted also rewrites that slot's format, gain and offset in the historical trace
 * info.
 */
#include "trace/core/htmmeasure.h"

#include <algorithm>

#include "textformat.h"
#include "trace/core/cursormeasure.h"
#include "trace/core/traceids.h"
#include "trace/core/traceservices.h"
#include "trace/core/tracestore.h"

namespace trace {

// Resolves the slot's signal: a negative inverter type falls back to table 0, the list index picks
// the signal, and the channel's scaling maximum from the historical trace info goes to
// GetSignalInfo. False for slots outside 0..kAnalogCount-1 or when GetSignalInfo returns 0.
bool CHtmMeasure::SlotSignal(int slot, SignalInfo& info) {
  const stWaveSetting& s = *GetWaveSetting(kModeHistorical);
  if (slot < 0 || slot >= kAnalogCount) return false;
  const stAnalogSignalDef* table = owner_.AnalogTable(std::max<int>(s.nInvType[slot], 0));
  const int signal = setting_.GetSignalByListIndex(table, s.bySignalSel[slot], nullptr);
  return setting_.GetSignalInfo(table, ChannelScalingMaximum(*GetTraceInfo(kModeHistorical), slot), signal, &info) !=
         0;
}

bool CHtmMeasure::FormatValue(int slot, double raw, std::string& text) {
  SignalInfo info;
  if (!SlotSignal(slot, info)) return false;
  const Conversion c = ParseConversion(info.formula);
  text = ConvertedText(c, info.sign != 0, raw);
  stTraceInfo& trace = *GetTraceInfo(kModeHistorical);
  // Format word: the decimals in the low bits with kFormatSigned OR'd in for a signed signal, e.g.
  // 2 decimals and signed give 2 | kFormatSigned; with no decimals only the sign flag remains.
  trace.nFormat[slot] = c.decimals >= 1 ? static_cast<uint16_t>(c.decimals | (info.sign != 0 ? kFormatSigned : 0))
                                        : static_cast<uint16_t>(info.sign != 0 ? kFormatSigned : 0);
  // Gain takes the conversion factor and the offset is reset, so the trace info converts raw
  // samples the way the text just produced did.
  trace.fGain[slot] = static_cast<float>(c.factor);
  trace.fOffset[slot] = 0;
  return true;
}

bool CHtmMeasure::FormatAnalogValue(int slot, int index, std::string& text) {
  const stTraceArea& area = *GetModeTraceArea(kModeHistorical);
  // Slot, sample index and the slot's buffer are all checked first; on any failure text is left
  // untouched.
  if (slot < 0 || slot >= kAnalogCount || index < 0 || index >= area.count || area.data[slot] == nullptr) return false;
  return FormatValue(slot, area.data[slot][index], text);
}

// Level values take the same path as samples, widened to double.
bool CHtmMeasure::FormatLevelValue(int slot, float value, std::string& text) { return FormatValue(slot, value, text); }

bool CHtmMeasure::FormatDigitalValue(int channel, int index, std::string& text) {
  // Only the index is checked, against the first digital area's count.
  if (index < 0 || index >= GetDigitalArea1(kModeHistorical)->count) return false;
  // A lane byte of exactly 1 shows the "on" text; any other value shows "off".
  text = Services().Text(GetDigitalLaneByte(kModeHistorical, channel, index) == 1 ? kTextDigitalOn
                                                                                  : kTextDigitalOff);
  return true;
}

namespace {
// Copies every one of the kSlotCount rows, whatever the channel counts; the shown flag and cursor
// value come from the caller.
MeasuredValues Shown(const MeasuredTexts& t, bool shown, std::string cursorValue) {
  MeasuredValues m;
  m.shown = shown;
  m.positionA = t.positionA;
  m.positionB = t.positionB;
  m.distance = t.distance;
  for (int i = 0; i < kSlotCount; ++i) {
    m.a[i] = t.rows[i].a;
    m.b[i] = t.rows[i].b;
    m.diff[i] = t.rows[i].diff;
  }
  m.cursorValue = std::move(cursorValue);
  return m;
}
}  // namespace

MeasuredValues CHtmMeasure::AtTime(int p, int show, int32_t xA, int32_t xB) {
  const uint32_t n = GetTraceSampleCount(kModeHistorical);
  const int ms = GetSamplingMs(kModeHistorical);
  MeasuredTexts texts;
  // With no samples the page gets empty rows, not shown, and cursor value "0".
  if (n == 0) return Shown(texts, false, "0");
  const stWaveSetting& s = *GetWaveSetting(kModeHistorical);
  TimeCursorState state;
  state.choice = show;
  // The state gets a non-negative position, but a negative p still ends as not shown: the || below
  // skips MeasureTimeCursors and returns with an empty cursor value.
  state.position = static_cast<uint32_t>(std::max(p, 0));
  state.sampleCount = n;
  state.sampleMs = std::max(ms, 1);
  state.timeA = xA;
  state.timeB = xB;
  // Analog is held to 0..kAnalogCount and digital to the slots left over, so their sum never
  // exceeds kSlotCount; e.g. 3 analog channels leave at most kSlotCount - 3 digital.
  state.analogCount = std::clamp<int>(s.nAnalogCh, 0, kAnalogCount);
  state.digitalCount = std::clamp<int>(s.nDigitalCh, 0, kSlotCount - state.analogCount);
  if (p < 0 || !MeasureTimeCursors(
                   state,
                   [this](int slot, uint32_t index, std::string* t) {
                     return FormatAnalogValue(slot, static_cast<int>(index), *t);
                   },
                   [this](int channel, uint32_t index, std::string* t) {
                     return FormatDigitalValue(channel, static_cast<int>(index), *t);
                   },
                   &texts))
    return Shown(texts, false, "");
  // The cursor value is the cursor's time in ms from the unclamped sampling time, e.g. p 250 at 2
  // ms gives "500".
  return Shown(texts, true, std::to_string(p * ms));
}

MeasuredValues CHtmMeasure::AtLevel(int p, int limit, int show, const Levels& l) {
  MeasuredTexts texts;
  if (GetTraceSampleCount(kModeHistorical) == 0) return Shown(texts, false, "0");
  const stWaveSetting& s = *GetWaveSetting(kModeHistorical);
  LevelCursorState state;
  state.choice = show;
  state.position = p;
  state.positionLimit = limit;
  state.analogCount = std::clamp<int>(s.nAnalogCh, 0, kAnalogCount);
  // All kAnalogCount levels and data ranges are copied whatever analogCount is; the measuring
  // routine gets analogCount to limit itself.
  for (int i = 0; i < kAnalogCount; ++i) {
    state.levelA[i] = l.a[i];
    state.levelB[i] = l.b[i];
    state.dataMax[i] = l.max[i];
    state.dataMin[i] = l.min[i];
  }
  if (!MeasureLevelCursors(
          state,
          [this](int slot, double level, std::string* t) {
            return FormatLevelValue(slot, static_cast<float>(level), *t);
          },
          &texts))
    return Shown(texts, false, "");
  // Here the cursor value is the level bar position itself, not a time.
  return Shown(texts, true, std::to_string(p));
}

}  // namespace trace
