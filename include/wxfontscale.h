// Point sizes that come out at their size in any device context. Some
// contexts (wx's PostScript context among them) size a font of n points as
// the screen would, whatever their own resolution, so that text printed
// through them is several times too small. The factor here, measured once
// per context, makes up for it; it is 1 for a context that sizes fonts by
// its own resolution.
#pragma once

#include <wx/dc.h>
#include <wx/dcmemory.h>

inline double FontPointScale(wxDC& dc) {
  const wxFont kept = dc.GetFont();
  const wxFont probe(wxFontInfo(72));
  dc.SetFont(probe);
  const int measured = dc.GetCharHeight();
  if (kept.IsOk()) dc.SetFont(kept);
  static const wxSize screenMeasure = [&probe] {
    wxMemoryDC screen;
    screen.SetFont(probe);
    return wxSize(screen.GetCharHeight(), screen.GetPPI().y);
  }();
  const int onScreen = screenMeasure.x;
  const int screenPpi = screenMeasure.y;
  const int ppi = dc.GetPPI().y;
  if (measured <= 0 || onScreen <= 0 || ppi <= 0 || screenPpi <= 0) return 1.0;
  const double scale = static_cast<double>(onScreen) * ppi / (static_cast<double>(measured) * screenPpi);
  // Only a clear miss is made up for: rounding in a sound context stays at 1.
  return scale > 1.5 || scale < 0.67 ? scale : 1.0;
}
