/*
 * Hosts the graph control through the dispatch factory and gives it a typed front end. Create
 * fills the creation parameters, keeps the returned object and a weak reference to its native
 * window, and HasControl needs both. CreateControl retries once after registering the shipped
 * library when the class is unknown. Without a control, GrafelDispatch hands out a static stub, so
 * the wrappers still return zeros. CopyToClipboard and printing draw the control through its view
 * object.
 */
#include "trace/grafel.h"

#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/window.h>

#include "dispatch/factory.h"
#include "grafel/grafelids.h"
#include "paths.h"

namespace pd = platform::dispatch;

namespace {

// Answers every Invoke with S_OK and, when a result is asked for, a 4-byte integer 0.
// DestroyObject does nothing because the one instance is a function-local static.
class NoControl : public pd::DispatchObject {
 public:
  const pd::TypeInfo& GetTypeInfo() const override {
    static const pd::TypeInfo none("_DGrafel", pd::Guid{}, {});
    return none;
  }
  pd::HRESULT Invoke(pd::DISPID, pd::InvokeKind, std::span<pd::Variant>, pd::Variant* result) override {
    if (result) *result = pd::Variant::I4(0);
    return pd::S_OK;
  }
  void DestroyObject() override {}
};

pd::HRESULT CreateControl(const pd::CreateParams& params, pd::DispatchObject** out) {
  // The parsed id is dereferenced directly, so kControlClsid must be a valid GUID text.
  const pd::Guid clsid = *pd::Guid::Parse(grafel::kControlClsid);
  pd::HRESULT hr = pd::CreateInstance(clsid, params, out);
  // A program run from its folder without an installation registers the
  // control it ships with, once.
  if (hr == pd::REGDB_E_CLASSNOTREG && pd::Succeeded(RegisterGraphControl())) hr = pd::CreateInstance(clsid, params, out);
  return hr;
}

}  // namespace

int32_t RegisterGraphControl() {
  return pd::RegisterServer(platform::JoinPath(platform::ProgramFolder(), "libgrafel.so"));
}

CGrafel::CGrafel() = default;

CGrafel::~CGrafel() {
  // The object is destroyed here only while its window still exists. After the window is gone,
  // HasControl is false and nothing is called.
  if (HasControl()) control_->DestroyObject();
}

const char* CGrafel::GetClsid() { return grafel::kControlClsid; }

bool CGrafel::Create(const char*, const char* windowName, long style, const wxRect& rect, wxWindow* parent, int id,
                     void*) {
  return Create(windowName, style, rect, parent, id, nullptr, false);
}

bool CGrafel::Create(const char* windowName, long style, const wxRect& rect, wxWindow* parent, int id,
                     const pd::PropertyBag* properties, bool) {
  // A second Create on a live control returns false and keeps the first control.
  if (HasControl()) return false;
  pd::CreateParams params;
  params.parentWindow = parent;
  params.id = id;
  params.hasRect = true;
  // wxRect's right and bottom are inclusive, so adding 1 gives exclusive edges. For example, a
  // rect at 0,0 sized 100x50 becomes {0, 0, 100, 50}.
  params.rect = {rect.GetLeft(), rect.GetTop(), rect.GetRight() + 1, rect.GetBottom() + 1};
  params.windowName = windowName ? windowName : "";
  params.style = static_cast<int32_t>(style);
  params.properties = properties;
  pd::DispatchObject* object = nullptr;
  if (pd::Failed(CreateControl(params, &object)) || object == nullptr) return false;
  control_ = object;
  window_ = static_cast<wxWindow*>(object->NativeWindow());
  return true;
}

wxWindow* CGrafel::GetWindow() const {
  return HasControl() ? window_.get() : nullptr;
}

pd::ViewObject* CGrafel::GetViewObject() const { return HasControl() ? control_->AsViewObject() : nullptr; }

bool CGrafel::CopyToClipboard() {
  wxWindow* window = GetWindow();
  pd::ViewObject* view = GetViewObject();
  if (!window || !view) return false;
  const wxSize size = window->GetClientSize();
  wxBitmap bitmap(size);
  {
    // The scope ends the memory DC before the bitmap goes to the clipboard, so the bitmap is no
    // longer selected into a DC.
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    view->Draw(dc, pd::Rect{0, 0, size.GetWidth(), size.GetHeight()});
  }
  if (!wxTheClipboard->Open()) return false;
  const bool placed = wxTheClipboard->SetData(new wxBitmapDataObject(bitmap));
  // Flush asks the clipboard to keep the picture after the program exits.
  wxTheClipboard->Flush();
  wxTheClipboard->Close();
  return placed;
}

pd::DispatchObject& CGrafel::GrafelDispatch() {
  static NoControl none;
  return HasControl() ? *control_ : none;
}
