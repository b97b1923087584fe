// A read-only one-line field with the look of a read-only text box, for
// readouts that change many times a second (the trace windows' cursor time,
// shown window and measured figures). It paints its text itself: a change
// draws the field straight onto its window where the display allows it, so
// that a poll that changes a figure costs a few drawing calls instead of the
// toolkit's layout and repaint of a text entry and of the windows around it.
// The user can still take its text: it takes the keyboard focus (shown by
// its whole text standing selected), and Ctrl+C, Ctrl+Insert and its
// context menu's Copy put the whole text on the clipboard.
#pragma once

#include <wx/bitmap.h>
#include <wx/control.h>

#include <memory>

#include "controls/core/controlfaces.h"

namespace platform::ui {
class KeptTextLayout;
}

class CReadoutField : public wxControl {
 public:
  // style: wxALIGN_LEFT, wxALIGN_CENTRE_HORIZONTAL or wxALIGN_RIGHT for the
  // text; wxBORDER_NONE leaves the box's frame out.
  CReadoutField(wxWindow* parent, wxWindowID id, long style = 0);
  ~CReadoutField() override;
  // A field in the place the window's template keeps for controlId (an
  // "unknown" object); null, the failure told, when it has none.
  static CReadoutField* Attach(wxWindow* window, int controlId, long style = 0);

  wxString GetValue() const { return m_text; }
  // Shows text at once, sending no event (as wxTextCtrl::ChangeValue does);
  // nothing when it shows it already.
  void ChangeValue(const wxString& text);
  // The whole text to the clipboard.
  void Copy() const;

  bool AcceptsFocus() const override { return true; }

 protected:
  wxSize DoGetBestSize() const override;

 private:
  void ShowChange();
  void Render(wxDC& dc);
  const wxBitmap& Face();
  void TakeDesktopColours();
  controls::Rect TextArea() const;

  void OnPaint(wxPaintEvent& event);
  void OnFocus(wxFocusEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnContextMenu(wxContextMenuEvent& event);
  void OnSysColourChanged(wxSysColourChangedEvent& event);

  wxString m_text;
  bool m_framed;
  controls::ReadoutLook m_look;
  std::unique_ptr<platform::ui::KeptTextLayout> m_layout;
  // The empty box under the text, kept while its size and focus last.
  wxBitmap m_face;
  bool m_faceFocused = false;
};
