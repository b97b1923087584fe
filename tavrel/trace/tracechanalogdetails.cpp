/*
 * Ties one channel slot's settings page to an AnalogPageModel. The model builds an AnalogControls
 * snapshot from the working settings and the three choice lists, and the page shows that snapshot,
 * reads it back and hands each user action to the model. A full Refresh runs on init and on every
 * activation. Each event then takes the controls or a single field, calls the model, and redraws
 * through ShowControls or ShowLevel. FindControls must succeed before anything else, since the
 * handlers dereference the controls it found. Save checks the entries only for an analog slot
 * whose analog settings are enabled.
 */
#include "trace/tracechanalogdetails.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "trace/core/chsummary.h"
#include "trace/core/traceids.h"

using namespace trace;

namespace {

constexpr int kFunctions = 4;
// Five digital trigger buttons, mapped to and from conditions by DigitalButtonOfCondition and
// DigitalConditionOfButton.
constexpr int kDigitalButtons = 5;
// The filter list ends at entry 6 in both modes; only its first entry depends on the mode.
constexpr int kLastFilter = 6;

// The analog settings the monitor-polling method and the slot's kind switch
// together (besides labels and the trigger buttons).
constexpr int kAnalogSettings[] = {kCtlFunction0, kCtlFunction0 + 1, kCtlFunction0 + 2, kCtlFunction0 + 3,
                                   kCtlNoTrigger, kCtlLevelSlider, kCtlLevelPercent, kCtlLevelBottom,
                                   kCtlLevelValue, kCtlLevelUnit, kCtlScaleMax, kCtlScaleMin, kCtlFullScale,
                                   kCtlEdgeRising, kCtlEdgeFalling};
// The trigger-level group.
constexpr int kLevelGroup[] = {kCtlEdgeRising, kCtlEdgeFalling, kCtlLevelBottom, kCtlLevelPercent, kCtlScaleMax,
                               kCtlScaleMin, kCtlLevelSlider, kCtlLevelValue, kCtlLevelSpin, kCtlLevelUnit};

}  // namespace

CTraceChAnalogDetails::CTraceChAnalogDetails(TraceSheetOwner& owner, int slot)
    : CTraceSheetPage(owner, kIddChAnalog, kTextSlotAnalogPage + static_cast<uint32_t>(slot)), m_model(owner, slot) {}

// Every control the handlers use must exist; if any is missing the page fails before the list
// wrappers are built or any event is bound.
bool CTraceChAnalogDetails::FindControls() {
  m_signals = Find<wxChoice>(kCtlAnSignalList);
  m_blocks = Find<wxChoice>(kCtlBlockList);
  m_filter = Find<wxChoice>(kCtlFilter);
  m_scale = Find<wxChoice>(kCtlFullScale);
  m_slider = Find<wxSlider>(kCtlLevelSlider);
  m_percent = Find<wxTextCtrl>(kCtlLevelPercent);
  m_value = Find<wxTextCtrl>(kCtlLevelValue);
  m_max = Find<wxTextCtrl>(kCtlScaleMax);
  m_min = Find<wxTextCtrl>(kCtlScaleMin);
  bool found = m_signals && m_blocks && m_filter && m_scale && m_slider && m_percent && m_value && m_max && m_min &&
               Find<wxSpinButton>(kCtlLevelSpin) && Find<wxButton>(kCtlAnLineStyle) &&
               Find<wxStaticText>(kCtlAnKindText) && Find<wxRadioButton>(kCtlNoTrigger) &&
               Find<wxRadioButton>(kCtlEdgeRising) && Find<wxRadioButton>(kCtlEdgeFalling);
  // Once found is false, && skips the remaining lookups.
  for (int i = 0; i < kFunctions; ++i) found = found && Find<wxRadioButton>(kCtlFunction0 + i);
  for (int i = 0; i < kAnalogCount; ++i) found = found && Find<wxRadioButton>(kCtlTriggerCh1 + i);
  for (int i = 0; i < kDigitalButtons; ++i) found = found && Find<wxRadioButton>(kCtlAnDigTrigger0 + i);
  if (!found) return false;
  m_signalList = std::make_unique<CWxChoiceList>(m_signals);
  m_blockList = std::make_unique<CWxChoiceList>(m_blocks);
  m_scaleList = std::make_unique<CWxChoiceList>(m_scale);
  m_filter->Clear();
  // Real-time mode starts the list at kRealFirstFilter and other modes at kHistFirstFilter, so
  // filterEntry is an index into this list rather than a filter number.
  const int first = IsRealTime(Mode()) ? kRealFirstFilter : kHistFirstFilter;
  for (int f = first; f <= kLastFilter; ++f) m_filter->Append(FilterPeriodText(Mode(), f));
  BindEvents();
  return true;
}

void CTraceChAnalogDetails::BindEvents() {
  m_signals->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ChooseSignal(m_signals->GetSelection()); });
  m_blocks->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ChooseBlock(m_blocks->GetSelection()); });
  // A new full scale keeps the slider position and lets the model recompute the level from it, so
  // the percent and the value follow the new scale.
  m_scale->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
    TakeControls();
    m_model.LevelFromSlider(m_controls, Lists());
    ShowLevel();
  });
  m_slider->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) { MoveSlider(m_slider->GetValue()); });
  // The level and the slider follow the percent as it is typed, as they
  // follow the level: a box that waited for the focus to leave it would
  // miss every way out that the toolkit does not report as a focus change.
  m_percent->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
    // Text events that arrive before OnInitDialog sets m_ready are ignored.
    if (m_ready) TypePercent(m_percent->GetValue());
  });
  m_value->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
    if (m_ready) TypeValue(m_value->GetValue());
  });
  // When the focus leaves, the model may rewrite the value text in ValueLeft and the box shows the
  // result; Skip lets the toolkit finish its own focus handling.
  m_value->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
    m_model.ValueLeft(m_controls);
    m_value->ChangeValue(wxString::FromUTF8(m_controls.valueText));
    e.Skip();
  });
  auto* spin = Find<wxSpinButton>(kCtlLevelSpin);
  // Up passes -1 and down passes 1; the model interprets the sign.
  spin->Bind(wxEVT_SPIN_UP, [this](wxSpinEvent&) { Spin(-1); });
  spin->Bind(wxEVT_SPIN_DOWN, [this](wxSpinEvent&) { Spin(1); });
  // Any of the per-channel trigger buttons means this slot triggers, and ChooseTrigger(true)
  // checks this slot's own button.
  Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ChooseTrigger(false); }, kCtlNoTrigger);
  Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ChooseTrigger(true); }, kCtlTriggerCh1,
       kCtlTriggerCh1 + kAnalogCount - 1);
  // The function index is the button id's offset from kCtlFunction0, 0 to 3.
  Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent& e) { ChooseFunction(e.GetId() - kCtlFunction0); }, kCtlFunction0,
       kCtlFunction0 + kFunctions - 1);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditLineStyle(m_model.Slot()); }, kCtlAnLineStyle);
}

// m_ready is set only after the first Refresh has filled m_controls.
void CTraceChAnalogDetails::OnInitDialog() {
  m_model.TakeActivation(Work());
  Refresh();
  m_ready = true;
}

// Each activation rebuilds the controls from Work(), so changes that other pages saved into it
// show here.
void CTraceChAnalogDetails::OnSetActive() {
  m_model.TakeActivation(Work());
  Refresh();
}

void CTraceChAnalogDetails::Refresh() {
  m_controls = m_model.Refresh(Work(), Lists());
  ShowControls();
}

// Group enables come from the snapshot's flags and are followed by radio checks and texts;
// kLevelLabels is enabled twice, and the level group's flag, applied last, decides.
void CTraceChAnalogDetails::ShowControls() {
  const AnalogControls& c = m_controls;
  const int slot = m_model.Slot();
  SetText(kCtlAnKindText, LangText(c.kindText));
  EnableIds({kCtlAnSignalLabel, kCtlAnSignalList}, c.signalEnabled);
  EnableIds({kCtlBlockLabel, kCtlBlockList}, c.blockEnabled);
  EnableIds(kAnalogLabels, c.analogEnabled);
  EnableIds(kLevelLabels, c.analogEnabled);
  EnableIds(kAnalogSettings, c.analogEnabled);
  // Only this slot's trigger button can be enabled, and only when the model allows it; for slot 2
  // that is kCtlTriggerCh1 + 2 alone.
  for (int k = 0; k < kAnalogCount; ++k) EnableId(kCtlTriggerCh1 + k, k == slot && c.ownTriggerEnabled);
  EnableIds({kCtlFilter, kCtlFilterLabel}, c.filterEnabled);
  EnableIds(kAnDigitalLabels, c.digitalEnabled);
  for (int b = 0; b < kDigitalButtons; ++b) EnableId(kCtlAnDigTrigger0 + b, c.digitalEnabled);
  EnableIds(kLevelGroup, c.levelGroupEnabled);
  EnableIds(kLevelLabels, c.levelGroupEnabled);
  Find<wxRadioButton>(kCtlFunction0 + c.function)->SetValue(true);
  // A filter entry outside the list, such as -1, clears the selection instead of picking an entry.
  m_filter->SetSelection(c.filterEntry >= 0 && c.filterEntry < static_cast<int>(m_filter->GetCount()) ? c.filterEntry
                                                                                                      : wxNOT_FOUND);
  // A trigger of -1 checks No trigger; an edge of 2 is falling and any other value is rising.
  Find<wxRadioButton>(c.trigger >= 0 ? kCtlTriggerCh1 + c.trigger : kCtlNoTrigger)->SetValue(true);
  Find<wxRadioButton>(c.edge == 2 ? kCtlEdgeFalling : kCtlEdgeRising)->SetValue(true);
  Find<wxRadioButton>(kCtlAnDigTrigger0 + DigitalButtonOfCondition(c.digitalCondition))->SetValue(true);
  SetText(kCtlLevelBottom, c.bottomText);
  // The range is set before ShowLevel places the position in it.
  m_slider->SetRange(c.sliderMin, c.sliderMax);
  m_max->ChangeValue(wxString::FromUTF8(c.maxText));
  m_min->ChangeValue(wxString::FromUTF8(c.minText));
  ShowLevel();
  Layout();
}

void CTraceChAnalogDetails::ShowLevel() {
  m_slider->SetValue(m_controls.sliderPos);
  m_percent->ChangeValue(wxString::Format("%d", m_controls.percent));
  m_value->ChangeValue(wxString::FromUTF8(m_controls.valueText));
  SetText(kCtlLevelUnit, wxString::FromUTF8(m_controls.unitText));
}

// A group with no checked button keeps its earlier value in m_controls, except trigger, which
// falls back to -1.
void CTraceChAnalogDetails::TakeControls() {
  AnalogControls& c = m_controls;
  for (int i = 0; i < kFunctions; ++i)
    if (Find<wxRadioButton>(kCtlFunction0 + i)->GetValue()) c.function = i;
  c.filterEntry = m_filter->GetSelection();
  c.trigger = -1;
  for (int k = 0; k < kAnalogCount; ++k)
    if (Find<wxRadioButton>(kCtlTriggerCh1 + k)->GetValue()) c.trigger = k;
  c.edge = Find<wxRadioButton>(kCtlEdgeFalling)->GetValue() ? 2 : 1;
  c.sliderPos = m_slider->GetValue();
  // With sliderMax 100, a box holding "12x" or nothing yields percent 101, one past the slider's
  // top.
  long percent = 0;
  // A text that is no whole number is out of every range.
  c.percent = m_percent->GetValue().Trim().Trim(false).ToLong(&percent) ? static_cast<int>(percent) : c.sliderMax + 1;
  for (int b = 0; b < kDigitalButtons; ++b)
    if (Find<wxRadioButton>(kCtlAnDigTrigger0 + b)->GetValue()) c.digitalCondition = DigitalConditionOfButton(b);
}

// A new signal can change the slot's kind and every enable flag, so the whole page is redrawn and
// the list boxes are refitted.
void CTraceChAnalogDetails::ChooseSignal(int position) {
  m_signals->SetSelection(position);
  TakeControls();
  m_model.SignalChosen(Work(), m_controls, Lists());
  ShowControls();
  platform::ui::FitListBoxes(this);
}

// Only the slider position is taken; the model derives the percent and the value from it.
void CTraceChAnalogDetails::MoveSlider(int position) {
  m_slider->SetValue(position);
  m_controls.sliderPos = position;
  m_model.SliderMoved(m_controls, Lists());
  ShowLevel();
}

// Unlike TypeValue, this does not call TakeControls, so only the typed percent reaches the model;
// text that is not a whole number, or that the model refuses, leaves the other fields as they
// were.
void CTraceChAnalogDetails::TypePercent(const wxString& text) {
  long percent = 0;
  // The text is written back only when it differs, so the box being typed in is not rewritten.
  if (m_percent->GetValue() != text) m_percent->ChangeValue(text);
  if (!wxString(text).Trim().Trim(false).ToLong(&percent)) return;  // checked when the page is left
  if (!m_model.PercentTyped(m_controls, Lists(), static_cast<int>(percent))) return;
  // The box being typed in keeps its text and its caret.
  m_slider->SetValue(m_controls.sliderPos);
  m_value->ChangeValue(wxString::FromUTF8(m_controls.valueText));
  SetText(kCtlLevelUnit, wxString::FromUTF8(m_controls.unitText));
}

// The value box keeps the typed text, and the slider and percent follow only when the model
// accepts it; the kill-focus handler puts the text into the model's form later.
void CTraceChAnalogDetails::TypeValue(const wxString& text) {
  m_value->ChangeValue(text);
  TakeControls();
  if (m_model.ValueTyped(m_controls, Lists(), text.utf8_string())) {
    m_slider->SetValue(m_controls.sliderPos);
    m_percent->ChangeValue(wxString::Format("%d", m_controls.percent));
  }
}

// The model steps the level by delta from m_controls as last shown, without reading the controls
// first.
void CTraceChAnalogDetails::Spin(int delta) {
  m_model.Spin(m_controls, Lists(), delta);
  ShowLevel();
}

// Only the level group and its labels follow this choice; the rest of the page stays as it is.
void CTraceChAnalogDetails::ChooseTrigger(bool own) {
  Find<wxRadioButton>(own ? kCtlTriggerCh1 + m_model.Slot() : kCtlNoTrigger)->SetValue(true);
  if (own)
    m_model.TriggerChosen(Work(), m_controls);
  else
    m_model.NoTriggerChosen(m_controls);
  EnableIds(kLevelGroup, m_controls.levelGroupEnabled);
  EnableIds(kLevelLabels, m_controls.levelGroupEnabled);
}

// The function can switch the filter on or off, so only the filter and its label are re-enabled.
void CTraceChAnalogDetails::ChooseFunction(int function) {
  Find<wxRadioButton>(kCtlFunction0 + function)->SetValue(true);
  TakeControls();
  m_model.FunctionChosen(m_controls);
  EnableIds({kCtlFilter, kCtlFilterLabel}, m_controls.filterEnabled);
}

// The model works from Work() and the lists; m_controls is not passed and stays as it was.
void CTraceChAnalogDetails::ChooseBlock(int block) {
  m_blocks->SetSelection(block);
  m_model.BlockChosen(Work(), Lists());
  platform::ui::FitListBoxes(this);
}

// When the check fails, the percent box gets the focus with its text selected and false goes back
// to OnKillActive; empty and digital slots, and analog slots whose settings are disabled, skip the
// check.
bool CTraceChAnalogDetails::Save() {
  TakeControls();
  if (Work().nChKind[m_model.Slot()] == kSlotAnalog && m_controls.analogEnabled && !m_model.CheckEntries(m_controls)) {
    m_percent->SetFocus();
    m_percent->SelectAll();
    return false;
  }
  m_model.Save(Work(), m_controls, Lists());
  return true;
}

bool CTraceChAnalogDetails::OnKillActive() { return Save(); }

// The result of Save is dropped here.
void CTraceChAnalogDetails::OnOK() { Save(); }
