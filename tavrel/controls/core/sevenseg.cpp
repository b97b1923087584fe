/*
 * Turns a text into seven-segment cell drawings and paints them. LayoutSegments walks the text
 * from its end, giving each character a cell and a segment code from SegmentCode. DrawSevenSeg
 * fills the client area, clips to it and hands each cell to DrawCell, which places the segment
 * lines from CellLeft and the geometry that GeometryForHeight derives from a height. Unlit
 * patterns come before a cell's lit pattern in the layout, so the lit segments are drawn over
 * them.
 */
#include "sevenseg.h"

#include <algorithm>
#include <charconv>

#include "controlsids.h"

namespace controls {

uint16_t SegmentCode(char c) {
  static constexpr uint16_t kDigits[10] = {0xFC, 0x60, 0xDA, 0xF2, 0x66, 0xB6, 0xBE, 0xE0, 0xFE, 0xF6};
  if (c >= '0' && c <= '9') return kDigits[c - '0'];
  if (c == '-') return kSegG;
  if (c == '.') return kSegPoint;
  return 0;
}

std::vector<SegmentCell> LayoutSegments(std::string_view text, bool showUnlit) {
  std::vector<SegmentCell> cells;
  // Cells count down from the rightmost, so the text always ends at the right edge however long it
  // is.
  int cell = kSevenSegCells - 1;
  for (auto it = text.rbegin(); it != text.rend(); ++it) {
    if (showUnlit) cells.push_back({cell, kSegAll, false});
    const uint16_t code = SegmentCode(*it);
    // A point takes no cell: it lights in the cell already given to the character after it, and
    // cell is not decremented. For "1.5", '5' lands in cell 7, '.' also in cell 7, and '1' in cell
    // 6.
    if (*it == '.') {
      cells.push_back({cell + 1, code, true});
      continue;
    }
    // A character with no segments (code 0) still uses up a cell, which stays blank.
    if (code) cells.push_back({cell, code, true});
    --cell;
  }
  return cells;
}

SegmentGeometry GeometryForHeight(int height) {
  SegmentGeometry geometry;
  // Both sizes are kept at least 1, so a very low control still gets a pen of nonzero width and
  // segments that show.
  geometry.thickness = std::max(1, static_cast<int>(height * kSegThicknessRatio));
  geometry.length = std::max(1, static_cast<int>(height * kSegLengthRatio));
  return geometry;
}

int CellLeft(int cell, const SegmentGeometry& g) {
  return cell >= 1 ? cell * (g.length + 4 * g.thickness) : cell;
}

Rgb UnlitColor(Rgb segment) {
  const Rgb r = (segment & 0xFF) / kUnlitDivisor;
  const Rgb g = ((segment >> 8) & 0xFF) / kUnlitDivisor;
  const Rgb b = ((segment >> 16) & 0xFF) / kUnlitDivisor;
  return r | (g << 8) | (b << 16);
}

std::string SevenSegValueText(double value) {
  char text[400];  // "%.2f" of the largest double fits
  auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  // On a conversion error the display gets an empty text.
  return result.ec == std::errc() ? std::string(text, result.ptr) : std::string();
}

namespace {

struct SegmentLine {
  uint16_t bit;
  Point from;
  Point to;
};

void DrawCell(Canvas& canvas, int cell, uint16_t code, Rgb rgb, const SegmentGeometry& g) {
  const int x0 = CellLeft(cell, g);
  const int t = g.thickness;
  const int L = g.length;
  // Every segment is a line drawn with a pen as wide as the thickness t; each one stops short of
  // the perpendicular segments by a gap, so that segments meeting at a corner stay apart.
  const SegmentLine lines[] = {
      {kSegA, {x0 + 2 * t, t}, {x0 + L, t}},
      {kSegB, {x0 + L + t, 2 * t}, {x0 + L + t, L + 2 * t}},
      {kSegC, {x0 + L + t, L + 4 * t}, {x0 + L + t, 2 * L + 3 * t}},
      {kSegD, {x0 + 2 * t, 2 * L + 4 * t}, {x0 + L, 2 * L + 4 * t}},
      {kSegE, {x0 + t, L + 4 * t}, {x0 + t, 2 * L + 3 * t}},
      {kSegF, {x0 + t, 2 * t}, {x0 + t, L + 2 * t}},
      {kSegG, {x0 + 2 * t, L + 3 * t}, {x0 + L, L + 3 * t}},
      {kSegPoint, {x0 - 2, 2 * L + 4 * t}, {x0 - 1, 2 * L + 4 * t}},
  };
  canvas.SetPen({kPenSolid, t, rgb});
  for (const SegmentLine& line : lines)
    if (code & line.bit) canvas.Line(line.from, line.to);
}

}  // namespace

void DrawSevenSeg(Canvas& canvas, const Rect& client, std::string_view text, const SegmentGeometry& geometry,
                  const SevenSegLook& look) {
  canvas.FillRect(client, look.background);
  // The clip keeps thick pens, and the point, which is drawn left of its cell's origin, inside the
  // client rectangle.
  ClipScope clip(canvas, client);
  const Rgb unlit = UnlitColor(look.segments);
  for (const SegmentCell& cell : LayoutSegments(text, look.showUnlit))
    DrawCell(canvas, cell.cell, cell.code, cell.lit ? look.segments : unlit, geometry);
}

}  // namespace controls
