// The page of a channel slot 4..7 in the trace settings sheet: the signal
// block, the signal and the trigger condition of a digital slot, or an
// empty slot.
#pragma once

#include <memory>

#include "trace/core/digitalpage.h"
#include "trace/tracesheetpage.h"
#include "trace/wxchoicelist.h"

class wxChoice;

class CTraceChDigitalDetails : public CTraceSheetPage {
 public:
  CTraceChDigitalDetails(trace::TraceSheetOwner& owner, int slot);

  void OnInitDialog() override { Refresh(); }
  void OnSetActive() override { Refresh(); }
  bool OnKillActive() override;
  void OnOK() override;

  wxChoice* Blocks() const { return m_blocks; }
  wxChoice* Signals() const { return m_signals; }
  // The trigger condition of a button (0..4 in control order) chosen as a click does.
  void ChooseTrigger(int button);
  void ChooseBlock(int block);

 protected:
  bool FindControls() override;

 private:
  void Refresh();
  void TakeControls();
  void Save();

  trace::DigitalPageModel m_model;
  trace::DigitalControls m_controls;
  wxChoice* m_blocks = nullptr;
  wxChoice* m_signals = nullptr;
  std::unique_ptr<trace::CWxChoiceList> m_blockList;
  std::unique_ptr<trace::CWxChoiceList> m_signalList;
};
