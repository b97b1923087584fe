// The historical window's cursor arithmetic: the scroll bars' steps, two
// cursors moved together at their distance, the pointer on the plot and the
// vertical reductions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace trace {

// The platform's scroll codes.
inline constexpr int kHtmScrollLineBack = 0;
inline constexpr int kHtmScrollLineForward = 1;
inline constexpr int kHtmScrollPageBack = 2;
inline constexpr int kHtmScrollPageForward = 3;
inline constexpr int kHtmScrollThumbPosition = 4;
inline constexpr int kHtmScrollThumbTrack = 5;
inline constexpr int kHtmScrollToStart = 6;
inline constexpr int kHtmScrollToEnd = 7;
inline constexpr int kHtmScrollPage = 10;

// The scale factor of a per-mille reduction: (1000 - r) / 1000 for 0..999,
// else 1.
double ReduceFactor(int reduce);
// The reduction a vertical fit leaves: the fitted upper and lower range
// against the signal's scale maximum and minimum; 0 when the fit reaches
// the scale on either side.
int ReductionOfFit(double upper, double lower, double scaleMax, double scaleMin);

// The change a cursor bar's code makes from position current on a bar of
// limit positions (tracked position p); none for a code that does not
// move it or a tracked position beyond the limit.
std::optional<int> CursorStep(int code, int p, int current, int limit);
// current + change kept to 0..limit - 1 (below 1 gives 0).
int ClampCursor(int current, int change, int limit);

// Both cursors moved by d at their distance, kept inside [0, limit): a
// cursor that would pass an end stops at 0 or at limit - step.
struct CursorPositions {
  double a = 0;
  double b = 0;
};
CursorPositions MoveBothCursors(CursorPositions c, double d, double limit, double step);

// The pointer on the time plot: M the plot's left margin, W its right end,
// [first, last] the shown samples, count the samples held; lastX the x of
// the previous test (kept by the caller).
struct PlotHit {
  bool inside = false;
  int index = 0;
  int edge = 0;  // 0 none, 1 the start, 2 the end
};
PlotHit HitTestTime(int x, int margin, int width, int first, int last, int count, int& lastX);
PlotHit HitTestLevel(int y, int height, int limit);
// The plot margin for the graph font's character width (0: unknown).
int PlotMargin(int charWidth, int charHeight);

}  // namespace trace
