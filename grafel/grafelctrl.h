// The graph control's window: hosts create it by class id inside their own
// windows and drive it through its dispatch interface; it fires the stock
// mouse events to the sinks that listen and draws itself into any wxDC.
#pragma once

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/window.h>

#include <map>
#include <memory>

#include "core/model.h"
#include "dispatch/factory.h"

namespace grafel {

class DcCanvas;

class CGrafelCtrl : public wxWindow,
                    public pd::DispatchObject,
                    public pd::ViewObject,
                    public pd::PersistObject,
                    private ControlSite {
 public:
  CGrafelCtrl(wxWindow* parent, const pd::CreateParams& params);
  ~CGrafelCtrl() override;

  GrafelModel& model() { return model_; }

  // DispatchObject.
  const pd::TypeInfo& GetTypeInfo() const override;
  pd::HRESULT Invoke(pd::DISPID id, pd::InvokeKind kind, std::span<pd::Variant> args, pd::Variant* result) override;
  pd::HRESULT Advise(pd::EventSink* sink, uint32_t& cookie) override;
  pd::HRESULT Unadvise(uint32_t cookie) override;
  pd::ViewObject* AsViewObject() override { return this; }
  pd::PersistObject* AsPersist() override { return this; }
  void* NativeWindow() override { return static_cast<wxWindow*>(this); }
  void DestroyObject() override;

  // ViewObject: the same picture as on screen, into any device.
  pd::HRESULT Draw(wxDC& dc, const pd::Rect& bounds) override;

  // PersistObject.
  pd::HRESULT InitNew() override;
  pd::HRESULT Load(const pd::PropertyBag& bag) override;
  pd::HRESULT Save(pd::PropertyBag& bag, bool clearDirty) override;
  bool IsDirty() const override { return model_.modified(); }

  // Live controls of the module, for its unload check.
  static int LiveCount();

 private:
  // ControlSite.
  void Repaint() override;
  void InvalidateRect(const DRect& deviceRect) override;
  void InvalidateStrip(const DRect& deviceRect) override;
  bool MoveControl(const DRect& containerRect) override;
  void SetWindowCursor(bool hourglass) override;
  void BeginBusy() override;
  void EndBusy() override;
  void ShowAboutBox() override;

  void OnPaint(wxPaintEvent& event);
  void OnPlaceChanged(wxEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnMouse(wxMouseEvent& event);
  void Fire(pd::DISPID id, std::initializer_list<pd::Variant> args);
  void DrawInto(wxDC& dc, const DRect& bounds, const DRect* visible = nullptr);
  void DrawInto(DcCanvas& canvas, const DRect& bounds, const DRect* visible,
                GrafelModel::Layers layers = GrafelModel::Layers::All);
  // The window's own picture, or a layer of it, into a bitmap's context the
  // size of the window; only the visible box when one is given.
  void DrawOnScreen(wxMemoryDC& buffer, GrafelModel::Layers layers, const wxRect* visible);
  void ClearToBackground(wxMemoryDC& buffer);
  void PaintPendingStrip();
  static wxRect WidenedStrip(const wxRect& strip, const wxSize& size);
  void RenderArea(wxMemoryDC& buffer, const wxRect& area);
  void RenderMovingLayer(wxMemoryDC& buffer, const wxRect& area);
  wxMemoryDC& FixedLayer();
  void ForgetFixedLayer();

  wxRect pendingStrip_;
  bool stripQueued_ = false;
  // A bitmap with its drawing context kept on it from use to use.
  struct KeptBitmap {
    wxBitmap bitmap;
    std::unique_ptr<wxMemoryDC> dc;
    // False when it had to be made anew for the size.
    bool Fits(const wxSize& size);
    void Drop();
  };
  KeptBitmap strip_;
  // What stays while a trace follows, drawn once for the strips after each
  // whole repaint.
  KeptBitmap fixedLayer_;

  GrafelModel model_;
  std::map<uint32_t, pd::EventSink*> sinks_;
  uint32_t nextCookie_ = 1;
};

}  // namespace grafel
