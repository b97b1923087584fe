/*
 * Keeps one analog meter's settings and draws it through a MeterCanvas in two layers. Setters
 * clamp their input and set the dirty mark whenever the scale layer would change. DrawScale clears
 * that mark, paints the frames, computes and stores the DialLayout, then draws the arc, ticks,
 * labels and texts. DrawNeedles reuses the stored layout, so it must follow a DrawScale made at
 * the current size and range. StoreValues only records value and peak and leaves the dirty mark
 * alone, since both are drawn only in the needle layer.
 */
#include "monitor/core/metermodel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace monitor::meter {

namespace {

// Slot 6 has an entry here but IsColorSlot refuses it, so SetColor and GetColor never reach it.
constexpr Rgb kDefaultColors[kColorSlotCount] = {0x000000, 0xFF0000, 0x000000, 0x0000FF,
                                                 0xFF0000, 0x999999, 0x000000, 0xFFFFFF};

// Accepts 0 to kColorSlotCount - 1 except 6, the one index without a ColorSlot name.
bool IsColorSlot(int slot) { return slot >= 0 && slot < kColorSlotCount && slot != 6; }

// Top-left corner of text whose baseline is centred on at.
Point BaselineCentred(MeterCanvas& canvas, Point at, const std::string& text) {
  // Subtracting the ascent puts the baseline on at.y; subtracting half the width centres it, e.g.
  // width 30 at x 100 gives left 85.
  return {at.x - canvas.TextWidth(text) / 2, at.y - canvas.Metrics().ascent};
}

// Top-left corner of text whose bottom edge is centred on at.
Point BottomCentred(MeterCanvas& canvas, Point at, const std::string& text) {
  return {at.x - canvas.TextWidth(text) / 2, at.y - canvas.Metrics().height};
}

// Integer division: {10, 0, 15, 0} gives 12.
int CentreX(const Rect& r) { return (r.left + r.right) / 2; }

}  // namespace

// Two snprintf passes: the first only measures, the second writes into a buffer one longer for the
// terminator, which resize then drops. An encoding error or zero length returns an empty string.
std::string FormatFixed(double value, int decimals) {
  const int needed = std::snprintf(nullptr, 0, "%.*f", decimals, value);
  if (needed <= 0) return {};
  std::string text(static_cast<size_t>(needed) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
  text.resize(static_cast<size_t>(needed));
  return text;
}

MeterModel::MeterModel() { std::copy(std::begin(kDefaultColors), std::end(kDefaultColors), m_colors); }

// The alert value is not re-clamped here; DrawArcAndTicks clamps it to the new range at the next
// draw.
void MeterModel::SetRange(double minimum, double maximum) {
  m_minimum = minimum;
  m_maximum = maximum;
  m_dirty = true;
}

// Clamped against the range current at the call, so SetRange should come first.
void MeterModel::SetAlertValue(double value) {
  m_alert = LimitTo(value, m_minimum, m_maximum);
  m_dirty = true;
}

void MeterModel::SetScaleDecimals(int decimals) {
  m_scaleDecimals = std::clamp(decimals, 0, kMaxDecimals);
  m_dirty = true;
}

void MeterModel::SetValueDecimals(int decimals) {
  m_valueDecimals = std::clamp(decimals, 0, kMaxDecimals);
  m_dirty = true;
}

void MeterModel::SetLabelPercent(int percent) {
  m_labelPercent = std::clamp(percent, 1, 100);
  m_dirty = true;
}

void MeterModel::SetTitle(const std::string& title) {
  m_title = title;
  m_dirty = true;
}

void MeterModel::SetUnit(const std::string& unit) {
  m_unit = unit;
  m_dirty = true;
}

void MeterModel::SetFontFace(const std::string& face) {
  m_fontFace = face;
  m_dirty = true;
}

// Leaves the dirty mark alone: the peak needle and text belong to the needle layer, which
// DrawNeedles draws each time.
void MeterModel::SetShowPeak(int show) { m_showPeak = show; }

// Kinds 1 and 3 and any other unknown kind return before the dirty mark is set.
void MeterModel::SetFlag(int kind, bool on) {
  switch (kind) {
    case kFlagTitle: m_showTitle = on; break;
    case kFlagScale: m_showScale = on; break;
    case kFlagValueText: m_showValueText = on; break;
    case kFlagMinMaxLabels: m_showMinMax = on; break;
    case kFlagUnit: m_showUnit = on; break;
    default: return;
  }
  m_dirty = true;
}

bool MeterModel::GetFlag(int kind, bool* out) const {
  switch (kind) {
    case kFlagTitle: *out = m_showTitle; return true;
    case kFlagScale: *out = m_showScale; return true;
    case kFlagValueText: *out = m_showValueText; return true;
    case kFlagMinMaxLabels: *out = m_showMinMax; return true;
    case kFlagUnit: *out = m_showUnit; return true;
    default: return false;
  }
}

void MeterModel::SetColor(int slot, Rgb colour) {
  if (!IsColorSlot(slot)) return;
  // Bits above the low 24 are dropped.
  m_colors[slot] = colour & 0xFFFFFF;
  m_dirty = true;
}

bool MeterModel::GetColor(int slot, Rgb* out) const {
  if (!IsColorSlot(slot)) return false;
  *out = m_colors[slot];
  return true;
}

// Exact comparison, so any change counts; the dirty mark is untouched because the scale layer does
// not show the value.
bool MeterModel::StoreValues(double value, double peak) {
  if (value == m_value && peak == m_peak) return false;
  m_value = value;
  m_peak = peak;
  return true;
}

// Fills the whole area, then draws two bevels, the outer one kFrameInset in and the inner one a
// pixel further in.
void MeterModel::DrawFrames(MeterCanvas& canvas, int width, int height) const {
  canvas.FillRect({0, 0, width, height}, m_colors[kColorBackground]);
  auto frame = [&canvas](const Rect& r, Rgb topLeft, Rgb bottomRight) {
    if (r.Width() <= 0 || r.Height() <= 0) return;
    // Top and left edges stop one pixel short, and the bottom and right edges drawn after them own
    // the corners.
    canvas.FillRect({r.left, r.top, r.right - 1, r.top + 1}, topLeft);
    canvas.FillRect({r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
    canvas.FillRect({r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    canvas.FillRect({r.right - 1, r.top, r.right, r.bottom}, bottomRight);
  };
  const Rect outer = Deflated(Rect{0, 0, width, height}, kFrameInset);
  frame(outer, kFrameOuterTopLeft, kFrameOuterBottomRight);
  frame(Deflated(outer, 1), kFrameInnerTopLeft, kFrameInnerBottomRight);
}

// The dirty mark is cleared first, so a tiny meter that draws only its frames also counts as
// drawn.
void MeterModel::DrawScale(MeterCanvas& canvas, int width, int height) {
  m_dirty = false;
  DrawFrames(canvas, width, height);
  const std::string minText = FormatFixed(m_minimum, m_scaleDecimals);
  const std::string maxText = FormatFixed(m_maximum, m_scaleDecimals);
  DialInputs inputs;
  inputs.showTitle = m_showTitle && !m_title.empty();
  inputs.showMinMax = m_showMinMax;
  inputs.unitEmpty = m_unit.empty();
  inputs.labelPercent = m_labelPercent;
  inputs.longestLabelChars = static_cast<int>(std::max(minText.size(), maxText.size()));
  // The callback lets LayoutDial try font heights and read their metrics, and it leaves the canvas
  // on whatever height was tried last.
  m_layout = LayoutDial(width, height, inputs, [this, &canvas](int fontHeight) {
    canvas.SetFont(fontHeight, m_fontFace);
    return canvas.Metrics();
  });
  // Too small for a dial: frames only, but the layout is still kept for DrawNeedles.
  if (m_layout.tiny) return;
  // Restores the chosen height after the trial heights of LayoutDial.
  canvas.SetFont(m_layout.fontHeight, m_fontFace);
  if (m_showScale) {
    DrawArcAndTicks(canvas);
    DrawScaleLabels(canvas);
  }
  DrawTexts(canvas);
}

void MeterModel::DrawTicks(MeterCanvas& canvas, int from, int to, Rgb colour) const {
  const DialLayout& d = m_layout;
  for (int i = from; i <= to; ++i) {
    // Ticks run from -kTicksPerSide to +kTicksPerSide, so the end ticks sit at plus and minus
    // halfSweep.
    const double angle = i * d.halfSweep / kTicksPerSide;
    // Even ticks scale their inner end by kMajorTickFactor, so they differ in length from odd
    // ones; each runs from the rim inward.
    const double inner = (i % 2 == 0 ? kMajorTickFactor : 1.0) * kTickInnerFactor * d.radius;
    canvas.Line(PointOnDial(d.centre, angle, d.radius), PointOnDial(d.centre, angle, inner), colour);
  }
}

void MeterModel::DrawArcAndTicks(MeterCanvas& canvas) {
  const DialLayout& d = m_layout;
  // Re-clamped because SetRange may have moved the range after SetAlertValue.
  m_alert = LimitTo(m_alert, m_minimum, m_maximum);
  const double fraction = AlertFraction(m_alert, m_minimum, m_maximum);
  const int alertTick = AlertTick(fraction);
  const double alertAngle = fraction * d.halfSweep;
  // The normal arc is skipped only when the alert sits at the very start of the sweep.
  if (alertAngle > -d.halfSweep)
    canvas.Arc(d.centre, d.radius, -d.halfSweep, std::min(alertAngle, d.halfSweep), m_colors[kColorScale]);
  // Normal ticks stop just before the alert tick; an alert tick at or below -kTicksPerSide leaves
  // this range empty.
  DrawTicks(canvas, -kTicksPerSide, std::min(alertTick, kTicksPerSide + 1) - 1, m_colors[kColorScale]);
  // A fraction of 1 or more, an alert at the top, draws no alert part.
  if (fraction >= -1 && fraction < 1) {
    canvas.Arc(d.centre, d.radius, alertAngle, d.halfSweep, m_colors[kColorAlert]);
    DrawTicks(canvas, std::max(alertTick, -kTicksPerSide), kTicksPerSide, m_colors[kColorAlert]);
  }
}

void MeterModel::DrawScaleLabels(MeterCanvas& canvas) const {
  const DialLayout& d = m_layout;
  // One tenth of the range per label step: range 0 to 100 gives labels 10, 20 and so on, n = 3
  // printing 30 with no decimals.
  const double step = (m_maximum - m_minimum) / 10;
  // Only even ticks get labels; the loop stops before the last even tick.
  for (int i = -kTicksPerSide; i <= kTicksPerSide - 2; i += 2) {
    const int n = (i + kTicksPerSide) / 2;
    // n = 0 is the minimum, which DrawTexts prints in its own rectangle; n = 5 also gets no label
    // here.
    if (n == 0 || n == 5) continue;
    const double angle = i * d.halfSweep / kTicksPerSide;
    const double r = kLabelRadiusFactor * d.radius;
    // Angle 0 points straight up, as y falls by r times the cosine; half a font height lower puts
    // the baseline so the text straddles the point.
    const Point at{RoundHalfAway(d.centre.x + r * std::sin(angle)),
                   RoundHalfAway(d.centre.y - r * std::cos(angle) + d.fontHeight / 2)};
    const std::string text = FormatFixed(m_minimum + n * step, m_scaleDecimals);
    canvas.Text(BaselineCentred(canvas, at, text), text, m_colors[kColorLabels]);
  }
}

// Every text here is left out when the layout is small.
void MeterModel::DrawTexts(MeterCanvas& canvas) const {
  const DialLayout& d = m_layout;
  const Rect& w = d.work;
  if (m_showTitle && !m_title.empty() && !d.small)
    canvas.Text(BottomCentred(canvas, {CentreX(w), w.top - kTitleGap}, m_title), m_title, m_colors[kColorTitle]);
  if (m_showMinMax && !d.small) {
    const std::string minText = FormatFixed(m_minimum, m_scaleDecimals);
    const std::string maxText = FormatFixed(m_maximum, m_scaleDecimals);
    const Rect& lo = d.minLabelRect;
    const Rect& hi = d.maxLabelRect;
    canvas.Text(BaselineCentred(canvas, {CentreX(lo), lo.bottom - d.textOffset}, minText), minText,
                m_colors[kColorLabels]);
    // The maximum's baseline sits a quarter of its rectangle's height above the bottom, while the
    // minimum's uses textOffset.
    canvas.Text(BaselineCentred(canvas, {CentreX(hi), hi.bottom - hi.Height() / 4}, maxText), maxText,
                m_colors[kColorLabels]);
  }
  if (m_showUnit && !d.small && !m_unit.empty()) {
    // Example: centre y 200, radius 100, font 12 puts the unit's bottom edge at 200 + 50 + 12 + 6
    // = 268.
    const Point at{CentreX(w), d.centre.y + d.radius / 2 + d.fontHeight + d.fontHeight / 2};
    canvas.Text(BottomCentred(canvas, at, m_unit), m_unit, m_colors[kColorValue]);
  }
}

void MeterModel::DrawNeedle(MeterCanvas& canvas, double value, Rgb fill) const {
  const DialLayout& d = m_layout;
  const double angle = NeedleAngle(value, m_minimum, m_maximum, d.halfSweep);
  const auto polygon = NeedlePolygon(d.centre, d.radius, d.hubRadius, angle);
  // The outline is always the needle colour; only the fill varies.
  canvas.Polygon(polygon, m_colors[kColorNeedle], fill);
}

void MeterModel::DrawNeedles(MeterCanvas& canvas) const {
  const DialLayout& d = m_layout;
  // needlesTiny is a field of the stored layout, so this depends on the last DrawScale.
  if (d.needlesTiny) return;
  // The font is set again as this layer may use its own canvas.
  canvas.SetFont(d.fontHeight, m_fontFace);
  const Rect& v = d.valueRect;
  if (m_showValueText && !d.needlesSmall) {
    const std::string text = FormatFixed(m_value, m_valueDecimals);
    canvas.Text(BaselineCentred(canvas, {CentreX(v), v.bottom - d.textOffset}, text), text, m_colors[kColorValue]);
  }
  if (m_showPeak) {
    const std::string text = FormatFixed(m_peak, m_valueDecimals);
    // The peak text sits two textOffsets above the value text.
    canvas.Text(BaselineCentred(canvas, {CentreX(v), v.bottom - 3 * d.textOffset}, text), text, kPeakTextColor);
    // The peak needle comes before the value needle so the value needle lies on top.
    DrawNeedle(canvas, m_peak, kPeakFillColor);
  }
  DrawNeedle(canvas, m_value, m_colors[kColorNeedle]);
  const int w = d.hubRadius;
  // Drawn last over both needles; the +1 on right and bottom gives a 2w + 1 diameter centred on
  // the centre pixel.
  canvas.Ellipse({d.centre.x - w, d.centre.y - w, d.centre.x + w + 1, d.centre.y + w + 1}, m_colors[kColorNeedle],
                 m_colors[kColorNeedle]);
}

}  // namespace monitor::meter
