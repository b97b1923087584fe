// The seven-segment display's picture: which segments each character
// lights, in which of the eight cells it lands, the segment geometry, and
// the drawing through a canvas.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"

namespace controls {

// The segments a character lights: digits and '-' their segments, '.' the
// decimal point, anything else nothing.
uint16_t SegmentCode(char c);

// One cell drawing of a text, in drawing order.
struct SegmentCell {
  int cell = 0;  // 0 (left) to 7 (right); below 0 for texts longer than eight
  uint16_t code = 0;
  bool lit = true;
  friend bool operator==(const SegmentCell&, const SegmentCell&) = default;
};

// Lays the text out from its last character in cell 7 towards the left; a
// point lights in the cell of the character that follows it and takes no
// cell of its own. With showUnlit each reached cell first gets the unlit
// pattern.
std::vector<SegmentCell> LayoutSegments(std::string_view text, bool showUnlit);

struct SegmentGeometry {
  int thickness = 1;  // t, also the pen width
  int length = 1;     // L
};
SegmentGeometry GeometryForHeight(int height);
int CellLeft(int cell, const SegmentGeometry& geometry);

// Unlit segments: each colour component divided by three.
Rgb UnlitColor(Rgb segment);

// The text as SetValue shows a number.
std::string SevenSegValueText(double value);

struct SevenSegLook {
  Rgb background = 0;
  Rgb segments = 0;
  bool showUnlit = true;
};

// Fills the client rectangle and draws the text's cells.
void DrawSevenSeg(Canvas& canvas, const Rect& client, std::string_view text, const SegmentGeometry& geometry,
                  const SevenSegLook& look);

}  // namespace controls
