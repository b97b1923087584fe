/*
 * Reads back what the X display itself holds of a window, not what a repaint would draw, by
 * resolving the X11, Xcomposite, GDK and GTK functions at run time through dlsym and dlopen.
 * KeepContentsWhole has the display keep a frame's contents. ShownOnScreen copies a window's
 * client area out of its drawing surface into a wxImage. DifferingPixels compares two such
 * pictures.
 */
#include "shownonscreen.h"

#include <wx/utils.h>
#include <wx/window.h>

#include <dlfcn.h>

namespace shelltest {

bool KeepContentsWhole(wxWindow* frame) {
  using Redirect = void (*)(void* display, unsigned long window, int update);
  using Xid = unsigned long (*)(void* gdkWindow);
  using WidgetWindow = void* (*)(void* widget);
  using Sync = int (*)(void* display, int discard);
  using QueryExtension = int (*)(void* display, const char* name, int* opcode, int* event, int* error);
  // Composite's automatic redirection: the server keeps an off-screen copy of the window and still
  // puts it on the screen itself.
  constexpr int kRedirectAutomatic = 0;
  // A display without the extension would answer the request with an error
  // that ends the program: there the window stays as it is.
  const auto query = reinterpret_cast<QueryExtension>(dlsym(RTLD_DEFAULT, "XQueryExtension"));
  int opcode = 0, event = 0, error = 0;
  if (!query || !query(wxGetDisplay(), "Composite", &opcode, &event, &error)) return true;
  void* composite = dlopen("libXcomposite.so.1", RTLD_NOW);
  const auto redirect = composite ? reinterpret_cast<Redirect>(dlsym(composite, "XCompositeRedirectWindow")) : nullptr;
  const auto xid = reinterpret_cast<Xid>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
  const auto widgetWindow = reinterpret_cast<WidgetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
  const auto sync = reinterpret_cast<Sync>(dlsym(RTLD_DEFAULT, "XSync"));
  // GetHandle gives the frame's GtkWidget, whose GdkWindow exists only once the widget is
  // realized, so a frame not yet realized ends in false.
  void* gdkWindow = widgetWindow ? widgetWindow(frame->GetHandle()) : nullptr;
  if (!redirect || !xid || !sync || !gdkWindow) return false;
  redirect(wxGetDisplay(), xid(gdkWindow), kRedirectAutomatic);
  // XSync waits until the server has handled the redirect, so a capture straight after this call
  // already sees it.
  sync(wxGetDisplay(), 0);
  return true;
}

wxImage ShownOnScreen(wxWindow* window) {
  using FromWindow = void* (*)(void* gdkWindow, int x, int y, int width, int height);
  using Pixels = unsigned char* (*)(void* pixbuf);
  using Count = int (*)(void* pixbuf);
  using Unref = void (*)(void* object);
  static const auto fromWindow = reinterpret_cast<FromWindow>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_from_window"));
  static const auto pixels = reinterpret_cast<Pixels>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_pixels"));
  static const auto stride = reinterpret_cast<Count>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_rowstride"));
  static const auto channels = reinterpret_cast<Count>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_n_channels"));
  static const auto unref = reinterpret_cast<Unref>(dlsym(RTLD_DEFAULT, "g_object_unref"));
  if (!fromWindow || !pixels || !stride || !channels || !unref) return {};
  const wxSize size = window->GetClientSize();
  void* pixbuf = fromWindow(window->GTKGetDrawingWindow(), 0, 0, size.x, size.y);
  if (!pixbuf) return {};
  wxImage image(size.x, size.y);
  const unsigned char* data = pixels(pixbuf);
  const int rowBytes = stride(pixbuf), step = channels(pixbuf);
  for (int y = 0; y < size.y; ++y)
    for (int x = 0; x < size.x; ++x) {
      // Rows are stepped by the pixbuf's row stride, which may hold padding, and pixels by its
      // channel count, so a fourth alpha byte is skipped.
      const unsigned char* p = data + y * rowBytes + x * step;
      image.SetRGB(x, y, p[0], p[1], p[2]);
    }
  unref(pixbuf);
  return image;
}

size_t DifferingPixels(const wxImage& a, const wxImage& b) {
  // The largest size_t, so a size mismatch counts as more differences than any real pair of
  // pictures can have.
  if (a.GetSize() != b.GetSize()) return static_cast<size_t>(-1);
  size_t differing = 0;
  const unsigned char* pa = a.GetData();
  const unsigned char* pb = b.GetData();
  // wxImage data is packed RGB with no row padding, so one pointer per picture walks both in step:
  // a 2x2 picture is 4 steps over 12 bytes.
  for (int i = 0; i < a.GetWidth() * a.GetHeight(); ++i, pa += 3, pb += 3)
    differing += pa[0] != pb[0] || pa[1] != pb[1] || pa[2] != pb[2];
  return differing;
}

}  // namespace shelltest
