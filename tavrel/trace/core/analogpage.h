// What the page of a channel slot 0..3 decides: which settings it offers
// for an analog, digital or empty slot, the trigger level in percent and
// in the signal's units (as the drive will store it), and what it saves
// into the working copy. The window hands in its lists and maps
// AnalogControls to and from its controls.
#pragma once

#include <cstdint>
#include <string>

#include "trace/core/choicelist.h"
#include "trace/core/tracesheetowner.h"

namespace trace {

// The values and states of the page's controls.
struct AnalogControls {
  uint32_t kindText = 0;
  bool signalEnabled = false;       // 11436, 13147
  bool blockEnabled = false;        // 11437, 13149
  bool analogEnabled = false;       // analog settings (function, filter, trigger, level)
  bool digitalEnabled = false;      // digital trigger group
  bool filterEnabled = false;       // 16070, 11492
  bool ownTriggerEnabled = false;   // 16007 + slot
  bool levelGroupEnabled = false;   // edge and level controls

  int function = 0;                 // 16510 + function
  int filterEntry = -1;
  int trigger = -1;                 // slot of the checked 16007.. button; -1: 16006
  int edge = 1;                     // 1: 16053, 2: 16054
  int sliderMin = 0, sliderMax = 100, sliderPos = 100;
  int percent = 0;                  // 13148
  std::string bottomText = "0";     // 11476
  std::string valueText, unitText;  // 11866, 11867
  std::string maxText, minText;     // 11868, 11869
  int digitalCondition = 0;         // nTrgCond of 16011 (0), 16012 (3), 16013 (4), 16014 (1), 16015 (2)
};

// The lists of the page.
struct AnalogLists {
  ChoiceList& signals;    // 13147
  ChoiceList& blocks;     // 13149
  ChoiceList& fullScale;  // 2672
};

// The digital trigger buttons in control order (16011.., 11583..) as
// conditions, and back.
int DigitalConditionOfButton(int button);  // button 0..4 -> nTrgCond
int DigitalButtonOfCondition(int condition);

class AnalogPageModel {
 public:
  AnalogPageModel(TraceSheetOwner& owner, int slot) : owner_(owner), slot_(slot) {}

  int Slot() const { return slot_; }
  int Mode() const { return owner_.Mode(); }

  // Counts and trigger flags of the working copy as the page is activated.
  void TakeActivation(const stWaveSetting& work);
  // Fills the lists and the controls from the working copy.
  AnalogControls Refresh(const stWaveSetting& work, AnalogLists lists);

  // The level from the slider's position, with the full scale of 2672.
  void LevelFromSlider(AnalogControls& c, AnalogLists lists);
  // The slider moved: the percent follows, then the level.
  void SliderMoved(AnalogControls& c, AnalogLists lists);
  // A percent typed into 13148: the slider and the level follow; false
  // (nothing changed) for the percent shown already and outside the
  // slider's range.
  bool PercentTyped(AnalogControls& c, AnalogLists lists, int percent);
  // Another signal chosen: the level goes back to 0 % at once in the
  // working copy.
  void SignalChosen(stWaveSetting& work, AnalogControls& c, AnalogLists lists);
  // Spin 11059 by delta (the spin's step direction).
  void Spin(AnalogControls& c, AnalogLists lists, int delta);
  // A display value typed into 11866; false with text 14211 shown when it
  // lies outside the signal's scale.
  bool ValueTyped(AnalogControls& c, AnalogLists lists, const std::string& text);
  // Focus left 11866: the value rounded to its displayed precision.
  void ValueLeft(AnalogControls& c);
  // Trigger buttons: 16007 + slot sets the slot's trigger at once.
  void TriggerChosen(stWaveSetting& work, AnalogControls& c);
  void NoTriggerChosen(AnalogControls& c) const { c.levelGroupEnabled = false; }
  void FunctionChosen(AnalogControls& c) const { c.filterEnabled = c.function == 1 && c.analogEnabled; }
  // A block chosen in 13149 of a digital slot.
  void BlockChosen(stWaveSetting& work, AnalogLists lists);

  // The entries the page takes from its controls: the percent within the
  // slider's range. False after the message.
  bool CheckEntries(const AnalogControls& c) const;
  void Save(stWaveSetting& work, const AnalogControls& c, AnalogLists lists);

  int Signal() const { return signal_; }
  double LevelValue() const { return levelValue_; }
  bool SignedSignal() const;

 private:
  const stAnalogSignalDef* Table(const stWaveSetting& work) const;
  int FirstFilter() const;
  void SetSliderRange(AnalogControls& c) const;
  void ShowPercent(AnalogControls& c, int percent) const;
  void ShowScale(AnalogControls& c);
  void ShowLevelValue(AnalogControls& c);
  double FullScale(AnalogLists lists) const;
  double UpperLimit() const;
  int PercentOfValue(double value, AnalogLists lists);

  TraceSheetOwner& owner_;
  int slot_;
  const stAnalogSignalDef* table_ = nullptr;
  const stDigitalSignalTable* digital_ = nullptr;
  int signal_ = 0;
  double levelValue_ = 0;
  uint16_t flags_ = 0;
  int method_ = 1;
  int16_t analogAtActivation_ = 0;
  int16_t digitalAtActivation_ = 0;
  int32_t triggerAtActivation_[kSlotCount] = {};
  CTraceSetting setting_;
};

}  // namespace trace
