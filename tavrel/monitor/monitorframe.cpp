/*
 * Walks up from a window to the nearest MDI child frame or top-level window and reads that frame's
 * title, or its label for any other frame; with no frame, the title is empty.
 */
#include "monitor/monitorframe.h"

#include <wx/mdi.h>

namespace monitor {

wxWindow* FrameOf(wxWindow* window) {
  for (wxWindow* w = window; w; w = w->GetParent())
    if (dynamic_cast<wxMDIChildFrame*>(w) || w->IsTopLevel()) return w;
  return nullptr;
}

std::string WindowTitleOf(wxWindow* window) {
  wxWindow* frame = FrameOf(window);
  if (auto* mdi = dynamic_cast<wxMDIChildFrame*>(frame)) return mdi->GetTitle().utf8_string();
  if (auto* top = dynamic_cast<wxTopLevelWindow*>(frame)) return top->GetTitle().utf8_string();
  return frame ? frame->GetLabel().utf8_string() : std::string();
}

}  // namespace monitor
