// What the display itself holds of a window, for windows that draw some of
// their changes straight onto the screen (the graph's new strips, the
// readouts of a following trace): a repaint, which is what a picture of
// the window through the toolkit shows, would not see them.
#pragma once

#include <wx/image.h>

#include <cstddef>

class wxWindow;

namespace shelltest {

// The other tests' windows share the display and may come over this one:
// the display keeps the window's contents off the screen, whole, whatever
// covers it, and a window covered and shown again needs no repaint. False
// when the display offers it and it could not be asked for.
bool KeepContentsWhole(wxWindow* frame);

// The window's client area as the display shows it.
wxImage ShownOnScreen(wxWindow* window);

// Pixels that differ between two pictures; the largest count for pictures
// of different sizes.
size_t DifferingPixels(const wxImage& a, const wxImage& b);

}  // namespace shelltest
