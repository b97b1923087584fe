/*
 * Computes the analog meter's figures as free functions: rounding and dial points, the squared
 * rectangle, value and alert mapping, the needle's outline and the scale font's fitted height.
 * LayoutDial combines them in order: it insets the meter rectangle and tests it for tiny and
 * small, squares it, fits the font through the caller's measure callback, takes room for the
 * title, then derives the centre, radius, arc ends and text rectangles. A tiny layout returns
 * early, so its geometry fields stay zero.
 */
#include "monitor/core/metergeometry.h"

#include <cmath>
#include <numbers>

namespace monitor::meter {

int RoundHalfAway(double x) { return static_cast<int>(x >= 0 ? x + 0.5 : x - 0.5); }

Point PointOnDial(Point centre, double angle, double radius) {
  // Angles run clockwise from up on a downward y axis, so angle 0 gives (cx, cy - r) and a quarter
  // turn gives (cx + r, cy).
  return {RoundHalfAway(centre.x + radius * std::sin(angle)), RoundHalfAway(centre.y - radius * std::cos(angle))};
}

Rect SquareCentred(const Rect& rect) {
  Rect square = rect;
  const int width = rect.Width();
  const int height = rect.Height();
  // Each side loses half the difference, rounded down. So 110 x 100 becomes 100 x 100, while 101 x
  // 100 stays one pixel long.
  if (width > height) {
    square.left += (width - height) / 2;
    square.right -= (width - height) / 2;
  } else if (height > width) {
    square.top += (height - width) / 2;
    square.bottom -= (height - width) / 2;
  }
  return square;
}

double AlertFraction(double alert, double minimum, double maximum) {
  if (maximum == minimum) return 1.0;
  return 2.0 * (alert - minimum) / (maximum - minimum) - 1.0;
}

int AlertTick(double fraction) {
  // A positive fraction gets an extra half before rounding, so the first alert tick lies at or
  // past the alert. For example, 0.5 gives tick 6, 0.04 gives tick 1, 1.0 gives 11, and -0.5 gives
  // -5.
  return RoundHalfAway(kTicksPerSide * fraction + (fraction > 0 ? 0.5 : 0.0));
}

double LimitTo(double value, double minimum, double maximum) {
  if (std::isnan(value)) return minimum;
  if (value < minimum) value = minimum;
  if (value > maximum) value = maximum;
  return value;
}

double NeedleAngle(double value, double minimum, double maximum, double halfSweep) {
  // A zero-width or infinite span cannot be divided, so the needle goes to an end. A NaN value
  // compares false here and goes to the start.
  if (maximum == minimum || !std::isfinite(maximum - minimum)) return value > maximum ? halfSweep : -halfSweep;
  if (std::isnan(value)) return -halfSweep;
  const double radiansPerUnit = 2.0 * halfSweep / (maximum - minimum);
  // The angle runs linearly from -halfSweep at the minimum to +halfSweep. With a range of 0 to 100
  // and 130 degrees, a value of 25 gives -65 degrees.
  const double angle = (value - minimum) * radiansPerUnit - halfSweep;
  return LimitTo(angle, -halfSweep, halfSweep);
}

std::array<Point, 4> NeedlePolygon(Point centre, int radius, int hubRadius, double angle) {
  const Point tip = PointOnDial(centre, angle, radius);
  // The base points sit hubRadius from the centre at right angles to the needle, with base2
  // mirroring base1 through the centre. At angle 0 they are (cx - hub, cy) and (cx + hub, cy).
  const Point base1{RoundHalfAway(centre.x - hubRadius * std::cos(angle)),
                    RoundHalfAway(centre.y - hubRadius * std::sin(angle))};
  const Point base2{2 * centre.x - base1.x, 2 * centre.y - base1.y};
  return {tip, base1, base2, tip};
}

int FitFontHeight(int height, int width, int labelPercent, int longestLabelChars, const FontMeasure& measure) {
  int fontHeight = height / 4;
  if (width <= 0 || height <= 0) return fontHeight;
  double factor = kFirstFontFactor;
  FontMetrics metrics;
  do {
    // Each pass scales the previous height, so the factors compound: a quarter height of 100
    // becomes 30, then 8 (30 x 0.29, truncated).
    fontHeight = static_cast<int>(fontHeight * factor);
    metrics = measure(fontHeight);
    // The loop stops once the text height fits labelPercent of an eighth of the dial height and
    // the longest label fits a third of its width, or when the factor runs out. For height 400 at
    // 60 percent, the text may be 30 pixels.
    factor -= kFontFactorStep;
  } while ((metrics.height > (height / 8) * labelPercent / 100 ||
            longestLabelChars * metrics.averageWidth > width / 3) &&
           factor > 0);
  return fontHeight;
}

namespace {

// The three smaller rectangles of the dial, from the working rectangle.
void PlaceTextRects(DialLayout& dial, bool unitEmpty) {
  const Rect& w = dial.work;
  dial.valueRect = {w.left + 10, w.top + 10, w.right - 10, dial.centre.y + dial.radius / 2};
  dial.valueRect.bottom += unitEmpty ? dial.fontHeight : dial.fontHeight / 2;
  const int top = w.bottom - w.Height() / 5;
  const int bottom = w.bottom - w.Height() / 50;
  dial.minLabelRect = {w.left + 1, top, w.left + 1 + w.Width() / 2, bottom};
  dial.maxLabelRect = {w.left + 1 + w.Width() / 2, top, w.right - 1, bottom};
  dial.textOffset = dial.minLabelRect.Height() / 4;
}

bool Below(const Rect& r, int limit) { return r.Height() < limit || r.Width() < limit; }

}  // namespace

DialLayout LayoutDial(int width, int height, const DialInputs& inputs, const FontMeasure& measure) {
  DialLayout dial;
  // The inset covers the frame, the frame line and the dial margin, 3 + 1 + 4 = 8 pixels per side,
  // so 200 x 200 gives 184 x 184.
  dial.work = Deflated(Rect{0, 0, width, height}, kFrameInset + 1 + kDialInset);
  dial.small = Below(dial.work, kSmallMeter);
  dial.tiny = Below(dial.work, kTinyMeter);
  // The needle flags copy the scale's here and are retested at the end, because squaring and title
  // room can shrink the rectangle past a limit.
  dial.needlesSmall = dial.small;
  dial.needlesTiny = dial.tiny;
  if (dial.tiny) return dial;

  const double halfSweepDegrees = inputs.showMinMax && !dial.small ? kHalfSweepWithLabels : kHalfSweepBare;
  dial.work = SquareCentred(dial.work);
  dial.fontHeight = FitFontHeight(dial.work.Height(), dial.work.Width(), inputs.labelPercent,
                                  inputs.longestLabelChars, measure);
  if (inputs.showTitle && !dial.small) {
    const int textHeight = measure(dial.fontHeight).height;
    dial.work.top += textHeight + kTitleGap;
    dial.work.left += textHeight;
    dial.work.right -= textHeight;
  }
  dial.halfSweep = halfSweepDegrees * std::numbers::pi / 180.0;
  dial.centre = {dial.work.left + dial.work.Width() / 2, dial.work.top + dial.work.Height() / 2};
  // Once a title is taken the rectangle is no longer square, so the radius follows its height. The
  // hub is a fiftieth of the radius, so a radius of 92 gives a hub of 1.
  dial.radius = dial.work.Height() * 50 / 100;
  dial.hubRadius = dial.radius / 50;
  dial.leftEnd = PointOnDial(dial.centre, -dial.halfSweep, dial.radius);
  dial.rightEnd = PointOnDial(dial.centre, dial.halfSweep, dial.radius);
  PlaceTextRects(dial, inputs.unitEmpty);
  dial.needlesSmall = Below(dial.work, kSmallMeter);
  dial.needlesTiny = Below(dial.work, kTinyMeter);
  return dial;
}

}  // namespace monitor::meter
