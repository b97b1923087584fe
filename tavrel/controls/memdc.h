// A device context that draws into an off-screen bitmap and copies the
// picture to its target when it goes, so that a control repaints without
// flicker. On a printer or a file there is nothing to flicker: drawing then
// goes straight to the target.
#pragma once

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

class CMemDC {
 public:
  // An empty rectangle stands for the target's clip box (or its whole size
  // when it has none). Drawing uses the target's coordinates.
  CMemDC(wxDC& target, const wxRect& rect = wxRect());
  ~CMemDC();
  CMemDC(const CMemDC&) = delete;
  CMemDC& operator=(const CMemDC&) = delete;

  // Where to draw.
  wxDC& DC();
  bool IsMemory() const { return m_memory; }
  const wxRect& Rect() const { return m_rect; }

 private:
  wxBitmap m_bitmap;
  wxMemoryDC m_dc;
  wxDC& m_target;
  wxRect m_rect;
  bool m_memory;
};
