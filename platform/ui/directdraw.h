// Whether a window may be drawn on outside its repaint (a wxClientDC that
// reaches the screen): what lets a control that changes many times a
// second draw its change itself, where a repaint through the window system
// has every enclosing window take part.
#pragma once

namespace platform::ui {

// True under X11 (and off GTK); Wayland shows only what a repaint draws.
bool CanDrawOutsidePaint();

}  // namespace platform::ui
