// Keeping one top-level window above another. A window manager keeps a
// window above its parent when it is told the parent (transient-for); with
// no window manager (a bare X server) the server stacks windows in the order
// they were last raised, so the window must be raised again after the other
// one came up. Raising here never takes the keyboard focus from the window
// the user works in.
#pragma once

class wxTopLevelWindow;

namespace platform::ui {

// Marks window as belonging to owner (transient-for), so that a window
// manager keeps it above owner and places it with it.
void SetTransientFor(wxTopLevelWindow* window, wxTopLevelWindow* owner);

// Raises window to the top of the stacking order without activating it.
void RaiseWithoutFocus(wxTopLevelWindow* window);

}  // namespace platform::ui
