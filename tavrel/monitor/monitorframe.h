// The frame a monitor window lives in (its child frame in the main window,
// or the top-level window that holds it) and the title it shows there, by
// which the window's messages name it.
#pragma once

#include <string>

class wxWindow;

namespace monitor {

wxWindow* FrameOf(wxWindow* window);
// The frame's title, as its tab and the main window's title show it.
std::string WindowTitleOf(wxWindow* window);

}  // namespace monitor
