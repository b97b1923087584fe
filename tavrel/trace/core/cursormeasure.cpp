/*
 * Maps the measure dialog's cursor buttons to a cursor kind and choice, and fills the texts
 * measured at time or level cursors. Three choices are kept apart: A, B or both. The time path
 * turns cursor times into sample indices and asks the caller's callbacks for each channel's text;
 * with both cursors it adds differences. The level path works the same way per analog channel,
 * with level bounds checked first. Conversion parses a scaling formula and formats raw values with
 * it.
 */
#include "trace/core/cursormeasure.h"

#include <algorithm>
#include <cstdlib>

#include "textformat.h"
#include "trace/core/traceids.h"

namespace trace {

CursorControls ControlsOfChoice(int kind, int choice) {
  // Button ids are laid out as three time buttons followed by three level buttons, so the level
  // kind adds 3.
  choice = std::clamp(choice, kChoiceA, kChoiceBoth);
  const bool level = kind == kCursorLevel;
  CursorControls c;
  c.buttonDown = kCtlMeasureTimeA + (level ? 3 : 0) + choice;
  c.radioOn = kCtlMeasureRadioA + choice;
  // With both cursors every radio is enabled; otherwise only the chosen cursor's radio is enabled.
  for (int r = 0; r < 3; ++r) c.radioEnabled[r] = choice == kChoiceBoth || r == choice;
  const bool a = choice != kChoiceB;
  const bool b = choice != kChoiceA;
  (level ? c.levelA : c.timeA) = a;
  (level ? c.levelB : c.timeB) = b;
  return c;
}

bool ChoiceOfButton(int buttonId, int* kind, int* choice) {
  const int index = buttonId - kCtlMeasureTimeA;
  // Outside the six button ids it returns false and leaves kind and choice as they were.
  if (index < 0 || buttonId > kCtlMeasureLevelBoth) return false;
  *kind = index < 3 ? kCursorTime : kCursorLevel;
  *choice = index % 3;
  return true;
}

int FollowedPosition(int kind, int radioChoice, int32_t timeA, int32_t timeB, float levelA, float levelB,
                     int sampleMs) {
  if (kind == kCursorLevel) {
    const float level = radioChoice == kChoiceA ? levelA : radioChoice == kChoiceB ? levelB : std::min(levelA, levelB);
    return static_cast<int>(level);
  }
  // With both cursors the earlier time is followed; for example, timeA 250, timeB 100 and sampleMs
  // 10 give sample 10. A sampleMs below 1 counts as 1.
  const int32_t time = radioChoice == kChoiceA ? timeA : radioChoice == kChoiceB ? timeB : std::min(timeA, timeB);
  return time / std::max(sampleMs, 1);
}

std::string ValueFieldText(std::string_view text) {
  // Shows at most 15 characters, right-aligned in a field of 12.
  std::string shown = platform::Format("%12.*s", static_cast<int>(std::min<size_t>(text.size(), 15)), text.data());
  return shown;
}

Conversion ParseConversion(std::string_view formula) {
  Conversion c;
  // An empty formula, or one starting with '0', keeps the default Conversion.
  if (formula.empty() || formula.front() == '0') return c;
  const std::string text(formula);
  const size_t slash = text.find('/');
  // The formula reads "numerator/denominator:decimals", and the colon is searched only after the
  // slash; for example, "3/2:1" gives factor 1.5 and 1 decimal.
  const size_t colon = text.find(':', slash == std::string::npos ? 0 : slash);
  const double numerator = std::strtod(text.substr(0, slash).c_str(), nullptr);
  double denominator = 1;
  if (slash != std::string::npos) {
    denominator = std::strtod(text.substr(slash + 1, colon == std::string::npos ? std::string::npos : colon - slash - 1).c_str(),
                              nullptr);
  }
  // A zero denominator in a definition file shows 0 rather than infinity.
  c.factor = denominator != 0 ? numerator / denominator : 0;
  if (denominator != 0) {
    c.numerator = numerator;
    c.denominator = denominator;
  }
  if (colon != std::string::npos) c.decimals = static_cast<int16_t>(std::atoi(text.c_str() + colon + 1));
  return c;
}

std::string ConvertedText(const Conversion& conversion, bool isSigned, double raw) {
  const double value = conversion.Shown(raw);
  if (conversion.decimals >= 1) return platform::Format("%.*f", conversion.decimals, value);
  // With no decimals the value is cut toward zero; an unsigned value wraps to 32 bits, so -1 shows
  // as 4294967295.
  const auto whole = static_cast<int64_t>(value);
  if (isSigned) return platform::Format("%ld", static_cast<long>(whole));
  return platform::Format("%lu", static_cast<unsigned long>(static_cast<uint32_t>(whole)));
}

std::string DifferenceText(const std::string& a, const std::string& b) {
  const size_t point = b.find('.');
  // The difference takes the decimals of b's text; for example, a "1.5" and b "2.25" give "0.75".
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(b.size() - point - 1);
  const double difference = std::strtod(b.c_str(), nullptr) - std::strtod(a.c_str(), nullptr);
  return platform::Format("%.*f", decimals, difference);
}

bool MeasureTimeCursors(const TimeCursorState& s, const SampleText& analog, const SampleText& digital,
                        MeasuredTexts* out) {
  // A position at or past the sample count gives false and leaves out untouched.
  if (s.position >= s.sampleCount) return false;
  *out = {};
  const int ms = std::max(s.sampleMs, 1);
  // With both cursors each cursor reads the sample at its own time; a single cursor reads the
  // current position.
  const uint32_t indexA = s.choice == kChoiceBoth ? static_cast<uint32_t>(s.timeA / ms) : s.position;
  const uint32_t indexB = s.choice == kChoiceBoth ? static_cast<uint32_t>(s.timeB / ms) : s.position;
  const bool showA = s.choice != kChoiceB;
  const bool showB = s.choice != kChoiceA;
  if (s.choice == kChoiceBoth) {
    out->positionA = platform::Format("%d", s.timeA);
    out->positionB = platform::Format("%d", s.timeB);
    out->distance = platform::Format("%d", s.timeB - s.timeA);
  } else {
    (showA ? out->positionA : out->positionB) = platform::Format("%ld", static_cast<long>(s.position) * ms);
  }
  const int analogCount = std::clamp(s.analogCount, 0, kAnalogCount);
  const int digitalCount = std::clamp(s.digitalCount, 0, kSlotCount - analogCount);
  // Analog rows come first and digital rows follow them; a difference is shown only when both
  // analog texts were produced.
  for (int i = 0; i < analogCount; ++i) {
    MeasureRow& row = out->rows[i];
    bool a = showA && analog(i, indexA, &row.a);
    bool b = showB && analog(i, indexB, &row.b);
    if (s.choice == kChoiceBoth && a && b) row.diff = DifferenceText(row.a, row.b);
  }
  for (int j = 0; j < digitalCount; ++j) {
    MeasureRow& row = out->rows[analogCount + j];
    if (showA) digital(j, indexA, &row.a);
    if (showB) digital(j, indexB, &row.b);
  }
  return true;
}

bool MeasureLevelCursors(const LevelCursorState& s, const LevelText& analog, MeasuredTexts* out) {
  // A position at or past the limit gives false and leaves out untouched.
  if (s.position >= s.positionLimit) return false;
  *out = {};
  const int analogCount = std::clamp(s.analogCount, 0, kAnalogCount);
  for (int i = 0; i < analogCount; ++i) {
    // A level outside the channel's data range, or a channel whose minimum exceeds its maximum,
    // shows kLevelOver.
    auto inRange = [&](float level) { return s.dataMin[i] <= s.dataMax[i] && level >= s.dataMin[i] && level <= s.dataMax[i]; };
    auto text = [&](float level, std::string* t) {
      if (!inRange(level)) *t = kLevelOver;
      else analog(i, level, t);
    };
    MeasureRow& row = out->rows[i];
    if (s.choice != kChoiceB) text(s.levelA[i], &row.a);
    if (s.choice != kChoiceA) text(s.levelB[i], &row.b);
    // The difference is B minus A in raw levels, and it is shown only when both levels are in
    // range.
    if (s.choice == kChoiceBoth) {
      if (inRange(s.levelA[i]) && inRange(s.levelB[i])) analog(i, static_cast<double>(s.levelB[i]) - s.levelA[i], &row.diff);
      else row.diff = kLevelOver;
    }
  }
  return true;
}

}  // namespace trace
