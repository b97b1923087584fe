// The page of a channel slot 0..3 in the trace settings sheet. For an
// analog slot: the drive signal, channel function and filter, whether the
// channel triggers the trace, the edge and the trigger level in percent and
// in the signal's units as the drive will store them; for a digital slot:
// block, signal and trigger condition; an empty slot offers nothing.
#pragma once

#include <memory>

#include "trace/core/analogpage.h"
#include "trace/tracesheetpage.h"
#include "trace/wxchoicelist.h"

class wxChoice;
class wxSlider;
class wxSpinEvent;
class wxTextCtrl;

class CTraceChAnalogDetails : public CTraceSheetPage {
 public:
  CTraceChAnalogDetails(trace::TraceSheetOwner& owner, int slot);

  void OnInitDialog() override;
  void OnSetActive() override;
  bool OnKillActive() override;
  void OnOK() override;

  // User actions as the controls' events carry them.
  void ChooseSignal(int position);
  void MoveSlider(int position);
  void TypePercent(const wxString& text);   // as it is typed
  void TypeValue(const wxString& text);     // typed, then the focus leaves
  void Spin(int delta);                     // -1 up, 1 down
  void ChooseTrigger(bool own);             // 16007 + slot, or 16006
  void ChooseFunction(int function);
  void ChooseBlock(int block);

  const trace::AnalogPageModel& Model() const { return m_model; }

 protected:
  bool FindControls() override;

 private:
  trace::AnalogLists Lists() { return {*m_signalList, *m_blockList, *m_scaleList}; }
  void Refresh();
  void ShowControls();
  void ShowLevel();
  void TakeControls();
  bool Save();
  void BindEvents();

  trace::AnalogPageModel m_model;
  trace::AnalogControls m_controls;
  bool m_ready = false;  // the value edit reacts to typing once the page is initialised
  wxChoice* m_signals = nullptr;
  wxChoice* m_blocks = nullptr;
  wxChoice* m_filter = nullptr;
  wxChoice* m_scale = nullptr;
  wxSlider* m_slider = nullptr;
  wxTextCtrl* m_percent = nullptr;
  wxTextCtrl* m_value = nullptr;
  wxTextCtrl* m_max = nullptr;
  wxTextCtrl* m_min = nullptr;
  std::unique_ptr<trace::CWxChoiceList> m_signalList;
  std::unique_ptr<trace::CWxChoiceList> m_blockList;
  std::unique_ptr<trace::CWxChoiceList> m_scaleList;
};
