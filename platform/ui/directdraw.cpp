/*
 * Drawing outside a repaint is allowed except under GTK on a display other than X11, which is
 * checked once.
 */
#include "directdraw.h"

#include <wx/utils.h>

namespace platform::ui {

bool CanDrawOutsidePaint() {
#ifdef __WXGTK__
  static const bool x11 = wxGetDisplayInfo().type == wxDisplayX11;
  return x11;
#else
  return true;
#endif
}

}  // namespace platform::ui
