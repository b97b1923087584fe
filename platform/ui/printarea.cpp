#include "printarea.h"

#include <wx/cmndata.h>

#include <string_view>

#if defined(__WXGTK__) && wxUSE_GTKPRINT
#include <wx/gtk/print.h>

#include <dlfcn.h>
#endif

namespace platform::ui {

#if defined(__WXGTK__) && wxUSE_GTKPRINT
namespace {

// The print system's calls, looked up in the running process (it has them
// through wx), so that no toolkit headers are needed to build.
struct GtkPrint {
  using PageSetup = void* (*)(GtkPrintContext* context);
  using Length = double (*)(void* setup, int unit);
  static constexpr int kPoints = 1;  // GTK_UNIT_POINTS

  template <class F>
  static F Find(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
  }
  bool ok() const { return pageSetup && left && top && width && height; }

  PageSetup pageSetup = Find<PageSetup>("gtk_print_context_get_page_setup");
  Length left = Find<Length>("gtk_page_setup_get_left_margin");
  Length top = Find<Length>("gtk_page_setup_get_top_margin");
  Length width = Find<Length>("gtk_page_setup_get_page_width");
  Length height = Find<Length>("gtk_page_setup_get_page_height");
};

struct GtkPrintSettingsCalls {
  using Get = const char* (*)(void* settings, const char* key);
  using Set = void (*)(void* settings, const char* key, const char* value);
  using FileUri = char* (*)(const char* path, const char* host, void** error);
  using Free = void (*)(void* memory);
  bool ok() const { return get && set && fileUri && free; }

  Get get = GtkPrint::Find<Get>("gtk_print_settings_get");
  Set set = GtkPrint::Find<Set>("gtk_print_settings_set");
  FileUri fileUri = GtkPrint::Find<FileUri>("g_filename_to_uri");
  Free free = GtkPrint::Find<Free>("g_free");
};

const GtkPrint& Toolkit() {
  static const GtkPrint gtk;
  return gtk;
}

// The printer context keeps the job's print data, whose native part holds
// the print system's context, to itself; a member pointer taken through a
// derived class reads it without making one.
struct PrintDataOf : wxGtkPrinterDCImpl {
  static wxPrintData& Of(wxGtkPrinterDCImpl& impl) { return (impl.*(&PrintDataOf::GetPrintData))(); }
};

GtkPrintContext* PrintContextOf(const wxDC& dc) {
  auto* impl = dynamic_cast<wxGtkPrinterDCImpl*>(const_cast<wxDC&>(dc).GetImpl());
  if (impl == nullptr) return nullptr;
  auto* native = dynamic_cast<wxGtkPrintNativeData*>(PrintDataOf::Of(*impl).GetNativeData());
  return native ? native->GetPrintContext() : nullptr;
}

}  // namespace
#endif

wxRect PrintableArea(const wxDC& dc) {
  const wxRect whole(wxPoint(0, 0), dc.GetSize());
#if defined(__WXGTK__) && wxUSE_GTKPRINT
  const GtkPrint& gtk = Toolkit();
  GtkPrintContext* context = gtk.ok() ? PrintContextOf(dc) : nullptr;
  void* setup = context ? gtk.pageSetup(context) : nullptr;
  const int resolution = dc.GetResolution();
  if (setup == nullptr || resolution <= 0) return whole;
  // The context's device units are 1/resolution of an inch from the sheet's
  // corner; the page setup speaks in points.
  const double perPoint = resolution / 72.0;
  const wxRect area(wxRound(gtk.left(setup, GtkPrint::kPoints) * perPoint),
                    wxRound(gtk.top(setup, GtkPrint::kPoints) * perPoint),
                    wxRound(gtk.width(setup, GtkPrint::kPoints) * perPoint),
                    wxRound(gtk.height(setup, GtkPrint::kPoints) * perPoint));
  // Margins that leave nothing to print on are no page to lay out in.
  return area.width > 0 && area.height > 0 ? area.Intersect(whole) : whole;
#else
  return whole;
#endif
}

void OfferPrintFile(wxPrintData& data, const std::string& stem) {
#if defined(__WXGTK__) && wxUSE_GTKPRINT
  static const GtkPrintSettingsCalls gtk;
  auto* native = dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData());
  if (!gtk.ok() || !native || !native->GetPrintConfig() || stem.empty()) return;
  // The print system's own names of its output formats are their extensions.
  const char* format = gtk.get(native->GetPrintConfig(), "output-file-format");
  const std::string extension = format && (std::string_view(format) == "ps" || std::string_view(format) == "svg")
                                    ? format
                                    : "pdf";
  const std::string path = stem + "." + extension;
  char* uri = gtk.fileUri(path.c_str(), nullptr, nullptr);
  if (!uri) return;
  gtk.set(native->GetPrintConfig(), "output-uri", uri);
  gtk.free(uri);
#else
  (void)data;
  (void)stem;
#endif
}

PrintableAreaOrigin::PrintableAreaOrigin(wxDC& dc, const wxRect& area) : dc_(dc), kept_(dc.GetDeviceOrigin()) {
  dc.SetDeviceOrigin(kept_.x + area.x, kept_.y + area.y);
  logicalSize_ = wxSize(dc.DeviceToLogicalXRel(area.width), dc.DeviceToLogicalYRel(area.height));
}

PrintableAreaOrigin::~PrintableAreaOrigin() { dc_.SetDeviceOrigin(kept_.x, kept_.y); }

}  // namespace platform::ui
