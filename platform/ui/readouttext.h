// The text of a read-only box that changes many times a second (the
// real-time trace window's cursor time and measured figures): replaced in
// one step of the toolkit. wxTextCtrl::ChangeValue removes the text, writes
// the new one and moves the insertion point twice, and on GTK each of those
// steps lays the text out anew; that was most of a following trace's work
// on its window thread.
#pragma once

class wxString;
class wxTextCtrl;

namespace platform::ui {

// Shows text in box as ChangeValue does (no text event, the insertion point
// at the start), and nothing when box shows it already.
void ShowReadOnlyText(wxTextCtrl& box, const wxString& text);

}  // namespace platform::ui
