// One analog meter without its window: its settings, the scale layer
// (everything that changes only with the settings or the size) and the
// needle layer (needles and the value and peak texts), each drawn through
// a MeterCanvas in true colours. The needle layer is drawn over a clear
// background, so that laying it over the scale layer gives the meter.
#pragma once

#include <string>

#include "monitor/core/metercanvas.h"
#include "monitor/core/metergeometry.h"

namespace monitor::meter {

// Colour slots of SetColor and GetColor.
enum ColorSlot {
  kColorTitle = 0,
  kColorNeedle = 1,   // needle outlines, value needle fill, hub
  kColorScale = 2,    // normal arc and ticks
  kColorAlert = 3,    // alert arc and ticks
  kColorValue = 4,    // value and unit texts
  kColorLabels = 5,   // scale, minimum and maximum labels
  kColorBackground = 7,
};
inline constexpr int kColorSlotCount = 8;

// Switches of SetFlag and GetFlag.
enum Flag {
  kFlagTitle = 0,
  kFlagScale = 2,
  kFlagValueText = 4,
  kFlagMinMaxLabels = 5,
  kFlagUnit = 6,
};

inline constexpr Rgb kFrameOuterTopLeft = 0x000000;
inline constexpr Rgb kFrameOuterBottomRight = 0xFFFFFF;
inline constexpr Rgb kFrameInnerTopLeft = 0x232323;
inline constexpr Rgb kFrameInnerBottomRight = 0x808080;
inline constexpr Rgb kPeakTextColor = 0x0000FF;
inline constexpr Rgb kPeakFillColor = 0xFFFFFF;
inline constexpr int kMaxDecimals = 100;
inline constexpr int kDefaultLabelPercent = 60;

// "%.*f" of value with decimals places.
std::string FormatFixed(double value, int decimals);

class MeterModel {
 public:
  MeterModel();

  void SetRange(double minimum, double maximum);
  // Held inside the range.
  void SetAlertValue(double value);
  void SetScaleDecimals(int decimals);
  void SetValueDecimals(int decimals);
  void SetLabelPercent(int percent);
  void SetTitle(const std::string& title);
  void SetUnit(const std::string& unit);
  void SetShowPeak(int show);
  bool IsShowPeak() const { return m_showPeak != 0; }
  void SetFlag(int kind, bool on);
  // False (out untouched) for a kind that is not a switch.
  bool GetFlag(int kind, bool* out) const;
  void SetColor(int slot, Rgb colour);
  bool GetColor(int slot, Rgb* out) const;
  // The face of the scale font (empty: the desktop's).
  void SetFontFace(const std::string& face);

  // True when value or peak differ from those stored; stores both.
  bool StoreValues(double value, double peak);

  double Value() const { return m_value; }
  double Peak() const { return m_peak; }
  double Minimum() const { return m_minimum; }
  double Maximum() const { return m_maximum; }
  double AlertValue() const { return m_alert; }
  const std::string& Title() const { return m_title; }
  const std::string& Unit() const { return m_unit; }
  int ScaleDecimals() const { return m_scaleDecimals; }
  int ValueDecimals() const { return m_valueDecimals; }

  // The scale layer needs drawing again (a setting changed).
  bool IsDirty() const { return m_dirty; }
  void SetDirty() { m_dirty = true; }

  // Draws the scale layer of a width x height meter and keeps its layout
  // for the needles; clears the dirty mark.
  void DrawScale(MeterCanvas& canvas, int width, int height);
  // Draws the needle layer (over a clear background) with the layout of
  // the last DrawScale.
  void DrawNeedles(MeterCanvas& canvas) const;
  const DialLayout& Layout() const { return m_layout; }

 private:
  void DrawFrames(MeterCanvas& canvas, int width, int height) const;
  void DrawArcAndTicks(MeterCanvas& canvas);
  void DrawTicks(MeterCanvas& canvas, int from, int to, Rgb colour) const;
  void DrawScaleLabels(MeterCanvas& canvas) const;
  void DrawTexts(MeterCanvas& canvas) const;
  void DrawNeedle(MeterCanvas& canvas, double value, Rgb fill) const;

  double m_peak = 0;
  bool m_showTitle = true;
  bool m_showScale = true;
  bool m_showValueText = true;
  bool m_showMinMax = true;
  bool m_showUnit = true;
  Rgb m_colors[kColorSlotCount] = {};
  bool m_dirty = true;
  int m_labelPercent = kDefaultLabelPercent;
  int m_scaleDecimals = 0;
  int m_valueDecimals = 0;
  double m_value = 0;
  double m_minimum = 0;
  double m_maximum = 0;
  double m_alert = 0;
  std::string m_title;
  std::string m_unit;
  std::string m_fontFace;
  int m_showPeak = 1;
  DialLayout m_layout;
};

}  // namespace monitor::meter
