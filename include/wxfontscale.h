// Point sizes that come out at their size in any device context. Some
// contexts (wx's PostScript context among them) size a font of n points as
// the screen would, whatever their own resolution, so that text printed
// through them is several times too small. The factor here, found once per
// context, makes up for it: the ratio of the context's resolution to the
// screen's for such a context, 1 for a context that sizes fonts by its own
// resolution.
#pragma once

#include <wx/dc.h>
#include <wx/dcmemory.h>

#include <cmath>

inline double FontPointScale(wxDC& dc) {
  const int ppi = dc.GetPPI().y;
  static const wxSize screenMeasure = [] {
    wxMemoryDC screen;
    screen.SetFont(wxFont(wxFontInfo(72)));
    return wxSize(screen.GetCharHeight(), screen.GetPPI().y);
  }();
  const int onScreen = screenMeasure.x;
  const int screenPpi = screenMeasure.y;
  if (onScreen <= 0 || ppi <= 0 || screenPpi <= 0) return 1.0;
  const double resolutions = static_cast<double>(ppi) / screenPpi;
  // Near the screen's resolution both kinds of context size alike.
  if (resolutions < 1.5 && resolutions > 0.67) return 1.0;
  const wxFont kept = dc.GetFont();
  dc.SetFont(wxFont(wxFontInfo(72)));
  const int measured = dc.GetCharHeight();
  if (kept.IsOk()) dc.SetFont(kept);
  if (measured <= 0) return 1.0;
  // The context measures the height of its own face and the screen that of
  // the screen's, which differ by up to half again: the measure only tells
  // the kind of context, by being nearer to 1 or to the ratio of the
  // resolutions. Taken as the factor, it printed 9 points as 14.
  const double measuredScale = static_cast<double>(onScreen) * ppi / (static_cast<double>(measured) * screenPpi);
  return std::abs(std::log(measuredScale / resolutions)) < std::abs(std::log(measuredScale)) ? resolutions : 1.0;
}
