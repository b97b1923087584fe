// One analog meter drawn into a rectangle of its owner's window (the
// meter page holds two). It is no window of its own: the owner hands it
// its paint context and the rectangle.
//
// Two layers of the rectangle's size are kept: the scale layer (frames,
// arc, ticks, labels, title, unit), drawn again only when a setting or the
// size changed, and the needle layer (needles, value and peak texts) over
// a clear background. A new value redraws the needle layer only; drawing
// lays the needle layer over the scale layer in true colours and copies
// the result to the owner's window in one piece, so nothing flickers.
#pragma once

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/object.h>

#include "monitor/core/metermodel.h"

class CMeterCtrl : public wxObject, public monitor::meter::MeterModel {
 public:
  CMeterCtrl();

  // Paints the meter at rect into dc (the owner's paint handler).
  void Draw(wxDC& dc, const wxRect& rect);
  // Stores a new value and peak and redraws the needle layer. True when
  // they changed and the layers exist: the owner then repaints the
  // meter's rectangle (GetRect), which costs a composition only.
  bool SetValues(double value, double peak);
  // The rectangle of the owner's window the meter was last drawn at.
  const wxRect& GetRect() const { return m_rect; }

  // The layers as the next paint composes them (for tests and pictures).
  wxBitmap Compose();

 private:
  void MakeLayers(const wxSize& size);
  void DrawScaleLayer();
  void DrawNeedleLayer();

  wxRect m_rect;
  wxBitmap m_scale;
  wxBitmap m_needles;
  wxBitmap m_composed;

  wxDECLARE_DYNAMIC_CLASS_NO_COPY(CMeterCtrl);
};
