/*
 * Keeps one Pango layout per object on GTK so that measuring and drawing the same text reuses it.
 * The needed GTK, Pango, Cairo and GObject calls are fetched by name through ToolkitCall into one
 * static table. The constructor makes the layout from the window's Pango context in the font's
 * description, and TakeText hands it new text only when the text differs from the last. Measure
 * and Draw then read the size from the layout or show it. When a call, handle, font description or
 * cairo context is missing, both fall back to wxDC text calls; other platforms have only that
 * fallback.
 */
#include "keptlayout.h"

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/graphics.h>
#include <wx/window.h>

#ifdef __WXGTK__
#include <wx/fontutil.h>
#endif

#include "toolkitcall.h"

namespace platform::ui {

#ifdef __WXGTK__
namespace {

// The toolkit calls by their C signatures; usable() demands every one before any is called.
struct Pango {
  using WidgetContext = void* (*)(void* widget);
  using NewLayout = void* (*)(void* context);
  using SetFont = void (*)(void* layout, const void* description);
  using SetText = void (*)(void* layout, const char* text, int length);
  using PixelSize = void (*)(void* layout, int* width, int* height);
  using ShowLayout = void (*)(void* cairo, void* layout);
  using Cairo = void (*)(void* cairo);
  using MoveTo = void (*)(void* cairo, double x, double y);
  using SetRgb = void (*)(void* cairo, double red, double green, double blue);
  using Unref = void (*)(void* object);

  WidgetContext widgetContext = ToolkitCall<WidgetContext>("gtk_widget_get_pango_context");
  NewLayout newLayout = ToolkitCall<NewLayout>("pango_layout_new");
  SetFont setFont = ToolkitCall<SetFont>("pango_layout_set_font_description");
  SetText setText = ToolkitCall<SetText>("pango_layout_set_text");
  PixelSize pixelSize = ToolkitCall<PixelSize>("pango_layout_get_pixel_size");
  ShowLayout show = ToolkitCall<ShowLayout>("pango_cairo_show_layout");
  Cairo save = ToolkitCall<Cairo>("cairo_save");
  Cairo restore = ToolkitCall<Cairo>("cairo_restore");
  MoveTo moveTo = ToolkitCall<MoveTo>("cairo_move_to");
  SetRgb setRgb = ToolkitCall<SetRgb>("cairo_set_source_rgb");
  Unref unref = ToolkitCall<Unref>("g_object_unref");

  bool usable() const {
    return widgetContext && newLayout && setFont && setText && pixelSize && show && save && restore && moveTo &&
           setRgb && unref;
  }
};

// A function-local static, so the lookups run once per process.
const Pango& Toolkit() {
  static const Pango pango;
  return pango;
}

// The graphics context's native handle serves as the cairo context; with no graphics context Draw
// takes the wxDC path.
void* CairoOf(wxDC& dc) {
  wxGraphicsContext* gc = dc.GetGraphicsContext();
  return gc ? gc->GetNativeContext() : nullptr;
}

}  // namespace

KeptTextLayout::KeptTextLayout(wxWindow& window, const wxFont& font) {
  const wxNativeFontInfo* info = font.IsOk() ? font.GetNativeFontInfo() : nullptr;
  void* context = window.GetHandle() && Toolkit().usable() ? Toolkit().widgetContext(window.GetHandle()) : nullptr;
  // Any of these missing leaves layout_ null, and Measure and Draw then use the wxDC's own text
  // calls.
  if (!context || !info || !info->description) return;
  layout_ = Toolkit().newLayout(context);
  if (layout_) Toolkit().setFont(layout_, info->description);
}

KeptTextLayout::~KeptTextLayout() {
  // Releases the layout reference newLayout created; copying is deleted so this runs once.
  if (layout_) Toolkit().unref(layout_);
}

void KeptTextLayout::TakeText(const wxString& text) {
  // Measuring and then drawing the same text passes here twice, but Pango lays it out once.
  if (text == text_) return;
  text_ = text;
  const wxScopedCharBuffer utf8 = text.utf8_str();
  // The length is in UTF-8 bytes, not characters: "é" counts 2.
  Toolkit().setText(layout_, utf8.data(), static_cast<int>(utf8.length()));
}

wxSize KeptTextLayout::Measure(wxDC& dc, const wxString& text) {
  if (!layout_) return dc.GetTextExtent(text);
  TakeText(text);
  int width = 0, height = 0;
  Toolkit().pixelSize(layout_, &width, &height);
  return {width, height};
}

void KeptTextLayout::Draw(wxDC& dc, const wxString& text, const wxPoint& at, const wxColour& colour) {
  // A layout without a cairo context also falls back, leaving the layout's text as it was.
  void* cairo = layout_ ? CairoOf(dc) : nullptr;
  if (!cairo) {
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(colour);
    dc.DrawText(text, at);
    return;
  }
  TakeText(text);
  const Pango& pango = Toolkit();
  // Save and restore keep this colour and current point from reaching later drawing on the cairo
  // context; channels scale from 0..255 to 0..1, so 255 gives 1.0.
  pango.save(cairo);
  pango.setRgb(cairo, colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0);
  pango.moveTo(cairo, at.x, at.y);
  pango.show(cairo, layout_);
  pango.restore(cairo);
}

#else

KeptTextLayout::KeptTextLayout(wxWindow&, const wxFont&) {}
KeptTextLayout::~KeptTextLayout() = default;
void KeptTextLayout::TakeText(const wxString& text) { text_ = text; }
wxSize KeptTextLayout::Measure(wxDC& dc, const wxString& text) { return dc.GetTextExtent(text); }
void KeptTextLayout::Draw(wxDC& dc, const wxString& text, const wxPoint& at, const wxColour& colour) {
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetTextForeground(colour);
  dc.DrawText(text, at);
}

#endif

}  // namespace platform::ui
