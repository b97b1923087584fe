// An edit control with text and background colours of its own (the value
// displays of the alarm history and I/O monitor pages). The background
// starts as the button-face colour, the text black.
#pragma once

#include <wx/textctrl.h>

#include "controls/core/canvas.h"

class CColorEdit : public wxTextCtrl {
 public:
  CColorEdit(wxWindow* parent, wxWindowID id, const wxString& value = wxString(),
             const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);

  void SetTextColor(controls::Rgb color);
  void SetBkColor(controls::Rgb color);
  controls::Rgb GetTextColor() const { return m_text; }
  controls::Rgb GetBkColor() const { return m_background; }

 private:
  controls::Rgb m_background;
  controls::Rgb m_text;
};
