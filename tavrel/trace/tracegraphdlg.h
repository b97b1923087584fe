// CTraceGraphDlg: the graph display page of a trace view's tab control
// (template 30729). For one channel at a time it shows and changes on the
// spot the vertical position, the zoom step and, for an analog channel, the
// level range; for the graph the time span, the channels' line styles and
// the background colour. Every change goes into the mode's trace records
// and the view redraws its graph from there.
#pragma once

#include <wx/panel.h>

#include <cstdint>

#include "trace/core/tracerecords.h"

class CColorStatic;
class CTraceGraphHost;
class wxButton;
class wxComboBox;
class wxSpinButton;
class wxSpinEvent;
class wxTextCtrl;

class CTraceGraphDlg : public wxPanel {
 public:
  // Loads the page into parent (the view's tab control).
  CTraceGraphDlg(CTraceGraphHost& view, int mode, wxWindow* parent);

  bool IsLoaded() const { return m_loaded; }

  // Puts the mode's settings into every control, first channel selected.
  void RefreshControls();
  // The selected channel's position, zoom and range as the settings hold
  // them now (after the view changed them, as a vertical fit does).
  void ShowChannel();
  // The view's line styles into the eight line samples.
  void ApplyLineSamples();
  bool IsChanged() const { return m_changed != 0; }
  void ClearChanged() { m_changed = 0; }
  int CurrentChannel() const { return m_channel; }

  // The actions of the controls, as the user triggers them.
  void SelectChannel(int channel);
  void StepOffset(int step);
  void StepScale(int step);
  void ScaleUp();
  void ScaleDown();
  void ResetPosition();
  void EditLineAttributes();
  void ChooseBackColor();
  // Apply: the zoom edit, the span list and the channel into the records,
  // then the view redraws and the print record takes the span.
  void Apply();

 private:
  trace::stWaveSetting& Wave();
  void EnableForKind();
  void ShowScale();
  // Reads the three edits; false when one is empty or was refused (the
  // user is told the range of a refused one).
  bool ReadEdits(int* offset, int* zoom, int* scale);
  void OnOffsetTyped();
  void OnZoomTyped();
  void OnScaleTyped();
  void OnFocusLost(int controlId);
  void OnFocusGot(int controlId);
  void SetEditValue(wxTextCtrl* edit, int value);

  CTraceGraphHost& m_view;
  int m_mode;
  bool m_loaded = false;
  int m_channel = 0;
  int m_changed = 0;
  bool m_initialised = false;
  int m_lastOffset = 0;
  int m_lastZoom = 1;
  int m_lastScale = 1000;
  bool m_spansFilled = false;
  wxTextCtrl* m_scaleEdit = nullptr;
  wxTextCtrl* m_zoomEdit = nullptr;
  wxTextCtrl* m_offsetEdit = nullptr;
  wxSpinButton* m_scaleSpin = nullptr;
  wxSpinButton* m_offsetSpin = nullptr;
  wxSpinButton* m_zoomSpin = nullptr;
  wxComboBox* m_spanList = nullptr;
  wxComboBox* m_channelList = nullptr;
  wxButton* m_scaleUp = nullptr;
  wxButton* m_scaleDown = nullptr;
  CColorStatic* m_samples[trace::kSlotCount] = {};
};
