/*
 * On GTK, marks a top-level window transient for an owner and raises its GDK window through
 * toolkit calls fetched once by name. Each function does nothing when a window, its native handle
 * or a needed call is missing. Elsewhere transient-for is a no-op and raising uses
 * wxWindow::Raise.
 */
#include "stacking.h"

#include <wx/toplevel.h>

#include "toolkitcall.h"

namespace platform::ui {

#ifdef __WXGTK__
namespace {

struct Gtk {
  using WidgetWindow = void* (*)(void* widget);
  using TransientFor = void (*)(void* window, void* parent);
  using Raise = void (*)(void* gdkWindow);

  WidgetWindow widgetWindow = ToolkitCall<WidgetWindow>("gtk_widget_get_window");
  TransientFor transientFor = ToolkitCall<TransientFor>("gtk_window_set_transient_for");
  Raise raise = ToolkitCall<Raise>("gdk_window_raise");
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
  // The widget has no GDK window until it is realized; then nothing is raised.
  if (void* gdkWindow = Toolkit().widgetWindow(window->GetHandle())) Toolkit().raise(gdkWindow);
}

#else

void SetTransientFor(wxTopLevelWindow*, wxTopLevelWindow*) {}

void RaiseWithoutFocus(wxTopLevelWindow* window) {
  if (window) window->Raise();
}

#endif

}  // namespace platform::ui
