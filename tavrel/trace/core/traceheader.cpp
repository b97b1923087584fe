#include "trace/core/traceheader.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>

#include "paths.h"
#include "textformat.h"
#include "trace/core/choicelist.h"
#include "trace/core/cursormeasure.h"
#include "trace/core/graphdisplay.h"
#include "trace/core/tracefile.h"
#include "trace/core/tracesetting.h"
#include "trace/core/tracesheetowner.h"
#include "trace/core/traceids.h"
#include "trace/core/traceservices.h"
#include "trace/core/tracestore.h"
#include "trace/core/waveprintlayout.h"

namespace trace {
namespace {

enum class Width { I16, U8, I32, U32, F32, F64, Decimals };

// The replacement of a held field: the nearest value of its range, or a
// value of its own (a slot kind that cannot be told is empty).
constexpr double kNearest = NAN;

struct Range {
  uint32_t name;
  size_t offset;  // in stTraceInfo
  Width width;
  int count;      // elements; 1 for a field of the whole trace
  double low;
  double high;
  bool refuses;
  double replacement = kNearest;
  // The range of one element, where it depends on the header.
  std::function<void(int element, double* low, double* high)> rangeOf = {};
  // A field that follows from others: the values it may hold, and the one
  // it is held to.
  std::function<bool(int element, double value)> allows = {};
  std::function<double(int element)> heldTo = {};
  // A field whose hold takes more with it than its own value.
  std::function<void(stTraceInfo& header, int element)> hold = {};
};

constexpr size_t Wave(size_t offsetInWave) { return kTraceInfoWaveOffset + offsetInWave; }

constexpr size_t WidthBytes(Width w) {
  switch (w) {
    case Width::I16: return 2;
    case Width::U8: return 1;
    case Width::I32: return 4;
    case Width::U32: return 4;
    case Width::F32: return 4;
    case Width::F64: return 8;
    case Width::Decimals: return 2;
  }
  return 0;
}

// A field of the packed header, copied out: it may lie at any address.
template <typename T>
T LoadAt(const char* at) {
  T v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

double Read(const stTraceInfo& header, const Range& r, int k) {
  const char* at = reinterpret_cast<const char*>(&header) + r.offset + static_cast<size_t>(k) * WidthBytes(r.width);
  switch (r.width) {
    case Width::I16: return LoadAt<int16_t>(at);
    case Width::U8: return static_cast<uint8_t>(*at);
    case Width::I32: return LoadAt<int32_t>(at);
    case Width::U32: return LoadAt<uint32_t>(at);
    case Width::F32: return LoadAt<float>(at);
    case Width::F64: return LoadAt<double>(at);
    case Width::Decimals: return LoadAt<uint16_t>(at) & kFormatDecimalsMask;
  }
  return 0;
}

// Fields of the settings alone: the trace's head is never held.
void Write(stTraceInfo& header, const Range& r, int k, double value) {
  char* at = reinterpret_cast<char*>(&header) + r.offset + static_cast<size_t>(k) * WidthBytes(r.width);
  if (r.width == Width::I16) {
    const auto v = static_cast<int16_t>(value);
    std::memcpy(at, &v, sizeof v);
  } else if (r.width == Width::U8) {
    *at = static_cast<char>(static_cast<uint8_t>(value));
  } else if (r.width == Width::I32) {
    const auto v = static_cast<int32_t>(value);
    std::memcpy(at, &v, sizeof v);
  } else if (r.width == Width::U32) {
    const auto v = static_cast<uint32_t>(value);
    std::memcpy(at, &v, sizeof v);
  } else if (r.width == Width::F32) {
    const auto v = static_cast<float>(value);
    std::memcpy(at, &v, sizeof v);
  }
}

std::string FieldValueText(const Range& r, double value) {
  if (r.width == Width::F32 || r.width == Width::F64) return platform::Format("%g", value);
  return platform::Format("%.0f", value);
}

double SignalHigh(const stTraceInfo& header, int slot) {
  return header.stWave.nChKind[slot] == kSlotDigital ? kHighestBitPosition : kSignalPositions - 1;
}

bool AnalogSlotInUse(const stWaveSetting& w, int slot) {
  return slot < std::clamp<int>(w.nAnalogCh, 0, kAnalogCount) && w.nChKind[slot] == kSlotAnalog;
}

// What the settings sheet makes of each analog slot in use, as this
// installation defines its signal: the trigger levels it offers, the level
// and percent it shows for one, and the gains a conversion of its table
// gives. Any other slot, or one whose signal the installation lacks, takes
// whatever a conversion gives.
class SlotScales {
 public:
  SlotScales(int mode, const stTraceInfo& header) : header_(header) {
    // Copied: the header is packed, its maxima may lie unaligned.
    std::memcpy(driveMax_, header.dHistMax, sizeof driveMax_);
    const stWaveSetting& w = header.stWave;
    for (int slot = 0; slot < kAnalogCount; ++slot) {
      if (!AnalogSlotInUse(w, slot)) continue;
      // Read once, and only for a trace with an analog slot.
      if (!tables_) {
        tables_ = std::make_unique<Tables>();
        setting_.ReadAnalogSignals(mode, tables_->analog);
      }
      const stAnalogSignalDef* table = tables_->analog[SlotTableType(w, slot)];
      mostGain_[slot] = MostGain(table, slot);
      double lowest = 0;
      double highest = 0;
      if (!SignalLevelRange(table, w.bySignalSel[slot], &lowest, &highest)) continue;
      low_[slot] = std::min(lowest, highest);
      high_[slot] = std::max(lowest, highest);
      table_[slot] = table;
      signal_[slot] = setting_.GetSignalByListIndex(table, w.bySignalSel[slot], nullptr);
    }
  }
  void LevelRange(int slot, double* low, double* high) const {
    *low = low_[slot];
    *high = high_[slot];
  }
  void GainRange(int slot, double*, double* high) const { *high = mostGain_[slot]; }
  // The sheet's own levels come out of a conversion, a hair either side.
  bool Allows(int slot, double level) const {
    return std::isfinite(level) && level >= low_[slot] - Slack(low_[slot]) && level <= high_[slot] + Slack(high_[slot]);
  }
  // The level as the sheet shows it, and so saves it and sends it to the
  // drive: in the signal's own precision. A level the sheet cannot show
  // (outside its signal's range, which refuses the file, or a signal
  // without a decimal figure) stays as it is.
  double Shown(int slot, double level) {
    if (table_[slot] == nullptr || !Allows(slot, level)) return level;
    ValueText text;
    setting_.FormatSignalValue(table_[slot], driveMax_, slot, level, signal_[slot], &text);
    if (text.text.empty() || CTraceSetting::IsHexFlag(text.flags) != 0) return level;
    char* end = nullptr;
    const double shown = std::strtod(text.text.c_str(), &end);
    return end != text.text.c_str() && std::isfinite(shown) ? shown : level;
  }
  // As the header keeps it: a float.
  bool ShowsAsItIs(int slot, double level) {
    return !Allows(slot, level) || static_cast<float>(Shown(slot, level)) == static_cast<float>(level);
  }
  // The percent the sheet shows beside a level, against the full scale its
  // range selection names; the percent itself where the sheet cannot tell.
  double PercentOf(int slot, double level, double percent) {
    const stAnalogSignalDef* table = table_[slot];
    if (table == nullptr || !Allows(slot, level)) return percent;
    TextChoiceList fullScale;
    uint16_t flags = 0;
    setting_.FillLevelList(fullScale, table, driveMax_, slot, signal_[slot], &flags);
    fullScale.Select(header_.stWave.nRangeSel[slot]);
    if (fullScale.Selection() < 0) return percent;
    const bool sign = signal_[slot] >= 0 && signal_[slot] < kAnalogSignals && table[signal_[slot]].nSign == 1;
    const auto full = static_cast<float>(CTraceSetting::GetComboNumber(fullScale, CTraceSetting::IsHexFlag(flags) != 0));
    return setting_.ValueToPercent(table, driveMax_, slot, Shown(slot, level), signal_[slot], true, full,
                                   sign ? -kPercentRange : 0, kPercentRange);
  }

 private:
  static double Slack(double bound) { return 1e-6 * std::max(1.0, std::fabs(bound)); }
  // The largest gain a readout of the slot writes: its table's largest
  // conversion factor, kept as a float.
  double MostGain(const stAnalogSignalDef* table, int slot) {
    double most = 0;
    for (int i = 0; i < kAnalogSignals; ++i) {
      if (!CTraceSetting::IsListed(table[i])) continue;
      SignalInfo info;
      if (setting_.GetSignalInfo(table, ChannelScalingMaximum(header_, slot), table[i].byIndex, &info) == 0) continue;
      const double factor = ParseConversion(info.formula).factor;
      if (std::isfinite(factor)) most = std::max(most, factor);
    }
    return most > 0 ? most + Slack(most) : kMostFigure;
  }

  const stTraceInfo& header_;
  double driveMax_[kAnalogCount] = {};
  CTraceSetting setting_;
  struct Tables {
    AnalogSignalTable analog{};
  };
  std::unique_ptr<Tables> tables_;
  const stAnalogSignalDef* table_[kAnalogCount] = {};
  int signal_[kAnalogCount] = {};
  double low_[kAnalogCount] = {-kMostFigure, -kMostFigure, -kMostFigure, -kMostFigure};
  double high_[kAnalogCount] = {kMostFigure, kMostFigure, kMostFigure, kMostFigure};
  double mostGain_[kAnalogCount] = {kMostFigure, kMostFigure, kMostFigure, kMostFigure};
};

// The trigger level in display units is the whole level, as the sheet
// shows it, of an analog channel that takes part in the trigger, the last
// one as the trace was taken, or 0: none, or a signal the window could not
// name.
double LevelDisplayHeld(const stTraceInfo& header, SlotScales& scales) {
  const stWaveSetting& w = header.stWave;
  double level = 0;
  for (int s = 0; s < std::min<int>(w.nAnalogCh, kAnalogCount); ++s)
    if (w.nTrgOn[s] != 0) level = WholeLevel(scales.Shown(s, w.fTrgLevelValue[s]));
  return level;
}

bool LevelDisplayAllowed(const stTraceInfo& header, SlotScales& scales, double value) {
  const stWaveSetting& w = header.stWave;
  if (value == 0) return true;
  for (int s = 0; s < std::min<int>(w.nAnalogCh, kAnalogCount); ++s)
    if (w.nTrgOn[s] != 0 && value == WholeLevel(scales.Shown(s, w.fTrgLevelValue[s]))) return true;
  return false;
}

// A real-time trace saved by earlier versions from its shown span could
// keep a trigger that lies outside the samples saved: such a trace holds
// no trigger.
void DropTrigger(stTraceInfo& header, int) {
  header.nTrgFound = 0;
  header.nTrgPos = 0;
}

std::vector<Range> Ranges(int mode, const stTraceInfo& header) {
  const auto scales = std::make_shared<SlotScales>(mode, header);
  const stWaveSetting& wave = header.stWave;
  const double highestSpan = (IsRealTime(mode) ? kRealSpanCount : kHistSpanCount) - 1;
  std::vector<Range> r = {
      // What the samples mean.
      {kTextFieldSamplingIndex, Wave(offsetof(stWaveSetting, nSamplingIdx)), Width::I16, 1, 0, kSamplingIndexes - 1,
       true, static_cast<double>(FallbackSamplingIndex(mode))},
      // A conversion scales, never turns a signal over, and none scales
      // beyond the largest factor of the channel's table; the readouts
      // write no offset.
      {kTextFieldGain, offsetof(stTraceInfo, fGain), Width::F32, kAnalogCount, 0, kMostFigure, true, kNearest,
       [scales](int slot, double* low, double* high) { scales->GainRange(slot, low, high); }},
      {kTextFieldOffset, offsetof(stTraceInfo, fOffset), Width::F32, kAnalogCount, 0, 0, true},
      {kTextFieldDecimals, offsetof(stTraceInfo, nFormat), Width::Decimals, kAnalogCount, 0, kMostDecimals, true},
      {kTextFieldDriveMax, offsetof(stTraceInfo, dHistMax), Width::F64, kAnalogCount, 0, kMostDriveMax, true},
      {kTextFieldLevel, Wave(offsetof(stWaveSetting, fTrgLevelValue)), Width::F32, kAnalogCount, -kMostFigure,
       kMostFigure, true, kNearest,
       [scales](int slot, double* low, double* high) { scales->LevelRange(slot, low, high); },
       [scales](int slot, double level) { return scales->Allows(slot, level); }},
      {kTextFieldLevelPercent, Wave(offsetof(stWaveSetting, nTrgLevel)), Width::I16, kAnalogCount, -kPercentRange,
       kPercentRange, true},
      // The level is what the sheet shows, saves and sends the drive; its
      // percent and its display follow it, a word naming the field that
      // disagreed with it and what it held.
      {kTextFieldLevel, Wave(offsetof(stWaveSetting, fTrgLevelValue)), Width::F32, kAnalogCount, -kMostFigure,
       kMostFigure, false, kNearest, {},
       [scales](int slot, double level) { return scales->ShowsAsItIs(slot, level); },
       [scales, &wave](int slot) { return scales->Shown(slot, wave.fTrgLevelValue[slot]); }},
      {kTextFieldLevelPercent, Wave(offsetof(stWaveSetting, nTrgLevel)), Width::I16, kAnalogCount, -kPercentRange,
       kPercentRange, false, kNearest, {},
       [scales, &wave](int slot, double percent) {
         return scales->PercentOf(slot, wave.fTrgLevelValue[slot], percent) == percent;
       },
       [scales, &wave](int slot) {
         return scales->PercentOf(slot, wave.fTrgLevelValue[slot], wave.nTrgLevel[slot]);
       }},
      // How it is shown, and the next trace taken.
      {kTextFieldSpanIndex, Wave(offsetof(stWaveSetting, nSpanIdx)), Width::I16, 1, 0, highestSpan, false,
       kFallbackSpanIndex},
      {kTextFieldZoom, Wave(offsetof(stWaveSetting, nZoom)), Width::I16, kSlotCount, 0, kZoomMax - 1, false},
      {kTextFieldPosition, Wave(offsetof(stWaveSetting, nYPos)), Width::I16, kSlotCount, 0, kPrintGraphMaxHeight,
       false},
      {kTextFieldReduction, Wave(offsetof(stWaveSetting, nYReduce)), Width::I16, kSlotCount, 0, kReduceMax, false},
      {kTextFieldKind, Wave(offsetof(stWaveSetting, nChKind)), Width::I16, kSlotCount, kSlotEmpty, kSlotDigital, false,
       kSlotEmpty},
      // 0 is a slot without a station (its lists fall back to type 0).
      {kTextFieldConnection, Wave(offsetof(stWaveSetting, nConnNo)), Width::I16, kSlotCount, 0, kConnectionSlots,
       false, 1},
      {kTextFieldInverterType, Wave(offsetof(stWaveSetting, nInvType)), Width::I16, kSlotCount, 0, kInverterTypes - 1,
       false, 0},
      {kTextFieldCondition, Wave(offsetof(stWaveSetting, nTrgCond)), Width::I16, kSlotCount, 0, kHighestCondition,
       false, 0},
      {kTextFieldSignal, Wave(offsetof(stWaveSetting, bySignalSel)), Width::U8, kSlotCount, 0, kSignalPositions - 1,
       false, 0, [&header](int slot, double*, double* high) { *high = SignalHigh(header, slot); }},
      {kTextFieldFileNumber, Wave(offsetof(stWaveSetting, byFileNo)), Width::U8, kSlotCount, 0, kHighestBitPosition,
       false, 0},
      {kTextFieldBitPosition, Wave(offsetof(stWaveSetting, byBitPos)), Width::U8, kSlotCount, 0, kHighestBitPosition,
       false, 0},
      {kTextFieldFunction, Wave(offsetof(stWaveSetting, nChFunc)), Width::I16, kAnalogCount, 0, kHighestFunction,
       false, 0},
      {kTextFieldFilter, Wave(offsetof(stWaveSetting, nFilter)), Width::I16, kAnalogCount, 0, kHighestFilter, false,
       0},
      {kTextFieldRangeSelection, Wave(offsetof(stWaveSetting, nRangeSel)), Width::I16, kAnalogCount, -1,
       kRangeChoices - 1, false},
      {kTextFieldLevelDisplay, Wave(offsetof(stWaveSetting, nTrgLevelDisp)), Width::I16, 1, INT16_MIN, INT16_MAX,
       false, kNearest, {},
       [&header, scales](int, double value) { return LevelDisplayAllowed(header, *scales, value); },
       [&header, scales](int) { return LevelDisplayHeld(header, *scales); }},
  };
  const stWaveSetting& w = header.stWave;
  const bool polled = IsRealTime(mode) && w.nRealMethod == 0;
  const double samples = header.nSampleCount;
  // No more samples before the trigger than the trace holds, as its
  // settings page allows. The settings files do not say how many that is.
  if (header.nCapacity > 0)
    r.push_back({kTextFieldPreTrigger, Wave(offsetof(stWaveSetting, nPreTrigger)), Width::I16, 1, 0,
                 static_cast<double>(header.nCapacity) - 1, false});
  if (IsRealTime(mode)) {
    // 1 saves one span from the first sample shown; anything else saves
    // the whole trace, as 0 does.
    r.push_back({kTextFieldRecordMode, Wave(offsetof(stWaveSetting, nRecMode)), Width::I16, 1, 0, 1, false, 0});
    // The first sample the window showed: one of the trace's.
    const int sampling = SamplingMsOfIndex(w.nSamplingIdx);
    const double period = polled && header.nSampleMs > 0 ? header.nSampleMs : std::max(sampling, 1);
    r.push_back({kTextFieldViewStart, offsetof(stTraceInfo, nViewStartMs), Width::U32, 1, 0,
                 std::max(samples - 1, 0.0) * period, false});
  } else {
    r.push_back({kTextFieldTraceOption, Wave(offsetof(stWaveSetting, nHistOption)), Width::I16, 1, 0, 1, false, 0});
    // The drive's trace memory the samples were read from; 0 or less names
    // the default one.
    r.insert(r.begin() + 1, {kTextFieldCapacity, offsetof(stTraceInfo, nCapacity), Width::I32, 1, INT32_MIN,
                             kMaxHistCapacity, true});
  }
  // The trigger's place among the samples, where the graph marks it and
  // the CSV export names it.
  if (header.nTrgFound != 0 && samples > 0) {
    const Range trigger{kTextFieldTriggerPosition, offsetof(stTraceInfo, nTrgPos), Width::U32, 1, 0, samples - 1,
                        !IsRealTime(mode)};
    if (IsRealTime(mode)) {
      r.push_back(trigger);
      r.back().hold = DropTrigger;
    } else {
      r.insert(r.begin() + 1, trigger);
    }
  }
  // The analog channel that fired the trigger, where the graph marks it;
  // 0 for a digital trigger.
  r.push_back({kTextFieldTriggerChannel, offsetof(stTraceInfo, nTrgAnCh), Width::I16, 1, 0,
               static_cast<double>(std::clamp<int>(w.nAnalogCh, 0, kAnalogCount)), false, 0});
  // A polled real-time trace's period is the one its link kept, which only
  // its header holds: never shorter than the sampling it was asked for.
  // Any other trace's follows from its sampling index, and a trace without
  // samples has nothing to time.
  if (polled && samples > 0)
    r.insert(r.begin() + 1, {kTextFieldSamplingPeriod, offsetof(stTraceInfo, nSampleMs), Width::I16, 1,
                             static_cast<double>(std::max(SamplingMsOfIndex(w.nSamplingIdx), 1)), INT16_MAX, true});
  return r;
}

bool Within(double value, double low, double high) { return std::isfinite(value) && value >= low && value <= high; }

template <class Visit>
void ForEachOutOfRange(int mode, const stTraceInfo& header, Visit visit) {
  for (const Range& r : Ranges(mode, header)) {
    for (int k = 0; k < r.count; ++k) {
      double low = r.low;
      double high = r.high;
      if (r.rangeOf) r.rangeOf(k, &low, &high);
      const double value = Read(header, r, k);
      const bool allowed = r.allows ? r.allows(k, value) : Within(value, low, high);
      if (!allowed) visit(r, k, value, low, high);
    }
  }
}

}  // namespace

std::vector<HeaderField> FieldsOutOfRange(int mode, const stTraceInfo& header) {
  std::vector<HeaderField> fields;
  ForEachOutOfRange(mode, header, [&](const Range& r, int k, double value, double, double) {
    fields.push_back({r.name, r.count > 1 ? k + 1 : 0, FieldValueText(r, value), r.refuses});
  });
  std::stable_partition(fields.begin(), fields.end(), [](const HeaderField& f) { return f.refuses; });
  return fields;
}

bool RefusesFile(const std::vector<HeaderField>& fields) {
  return std::any_of(fields.begin(), fields.end(), [](const HeaderField& f) { return f.refuses; });
}

namespace {

// everyField: the refusing fields of the settings too (a settings file has
// no samples to be wrong about).
void Hold(int mode, stTraceInfo& header, bool everyField) {
  // Terminated texts first: every later reader takes them as C strings.
  stWaveSetting& s = header.stWave;
  s.szTrgLevelUnit[sizeof s.szTrgLevelUnit - 1] = '\0';
  for (auto& name : s.szChName) name[sizeof name - 1] = '\0';
  for (auto& text : s.szStationText) text[sizeof text - 1] = '\0';
  // The slot kinds before the signals, whose range follows the kind.
  for (int pass = 0; pass < 2; ++pass) {
    ForEachOutOfRange(mode, header, [&](const Range& r, int k, double value, double low, double high) {
      const bool inWave = r.offset >= kTraceInfoWaveOffset;
      if ((r.refuses && !(everyField && inWave)) || (pass == 0) != (r.name == kTextFieldKind)) return;
      if (r.hold) {
        r.hold(header, k);
        return;
      }
      const double nearest = std::clamp(std::isnan(value) ? 0.0 : value, low, high);
      Write(header, r, k, r.heldTo ? r.heldTo(k) : std::isnan(r.replacement) ? nearest : r.replacement);
    });
  }
}

}  // namespace

void HoldToRanges(int mode, stTraceInfo& header) { Hold(mode, header, false); }

void HoldToRanges(int mode, stWaveSetting& setting) {
  stTraceInfo header{};
  header.stWave = setting;
  Hold(mode, header, true);
  setting = header.stWave;
}

std::string FieldListText(const std::vector<HeaderField>& fields) {
  TraceServices& s = Services();
  std::string list;
  for (const HeaderField& f : fields) {
    if (!list.empty()) list += ", ";
    const std::string name = s.Text(f.name);
    list += f.channel > 0
                ? platform::CheckedFormat(s.Text(kTextFieldOfChannel), "%s of channel %d (%s)", "sds", name.c_str(),
                                          f.channel, f.value.c_str())
                : platform::CheckedFormat(s.Text(kTextFieldOfTrace), "%s (%s)", "ss", name.c_str(), f.value.c_str());
  }
  return list;
}

std::string FieldsOutOfRangeText(const std::string& path, const std::vector<HeaderField>& fields) {
  const bool refused = RefusesFile(fields);
  std::vector<HeaderField> told;
  std::copy_if(fields.begin(), fields.end(), std::back_inserter(told),
               [&](const HeaderField& f) { return f.refuses == refused; });
  const uint32_t id = refused ? kTextFieldsRefused : kTextFieldsHeld;
  const std::string file = platform::FileNameOf(path);
  return platform::CheckedFormat(Services().Text(id), "%s: %s", "ss", file.c_str(), FieldListText(told).c_str());
}

void TellFieldsOutOfRange(const std::string& path, const std::vector<HeaderField>& fields) {
  if (fields.empty()) return;
  Tell(RefusesFile(fields) ? kTextFieldsRefused : kTextFieldsHeld, FieldsOutOfRangeText(path, fields));
}

}  // namespace trace
