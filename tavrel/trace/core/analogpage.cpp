/*
 * Builds the state of one channel slot's page from the working copy of the wave settings, answers
 * the page's control events, and writes the page back into the working copy. Refresh has to run
 * before any handler, because it sets method_, table_, digital_, signal_, levelValue_ and flags_,
 * and every later step reads them. TakeActivation records the trigger flags seen when the page was
 * activated, so Refresh can decide whether this slot's own trigger is offered. The trigger level
 * is kept in two forms: a whole percent on the slider and levelValue_ in the signal's units. Each
 * handler keeps the two in step through CTraceSetting's conversions.
 */
#include "trace/core/analogpage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "textformat.h"
#include "trace/core/digitalpage.h"
#include "trace/core/traceids.h"
#include "trace/core/traceservices.h"

namespace trace {
namespace {

// 16011.. / 11583..: none, low level, high level, rising edge, falling edge.
constexpr int kDigitalConditions[] = {0, 3, 4, 1, 2};
// The slider spans 0..100 for an unsigned signal and -100..100 for a signed one.
constexpr int kPercentMax = 100;
// A typed value closer than this to the current level counts as unchanged.
constexpr double kSameValue = 0.001;

}  // namespace

// Maps a button index to its trigger condition, and gives 0 for any index outside the table; for
// example, button 3 gives condition 1.
int DigitalConditionOfButton(int button) {
  return button >= 0 && button < static_cast<int>(std::size(kDigitalConditions)) ? kDigitalConditions[button] : 0;
}

// Inverse of DigitalConditionOfButton: condition 2 gives button 4, and an unknown condition falls
// back to button 0.
int DigitalButtonOfCondition(int condition) {
  for (int b = 0; b < static_cast<int>(std::size(kDigitalConditions)); ++b)
    if (kDigitalConditions[b] == condition) return b;
  return 0;
}

const stAnalogSignalDef* AnalogPageModel::Table(const stWaveSetting& work) const {
  return owner_.AnalogTable(SlotTableType(work, slot_));
}

// The working copy stores the absolute filter index, while the page shows an entry relative to the
// mode's first filter; Refresh subtracts this value and Save adds it back.
int AnalogPageModel::FirstFilter() const { return IsRealTime(Mode()) ? kRealFirstFilter : kHistFirstFilter; }

// Checks the table and the index before reading nSign, so it gives false before Refresh has run or
// for an out-of-range signal.
bool AnalogPageModel::SignedSignal() const {
  return table_ != nullptr && signal_ >= 0 && signal_ < kAnalogSignals && table_[signal_].nSign == 1;
}

void AnalogPageModel::TakeActivation(const stWaveSetting& work) {
  analogAtActivation_ = work.nAnalogCh;
  digitalAtActivation_ = work.nDigitalCh;
  // Copied as bytes: the record is packed, so its array may lie unaligned.
  static_assert(sizeof triggerAtActivation_ == sizeof work.nTrgOn);
  std::memcpy(triggerAtActivation_, work.nTrgOn, sizeof triggerAtActivation_);
}

// A signed signal gets -100..100 with "-100" at the bottom; any other signal gets 0..100.
void AnalogPageModel::SetSliderRange(AnalogControls& c) const {
  const bool sign = SignedSignal();
  c.sliderMin = sign ? -kPercentMax : 0;
  c.sliderMax = kPercentMax;
  c.bottomText = sign ? "-100" : "0";
}

// The slider position runs opposite to the percent: unsigned 30 % gives position 70, and signed 30
// % gives position -30. LevelFromSlider and SliderMoved reverse this mapping.
void AnalogPageModel::ShowPercent(AnalogControls& c, int percent) const {
  c.percent = percent;
  c.sliderPos = SignedSignal() ? -percent : kPercentMax - percent;
}

// Both texts are cleared first, so an invalid signal leaves them empty; each value is cut to at
// most 9 characters.
void AnalogPageModel::ShowScale(AnalogControls& c) {
  c.maxText.clear();
  c.minText.clear();
  if (table_ == nullptr || signal_ < 0 || signal_ >= kAnalogSignals) return;
  ValueText text;
  setting_.FormatSignalValue(table_, owner_.DriveMaxima(), slot_, table_[signal_].fMaxValue, signal_, &text);
  c.maxText = text.text.substr(0, 9);
  setting_.FormatSignalValue(table_, owner_.DriveMaxima(), slot_, table_[signal_].fMinValue, signal_, &text);
  c.minText = text.text.substr(0, 9);
}

// Parses the selected level entry, in hex when the flags_ written by FillLevelList say so.
double AnalogPageModel::FullScale(AnalogLists lists) const {
  return CTraceSetting::GetComboNumber(lists.fullScale, CTraceSetting::IsHexFlag(flags_) != 0);
}

// The order matters here: the tables and method_ come first, and signal_ is set before the slider
// range and percent, because SignedSignal reads it.
AnalogControls AnalogPageModel::Refresh(const stWaveSetting& w, AnalogLists lists) {
  AnalogControls c;
  const int s = slot_;
  // Historical mode always uses method 1, so its analog and digital controls stay enabled.
  method_ = IsRealTime(Mode()) ? w.nRealMethod : 1;
  table_ = Table(w);
  digital_ = &owner_.DigitalTable(SlotTableType(w, s));
  const int kind = w.nChKind[s];
  const bool analog = kind == kSlotAnalog;
  const bool digital = kind == kSlotDigital;
  c.kindText = analog ? kTextKindAnalog : digital ? kTextKindDigital : kTextKindEmpty;
  c.signalEnabled = analog || digital;
  c.blockEnabled = digital;
  c.analogEnabled = analog && method_ != 0;
  c.ownTriggerEnabled = c.analogEnabled;
  c.digitalEnabled = digital && method_ != 0;
  lists.signals.Clear();
  lists.blocks.Clear();
  if (analog) {
    if (owner_.HasStationLink()) {
      // Signals are listed only with a station link, and only those definitions among the first
      // kListedSignals that IsListed accepts.
      for (int i = 0; i < kListedSignals && table_ != nullptr; ++i) {
        const stAnalogSignalDef& def = table_[i];
        if (CTraceSetting::IsListed(def))
          lists.signals.Append(std::string(def.szName, strnlen(def.szName, sizeof def.szName)));
      }
      lists.signals.Select(w.bySignalSel[s]);
    }
    // A stored function outside 0..3 is shown as 0.
    c.function = w.nChFunc[s] >= 0 && w.nChFunc[s] <= 3 ? w.nChFunc[s] : 0;
    c.filterEnabled = c.function == 1 && c.analogEnabled;
    c.filterEntry = w.nFilter[s] - FirstFilter();
    // trigger holds this slot when its trigger flag is set, and -1 otherwise.
    c.trigger = w.nTrgOn[s] != 0 ? s : -1;
  } else if (digital && owner_.HasStationLink()) {
    setting_.FillDigitalCombos(s, lists.blocks, lists.signals, *digital_, w);
  }
  // The signal of the list position shown; with nothing listed, the slot's
  // stored position.
  const int position = lists.signals.Selection() >= 0 ? lists.signals.Selection() : w.bySignalSel[s];
  signal_ = setting_.GetSignalByListIndex(table_, position, nullptr);
  // An analog slot with method 0 keeps the default 0..100 range from AnalogControls.
  if (method_ != 0 || !analog) SetSliderRange(c);
  ShowPercent(c, w.nTrgLevel[s]);
  setting_.FillLevelList(lists.fullScale, table_, owner_.DriveMaxima(), s, signal_, &flags_);
  lists.fullScale.Select(w.nRangeSel[s]);
  // The level is shown as the settings hold it, the one the drive is sent:
  // rebuilt from the whole percent it would move each time the page is shown.
  levelValue_ = w.fTrgLevelValue[s];
  ShowScale(c);
  ShowLevelValue(c);
  // Looks for a trigger on any other analog slot that existed at activation; for example, with 2
  // analog channels, slot 0 shown and slot 1 triggering, the own edge and level are disabled and
  // the edge falls back to 1.
  bool otherTriggers = false;
  for (int k = 0; k < analogAtActivation_ && k < kAnalogCount; ++k)
    if (k != s && triggerAtActivation_[k] != 0) otherTriggers = true;
  if (!otherTriggers && s < analogAtActivation_ && method_ != 0) {
    c.edge = w.nTrgCond[s] == 2 ? 2 : 1;
    c.levelGroupEnabled = w.nTrgOn[s] != 0;
  } else {
    c.edge = 1;
    c.levelGroupEnabled = false;
    c.ownTriggerEnabled = false;
  }
  // The level group is enabled only when the analog settings are enabled too.
  c.levelGroupEnabled = c.levelGroupEnabled && c.analogEnabled;
  if (digital) c.digitalCondition = w.nTrgCond[s];
  return c;
}

// Reverses ShowPercent to get the percent, then converts it with the current full scale and the
// slider's range; PercentToValue writes both levelValue_ and the shown text.
void AnalogPageModel::LevelFromSlider(AnalogControls& c, AnalogLists lists) {
  const bool sign = SignedSignal();
  const int percent = sign ? -c.sliderPos : kPercentMax - c.sliderPos;
  ValueText text;
  levelValue_ = setting_.PercentToValue(table_, owner_.DriveMaxima(), slot_, signal_, true,
                                        static_cast<float>(FullScale(lists)), sign ? -kPercentMax : 0, kPercentMax,
                                        percent, &text);
  c.valueText = text.text;
  c.unitText = text.unit;
}

void AnalogPageModel::ShowLevelValue(AnalogControls& c) {
  ValueText text;
  setting_.FormatSignalValue(table_, owner_.DriveMaxima(), slot_, levelValue_, signal_, &text);
  c.valueText = text.text;
  c.unitText = text.unit;
}

void AnalogPageModel::SliderMoved(AnalogControls& c, AnalogLists lists) {
  // The percent is updated before the level, so both come from the same slider position.
  c.percent = SignedSignal() ? -c.sliderPos : kPercentMax - c.sliderPos;
  LevelFromSlider(c, lists);
}

bool AnalogPageModel::PercentTyped(AnalogControls& c, AnalogLists lists, int percent) {
  // The percent shown is the typed level's, rounded: the level stays.
  if (percent == c.percent) return false;
  // A typed percent outside the slider's range is rejected and leaves the controls unchanged.
  if (percent < c.sliderMin || percent > c.sliderMax) return false;
  ShowPercent(c, percent);
  LevelFromSlider(c, lists);
  return true;
}

// Only analog slots react. The stored percent is reset in the working copy at once, without
// waiting for Save. The level list is refilled before LevelFromSlider, so the new signal's full
// scale and flags_ are the ones used.
void AnalogPageModel::SignalChosen(stWaveSetting& w, AnalogControls& c, AnalogLists lists) {
  if (w.nChKind[slot_] != kSlotAnalog) return;
  signal_ = setting_.GetSignalByListIndex(table_, lists.signals.Selection(), nullptr);
  SetSliderRange(c);
  w.nTrgLevel[slot_] = 0;
  ShowPercent(c, 0);
  setting_.FillLevelList(lists.fullScale, table_, owner_.DriveMaxima(), slot_, signal_, &flags_);
  LevelFromSlider(c, lists);
  ShowScale(c);
}

// Indexes table_ without a check; Spin, its only caller here, has already validated table_ and
// signal_. A signal with an alternate range uses fMaxValue2 when the slot's drive maximum exceeds
// kRangeSwitchDriveMax.
double AnalogPageModel::UpperLimit() const {
  const stAnalogSignalDef& def = table_[signal_];
  if (setting_.HasAlternateRange(table_, signal_))
    return owner_.DriveMaxima()[slot_] > kRangeSwitchDriveMax ? def.fMaxValue2 : def.fMaxValue;
  return def.fMaxValue;
}

// Uses the same full scale and percent range as LevelFromSlider, so converting a value to a
// percent and back stays consistent.
int AnalogPageModel::PercentOfValue(double value, AnalogLists lists) {
  const bool sign = SignedSignal();
  return setting_.ValueToPercent(table_, owner_.DriveMaxima(), slot_, value, signal_, true,
                                 static_cast<float>(FullScale(lists)), sign ? -kPercentMax : 0, kPercentMax);
}

// A positive delta lowers the level: with level 10, step 0.5 and delta -2, the new value is 11.
// The result is then capped by the full scale and the upper limit and floored at the signal's
// minimum.
void AnalogPageModel::Spin(AnalogControls& c, AnalogLists lists, int delta) {
  if (table_ == nullptr || signal_ < 0 || signal_ >= kAnalogSignals) return;
  signal_ = setting_.GetSignalByListIndex(table_, lists.signals.Selection(), nullptr);
  // The step is looked up at the current level, and the direction flag is true when delta is
  // negative.
  const double step = setting_.GetValueResolution(table_, owner_.DriveMaxima(), slot_, signal_, levelValue_, delta < 0);
  double v = levelValue_ - delta * step;
  v = std::min(v, FullScale(lists));
  v = std::min(v, UpperLimit());
  v = std::max(v, static_cast<double>(table_[signal_].fMinValue));
  ValueText text;
  setting_.FormatSignalValue(table_, owner_.DriveMaxima(), slot_, v, signal_, &text);
  c.valueText = text.text;
  levelValue_ = v;
  ShowPercent(c, PercentOfValue(v, lists));
}

bool AnalogPageModel::ValueTyped(AnalogControls& c, AnalogLists lists, const std::string& text) {
  if (table_ == nullptr || signal_ < 0 || signal_ >= kAnalogSignals) return false;
  // Text that does not parse reads as 0.
  const double v = std::strtod(text.c_str(), nullptr);
  // A value within kSameValue of the current level is accepted without touching the percent or the
  // level.
  if (std::fabs(v - levelValue_) < kSameValue) return true;
  const stAnalogSignalDef& def = table_[signal_];
  // The typed value is checked only against the definition's fMinValue and fMaxValue, not against
  // the full scale or an alternate range.
  if (v < def.fMinValue || v > def.fMaxValue) {
    Tell(kTextValueOutside, platform::CheckedFormat(Services().Text(kTextValueOutside), "%s - %s", "ss",
                                                    c.minText.c_str(), c.maxText.c_str()));
    return false;
  }
  ShowPercent(c, PercentOfValue(v, lists));
  levelValue_ = v;
  return true;
}

// Formats the level and parses the text back, so levelValue_ keeps only the displayed precision;
// an empty format leaves the level as it was.
void AnalogPageModel::ValueLeft(AnalogControls& c) {
  ValueText text;
  setting_.FormatSignalValue(table_, owner_.DriveMaxima(), slot_, levelValue_, signal_, &text);
  if (text.text.empty()) return;
  levelValue_ = std::strtod(text.text.c_str(), nullptr);
  c.valueText = text.text;
}

void AnalogPageModel::TriggerChosen(stWaveSetting& w, AnalogControls& c) {
  c.trigger = slot_;
  c.levelGroupEnabled = c.analogEnabled;
  // The trigger flag is written into the working copy at once, not at Save.
  w.nTrgOn[slot_] = 1;
}

void AnalogPageModel::BlockChosen(stWaveSetting& w, AnalogLists lists) {
  // Does nothing until Refresh has set the digital table.
  if (digital_ != nullptr) ChooseDigitalBlock(setting_, *digital_, slot_, w, lists.blocks, lists.signals);
}

bool AnalogPageModel::CheckEntries(const AnalogControls& c) const {
  if (c.percent >= c.sliderMin && c.percent <= c.sliderMax) return true;
  Tell(kTextWholeNumberRange, platform::CheckedFormat(Services().Text(kTextWholeNumberRange), "%d - %d", "dd",
                                                      c.sliderMin, c.sliderMax));
  return false;
}

// An analog slot writes its signal codes, trigger, function, filter, percent, condition, range and
// level; a digital slot writes its codes and condition; any other kind is normalized to empty.
void AnalogPageModel::Save(stWaveSetting& w, const AnalogControls& c, AnalogLists lists) {
  const int s = slot_;
  const int kind = w.nChKind[s];
  if (kind == kSlotAnalog) {
    const int position = lists.signals.Selection();
    // Nothing listed (no station link): the slot keeps its signal.
    if (position >= 0) {
      w.bySignalSel[s] = static_cast<uint8_t>(position);
      setting_.GetListedSignalCodes(table_, position, &w.byFncKind[s], &w.byFncNo[s]);
    }
    w.byBitPos[s] = 0;
    // A valid trigger slot gets its flag set; with no trigger chosen, this slot's flag and
    // condition are cleared.
    if (c.trigger >= 0 && c.trigger < kSlotCount) {
      w.nTrgOn[c.trigger] = 1;
    } else {
      w.nTrgOn[s] = 0;
      w.nTrgCond[s] = 0;
    }
    w.nChFunc[s] = static_cast<int16_t>(c.function >= 0 && c.function <= 3 ? c.function : 0);
    w.nFilter[s] = static_cast<int16_t>(c.filterEntry + FirstFilter());
    w.nTrgLevel[s] = static_cast<int16_t>(c.percent);
    // The condition is 0 when the trigger is off, and otherwise 2 for edge 2 and 1 for any other
    // edge.
    w.nTrgCond[s] = static_cast<int16_t>(w.nTrgOn[s] == 0 ? 0 : c.edge == 2 ? 2 : 1);
    w.nRangeSel[s] = static_cast<int16_t>(lists.fullScale.Selection());
    w.fTrgLevelValue[s] = static_cast<float>(levelValue_);
  } else if (kind == kSlotDigital) {
    if (digital_ != nullptr && lists.blocks.Selection() >= 0 && lists.signals.Selection() >= 0) {
      setting_.GetDigitalSignalCodes(*digital_, lists.blocks.Selection(), lists.signals.Selection(),
                                     &w.byFileNo[s], &w.bySignalSel[s], &w.byFncKind[s], &w.byFncNo[s]);
      // For a digital slot, the bit position mirrors the signal selection.
      w.byBitPos[s] = w.bySignalSel[s];
    }
    w.nTrgCond[s] = static_cast<int16_t>(c.digitalCondition);
    // A digital trigger is on exactly when a non-zero condition is chosen.
    w.nTrgOn[s] = c.digitalCondition != 0 ? 1 : 0;
  } else {
    w.nChKind[s] = kSlotEmpty;
  }
}

}  // namespace trace
