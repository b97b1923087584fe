#include "grafelctrl.h"

#include <wx/dcbuffer.h>
#include <wx/utils.h>

#include <atomic>

#include "dccanvas.h"
#include "grafelaboutdlg.h"
#include "paths.h"

namespace grafel {

namespace {
std::atomic<int> gLiveControls{0};

// The folder of this module, which holds the unit-name table.
std::string OwnModuleFolder() { return platform::FolderOf(pd::ModulePathOf(reinterpret_cast<const void*>(&OwnModuleFolder))); }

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
  if (visible) canvas.LimitTo(*visible);
  BusyScope busy(this, model_.props().TraceBsy != 0);
  model_.DrawGraph(canvas, bounds);
}

pd::HRESULT CGrafelCtrl::Draw(wxDC& dc, const pd::Rect& bounds) {
  DrawInto(dc, {bounds.left, bounds.top, bounds.right, bounds.bottom});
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

void CGrafelCtrl::Repaint() { Refresh(true); }

void CGrafelCtrl::InvalidateRect(const DRect& r) {
  RefreshRect(wxRect(r.left, r.top, r.right - r.left, r.bottom - r.top), true);
}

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
  wxAutoBufferedPaintDC dc(this);
  dc.SetBackground(wxBrush(DcCanvas::Colour(TranslateColor(model_.backColor()))));
  dc.Clear();
  const wxSize size = GetClientSize();
  // A following trace repaints a strip at a time: only what shows is drawn.
  const wxRect box = GetUpdateRegion().GetBox();
  const DRect visible{box.x, box.y, box.x + box.width, box.y + box.height};
  DrawInto(dc, {0, 0, size.x, size.y}, box.IsEmpty() ? nullptr : &visible);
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
