/*
 * Keeps the text and background colours in Rgb fields and applies them to the text control, so the
 * getters return exactly what was set.
 */
#include "coloredit.h"

#include <wx/settings.h>

#include "controls/core/controlsids.h"
#include "dccanvas.h"

CColorEdit::CColorEdit(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                       const wxSize& size, long style)
    : wxTextCtrl(parent, id, value, pos, size, style),
      m_background(controls::FromWxColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE))),
      m_text(controls::kBlack) {
  SetBackgroundColour(controls::ToWxColour(m_background));
  SetForegroundColour(controls::ToWxColour(m_text));
}

void CColorEdit::SetTextColor(controls::Rgb color) {
  m_text = color;
  SetForegroundColour(controls::ToWxColour(color));
  Refresh();
}

void CColorEdit::SetBkColor(controls::Rgb color) {
  m_background = color;
  SetBackgroundColour(controls::ToWxColour(color));
  Refresh();
}
