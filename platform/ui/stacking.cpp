#include "stacking.h"

#include <wx/toplevel.h>

#ifdef __WXGTK__
#include <dlfcn.h>
#endif

namespace platform::ui {

#ifdef __WXGTK__
namespace {

// The toolkit's calls, looked up in the running process (it has them
// through wx), so that no toolkit headers are needed to build.
struct Gtk {
  using WidgetWindow = void* (*)(void* widget);
  using TransientFor = void (*)(void* window, void* parent);
  using Raise = void (*)(void* gdkWindow);

  template <class F>
  static F Find(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
  }

  WidgetWindow widgetWindow = Find<WidgetWindow>("gtk_widget_get_window");
  TransientFor transientFor = Find<TransientFor>("gtk_window_set_transient_for");
  Raise raise = Find<Raise>("gdk_window_raise");
};

const Gtk& Toolkit() {
  static const Gtk gtk;
  return gtk;
}

}  // namespace

void SetTransientFor(wxTopLevelWindow* window, wxTopLevelWindow* owner) {
  if (!window || !owner || !window->GetHandle() || !owner->GetHandle() || !Toolkit().transientFor) return;
  Toolkit().transientFor(window->GetHandle(), owner->GetHandle());
}

void RaiseWithoutFocus(wxTopLevelWindow* window) {
  if (!window || !window->GetHandle() || !Toolkit().widgetWindow || !Toolkit().raise) return;
  if (void* gdkWindow = Toolkit().widgetWindow(window->GetHandle())) Toolkit().raise(gdkWindow);
}

#else

void SetTransientFor(wxTopLevelWindow*, wxTopLevelWindow*) {}

void RaiseWithoutFocus(wxTopLevelWindow* window) {
  if (window) window->Raise();
}

#endif

}  // namespace platform::ui
