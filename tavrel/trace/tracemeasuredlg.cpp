/*
 * Fills the cursor measurement page and turns its buttons into cursor settings on the view's
 * graph. The six toggle buttons pick a cursor kind and which of A, B or both is shown.
 * UpdateControls then sets the buttons, the radios and the graph's four cursor enables from
 * ControlsOfChoice. A radio picks the cursor the view moves: ChooseRadio reads that cursor's
 * position from the graph, moves the matching scroll bar, redraws and asks the view to refill the
 * values. The Set methods ignore channels outside 0..kSlotCount-1.
 */
#include "trace/tracemeasuredlg.h"

#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include "controls/colorstatic.h"
#include "controls/readoutfield.h"
#include "dialogs.h"
#include "trace/core/cursormeasure.h"
#include "trace/core/traceids.h"
#include "trace/core/tracestore.h"
#include "trace/grafel.h"
#include "trace/linesample.h"
#include "trace/tracegraphhost.h"

namespace pu = platform::ui;
using namespace trace;

namespace {

bool ValidChannel(int channel) { return channel >= 0 && channel < kSlotCount; }

}  // namespace

CTraceMeasureDlg::CTraceMeasureDlg(CTraceGraphHost& view, int mode, wxWindow* parent) : m_view(view), m_mode(mode) {
  m_loaded = pu::LoadPanel(this, parent, kIddTraceMeasure);
  // Each loop runs only while every earlier control was found, so m_loaded turns false at the
  // first missing control and later lookups are skipped.
  for (int r = 0; m_loaded && r < 3; ++r)
    m_loaded = (m_radios[r] = pu::FindControl<wxRadioButton>(this, kCtlMeasureRadioA + r)) != nullptr;
  for (int b = 0; m_loaded && b < 6; ++b)
    m_loaded = (m_buttons[b] = pu::FindControl<wxToggleButton>(this, kCtlMeasureTimeA + b)) != nullptr;
  for (int c = 0; m_loaded && c < kSlotCount; ++c) {
    // The name and unit labels are only checked here; SetField finds them again by id each time.
    m_loaded = pu::FindControl<wxStaticText>(this, kCtlMeasureName[c]) &&
               pu::FindControl<wxStaticText>(this, kCtlMeasureUnit[c]) && AttachField(kCtlMeasureValueA[c]) &&
               AttachField(kCtlMeasureValueB[c]) && AttachField(kCtlMeasureDiff[c]);
  }
  for (int id : {kCtlMeasurePositionA, kCtlMeasurePositionB, kCtlMeasureDistance})
    m_loaded = m_loaded && AttachField(id);
  for (int c = 0; m_loaded && c < kSlotCount; ++c) {
    m_samples[c] = new CColorStatic(this, kCtlMeasureLineSample1 + c);
    m_loaded = pu::AttachControl(this, m_samples[c], kCtlMeasureLineSample1 + c);
  }
  if (!m_loaded) return;
  for (int b = 0; b < 6; ++b) {
    const int id = kCtlMeasureTimeA + b;
    Bind(wxEVT_TOGGLEBUTTON, [this, id](wxCommandEvent&) { ChooseCursors(id); }, id);
  }
  for (int r = 0; r < 3; ++r) Bind(wxEVT_RADIOBUTTON, [this, r](wxCommandEvent&) { ChooseRadio(r); }, kCtlMeasureRadioA + r);
}

bool CTraceMeasureDlg::AttachField(int controlId) {
  return CReadoutField::Attach(this, controlId, wxALIGN_RIGHT) != nullptr;
}

void CTraceMeasureDlg::SetField(int controlId, const std::string& text) {
  if (wxWindow* w = FindWindow(controlId)) {
    const wxString value = wxString::FromUTF8(text);
    // A following trace sets every field on each poll; most keep their text.
    if (auto* field = dynamic_cast<CReadoutField*>(w)) {
      field->ChangeValue(value);
    } else if (w->GetLabel() != value) {
      w->SetLabel(value);
    }
  }
}

void CTraceMeasureDlg::SetChannelName(int channel, const std::string& name) {
  if (ValidChannel(channel)) SetField(kCtlMeasureName[channel], name);
}

void CTraceMeasureDlg::SetChannelUnit(int channel, int unitNo) {
  if (!ValidChannel(channel) || unitNo < 0) return;
  // Unit 0 empties the field; for example, unit 3 shows the trace setting's name for unit 3.
  SetField(kCtlMeasureUnit[channel], unitNo == 0 ? std::string() : m_view.GetTraceSetting().GetUnitName(unitNo));
}

void CTraceMeasureDlg::SetValueA(int channel, const std::string& text) {
  if (ValidChannel(channel)) SetField(kCtlMeasureValueA[channel], ValueFieldText(text));
}

void CTraceMeasureDlg::SetValueB(int channel, const std::string& text) {
  if (ValidChannel(channel)) SetField(kCtlMeasureValueB[channel], ValueFieldText(text));
}

void CTraceMeasureDlg::SetValueDiff(int channel, const std::string& text) {
  if (ValidChannel(channel)) SetField(kCtlMeasureDiff[channel], ValueFieldText(text));
}

void CTraceMeasureDlg::SetPositions(const std::string& a, const std::string& b, const std::string& distance) {
  SetField(kCtlMeasurePositionA, a);
  SetField(kCtlMeasurePositionB, b);
  SetField(kCtlMeasureDistance, distance);
}

void CTraceMeasureDlg::ClearValues() {
  if (!m_loaded) return;
  for (int c = 0; c < kSlotCount; ++c) {
    SetField(kCtlMeasureValueA[c], {});
    SetField(kCtlMeasureValueB[c], {});
    SetField(kCtlMeasureDiff[c], {});
  }
  SetPositions({}, {}, {});
}

void CTraceMeasureDlg::ApplyLineSamples() {
  for (int c = 0; c < kSlotCount; ++c)
    if (m_samples[c]) ApplyLineStyle(m_view.GetLineStyles(), *m_samples[c], c);
}

void CTraceMeasureDlg::UpdateControls() {
  // Values measured for the old cursors no longer fit, so they are emptied before the view refills
  // them.
  ClearValues();
  const CursorControls c = ControlsOfChoice(m_cursorKind, m_buttonChoice);
  // At most one toggle is down: the one whose id equals the buttonDown that ControlsOfChoice
  // returned.
  for (int b = 0; b < 6; ++b) m_buttons[b]->SetValue(kCtlMeasureTimeA + b == c.buttonDown);
  for (int r = 0; r < 3; ++r) {
    m_radios[r]->Enable(c.radioEnabled[r]);
    m_radios[r]->SetValue(kCtlMeasureRadioA + r == c.radioOn);
  }
  CGrafel& graph = m_view.GetGraph();
  graph.SetCursolEnable(c.timeA);
  graph.SetCursolEnableB(c.timeB);
  graph.SetYkCursolEnable(c.levelA);
  graph.SetYkCursolEnableB(c.levelB);
}

void CTraceMeasureDlg::ChooseCursors(int buttonId) {
  int kind = 0, choice = 0;
  // An id that is not one of the six buttons leaves the kind and the choice unchanged and does
  // nothing.
  if (!m_loaded || !ChoiceOfButton(buttonId, &kind, &choice)) return;
  m_cursorKind = kind;
  m_buttonChoice = choice;
  UpdateControls();
  // The shown choice also becomes the moved cursor, which moves the scroll bar and refreshes the
  // values.
  ChooseRadio(choice);
  m_view.GetGraph().FuncGrpDraw(1);
}

void CTraceMeasureDlg::ChooseRadio(int choice) {
  if (!m_loaded || choice < kChoiceA || choice > kChoiceBoth) return;
  m_radioChoice = choice;
  CGrafel& graph = m_view.GetGraph();
  // FollowedPosition picks from the graph's time or level cursor data by the cursor kind and the
  // choice, and it is given the mode's sampling period.
  const int position = FollowedPosition(m_cursorKind, choice, graph.GetCursolXdat(), graph.GetCursolXdatB(),
                                        graph.GetYkCursolYDat(), graph.GetYkCursolYDatB(), GetSamplingMs(m_mode));
  // Level cursors have their own scroll bar; any other kind moves the time cursor's bar.
  if (m_cursorKind == kCursorLevel) m_view.SetLevelScrollPos(position);
  else m_view.SetTimeCursorScrollPos(position);
  graph.FuncGrpDraw(1);
  m_view.UpdateMeasuredValues(position);
}

void CTraceMeasureDlg::ResetCursors() {
  if (!m_loaded) return;
  CGrafel& graph = m_view.GetGraph();
  // All four cursor positions and both scroll bars go to zero before the choice is reset, so
  // ChooseRadio reads the zeroed data for cursor A.
  graph.SetCursolXdat(0);
  graph.SetCursolXdatB(0);
  graph.SetYkCursolYDat(0);
  graph.SetYkCursolYDatB(0);
  m_view.SetTimeCursorScrollPos(0);
  m_view.SetLevelScrollPos(0);
  m_cursorKind = kCursorTime;
  m_buttonChoice = kChoiceA;
  UpdateControls();
  ChooseRadio(kChoiceA);
}
