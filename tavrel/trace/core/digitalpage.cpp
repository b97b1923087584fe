/*
 * Links a digital channel slot's page to the working wave settings. Refresh looks up the slot's
 * digital signal table, sets the page's controls and fills the block and signal lists. BlockChosen
 * and Save rely on the table Refresh cached, so they change nothing until Refresh has run.
 * ChooseDigitalBlock is also used from the other channel page.
 */
#include "trace/core/digitalpage.h"

#include "trace/core/traceids.h"

namespace trace {

void ChooseDigitalBlock(CTraceSetting& setting, const stDigitalSignalTable& t, int slot, stWaveSetting& w,
                        ChoiceList& blocks, ChoiceList& signals) {
  const int block = blocks.Selection();
  // A block past the table, past the fixed block limit, or a slot outside the slots changes
  // nothing.
  if (block < 0 || block >= kDigitalBlocks || block >= t.nBlocks || slot < 0 || slot >= kSlotCount) return;
  int signal = signals.Selection();
  // The signal position carries over to the new block. For example, position 5 in a block of 3
  // signals falls back to signal 0.
  if (signal < 0 || signal >= t.blocks[block].nSignals) signal = 0;
  setting.GetDigitalSignalCodes(t, block, signal, &w.byFileNo[slot], &w.bySignalSel[slot], nullptr, nullptr);
  setting.FillDigitalCombos(slot, blocks, signals, t, w);
}

DigitalControls DigitalPageModel::Refresh(const stWaveSetting& w, ChoiceList& blocks, ChoiceList& signals) {
  DigitalControls c;
  const int s = slot_;
  table_ = &owner_.DigitalTable(SlotTableType(w, s));
  // Outside real-time modes the method counts as 1, so the trigger buttons close only for a
  // real-time method of 0.
  const int method = IsRealTime(owner_.Mode()) ? w.nRealMethod : 1;
  const bool digital = w.nChKind[s] == kSlotDigital;
  c.kindText = digital ? kTextKindDigital : kTextKindEmpty;
  c.listsEnabled = digital;
  c.triggerEnabled = digital && method != 0;
  blocks.Clear();
  signals.Clear();
  if (digital) {
    // A stored condition outside 0..4 shows as 0, which means no trigger.
    c.condition = w.nTrgCond[s] >= 0 && w.nTrgCond[s] <= 4 ? w.nTrgCond[s] : 0;
    if (owner_.HasStationLink()) setting_.FillDigitalCombos(s, blocks, signals, *table_, w);
  }
  return c;
}

void DigitalPageModel::BlockChosen(stWaveSetting& w, ChoiceList& blocks, ChoiceList& signals) {
  if (table_ != nullptr) ChooseDigitalBlock(setting_, *table_, slot_, w, blocks, signals);
}

void DigitalPageModel::Save(stWaveSetting& w, const DigitalControls& c, const ChoiceList& blocks,
                            const ChoiceList& signals) {
  const int s = slot_;
  // A slot that is not digital saves nothing here, and any kind other than analog becomes empty.
  if (w.nChKind[s] != kSlotDigital) {
    if (w.nChKind[s] != kSlotAnalog) w.nChKind[s] = kSlotEmpty;
    return;
  }
  w.nTrgOn[s] = c.condition != 0 ? 1 : 0;
  w.nTrgCond[s] = static_cast<int16_t>(c.condition);
  if (table_ != nullptr && blocks.Selection() >= 0 && signals.Selection() >= 0) {
    setting_.GetDigitalSignalCodes(*table_, blocks.Selection(), signals.Selection(), &w.byFileNo[s],
                                   &w.bySignalSel[s], &w.byFncKind[s], &w.byFncNo[s]);
    // The bit position takes the signal code that was just read.
    w.byBitPos[s] = w.bySignalSel[s];
  }
}

}  // namespace trace
