// CTraceMeasureDlg: the cursor measurement page of a trace view's tab
// control (template 30732). It chooses which of the graph's cursors are
// shown (time or level, A, B or both) and which one the view moves, and it
// shows per channel the name, the unit and the values at A, at B and their
// difference, with the cursor positions and their distance. The view
// works the values out and writes them in.
#pragma once

#include <wx/panel.h>

#include <string>

class CColorStatic;
class CTraceGraphHost;
class wxRadioButton;
class wxStaticText;
class wxToggleButton;

class CTraceMeasureDlg : public wxPanel {
 public:
  CTraceMeasureDlg(CTraceGraphHost& view, int mode, wxWindow* parent);

  bool IsLoaded() const { return m_loaded; }

  // Channel 0..7.
  void SetChannelName(int channel, const std::string& name);
  // 0 empties the unit, a positive number shows its unit name, a negative
  // one leaves the field.
  void SetChannelUnit(int channel, int unitNo);
  void SetValueA(int channel, const std::string& text);
  void SetValueB(int channel, const std::string& text);
  void SetValueDiff(int channel, const std::string& text);
  // The cursor positions and their distance.
  void SetPositions(const std::string& a, const std::string& b, const std::string& distance);
  void ClearValues();
  void ApplyLineSamples();
  // Cursors back to the start: time cursor A shown and moved.
  void ResetCursors();

  // What the view reads: 0 time, 1 level; the shown cursors (0 A, 1 B,
  // 2 both); the moved one.
  int CursorKind() const { return m_cursorKind; }
  int ButtonChoice() const { return m_buttonChoice; }
  int RadioChoice() const { return m_radioChoice; }

  // The user's actions: cursor buttons 2784..2789 and radios 0..2.
  void ChooseCursors(int buttonId);
  void ChooseRadio(int choice);

 private:
  void UpdateControls();
  bool AttachField(int controlId);
  void SetField(int controlId, const std::string& text);

  CTraceGraphHost& m_view;
  int m_mode;
  bool m_loaded = false;
  int m_buttonChoice = 0;
  int m_radioChoice = 0;
  int m_cursorKind = 0;
  wxRadioButton* m_radios[3] = {};
  wxToggleButton* m_buttons[6] = {};
  CColorStatic* m_samples[8] = {};
};
