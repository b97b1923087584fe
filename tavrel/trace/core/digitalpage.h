// What the page of a channel slot 4..7 decides: a digital slot offers the
// signal block, the signal and the digital trigger condition; an empty
// slot offers nothing.
#pragma once

#include <cstdint>

#include "trace/core/choicelist.h"
#include "trace/core/tracesheetowner.h"

namespace trace {

struct DigitalControls {
  uint32_t kindText = 0;
  bool listsEnabled = false;    // block and signal lists with their labels
  bool triggerEnabled = false;  // trigger buttons (not in monitor polling)
  int condition = 0;            // nTrgCond of the checked trigger button
};

// A block chosen in a digital slot's block list (either channel page): the
// slot takes the signal at the signal list's position in the new block, or
// the block's first signal when the new block has fewer signals, and both
// lists are filled again.
void ChooseDigitalBlock(CTraceSetting& setting, const stDigitalSignalTable& table, int slot, stWaveSetting& work,
                        ChoiceList& blocks, ChoiceList& signals);

class DigitalPageModel {
 public:
  DigitalPageModel(TraceSheetOwner& owner, int slot) : owner_(owner), slot_(slot) {}

  int Slot() const { return slot_; }
  DigitalControls Refresh(const stWaveSetting& work, ChoiceList& blocks, ChoiceList& signals);
  // A block chosen: the slot's file number and bit position change at once.
  void BlockChosen(stWaveSetting& work, ChoiceList& blocks, ChoiceList& signals);
  void Save(stWaveSetting& work, const DigitalControls& c, const ChoiceList& blocks, const ChoiceList& signals);

 private:
  TraceSheetOwner& owner_;
  int slot_;
  const stDigitalSignalTable* table_ = nullptr;
  CTraceSetting setting_;
};

}  // namespace trace
