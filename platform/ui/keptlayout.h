// One line of text laid out by the toolkit in a window's font and kept from
// one draw to the next: a text drawn again, or measured and then drawn, is
// laid out once. wxDC::DrawText makes a new layout, and lays the text out
// twice, on every call; a readout that changes twenty times a second spent
// most of its drawing there.
#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxDC;
class wxFont;
class wxWindow;

namespace platform::ui {

class KeptTextLayout {
 public:
  // In the font given, with the window's text rendering.
  KeptTextLayout(wxWindow& window, const wxFont& font);
  ~KeptTextLayout();
  KeptTextLayout(const KeptTextLayout&) = delete;
  KeptTextLayout& operator=(const KeptTextLayout&) = delete;

  // The text's size in pixels.
  wxSize Measure(wxDC& dc, const wxString& text);
  // The text with its top-left corner at the point, in the colour, within
  // the device context's clipping region.
  void Draw(wxDC& dc, const wxString& text, const wxPoint& at, const wxColour& colour);

 private:
  void TakeText(const wxString& text);

  void* layout_ = nullptr;  // the toolkit's layout; none where the toolkit offers none
  wxString text_;
};

}  // namespace platform::ui
