// The arithmetic both trace views do around their graph: the vertical
// scale factor of a channel's reduction, the fitted reduction, the shown
// time window and its scrolling, cursor moves that keep a pair's distance,
// the window following the time cursor, hit tests of the pointer on the
// plot, and the page a print preview opens on.
#pragma once

#include <cstdint>

namespace trace {

// (1000 - v) / 1000 for a reduction of 0..999, else 1.
double ScaleFactor(int reduce);
// The reduction a vertical fit leaves: the graph's fitted positive and
// negative scale against the signal's maximum and minimum; 0 when the fit
// is not narrower on both sides.
int ReductionOfFit(double positiveScale, double negativeScale, double signalMax, double signalMin);

// First shown sample first + delta, kept to 0..count - 1 (0 without samples).
int ClampViewStart(int first, int delta, uint32_t count);

// Scroll bar codes of the trace views.
enum ScrollCode {
  kScrollLineUp = 0,
  kScrollLineDown = 1,
  kScrollPageUp = 2,
  kScrollPageDown = 3,
  kScrollThumbPosition = 4,
  kScrollThumbTrack = 5,
  kScrollTop = 6,
  kScrollBottom = 7,
};
inline constexpr int kScrollPageStep = 10;
// The step of a line or page code (false for any other code).
bool LineOrPageStep(int code, int* step);
// A cursor bar's new position for a code: the step from current, clamped
// to 0..range - 1; false for a code that does not move it (or a tracked
// position beyond the range).
bool CursorScrollTarget(int code, int trackPos, int current, int range, int* target);

// Two cursors moved together by delta, keeping their distance inside
// 0..highest; a single cursor is simply placed.
struct CursorPair {
  int32_t a = 0, b = 0;
};
CursorPair MovePair(CursorPair pair, int32_t delta, int32_t highest);

// The window start that keeps the cursor in the shown window first..last
// after it moved from oldPos to newPos; -1 when the window stays (also
// when the old cursor lay outside it).
int FollowCursorStart(int oldPos, int newPos, int first, int last);

// The plot's pointer hit tests. edge: 0 inside, 1 at the start, 2 at the end.
struct GraphHit {
  bool inPlot = false;
  int position = 0;
  int edge = 0;
};
struct TimeHitInput {
  int x = 0;
  int margin = 0;          // left margin of the plot in pixels
  int plotRight = 0;       // Haba
  int first = 0;           // view start
  double last = 0;         // view start + span / sample period
  uint32_t count = 0;
  int lastX = 0;           // x of the previous time hit test
};
GraphHit HitTestTime(const TimeHitInput& in);
GraphHit HitTestLevel(int y, int plotHeight, int limit);
// The left margin of the plot for the axis font's character width.
int PlotMargin(int charWidth);
// The character width of the graph's axis font (its size in tenths of a
// point) as the graph lays its plot out with it: a font made from a point
// size has no width of its own, so half its height at the screen's
// resolution, or 6 when that is 0 too.
int AxisCharWidth(int tenthsOfPoint);

// (The printed page count is waveprintlayout.h's PrintPageCount.)
// The page a preview opens on for the first shown sample.
int PageOfPosition(int viewStart, int sampleMs, int spanMs);

}  // namespace trace
