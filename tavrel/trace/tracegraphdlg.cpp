/*
 * Panel for the graph settings held in the wave setting of one trace mode. For each channel it
 * covers the vertical position (offset), the zoom and the level range (scale, stored as a
 * reduction); it also covers the span, the line styles and the background colour. Edits, spins and
 * buttons write into that setting, and Apply has the host view redraw and updates the print
 * record. m_lastOffset, m_lastZoom and m_lastScale hold each edit's last accepted value and are
 * put back when a value is refused or focus leaves. m_initialised stays false until the
 * constructor has filled the controls.
 */
#include "trace/tracegraphdlg.h"

#include <wx/button.h>
#include <wx/colordlg.h>
#include <wx/combobox.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "controls/colorstatic.h"
#include "dialogs.h"
#include "shell/core/messages.h"
#include "textformat.h"
#include "trace/core/graphdisplay.h"
#include "trace/core/traceids.h"
#include "trace/core/tracestore.h"
#include "trace/grafel.h"
#include "trace/linesample.h"
#include "trace/tracelinedlg.h"
#include "trace/tracegraphhost.h"
#include "tracvel.h"

namespace pu = platform::ui;
using namespace trace;

namespace {

// The spins count the way the numbers in their edits do: "+" raises the
// position, the zoom step and the level range (a smaller reduction).
int OffsetSpinValue(int offset) { return offset; }
// The scale spin runs opposite to the stored reduction: reduction 0 puts it at kReduceMax, its
// top, so "+" means a smaller reduction.
int ScaleSpinValue(int reduce) { return kReduceMax - reduce; }
// Up and down arrive at one handler, so the sign comes from the event type. The offset spin passes
// 1, so up adds 1. The scale spin passes -1, so up subtracts 1 from the reduction.
int StepOf(const wxSpinEvent& event, int upStep) { return event.GetEventType() == wxEVT_SPIN_UP ? upStep : -upStep; }

// The stored colour packs red in the low byte, then green, then blue; for example 0x0000FF gives
// pure red.
wxColour ToColour(int32_t bgr) { return wxColour(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }
int32_t FromColour(const wxColour& c) { return c.Red() | (c.Green() << 8) | (c.Blue() << 16); }

}  // namespace

CTraceGraphDlg::CTraceGraphDlg(CTraceGraphHost& view, int mode, wxWindow* parent) : m_view(view), m_mode(mode) {
  // Any missing control makes m_loaded false, and the && chain stops there, leaving later pointers
  // null.
  m_loaded = pu::LoadPanel(this, parent, kIddTraceGraph) &&
             (m_scaleEdit = pu::FindControl<wxTextCtrl>(this, kCtlGraphScaleEdit)) &&
             (m_zoomEdit = pu::FindControl<wxTextCtrl>(this, kCtlGraphZoomEdit)) &&
             (m_offsetEdit = pu::FindControl<wxTextCtrl>(this, kCtlGraphOffsetEdit)) &&
             (m_scaleSpin = pu::FindControl<wxSpinButton>(this, kCtlGraphScaleSpin)) &&
             (m_offsetSpin = pu::FindControl<wxSpinButton>(this, kCtlGraphOffsetSpin)) &&
             (m_zoomSpin = pu::FindControl<wxSpinButton>(this, kCtlGraphZoomSpin)) &&
             (m_spanList = pu::FindControl<wxComboBox>(this, kCtlGraphSpanList)) &&
             (m_channelList = pu::FindControl<wxComboBox>(this, kCtlGraphChannelList)) &&
             (m_scaleUp = pu::FindControl<wxButton>(this, kCtlGraphScaleUp)) &&
             (m_scaleDown = pu::FindControl<wxButton>(this, kCtlGraphScaleDown)) &&
             pu::FindControl<wxButton>(this, kCtlGraphResetPosition) &&
             pu::FindControl<wxButton>(this, kCtlGraphLineAttributes) &&
             pu::FindControl<wxButton>(this, kCtlGraphBackColor);
  // One sample per slot; the loop stops at the first attach that fails.
  for (int c = 0; m_loaded && c < kSlotCount; ++c) {
    m_samples[c] = new CColorStatic(this, kCtlGraphLineSample1 + c);
    m_loaded = pu::AttachControl(this, m_samples[c], kCtlGraphLineSample1 + c);
  }
  // Without every control nothing is bound and m_initialised stays false, so the panel does
  // nothing.
  if (!m_loaded) return;
  m_offsetEdit->SetMaxLength(3);
  m_zoomEdit->SetMaxLength(2);
  m_scaleEdit->SetMaxLength(4);
  // The offset spin position equals the offset, the zoom spin shows nZoom+1, and the scale spin
  // shows kReduceMax minus the reduction.
  m_offsetSpin->SetRange(0, kOffsetMax);
  m_zoomSpin->SetRange(kZoomMin, kZoomMax);
  m_scaleSpin->SetRange(0, kReduceMax);

  Bind(wxEVT_SPIN_UP, [this](wxSpinEvent& e) { StepOffset(StepOf(e, 1)); }, kCtlGraphOffsetSpin);
  Bind(wxEVT_SPIN_DOWN, [this](wxSpinEvent& e) { StepOffset(StepOf(e, 1)); }, kCtlGraphOffsetSpin);
  Bind(wxEVT_SPIN_UP, [this](wxSpinEvent& e) { StepScale(StepOf(e, -1)); }, kCtlGraphScaleSpin);
  Bind(wxEVT_SPIN_DOWN, [this](wxSpinEvent& e) { StepScale(StepOf(e, -1)); }, kCtlGraphScaleSpin);
  // The zoom spin shows its position in the zoom edit, which takes it as typed.
  Bind(wxEVT_SPIN, [this](wxSpinEvent& e) { m_zoomEdit->SetValue(wxString::Format("%d", e.GetPosition())); },
       kCtlGraphZoomSpin);
  // Picking a channel only shows its values. Opening the list first applies the edits to the
  // channel still selected.
  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { SelectChannel(m_channelList->GetSelection()); }, kCtlGraphChannelList);
  Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent&) { Apply(); }, kCtlGraphChannelList);
  // A new span applies at once.
  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { Apply(); }, kCtlGraphSpanList);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ResetPosition(); }, kCtlGraphResetPosition);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ScaleUp(); }, kCtlGraphScaleUp);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ScaleDown(); }, kCtlGraphScaleDown);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditLineAttributes(); }, kCtlGraphLineAttributes);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseBackColor(); }, kCtlGraphBackColor);
  // SetEditValue uses ChangeValue, which sends no text event, so refilling an edit never re-enters
  // these handlers; the zoom spin's SetValue does send one.
  Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnOffsetTyped(); }, kCtlGraphOffsetEdit);
  Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnZoomTyped(); }, kCtlGraphZoomEdit);
  Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnScaleTyped(); }, kCtlGraphScaleEdit);
  for (wxTextCtrl* edit : {m_offsetEdit, m_zoomEdit, m_scaleEdit}) {
    const int id = edit->GetId();
    // Skip lets the default focus handling run as well.
    edit->Bind(wxEVT_KILL_FOCUS, [this, id](wxFocusEvent& e) {
      OnFocusLost(id);
      e.Skip();
    });
    edit->Bind(wxEVT_SET_FOCUS, [this, id](wxFocusEvent& e) {
      OnFocusGot(id);
      e.Skip();
    });
  }

  // RefreshControls selects channel 0, so the last accepted values are read from channel 0. The
  // flag is set last, so the focus handlers run only after the edits are filled.
  RefreshControls();
  m_lastOffset = Wave().nYPos[0];
  m_lastZoom = m_zoomSpin->GetValue();
  m_lastScale = ScaleOfReduce(Wave().nYReduce[0]);
  m_initialised = true;
}

// The wave setting of the mode is dereferenced without a check.
stWaveSetting& CTraceGraphDlg::Wave() { return *GetWaveSetting(m_mode); }

void CTraceGraphDlg::RefreshControls() {
  if (!m_loaded) return;
  // The channel list is rebuilt from the current setting, and the channel goes back to the first;
  // with no channels nothing is selected but m_channel is still 0.
  m_channelList->Clear();
  const int channels = GraphChannelCount(Wave());
  for (int c = 0; c < channels; ++c) m_channelList->Append(ChannelEntry(c));
  m_channelList->SetSelection(channels > 0 ? 0 : wxNOT_FOUND);
  m_channel = 0;
  // Span entries are appended only on the first refresh; later refreshes keep them.
  if (!m_spansFilled) {
    for (const std::string& span : SpanListEntries(m_mode)) m_spanList->Append(span);
    m_spansFilled = true;
  }
  GetTraceSpanMs(m_mode);  // an index outside the list is put back to the first
  m_spanList->SetSelection(Wave().nSpanIdx);
  ShowChannel();
  platform::ui::FitListBoxes(this);
}

void CTraceGraphDlg::ShowChannel() {
  const stWaveSetting& w = Wave();
  m_offsetSpin->SetValue(OffsetSpinValue(w.nYPos[m_channel]));
  SetEditValue(m_offsetEdit, w.nYPos[m_channel]);
  // Zoom is shown one above the stored value, so stored 0 shows 1.
  m_zoomSpin->SetValue(w.nZoom[m_channel] + 1);
  SetEditValue(m_zoomEdit, w.nZoom[m_channel] + 1);
  ShowScale();
  EnableForKind();
}

void CTraceGraphDlg::ShowScale() {
  const int reduce = Wave().nYReduce[m_channel];
  m_scaleSpin->SetValue(ScaleSpinValue(reduce));
  SetEditValue(m_scaleEdit, ScaleOfReduce(reduce));
}

void CTraceGraphDlg::EnableForKind() {
  // The edit is made read-only rather than disabled when the channel has no level range.
  const bool analog = LevelRangeEnabled(Wave(), m_channel);
  m_scaleUp->Enable(analog);
  m_scaleDown->Enable(analog);
  m_scaleSpin->Enable(analog);
  m_scaleEdit->SetEditable(analog);
}

void CTraceGraphDlg::SetEditValue(wxTextCtrl* edit, int value) { edit->ChangeValue(wxString::Format("%d", value)); }

void CTraceGraphDlg::ApplyLineSamples() {
  for (int c = 0; c < kSlotCount; ++c)
    if (m_samples[c]) ApplyLineStyle(m_view.GetLineStyles(), *m_samples[c], c);
}

void CTraceGraphDlg::Apply() {
  if (!m_loaded) return;
  const int selected = m_channelList->GetSelection();
  // A selection outside the slots, such as -1 when nothing is selected, keeps the previous
  // channel.
  if (selected >= 0 && selected < kSlotCount) m_channel = selected;
  // The zoom is taken from the edit's text, not from the spin.
  TakeZoom(Wave(), m_channel, m_zoomEdit->GetValue().utf8_string());
  // With no span selected, nSpanIdx stays as it was.
  if (m_spanList->GetSelection() >= 0) Wave().nSpanIdx = static_cast<int16_t>(m_spanList->GetSelection());
  m_changed = 1;
  m_view.ApplyGraphSettings();
  // The span is taken after the new span index, so that the printed page
  // names the span the graph shows.
  setWaveInfForPrintGraph(static_cast<short>(m_mode), SpanText(GetTraceSpanMs(m_mode)).c_str(), nullptr, nullptr,
                          nullptr);
  m_view.SetPrintTriggerInfo();
}

// Channels beyond the graph's count are ignored.
void CTraceGraphDlg::SelectChannel(int channel) {
  if (channel < 0 || channel >= GraphChannelCount(Wave())) return;
  m_channelList->SetSelection(channel);
  m_channel = channel;
  ShowChannel();
}

void CTraceGraphDlg::StepOffset(int step) {
  // No selection (-1) is treated as channel 0.
  m_channel = std::max(m_channelList->GetSelection(), 0);
  const int position = Wave().nYPos[m_channel];
  // Apply and the remembered offset happen only when the step changed the offset. The spin and
  // edit always show the stored offset afterwards, which undoes a refused move of the spin.
  if (trace::StepOffset(Wave(), m_channel, position, step)) {
    Apply();
    m_lastOffset = Wave().nYPos[m_channel];
  }
  m_offsetSpin->SetValue(OffsetSpinValue(Wave().nYPos[m_channel]));
  SetEditValue(m_offsetEdit, Wave().nYPos[m_channel]);
}

void CTraceGraphDlg::StepScale(int step) {
  m_channel = std::max(m_channelList->GetSelection(), 0);
  // Channels without a level range ignore the scale spin.
  if (!LevelRangeEnabled(Wave(), m_channel)) return;
  trace::StepScale(Wave(), m_channel, Wave().nYReduce[m_channel], step);
  Apply();
  ShowScale();
  m_lastScale = ScaleOfReduce(Wave().nYReduce[m_channel]);
}

void CTraceGraphDlg::ScaleUp() {
  // This uses m_channel as it stands; it does not read the selection again.
  if (trace::ScaleUp(Wave(), m_channel)) Apply();
  ShowScale();
}

void CTraceGraphDlg::ScaleDown() {
  if (trace::ScaleDown(Wave(), m_channel)) Apply();
  ShowScale();
}

void CTraceGraphDlg::ResetPosition() {
  m_channel = std::max(m_channelList->GetSelection(), 0);
  CGrafel& graph = m_view.GetGraph();
  // The graph takes a channel number counted from 1. The biases are read after the reset and
  // clamped into the offset range before being stored as int16, so a bias above kOffsetMax is
  // stored as kOffsetMax.
  graph.FuncGrpGraphIchiReset(m_channel + 1);
  const int32_t biases[kSlotCount] = {graph.GetY1Bias(), graph.GetY2Bias(), graph.GetY3Bias(), graph.GetY4Bias(),
                                      graph.GetY5Bias(), graph.GetY6Bias(), graph.GetY7Bias(), graph.GetY8Bias()};
  stWaveSetting& w = Wave();
  w.nYPos[m_channel] = static_cast<int16_t>(std::clamp(biases[m_channel], kOffsetMin, kOffsetMax));
  // Zeroing zoom and reduction makes the zoom edit show 1 and the scale spin sit at its top.
  w.nZoom[m_channel] = 0;
  w.nYReduce[m_channel] = 0;
  ShowChannel();
  m_changed = 1;
  m_view.ApplyGraphSettings();
}

void CTraceGraphDlg::EditLineAttributes() {
  m_channel = std::max(m_channelList->GetSelection(), 0);
  {
    // The dialog gets the slot's style by pointer and is destroyed at the end of this block,
    // before the styles are written.
    CTraceLineDlg dialog(this, &m_view.GetLineStyles()[m_channel]);
    dialog.ShowModal();
  }
  // Stored and shown whatever the dialog answered.
  m_view.GetTraceSetting().WriteLineStyles(m_view.GetLineStyles(), m_mode);
  ApplyLineSamples();
  Apply();
}

void CTraceGraphDlg::ChooseBackColor() {
  wxColourData data;
  data.SetColour(ToColour(m_view.GetBackColor()));
  wxColourDialog dialog(this, &data);
  if (dialog.ShowModal() != wxID_OK) return;
  m_view.SetBackColor(FromColour(dialog.GetColourData().GetColour()));
  m_view.ApplyBackColor();
  // Both trace views share the one background colour key.
  m_view.GetTraceSetting().WriteBackColor(m_view.GetBackColor(), kModeRealTime);
}

// All three edits are read every time, in the order offset, zoom, scale, and the first empty or
// refused one returns false. So while the offset edit is empty, typing in the zoom edit changes
// nothing.
bool CTraceGraphDlg::ReadEdits(int* offset, int* zoom, int* scale) {
  struct Field {
    wxTextCtrl* edit;
    int lowest, highest;
    int* out;
    int last;
  };
  const Field fields[] = {{m_offsetEdit, kOffsetMin, kOffsetMax, offset, m_lastOffset},
                          {m_zoomEdit, kZoomMin, kZoomMax, zoom, m_lastZoom},
                          {m_scaleEdit, kScaleMin, kScaleMax, scale, m_lastScale}};
  for (const Field& f : fields) {
    const TypedValue v = ReadTypedValue(f.edit->GetValue().utf8_string(), f.lowest, f.highest);
    if (v.kind == TypedValue::Empty) return false;
    if (v.kind == TypedValue::Refused) {
      MsgBoxIdText(kTextValueRange,
                   platform::CheckedFormat(LangText(kTextValueRange), "Enter a whole number from %d to %d.", "dd",
                                           f.lowest, f.highest),
                   MB_OK | MB_ICONWARNING);
      // The refused text goes, so that the other edits work on.
      SetEditValue(f.edit, f.last);
      return false;
    }
    *f.out = v.value;
  }
  return true;
}

void CTraceGraphDlg::OnOffsetTyped() {
  int offset, zoom, scale;
  if (!m_initialised || !ReadEdits(&offset, &zoom, &scale)) return;
  // Nothing is stored if the value is unchanged or the list shows a channel other than m_channel.
  if (offset == Wave().nYPos[m_channel] || m_channelList->GetSelection() != m_channel) return;
  Wave().nYPos[m_channel] = static_cast<int16_t>(offset);
  m_lastOffset = offset;
  Apply();
  m_offsetSpin->SetValue(OffsetSpinValue(offset));
  // The edit is rewritten only when its text differs from the value, for example "05" becomes "5".
  if (m_offsetEdit->GetValue() != wxString::Format("%d", offset)) SetEditValue(m_offsetEdit, offset);
}

void CTraceGraphDlg::OnZoomTyped() {
  int offset, zoom, scale;
  if (!m_initialised || !ReadEdits(&offset, &zoom, &scale)) return;
  m_lastZoom = zoom;
  // A value above the range is shown as the highest before Apply reads it.
  if (m_zoomEdit->GetValue() != wxString::Format("%d", zoom)) SetEditValue(m_zoomEdit, zoom);
  Apply();
  m_zoomSpin->SetValue(zoom);
}

void CTraceGraphDlg::OnScaleTyped() {
  int offset, zoom, scale;
  if (!m_initialised || !ReadEdits(&offset, &zoom, &scale)) return;
  // When TakeScale refuses the value nothing is applied, and ShowScale puts back the stored
  // reduction.
  if (TakeScale(Wave(), m_channel, scale)) {
    Apply();
    m_lastScale = scale;
  }
  ShowScale();
}

// Leaving an edit replaces any text that was not accepted, such as an empty field, with the last
// accepted value.
void CTraceGraphDlg::OnFocusLost(int controlId) {
  if (!m_initialised) return;
  if (controlId == kCtlGraphOffsetEdit) SetEditValue(m_offsetEdit, m_lastOffset);
  else if (controlId == kCtlGraphScaleEdit) SetEditValue(m_scaleEdit, m_lastScale);
  else if (controlId == kCtlGraphZoomEdit) {
    m_zoomSpin->SetValue(m_lastZoom);
    SetEditValue(m_zoomEdit, m_lastZoom);
  }
}

// On entry, the edit's current valid text becomes the value that leaving it will put back; the
// zoom edit is not read here.
void CTraceGraphDlg::OnFocusGot(int controlId) {
  if (!m_initialised) return;
  if (controlId == kCtlGraphOffsetEdit) {
    const TypedValue o = ReadTypedValue(m_offsetEdit->GetValue().utf8_string(), kOffsetMin, kOffsetMax);
    if (o.kind == TypedValue::Value) m_lastOffset = o.value;
  } else if (controlId == kCtlGraphScaleEdit) {
    const TypedValue s = ReadTypedValue(m_scaleEdit->GetValue().utf8_string(), kScaleMin, kScaleMax);
    if (s.kind == TypedValue::Value) m_lastScale = s.value;
  }
}
