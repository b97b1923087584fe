/*
 * Turns font sizes into pixel heights and widths, text into character-cell counts, and OLE colours
 * into RGB values, without any device. Heights use the fixed kScreenDpi, and widths are derived
 * from the height. TextColumns decodes UTF-8 by hand and counts wide code points twice.
 */
#include "textmetrics.h"

#include <cstdlib>

#include "grafelconst.h"

namespace grafel {

namespace {
// Standard system colours by index, 0x00BBGGRR.
constexpr uint32_t kSystemColors[] = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000,
    0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xFF9933, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x544E43,
    0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933,
    0xF0F0F0};
}  // namespace

int32_t PointFontHeight(int32_t tenthsOfPoint, int32_t pixelsPerInch) {
  // The sign of the size is ignored, and the arithmetic is widened to 64 bits.
  const int64_t tenths = std::llabs(static_cast<int64_t>(tenthsOfPoint));
  // A point is 1/72 inch, so one inch is 720 tenths, and +360 rounds half up. For example, 100
  // tenths at 96 dpi gives (9600+360)/720 = 13.
  return static_cast<int32_t>((tenths * pixelsPerInch + 360) / 720);
}

FontMetrics MeasureFont(int32_t tenthsOfPoint) {
  FontMetrics m;
  m.height = PointFontHeight(tenthsOfPoint, kScreenDpi);
  m.width = m.height != 0 ? m.height / 2 : kFallbackFontWidth;
  return m;
}

FontMetrics MeasureAxisFont(int32_t tenthsOfPoint) {
  // This differs from MeasureFont only when the height rounds to 0.
  if (PointFontHeight(tenthsOfPoint, kScreenDpi) == 0) return {kFallbackFontHeight, kFallbackFontWidth};
  return MeasureFont(tenthsOfPoint);
}

int32_t TextColumns(std::string_view utf8) {
  int32_t columns = 0;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    uint32_t cp = c;
    size_t len = 1;
    // The lead byte sets the sequence length. A stray continuation byte counts as one narrow
    // character.
    if (c >= 0xF0) cp = c & 0x07, len = 4;
    else if (c >= 0xE0) cp = c & 0x0F, len = 3;
    else if (c >= 0xC0) cp = c & 0x1F, len = 2;
    // A sequence cut short at the end decodes from the bytes present, and the outer loop then
    // stops.
    for (size_t k = 1; k < len && i + k < utf8.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += len;
    const bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                      (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                      (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                      (cp >= 0xFFE0 && cp <= 0xFFE6) || cp >= 0x20000;
    columns += wide ? 2 : 1;
  }
  return columns;
}

uint32_t TranslateColor(int32_t oleColor) {
  const uint32_t c = static_cast<uint32_t>(oleColor);
  // A top byte of 0x80 marks a system-colour index in the low 16 bits. An index past the table
  // gives 0.
  if ((c & 0xFF000000u) == 0x80000000u) {
    uint32_t index = c & 0xFFFFu;
    return index < std::size(kSystemColors) ? kSystemColors[index] : 0;
  }
  // Otherwise only the RGB bytes are kept.
  return c & 0x00FFFFFFu;
}

uint32_t UntranslatedColor(int32_t oleColor) { return static_cast<uint32_t>(oleColor) & 0x00FFFFFFu; }

}  // namespace grafel
