/*
 * Draws a meter through cached bitmap layers. Draw rebuilds the scale and needle layers when the
 * rectangle changes, the layers are missing or the model is dirty. SetValues redraws only the
 * needle layer. Compose lays the scale layer and then the needle layer, with its transparency,
 * into a third bitmap that goes to the owner's context in one DrawBitmap. All painting goes
 * through PaintLayer, which wraps a bitmap in a graphics context and the meter canvas.
 */
#include "monitor/meterctrl.h"

#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/pen.h>
#include <wx/graphics.h>

#include <memory>

#include "monitor/core/monitorids.h"
#include "monitor/metergccanvas.h"
#include "shell/core/messages.h"

wxIMPLEMENT_DYNAMIC_CLASS(CMeterCtrl, wxObject);

namespace {

// 32 bits per pixel, so the needle layer can hold an alpha channel.
constexpr int kLayerDepth = 32;

// Draws into bitmap through the meter's canvas.
template <class Paint>
void PaintLayer(wxBitmap& bitmap, Paint paint) {
  wxMemoryDC dc(bitmap);
  std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
  // Without a graphics context the layer is left as it was.
  if (!gc) return;
  monitor::meter::GcMeterCanvas canvas(*gc);
  paint(*gc, canvas);
}

}  // namespace

CMeterCtrl::CMeterCtrl() { SetFontFace(LangText(monitor::kTxtFontFace)); }

void CMeterCtrl::MakeLayers(const wxSize& size) {
  m_scale.Create(size, kLayerDepth);
  m_needles.Create(size, kLayerDepth);
  m_needles.UseAlpha();
  m_composed.Create(size, kLayerDepth);
}

void CMeterCtrl::DrawScaleLayer() {
  PaintLayer(m_scale, [this](wxGraphicsContext&, monitor::meter::MeterCanvas& canvas) {
    DrawScale(canvas, m_scale.GetWidth(), m_scale.GetHeight());
  });
}

void CMeterCtrl::DrawNeedleLayer() {
  PaintLayer(m_needles, [this](wxGraphicsContext& gc, monitor::meter::MeterCanvas& canvas) {
    // Clear every pixel, then draw over it as usual.
    gc.SetCompositionMode(wxCOMPOSITION_SOURCE);
    gc.SetPen(*wxTRANSPARENT_PEN);
    // SOURCE mode writes this transparent colour instead of blending it, which erases the old
    // needles. OVER then blends the new ones normally.
    gc.SetBrush(wxBrush(wxColour(0, 0, 0, wxALPHA_TRANSPARENT)));
    gc.DrawRectangle(0, 0, m_needles.GetWidth(), m_needles.GetHeight());
    gc.SetCompositionMode(wxCOMPOSITION_OVER);
    DrawNeedles(canvas);
  });
}

void CMeterCtrl::Draw(wxDC& dc, const wxRect& rect) {
  if (rect.width <= 0 || rect.height <= 0) return;
  // A new rectangle, or layers not yet made, count as a change that needs a full rebuild.
  if (rect != m_rect || !m_scale.IsOk()) SetDirty();
  if (IsDirty()) {
    m_rect = rect;
    MakeLayers(rect.GetSize());
    DrawScaleLayer();
    DrawNeedleLayer();
  }
  dc.DrawBitmap(Compose(), m_rect.GetTopLeft());
}

wxBitmap CMeterCtrl::Compose() {
  // Before the first Draw the invalid bitmap is returned as it is.
  if (!m_composed.IsOk()) return m_composed;
  {
    wxMemoryDC dc(m_composed);
    dc.DrawBitmap(m_scale, 0, 0);
    dc.DrawBitmap(m_needles, 0, 0, true);
  }
  return m_composed;
}

bool CMeterCtrl::SetValues(double value, double peak) {
  // Before the first Draw nothing is stored and false tells the owner no repaint is needed.
  if (!m_scale.IsOk()) return false;
  if (!StoreValues(value, peak)) return false;
  DrawNeedleLayer();
  return true;
}
