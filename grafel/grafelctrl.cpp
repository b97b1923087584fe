#include "grafelctrl.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/utils.h>

#if defined(__WXGTK3__) && defined(GRAFEL_HAVE_CAIRO)
#include <cairo.h>
#endif

#include <algorithm>
#include <atomic>

#include "dccanvas.h"
#include "directdraw.h"
#include "grafelaboutdlg.h"
#include "paths.h"

namespace grafel {

namespace {
std::atomic<int> gLiveControls{0};

// The folder of this module, which holds the unit-name table.
std::string OwnModuleFolder() { return platform::FolderOf(pd::ModulePathOf(reinterpret_cast<const void*>(&OwnModuleFolder))); }

#if defined(__WXGTK3__) && defined(GRAFEL_HAVE_CAIRO)
cairo_t* CairoOf(wxDC& dc) {
  wxGraphicsContext* gc = dc.GetGraphicsContext();
  return gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
}
#endif

// A box of one device's pixels onto another at (x, y), both drawn 1:1. The
// toolkit's own copy goes through two bitmaps made for the purpose; a strip
// is copied twice on every poll.
void CopyPixels(wxDC& to, int x, int y, wxDC& from, const wxRect& box) {
#if defined(__WXGTK3__) && defined(GRAFEL_HAVE_CAIRO)
  cairo_t* target = CairoOf(to);
  cairo_t* source = CairoOf(from);
  if (target && source) {
    cairo_surface_t* pixels = cairo_get_target(source);
    cairo_surface_flush(pixels);
    cairo_save(target);
    cairo_set_operator(target, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(target, pixels, x - box.x, y - box.y);
    cairo_rectangle(target, x, y, box.width, box.height);
    cairo_fill(target);
    cairo_restore(target);
    return;
  }
#endif
  to.Blit(x, y, box.width, box.height, &from, box.x, box.y);
}

int16_t ShiftState(const wxMouseState& state) {
  int16_t shift = 0;
  if (state.ShiftDown()) shift |= kShiftMask;
  if (state.ControlDown()) shift |= kCtrlMask;
  if (state.AltDown()) shift |= kAltMask;
  return shift;
}

int16_t ButtonsDown(const wxMouseState& state) {
  int16_t buttons = 0;
  if (state.LeftIsDown()) buttons |= kLeftButton;
  if (state.RightIsDown()) buttons |= kRightButton;
  if (state.MiddleIsDown()) buttons |= kMiddleButton;
  return buttons;
}
}  // namespace

CGrafelCtrl::CGrafelCtrl(wxWindow* parent, const pd::CreateParams& params)
    : model_(this, OwnModuleFolder(), static_cast<int32_t>(params.ambientBackColor)) {
  ++gLiveControls;
  if (params.hasRect) {
    model_.SetContainerRect({params.rect.left, params.rect.top, params.rect.right, params.rect.bottom});
  }
  // The container loads a saved set or the defaults after construction;
  // both replace the position values taken above.
  if (params.properties) model_.Load(*params.properties);
  else model_.ResetState();

  const auto& p = model_.props();
  const wxRect place = params.hasRect ? wxRect(params.rect.left, params.rect.top, params.rect.width(), params.rect.height())
                                      : wxRect(p.Hidari, p.Ue, p.Haba, p.Takasa);
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Create(parent, params.id, place.GetPosition(), place.GetSize(), params.style | wxWANTS_CHARS,
         params.windowName.empty() ? wxString("GrafelCtrl") : wxString::FromUTF8(params.windowName));
  SetCursor(wxCursor(p.MouseCursol != 0 ? wxCURSOR_WAIT : wxCURSOR_ARROW));

  Bind(wxEVT_PAINT, &CGrafelCtrl::OnPaint, this);
  Bind(wxEVT_SIZE, &CGrafelCtrl::OnPlaceChanged, this);
  Bind(wxEVT_MOVE, &CGrafelCtrl::OnPlaceChanged, this);
  Bind(wxEVT_KEY_DOWN, &CGrafelCtrl::OnKeyDown, this);
  for (auto type : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_MIDDLE_DOWN, wxEVT_LEFT_UP, wxEVT_RIGHT_UP,
                    wxEVT_MIDDLE_UP, wxEVT_MOTION, wxEVT_LEFT_DCLICK})
    Bind(type, &CGrafelCtrl::OnMouse, this);
}

CGrafelCtrl::~CGrafelCtrl() { --gLiveControls; }

int CGrafelCtrl::LiveCount() { return gLiveControls.load(); }

const pd::TypeInfo& CGrafelCtrl::GetTypeInfo() const { return GrafelModel::DispatchTypeInfo(); }

pd::HRESULT CGrafelCtrl::Invoke(pd::DISPID id, pd::InvokeKind kind, std::span<pd::Variant> args, pd::Variant* result) {
  return model_.Invoke(id, kind, args, result);
}

pd::HRESULT CGrafelCtrl::Advise(pd::EventSink* sink, uint32_t& cookie) {
  if (!sink) return pd::E_POINTER;
  cookie = nextCookie_++;
  sinks_[cookie] = sink;
  return pd::S_OK;
}

pd::HRESULT CGrafelCtrl::Unadvise(uint32_t cookie) { return sinks_.erase(cookie) ? pd::S_OK : pd::E_INVALIDARG; }

void CGrafelCtrl::DestroyObject() { wxWindow::Destroy(); }

void CGrafelCtrl::DrawInto(wxDC& dc, const DRect& bounds, const DRect* visible) {
  DcCanvas canvas(dc);
  DrawInto(canvas, bounds, visible);
}

void CGrafelCtrl::DrawInto(DcCanvas& canvas, const DRect& bounds, const DRect* visible,
                           GrafelModel::Layers layers) {
  if (visible) canvas.LimitTo(*visible);
  BusyScope busy(this, model_.props().TraceBsy != 0);
  model_.DrawGraph(canvas, bounds, layers);
}

void CGrafelCtrl::DrawOnScreen(wxMemoryDC& buffer, GrafelModel::Layers layers, const wxRect* visible) {
  const wxSize size = GetClientSize();
  DcCanvas canvas(buffer, DcCanvas::ScreenFonts::Known);
  const DRect box = visible ? DRect{visible->x, visible->y, visible->GetRight() + 1, visible->GetBottom() + 1} : DRect{};
  DrawInto(canvas, {0, 0, size.x, size.y}, visible ? &box : nullptr, layers);
}

void CGrafelCtrl::ClearToBackground(wxMemoryDC& buffer) {
  buffer.SetBackground(wxBrush(DcCanvas::Colour(TranslateColor(model_.backColor()))));
  buffer.Clear();
}

bool CGrafelCtrl::KeptBitmap::Fits(const wxSize& size) {
  if (dc && bitmap.GetSize() == size) return true;
  dc.reset();
  bitmap.Create(size);
  dc = std::make_unique<wxMemoryDC>(bitmap);
  return false;
}

void CGrafelCtrl::KeptBitmap::Drop() {
  dc.reset();
  bitmap = wxBitmap();
}

pd::HRESULT CGrafelCtrl::Draw(wxDC& dc, const pd::Rect& bounds) {
  DrawInto(dc, {bounds.left, bounds.top, bounds.right, bounds.bottom}, nullptr);
  return pd::S_OK;
}

pd::HRESULT CGrafelCtrl::InitNew() {
  model_.ResetState();
  return pd::S_OK;
}

pd::HRESULT CGrafelCtrl::Load(const pd::PropertyBag& bag) { return model_.Load(bag); }

pd::HRESULT CGrafelCtrl::Save(pd::PropertyBag& bag, bool clearDirty) {
  pd::HRESULT hr = model_.Save(bag);
  if (clearDirty) model_.ClearModified();
  return hr;
}

void CGrafelCtrl::Repaint() {
  ForgetFixedLayer();
  Refresh(true);
}

void CGrafelCtrl::InvalidateRect(const DRect& r) {
  ForgetFixedLayer();
  RefreshRect(wxRect(r.left, r.top, r.right - r.left, r.bottom - r.top), true);
}

// Strips of one poll are gathered and drawn once, after the host's handler,
// straight onto the window: a repaint through the window system would have
// every enclosing window take part. Displays that cannot be drawn on outside
// a repaint take the repaint.
void CGrafelCtrl::InvalidateStrip(const DRect& r) {
  const wxRect strip(r.left, r.top, r.right - r.left, r.bottom - r.top);
  if (strip.IsEmpty()) return;
  if (!platform::ui::CanDrawOutsidePaint()) {
    RefreshRect(strip, true);
    return;
  }
  pendingStrip_ = pendingStrip_.IsEmpty() ? strip : pendingStrip_.Union(strip);
  if (stripQueued_) return;
  stripQueued_ = true;
  CallAfter(&CGrafelCtrl::PaintPendingStrip);
}

void CGrafelCtrl::PaintPendingStrip() {
  stripQueued_ = false;
  const wxRect strip = WidenedStrip(pendingStrip_, GetClientSize());
  pendingStrip_ = wxRect();
  // A window that does not show is repainted whole when it shows again.
  if (strip.IsEmpty() || !IsShownOnScreen()) return;
  strip_.Fits(strip.GetSize());
  RenderMovingLayer(*strip_.dc, strip);
  wxClientDC window(this);
  CopyPixels(window, strip.x, strip.y, *strip_.dc, wxRect(strip.GetSize()));
}

// The strip widened to a step of a few pixels, so that its buffer is mostly
// the one of the last poll.
wxRect CGrafelCtrl::WidenedStrip(const wxRect& strip, const wxSize& size) {
  constexpr int kWidthStep = 16;
  wxRect area = strip.Intersect(wxRect(size));
  if (area.IsEmpty()) return area;
  area.width = std::min((area.width + kWidthStep - 1) / kWidthStep * kWidthStep, size.x);
  area.x = std::min(area.x, size.x - area.width);
  return area;
}

// The picture of an area of the window, into a bitmap of the area's size.
// Repaints and strips both draw through a bitmap, so that they set the same
// pixels: the display's own drawing of lines parts from a bitmap's in the
// odd pixel.
void CGrafelCtrl::RenderArea(wxMemoryDC& buffer, const wxRect& area) {
  buffer.SetDeviceOrigin(0, 0);
  ClearToBackground(buffer);
  buffer.SetDeviceOrigin(-area.x, -area.y);
  DrawOnScreen(buffer, GrafelModel::Layers::All, &area);
}

// The fixed layer under the strip, the moving layer over it.
void CGrafelCtrl::RenderMovingLayer(wxMemoryDC& buffer, const wxRect& area) {
  buffer.SetDeviceOrigin(0, 0);
  CopyPixels(buffer, 0, 0, FixedLayer(), area);
  buffer.SetDeviceOrigin(-area.x, -area.y);
  DrawOnScreen(buffer, GrafelModel::Layers::Moving, &area);
}

wxMemoryDC& CGrafelCtrl::FixedLayer() {
  if (fixedLayer_.Fits(GetClientSize())) return *fixedLayer_.dc;
  ClearToBackground(*fixedLayer_.dc);
  DrawOnScreen(*fixedLayer_.dc, GrafelModel::Layers::Fixed, nullptr);
  return *fixedLayer_.dc;
}

// Anything but new samples and the cursor repaints the control whole: the
// fixed layer is drawn again for the next strips.
void CGrafelCtrl::ForgetFixedLayer() { fixedLayer_.Drop(); }

bool CGrafelCtrl::MoveControl(const DRect& r) {
  SetSize(r.left, r.top, r.right - r.left, r.bottom - r.top);
  return true;
}

void CGrafelCtrl::SetWindowCursor(bool hourglass) { SetCursor(wxCursor(hourglass ? wxCURSOR_WAIT : wxCURSOR_ARROW)); }

void CGrafelCtrl::BeginBusy() { wxBeginBusyCursor(); }

void CGrafelCtrl::EndBusy() { wxEndBusyCursor(); }

void CGrafelCtrl::ShowAboutBox() {
  CGrafelAboutDlg dialog(nullptr);
  dialog.ShowModal();
}

void CGrafelCtrl::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  const wxRect area = GetUpdateRegion().GetBox().Intersect(wxRect(GetClientSize()));
  if (area.IsEmpty()) return;
  wxBitmap picture(area.GetSize());
  {
    wxMemoryDC buffer(picture);
    RenderArea(buffer, area);
  }
  dc.DrawBitmap(picture, area.x, area.y);
}

void CGrafelCtrl::OnPlaceChanged(wxEvent& event) {
  const wxRect r = GetRect();
  model_.OnSetObjectRects({r.x, r.y, r.x + r.width, r.y + r.height});
  event.Skip();
}

void CGrafelCtrl::OnKeyDown(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_SPACE) model_.OnSpaceKey(event.IsAutoRepeat());
  event.Skip();
}

void CGrafelCtrl::Fire(pd::DISPID id, std::initializer_list<pd::Variant> args) {
  // A sink may unadvise while it handles the event.
  const auto sinks = sinks_;
  for (const auto& [cookie, sink] : sinks) sink->OnEvent(id, std::span<const pd::Variant>(args.begin(), args.size()));
}

void CGrafelCtrl::OnMouse(wxMouseEvent& event) {
  const auto shift = pd::Variant::I4(ShiftState(event));
  const auto x = pd::Variant::I4(event.GetX());
  const auto y = pd::Variant::I4(event.GetY());
  const wxEventType type = event.GetEventType();
  if (type == wxEVT_LEFT_DCLICK) {
    Fire(DISPID_DblClick, {});
  } else if (type == wxEVT_MOTION) {
    Fire(DISPID_MouseMove, {pd::Variant::I4(ButtonsDown(event)), shift, x, y});
  } else {
    int16_t button = kLeftButton;
    if (event.RightDown() || event.RightUp()) button = kRightButton;
    else if (event.MiddleDown() || event.MiddleUp()) button = kMiddleButton;
    const bool down = event.ButtonDown();
    if (down && !HasCapture()) CaptureMouse();
    if (!down && HasCapture()) ReleaseMouse();
    Fire(down ? DISPID_MouseDown : DISPID_MouseUp, {pd::Variant::I4(button), shift, x, y});
  }
  event.Skip();
}

}  // namespace grafel
