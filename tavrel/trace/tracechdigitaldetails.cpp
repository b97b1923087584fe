/*
 * Runs the page of one digital channel slot by pairing its wxWidgets controls with a
 * DigitalPageModel. The model fills the block and signal lists through CWxChoiceList wrappers and
 * returns the state the controls should show. Refresh dereferences the wrappers, so FindControls
 * must have succeeded first. Refresh moves the model's state into the controls. Leaving the page
 * or OK reads the trigger buttons back and hands everything to the model's Save against the
 * sheet's working copy.
 */
#include "trace/tracechdigitaldetails.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include "trace/core/analogpage.h"
#include "trace/core/traceids.h"

using namespace trace;

namespace {

// The trigger radio buttons have consecutive ids from kCtlDgTriggerNone, so a button's index is
// its id minus that first id; DigitalButtonOfCondition and DigitalConditionOfButton map between
// that index and a condition.
constexpr int kTriggerButtons = 5;

}  // namespace

// The page text is offset by the slot's place among the digital slots, so slot kAnalogCount takes
// kTextSlotDigitalPage itself and the next slot the text after it.
CTraceChDigitalDetails::CTraceChDigitalDetails(TraceSheetOwner& owner, int slot)
    : CTraceSheetPage(owner, kIddChDigital, kTextSlotDigitalPage + static_cast<uint32_t>(slot - kAnalogCount)),
      m_model(owner, slot) {}

bool CTraceChDigitalDetails::FindControls() {
  m_blocks = Find<wxChoice>(kCtlBlockList);
  m_signals = Find<wxChoice>(kCtlDgSignalList);
  bool found = m_blocks && m_signals && Find<wxStaticText>(kCtlDgKindText) && Find<wxButton>(kCtlDgLineStyle);
  // Once any lookup fails, found stays false and the && skips the remaining lookups.
  for (int b = 0; b < kTriggerButtons; ++b) found = found && Find<wxRadioButton>(kCtlDgTriggerNone + b);
  if (!found) return false;
  m_blockList = std::make_unique<CWxChoiceList>(m_blocks);
  m_signalList = std::make_unique<CWxChoiceList>(m_signals);
  m_blocks->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ChooseBlock(m_blocks->GetSelection()); });
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditLineStyle(m_model.Slot()); }, kCtlDgLineStyle);
  return true;
}

void CTraceChDigitalDetails::Refresh() {
  // The returned state is kept whole so that TakeControls only has to overwrite its condition
  // before Save.
  m_controls = m_model.Refresh(Work(), *m_blockList, *m_signalList);
  SetText(kCtlDgKindText, LangText(m_controls.kindText));
  EnableIds({kCtlBlockLabel, kCtlBlockList, kCtlDgSignalLabel, kCtlDgSignalList}, m_controls.listsEnabled);
  EnableIds(kDgTriggerLabels, m_controls.triggerEnabled);
  for (int b = 0; b < kTriggerButtons; ++b) EnableId(kCtlDgTriggerNone + b, m_controls.triggerEnabled);
  // The condition's button is checked only while the lists are enabled; otherwise the buttons keep
  // their earlier check.
  if (m_controls.listsEnabled)
    Find<wxRadioButton>(kCtlDgTriggerNone + DigitalButtonOfCondition(m_controls.condition))->SetValue(true);
}

void CTraceChDigitalDetails::TakeControls() {
  for (int b = 0; b < kTriggerButtons; ++b)
    if (Find<wxRadioButton>(kCtlDgTriggerNone + b)->GetValue()) m_controls.condition = DigitalConditionOfButton(b);
}

void CTraceChDigitalDetails::ChooseTrigger(int button) {
  Find<wxRadioButton>(kCtlDgTriggerNone + button)->SetValue(true);
}

void CTraceChDigitalDetails::ChooseBlock(int block) {
  // Setting the selection here lets code choose a block the same way a user's choice in the list
  // does.
  m_blocks->SetSelection(block);
  m_model.BlockChosen(Work(), *m_blockList, *m_signalList);
  platform::ui::FitListBoxes(this);
}

void CTraceChDigitalDetails::Save() {
  TakeControls();
  m_model.Save(Work(), m_controls, *m_blockList, *m_signalList);
}

bool CTraceChDigitalDetails::OnKillActive() {
  Save();
  // The page can always be left; saving never holds the user on it.
  return true;
}

void CTraceChDigitalDetails::OnOK() { Save(); }
