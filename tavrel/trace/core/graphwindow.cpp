/*
 * Arithmetic for the graphs of both trace views, with nothing kept between calls. Callers pass the
 * view start, cursor positions and pixel geometry, and apply the returned values themselves.
 * Scroll codes become steps through LineOrPageStep, which CursorScrollTarget also uses. The hit
 * tests map a pointer coordinate to a sample or level position and flag the ends so the caller can
 * scroll.
 */
#include "trace/core/graphwindow.h"

#include <algorithm>
#include <cstdint>

namespace trace {
namespace {

// Per-mille reductions are counted against this full scale.
constexpr int kReductionFull = 1000;
constexpr int kMarginChars = 25;
constexpr int kMarginExtra = 5;
// The graph lays out in screen pixels of this resolution.
constexpr int64_t kScreenDpi = 96;
constexpr int kPointTenthsPerInch = 720;
constexpr int kFallbackCharWidth = 6;

}  // namespace

double ScaleFactor(int reduce) {
  if (reduce < 0 || reduce >= kReductionFull) return 1.0;
  // For example, reduction 250 gives 0.75, and a value outside 0..999 leaves the graph unscaled.
  return (kReductionFull - reduce) * 0.001;
}

int ReductionOfFit(double positiveScale, double negativeScale, double signalMax, double signalMin) {
  const double rp = signalMax != 0 ? positiveScale / signalMax : 0;
  const double rn = signalMin != 0 ? negativeScale / signalMin : 0;
  int v = kReductionFull;
  // The wider side sets the reduction: rp 0.6 and rn 0.4 give 1000 - 600 = 400.
  if (rp < 1 && rn < 1) v = static_cast<int>(kReductionFull - kReductionFull * std::max(rp, rn));
  // A fit on a window too small to place its graphs gives scales of the
  // wrong sign; the reduction stays one the display page offers.
  return v == kReductionFull ? 0 : std::clamp(v, 0, kReductionFull - 1);
}

int ClampViewStart(int first, int delta, uint32_t count) {
  // 64-bit values keep count - 1 exact for any uint32 count and stop first + delta from
  // overflowing.
  const int64_t highest = count > 0 ? static_cast<int64_t>(count) - 1 : 0;
  return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(first) + delta, 0, highest));
}

bool LineOrPageStep(int code, int* step) {
  switch (code) {
    case kScrollLineUp: *step = -1; return true;
    case kScrollLineDown: *step = 1; return true;
    case kScrollPageUp: *step = -kScrollPageStep; return true;
    case kScrollPageDown: *step = kScrollPageStep; return true;
    default: return false;
  }
}

bool CursorScrollTarget(int code, int trackPos, int current, int range, int* target) {
  int step = 0;
  if (code == kScrollThumbTrack) {
    // A tracked position outside the bar moves nothing.
    if (trackPos < 0 || trackPos >= range) return false;
    step = trackPos - current;
  } else if (code == kScrollTop) {
    step = -current;
  } else if (code == kScrollBottom) {
    // The bottom code steps to range, one past the end, and the clamp below brings it to range -
    // 1.
    step = range - current;
  } else if (!LineOrPageStep(code, &step)) {
    return false;
  }
  if (range <= 0) return false;
  *target = std::clamp(current + step, 0, range - 1);
  return true;
}

CursorPair MovePair(CursorPair pair, int32_t delta, int32_t highest) {
  const int32_t low = std::min(pair.a, pair.b);
  const int32_t high = std::max(pair.a, pair.b);
  int32_t shift = delta;
  // The shift is cut at whichever end the lower or higher cursor would pass, so both cursors move
  // by the same amount. For example, a 10, b 30 and delta -15 shift by -10, to 0 and 20.
  if (low + shift < 0) shift = -low;
  if (high + shift > highest) shift = highest - high;
  return {pair.a + shift, pair.b + shift};
}

int FollowCursorStart(int oldPos, int newPos, int first, int last) {
  // A cursor that was already off screen does not drag the window with it.
  if (oldPos < first || oldPos > last) return -1;
  const int window = last - first;
  // For example, with first 100, last 200 and a new position of 250, the new start is 250 - 100 +
  // 1 = 151.
  if (newPos > last) return newPos - window + 1 > 0 ? newPos - window + 1 : 0;
  // Moving left past the start leaves one sample shown before the cursor.
  if (newPos < first) return newPos > 0 ? newPos - 1 : 0;
  return -1;
}

int PlotMargin(int charWidth) { return kMarginChars * charWidth + kMarginExtra; }

int AxisCharWidth(int tenthsOfPoint) {
  const int64_t tenths = tenthsOfPoint < 0 ? -static_cast<int64_t>(tenthsOfPoint) : tenthsOfPoint;
  // Point tenths become pixels at 96 dpi, rounded to nearest. For example, 90 tenths give (8640 +
  // 360) / 720 = 12 pixels, so a width of 6; a negative size counts by its magnitude.
  const int64_t height = (tenths * kScreenDpi + kPointTenthsPerInch / 2) / kPointTenthsPerInch;
  return height != 0 ? static_cast<int>(std::min<int64_t>(height / 2, 1 << 20)) : kFallbackCharWidth;
}

GraphHit HitTestTime(const TimeHitInput& in) {
  GraphHit hit;
  const double span = in.last - in.first;
  // Pixels per shown sample decide how close to an end the pointer counts as at the edge. A span
  // of zero uses the whole plot width.
  const int oneSample = span > 0 ? static_cast<int>(in.plotRight / span) : in.plotRight;
  const int highest = in.count > 0 ? static_cast<int>(in.count) - 1 : 0;
  const int x = in.x;
  if (x >= in.margin && x <= in.plotRight) {
    hit.inPlot = true;
    const double width = std::max(1, in.plotRight - in.margin);
    // For example, margin 100, plotRight 600, first 0, last 50 and x 350 give 0 + 50 * 250 / 500 +
    // 0.5, which truncates to 25.
    hit.position = static_cast<int>(in.first + span * (x - in.margin) / width + 0.5);
    if (x + oneSample >= in.plotRight) {
      hit.edge = 2;
      hit.position = std::min(hit.position, highest);
    } else if (x - oneSample <= in.margin && x - oneSample <= in.lastX) {
      hit.edge = 1;
      hit.position = in.first;
    }
  } else if (x - oneSample <= in.margin && x - oneSample <= in.lastX) {
    hit.edge = 1;
    hit.position = in.first;
  } else if (x + oneSample >= in.margin && x + oneSample >= in.lastX) {
    hit.edge = 2;
    const int last = static_cast<int>(in.last);
    // Past the right end the hit takes the view's last sample, or the final sample once the view
    // comes within one of it.
    hit.position = last + 1 >= highest ? highest : last;
  }
  // Every branch ends inside 0..count - 1, and at 0 when there are no samples.
  hit.position = std::clamp(hit.position, 0, highest);
  return hit;
}

GraphHit HitTestLevel(int y, int plotHeight, int limit) {
  GraphHit hit;
  if (limit <= 0 || plotHeight <= 0) return hit;
  // Pixels per level step set the width of the edge band: height 400 and limit 100 give 4 pixels.
  const int oneStep = plotHeight / limit;
  if (y >= 0 && y <= plotHeight) {
    hit.inPlot = true;
    // 64-bit math keeps limit * y from overflowing. For example, y 200 of 400 with limit 100 gives
    // level 50.
    hit.position = static_cast<int>(static_cast<int64_t>(limit) * y / plotHeight);
  }
  if (y + oneStep >= plotHeight || hit.position > limit - 1) {
    hit.position = limit - 1;
    hit.edge = 2;
  } else if (y - oneStep <= 0 || hit.position < 0) {
    hit.position = 0;
    hit.edge = 1;
  }
  return hit;
}

int PageOfPosition(int viewStart, int sampleMs, int spanMs) {
  if (spanMs <= 0) return 1;
  // For example, start 1000, 10 ms samples and a 5000 ms span give (10000 + 1) / 5000 = 2, so page
  // 3. Any start within the first span opens page 1.
  const int q = static_cast<int>((static_cast<int64_t>(viewStart) * sampleMs + 1) / spanMs);
  return q > 0 ? q + 1 : 1;
}

}  // namespace trace
