// One-pixel solid lines written straight into 32-bit pixels. Long traces
// reduced per column still come to hundreds of thousands of points a
// screen, and stroking them through a general path renderer costs far more
// than setting the pixels they cover.
//
// The pixels are those of a one-pixel pen with round ends and joins drawn
// without antialiasing through pixel centres: a pixel belongs to a segment
// when its centre lies less than half a pixel from the segment's line and
// between its ends.
#pragma once

#include <cstdint>
#include <span>

#include "records.h"

namespace grafel {

struct PixelSurface {
  uint32_t* pixels = nullptr;
  int32_t stride = 0;  // pixels from one row to the next
  // Pixels that may be written, in surface pixels; right and bottom are
  // exclusive.
  DRect clip;
  // Added to every point to reach surface pixels.
  int32_t offsetX = 0;
  int32_t offsetY = 0;
};

// Sets the pixels of the polyline through `points` to `pixel` and returns
// the box of the pixels written (empty when none). A single point sets one
// pixel.
DRect StrokeThinPolyline(const PixelSurface& surface, std::span<const DPoint> points, uint32_t pixel);

}  // namespace grafel
