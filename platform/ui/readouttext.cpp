#include "readouttext.h"

#include <wx/textctrl.h>

#include <cstdint>

#include "toolkitcall.h"

namespace platform::ui {

#ifdef __WXGTK__
namespace {

struct Gtk {
  using SetText = void (*)(void* entry, const char* text);
  // g_signal_handlers_(un)block_matched(instance, mask, signal, detail,
  // closure, func, data)
  using Matched = unsigned (*)(void* instance, int mask, unsigned signal, uint32_t detail, void* closure, void* func,
                               void* data);
  static constexpr int kMatchData = 1 << 4;  // G_SIGNAL_MATCH_DATA

  SetText setText = ToolkitCall<SetText>("gtk_entry_set_text");
  Matched block = ToolkitCall<Matched>("g_signal_handlers_block_matched");
  Matched unblock = ToolkitCall<Matched>("g_signal_handlers_unblock_matched");

  bool usable() const { return setText && block && unblock; }
};

const Gtk& Toolkit() {
  static const Gtk gtk;
  return gtk;
}

}  // namespace

void ShowReadOnlyText(wxTextCtrl& box, const wxString& text) {
  if (box.GetValue() == text) return;
  // A single-line box is the toolkit's entry itself.
  if (box.IsMultiLine() || !box.GetHandle() || !Toolkit().usable()) {
    box.ChangeValue(text);
    return;
  }
  // wx hears the entry's changes through handlers that carry the box as
  // its text entry; held back, they send no text event, as ChangeValue
  // sends none.
  void* entry = box.GetHandle();
  void* wxSide = static_cast<wxTextEntry*>(&box);
  Toolkit().block(entry, Gtk::kMatchData, 0, 0, nullptr, nullptr, wxSide);
  Toolkit().setText(entry, text.utf8_str());
  Toolkit().unblock(entry, Gtk::kMatchData, 0, 0, nullptr, nullptr, wxSide);
}

#else

void ShowReadOnlyText(wxTextCtrl& box, const wxString& text) {
  if (box.GetValue() != text) box.ChangeValue(text);
}

#endif

}  // namespace platform::ui
