// Menu items that answer to a second key besides the one their label
// shows: the toolkit takes it as it takes the shown one, whatever control
// has the focus (or none), and only while the item is enabled.
#pragma once

class wxMenuItem;

namespace platform::ui {

// Adds the key (a letter, a digit or F1 to F12; modifiers as wxACCEL_CTRL,
// wxACCEL_SHIFT and wxACCEL_ALT) to the item; false where the toolkit does
// not take it.
bool AddMenuKey(wxMenuItem* item, int modifiers, int keyCode);

}  // namespace platform::ui
