// Measurements the layout makes without a device: font sizes as a point
// font made for the screen reports them, and text lengths in character
// cells.
#pragma once

#include <cstdint>
#include <string_view>

namespace grafel {

struct FontMetrics {
  int32_t height = 0;
  int32_t width = 0;
};

// Height in pixels of a point font (size in tenths of a point) made for a
// device of the resolution, rounded like the platform's multiply-divide.
int32_t PointFontHeight(int32_t tenthsOfPoint, int32_t pixelsPerInch);

// Height of a point font on the screen (its size in tenths of a point at
// the screen resolution); width its character width, which a point font
// leaves 0, so half the height, or 6 when the height is 0 as well.
FontMetrics MeasureFont(int32_t tenthsOfPoint);
// The same, but 12 by 6 when the font reports no size at all.
FontMetrics MeasureAxisFont(int32_t tenthsOfPoint);

// Character cells a text takes: one per character, two for wide (East
// Asian) characters, as a double-byte code page counts them.
int32_t TextColumns(std::string_view utf8);

// An OLE colour as the RGB value it stands for: system colour indexes
// (0x80000000 | index) become the system's colour, palette forms their RGB
// part.
uint32_t TranslateColor(int32_t oleColor);
// The colour used as is, without the system-colour lookup.
uint32_t UntranslatedColor(int32_t oleColor);

}  // namespace grafel
