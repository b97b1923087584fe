// The tabs in which the main window shows its child windows. On GTK they
// are the toolkit's own notebook, which turns to a tab as soon as it is
// pressed and sends wx no event that could stop it.
#pragma once

#include <wx/gdicmn.h>

#include <functional>

class wxWindow;

namespace platform::ui {

// Asks mayTurn before a press of the left button on the tabs of tabs (the
// main window's client window) turns them, with the press's point on the
// screen; false swallows the press and the tab in front stays. Presses the
// windows inside pass on to the tabs too: mayTurn tells them by the point.
void AskBeforeTabTurns(wxWindow* tabs, std::function<bool(const wxPoint& screenPoint)> mayTurn);

}  // namespace platform::ui
