// What the cursor measurement dialog decides: which cursor button is down,
// which radios are open and which of the graph's cursors are shown for a
// cursor kind and choice, the position a radio follows, and the texts of
// the measured values that both trace views show at the cursors.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "trace/core/tracerecords.h"

namespace trace {

inline constexpr int kCursorTime = 0;
inline constexpr int kCursorLevel = 1;
inline constexpr int kChoiceA = 0;
inline constexpr int kChoiceB = 1;
inline constexpr int kChoiceBoth = 2;

// The controls and the graph's cursor switches of a kind and a choice.
struct CursorControls {
  int buttonDown = 0;          // one of the six cursor buttons
  int radioOn = 0;             // one of the three radios
  bool radioEnabled[3] = {};   // A, B, both
  bool timeA = false, timeB = false, levelA = false, levelB = false;
};
CursorControls ControlsOfChoice(int kind, int choice);

// The kind and choice of cursor button 2784..2789; false for another id.
bool ChoiceOfButton(int buttonId, int* kind, int* choice);

// The scroll position a radio choice follows: for time cursors the sample
// of cursor A, of B, or of the earlier one; for level cursors the level of
// A, of B, or the lower one.
int FollowedPosition(int kind, int radioChoice, int32_t timeA, int32_t timeB, float levelA, float levelB,
                     int sampleMs);

// A value text as the dialog shows it: right-aligned in 12 places, at most
// 15 characters.
std::string ValueFieldText(std::string_view text);

// ---- measured values ----

// A signal's conversion "numerator/denominator:decimals" ("0..." gives a
// factor of 0): the raw value times the factor with that many decimals,
// else truncated to a whole number, signed or not.
struct Conversion {
  double factor = 0;
  int decimals = 0;
  // The formula's own terms, where it has them. A factor such as 1800/3000
  // is no binary fraction: a sample times it can fall a hair short of the
  // whole number the drive's steps make, which the window's truncation
  // would show one less. Dividing last keeps that number whole.
  double numerator = 0;
  double denominator = 0;

  // The shown value of a raw sample, and the raw sample of a shown value.
  double Shown(double raw) const { return denominator != 0 ? raw * numerator / denominator : raw * factor; }
  double Raw(double shown) const {
    return denominator != 0 && numerator != 0 ? shown * denominator / numerator : shown / factor;
  }
};
Conversion ParseConversion(std::string_view formula);
std::string ConvertedText(const Conversion& conversion, bool isSigned, double raw);
// B - A with as many decimals as the B text has after its point.
std::string DifferenceText(const std::string& a, const std::string& b);

// The texts of the measurement dialog: cursor positions, their distance
// and per row (analog channels first, then digital) A, B and B - A.
struct MeasureRow {
  std::string a, b, diff;
};
struct MeasuredTexts {
  std::string positionA, positionB, distance;
  MeasureRow rows[kSlotCount];
};

// Text of an analog slot at a sample index (false: nothing to show), of a
// digital channel at a sample index, of an analog slot at a level.
using SampleText = std::function<bool(int slot, uint32_t index, std::string* text)>;
using LevelText = std::function<bool(int slot, double level, std::string* text)>;

struct TimeCursorState {
  int choice = kChoiceA;        // the button choice: A, B, or both with the difference
  uint32_t position = 0;        // sample of the moved cursor
  uint32_t sampleCount = 0;
  int sampleMs = 1;
  int32_t timeA = 0, timeB = 0;  // CursolXdat, CursolXdatB (ms)
  int analogCount = 0, digitalCount = 0;
};
// False (nothing shown) when the position is not on a sample.
bool MeasureTimeCursors(const TimeCursorState& state, const SampleText& analog, const SampleText& digital,
                        MeasuredTexts* out);

struct LevelCursorState {
  int choice = kChoiceA;
  int position = 0;             // level scroll position
  int positionLimit = 0;        // the level scroll bar's limit
  int analogCount = 0;
  float levelA[kAnalogCount] = {}, levelB[kAnalogCount] = {};  // YkYnCsYDat, YkYnCsYDatB
  float dataMax[kAnalogCount] = {}, dataMin[kAnalogCount] = {};  // ChnDataMax, ChnDataMin
};
inline constexpr const char* kLevelOver = "over";
bool MeasureLevelCursors(const LevelCursorState& state, const LevelText& analog, MeasuredTexts* out);

}  // namespace trace
