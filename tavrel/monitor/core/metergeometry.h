// Where the parts of an analog meter go: the dial's centre and radius, the
// ends of the arc, ticks, labels, the alert zone and the needles, from the
// meter's rectangle and its settings. Plain functions, so that the figures
// are checked without a display.
#pragma once

#include <array>
#include <functional>

#include "monitor/core/metercanvas.h"

namespace monitor::meter {

inline constexpr int kTinyMeter = 20;   // below: only the background and the frames
inline constexpr int kSmallMeter = 50;  // below: no title, unit, value text or end labels
inline constexpr double kHalfSweepWithLabels = 130.0;  // degrees
inline constexpr double kHalfSweepBare = 150.0;
inline constexpr int kTicksPerSide = 10;   // ticks -10 to 10
inline constexpr int kFrameInset = 3;      // background edge to the outer frame
inline constexpr int kDialInset = 4;       // inner frame to the dial
inline constexpr int kTitleGap = 3;
inline constexpr double kMajorTickFactor = 0.95;
inline constexpr double kTickInnerFactor = 0.92;
inline constexpr double kLabelRadiusFactor = 0.78 * 0.95;
inline constexpr double kFirstFontFactor = 0.3;
inline constexpr double kFontFactorStep = 0.01;

// Halves away from zero, as every coordinate of the meter is rounded.
int RoundHalfAway(double x);
// The point at dial angle angle (clockwise from straight up) and distance
// radius from centre.
Point PointOnDial(Point centre, double angle, double radius);

// The rectangle made square by shrinking its longer side evenly.
Rect SquareCentred(const Rect& rect);

// -1 at the minimum, +1 at the maximum (and for a range of zero width).
double AlertFraction(double alert, double minimum, double maximum);
// The first tick drawn in the alert colour; 11 (beyond the last) when
// there is no alert zone.
int AlertTick(double fraction);
// Limited to [minimum, maximum] (an inverted range: first raised to the
// minimum, then lowered to the maximum); a value that is not a number
// gives the minimum.
double LimitTo(double value, double minimum, double maximum);

// The needle's dial angle for value, held at the arc's ends. A range of
// zero width puts it at the start, or at the end for a value above it.
double NeedleAngle(double value, double minimum, double maximum, double halfSweep);
// Tip, both base points and the tip again.
std::array<Point, 4> NeedlePolygon(Point centre, int radius, int hubRadius, double angle);

// Where the dial sits in a rectangle and what the scale's sizing decided.
struct DialInputs {
  bool showTitle = true;  // the switch, and a title that is not empty
  bool showMinMax = true;
  bool unitEmpty = false;
  int labelPercent = 60;
  int longestLabelChars = 1;  // the longer of the minimum and maximum texts
};

struct DialLayout {
  bool tiny = false;         // nothing but the frames
  bool small = false;        // the scale's test (after the frames)
  bool needlesSmall = false; // the needles' test (on the final working rectangle)
  bool needlesTiny = false;
  Rect work;                 // the working rectangle: squared, title room taken
  Point centre;
  int radius = 0;
  int hubRadius = 0;
  int fontHeight = 0;
  int textOffset = 0;
  double halfSweep = 0;      // radians
  Point leftEnd;
  Point rightEnd;
  Rect valueRect;
  Rect minLabelRect;
  Rect maxLabelRect;
};

// Sets the font of a height and measures it.
using FontMeasure = std::function<FontMetrics(int fontHeight)>;

// The scale font's height for a dial of height x width: shrinking from
// 0.3 of a quarter of the height until the labels fit.
int FitFontHeight(int height, int width, int labelPercent, int longestLabelChars, const FontMeasure& measure);

// The layout of a meter drawn into (0, 0, width, height).
DialLayout LayoutDial(int width, int height, const DialInputs& inputs, const FontMeasure& measure);

}  // namespace monitor::meter
