/*
 * Buffers drawing for a window or memory device context in an off-screen bitmap over a chosen
 * rectangle and blits it back onto the target when the object is destroyed; for any other device
 * context, or an empty area, DC() hands back the target itself and the destructor does nothing.
 */
#include "memdc.h"

#include <wx/dcclient.h>

namespace {

bool DrawsOnScreen(wxDC& dc) { return dynamic_cast<wxWindowDC*>(&dc) || dynamic_cast<wxMemoryDC*>(&dc); }

wxRect TargetRect(wxDC& target, const wxRect& rect) {
  // Only a default wxRect, empty and at the origin, falls back to the clip box and then the whole
  // size.
  if (!rect.IsEmpty() || rect.x || rect.y) return rect;
  wxCoord x = 0, y = 0, w = 0, h = 0;
  target.GetClippingBox(&x, &y, &w, &h);
  if (w > 0 && h > 0) return {x, y, w, h};
  return wxRect(wxPoint(0, 0), target.GetSize());
}

}  // namespace

CMemDC::CMemDC(wxDC& target, const wxRect& rect)
    : m_target(target), m_rect(TargetRect(target, rect)), m_memory(DrawsOnScreen(target)) {
  if (!m_memory || m_rect.IsEmpty()) {
    m_memory = false;
    return;
  }
  m_bitmap.Create(m_rect.width, m_rect.height, target.GetDepth() > 0 ? target.GetDepth() : 24);
  m_dc.SelectObject(m_bitmap);
  // The negative origin lets callers draw in target coordinates: a point at (rect.x, rect.y) lands
  // on bitmap pixel (0, 0).
  m_dc.SetDeviceOrigin(-m_rect.x, -m_rect.y);
  m_dc.SetFont(target.GetFont());
}

CMemDC::~CMemDC() {
  if (!m_memory) return;
  m_target.Blit(m_rect.x, m_rect.y, m_rect.width, m_rect.height, &m_dc, m_rect.x, m_rect.y);
  m_dc.SelectObject(wxNullBitmap);
}

wxDC& CMemDC::DC() { return m_memory ? static_cast<wxDC&>(m_dc) : m_target; }
