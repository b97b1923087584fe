// What the graph display and cursor measurement dialogs decide, without a
// window: span lists, typed values, steps at the ends of their ranges, the
// cursor choices, and the values measured at cursors on a known trace.
#include <gtest/gtest.h>

#include <vector>

#include "trace/core/cursormeasure.h"
#include "trace/core/graphdisplay.h"
#include "trace/core/traceids.h"

namespace {

using namespace trace;

// The real-time list holds 16 spans from 1s to 60min and the historical list 14 from 100ms to
// 10min. ChannelEntry counts from one, so index 0 reads CH-1. SpanText appends [ms] to the
// millisecond count.
TEST(GraphDisplay, SpanListsHaveTheirModesEntries) {
  const auto real = SpanListEntries(kModeRealTime);
  const auto hist = SpanListEntries(kModeHistorical);
  ASSERT_EQ(real.size(), 16u);
  ASSERT_EQ(hist.size(), 14u);
  EXPECT_EQ(real.front(), "1s");
  EXPECT_EQ(real.back(), "60min");
  EXPECT_EQ(hist.front(), "100ms");
  EXPECT_EQ(hist.back(), "10min");
  EXPECT_EQ(ChannelEntry(0), "CH-1");
  EXPECT_EQ(SpanText(500), "500[ms]");
}

TEST(GraphDisplay, TypedValuesAreRefusedBelowTheirRangeOrWhenNotANumberAndCutAbove) {
  // Each row gives the typed text, the allowed lowest and highest, the kind expected and, for
  // Value rows only, the number expected after any cut.
  struct Case {
    const char* text;
    int lowest, highest;
    TypedValue::Kind kind;
    int value;
  };
  // Blank or all-space text is Empty. Text below lowest, with trailing letters or with a decimal
  // point is Refused. Text above highest is cut to highest, even a 20-digit number beyond int
  // range, which becomes 1000 rather than being refused.
  const std::vector<Case> cases = {
      {"", 1, 20, TypedValue::Empty, 0},
      {"  ", 1, 20, TypedValue::Empty, 0},
      {"7", 1, 20, TypedValue::Value, 7},
      {"25", 1, 20, TypedValue::Value, 20},     // the zoom edit takes 25 as 20
      {"0", 1, 20, TypedValue::Refused, 0},     // a zoom of 0
      {"0", 1, 1000, TypedValue::Refused, 0},   // a level range of 0
      {"0", 0, 800, TypedValue::Value, 0},      // a position of 0 is one
      {"-3", 0, 800, TypedValue::Refused, 0},
      {"abc", 1, 20, TypedValue::Refused, 0},
      {"12x", 1, 20, TypedValue::Refused, 0},
      {"1.5", 1, 20, TypedValue::Refused, 0},
      {"99999999999999999999", 1, 1000, TypedValue::Value, 1000},
  };
  // The value is compared only for Value rows; a Refused or Empty read leaves it unchecked.
  for (const Case& c : cases) {
    const TypedValue v = ReadTypedValue(c.text, c.lowest, c.highest);
    EXPECT_EQ(v.kind, c.kind) << c.text;
    if (c.kind == TypedValue::Value) { EXPECT_EQ(v.value, c.value) << c.text; }
  }
}

// One analog slot and one digital slot give a channel count of 2, and only the analog slot has a
// level range.
TEST(GraphDisplay, StepsAndButtonsStopAtTheEndsOfTheirRanges) {
  stWaveSetting w{};
  w.nAnalogCh = 1;
  w.nDigitalCh = 1;
  w.nChKind[0] = kSlotAnalog;
  w.nChKind[1] = kSlotDigital;
  EXPECT_EQ(GraphChannelCount(w), 2);
  EXPECT_TRUE(LevelRangeEnabled(w, 0));
  EXPECT_FALSE(LevelRangeEnabled(w, 1));

  // StepOffset takes the slot, the upper limit and the step. A step past 800 returns false and
  // leaves the offset unchanged, while 800 − 1 = 799 is taken and returns true.
  w.nYPos[0] = 800;
  EXPECT_FALSE(StepOffset(w, 0, 800, 1));  // past 800: kept, no redraw
  EXPECT_EQ(w.nYPos[0], 800);
  EXPECT_TRUE(StepOffset(w, 0, 800, -1));
  EXPECT_EQ(w.nYPos[0], 799);

  // ScaleDown lowers nYReduce by one but not below 1, and ScaleUp refuses at 999. The returned
  // boolean says whether a redraw is due.
  w.nYReduce[0] = 1;
  EXPECT_FALSE(ScaleDown(w, 0));  // stays at 1, no redraw
  EXPECT_EQ(w.nYReduce[0], 1);
  w.nYReduce[0] = 2;
  EXPECT_TRUE(ScaleDown(w, 0));
  EXPECT_EQ(w.nYReduce[0], 1);
  w.nYReduce[0] = 999;
  EXPECT_FALSE(ScaleUp(w, 0));
  EXPECT_EQ(w.nYReduce[0], 999);
  // ScaleOfReduce gives 1000 minus the reduction, so 999 shows as scale 1 and 0 as 1000.
  EXPECT_EQ(ScaleOfReduce(999), 1);
  EXPECT_EQ(ScaleOfReduce(0), 1000);

  // StepScale starts from the spin's value, not from nYReduce: 1 − 1 gives 0, 0 − 1 stays 0, and
  // 999 + 1 stays 999. The spin therefore covers 0..999, while ScaleDown stops at 1.
  StepScale(w, 0, 1, -1);  // the spin reaches 0
  EXPECT_EQ(w.nYReduce[0], 0);
  StepScale(w, 0, 0, -1);
  EXPECT_EQ(w.nYReduce[0], 0);
  StepScale(w, 0, 999, 1);
  EXPECT_EQ(w.nYReduce[0], 999);

  // TakeZoom stores the typed zoom less one, so 20 becomes 19. Typed 21 is first cut to the
  // highest, 20, so it also stores 19.
  TakeZoom(w, 0, "20");
  EXPECT_EQ(w.nZoom[0], 19);
  TakeZoom(w, 0, "21");
  EXPECT_EQ(w.nZoom[0], 19);
  // TakeScale stores 1000 minus the scale, so 1000 gives reduction 0. Taking the same scale again
  // changes nothing and returns false.
  EXPECT_TRUE(TakeScale(w, 0, 1000));
  EXPECT_EQ(w.nYReduce[0], 0);
  EXPECT_FALSE(TakeScale(w, 0, 1000));
}

TEST(CursorMeasure, EachCursorButtonShowsItsCursorsAndOpensItsRadios) {
  // Each row gives the button pressed, the button expected held down, the radio turned on, which
  // of the three radios are enabled, and which of the four cursors are shown.
  struct Case {
    int button, down, radio;
    bool enabled[3];
    bool timeA, timeB, levelA, levelB;
  };
  // Buttons 2784 to 2786 give time cursors and 2787 to 2789 level cursors, each set in the order
  // A, B, both. A single-cursor choice turns on and enables only its own radio (2790 for A, 2791
  // for B). A both choice turns on 2792 and enables all three radios.
  const std::vector<Case> cases = {
      {2784, 2784, 2790, {true, false, false}, true, false, false, false},
      {2785, 2785, 2791, {false, true, false}, false, true, false, false},
      {2786, 2786, 2792, {true, true, true}, true, true, false, false},
      {2787, 2787, 2790, {true, false, false}, false, false, true, false},
      {2788, 2788, 2791, {false, true, false}, false, false, false, true},
      {2789, 2789, 2792, {true, true, true}, false, false, true, true},
  };
  for (const Case& c : cases) {
    int kind = -1, choice = -1;
    ASSERT_TRUE(ChoiceOfButton(c.button, &kind, &choice));
    const CursorControls k = ControlsOfChoice(kind, choice);
    EXPECT_EQ(k.buttonDown, c.down);
    EXPECT_EQ(k.radioOn, c.radio);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(k.radioEnabled[r], c.enabled[r]) << c.button << " radio " << r;
    EXPECT_EQ(k.timeA, c.timeA) << c.button;
    EXPECT_EQ(k.timeB, c.timeB) << c.button;
    EXPECT_EQ(k.levelA, c.levelA) << c.button;
    EXPECT_EQ(k.levelB, c.levelB) << c.button;
  }
  // 2790 appears in the table only as a radio, and ChoiceOfButton returns false for it.
  int kind, choice;
  EXPECT_FALSE(ChoiceOfButton(2790, &kind, &choice));
  // With both time cursors chosen, the expected 20 equals the time 100 over the 5 ms step, not 300
  // over it. For levels, 42.7 is truncated to 42.
  EXPECT_EQ(FollowedPosition(kCursorTime, kChoiceBoth, 300, 100, 0, 0, 5), 20);
  EXPECT_EQ(FollowedPosition(kCursorLevel, kChoiceBoth, 0, 0, 42.7f, 80.2f, 5), 42);
  // Shorter text is right-aligned to 12 characters, so 12.34 gets 7 leading spaces. Longer text
  // keeps only its first 15 characters.
  EXPECT_EQ(ValueFieldText("12.34"), "       12.34");
  EXPECT_EQ(ValueFieldText("12345678901234567"), "123456789012345");
}

TEST(CursorMeasure, ConversionsAndDifferencesFollowTheSignalsFormula) {
  // ParseConversion reads numerator/denominator:decimals. So 123 × 1/10 with one decimal is 12.3,
  // and −5 × 1/100 with two decimals is −0.05.
  EXPECT_EQ(ConvertedText(ParseConversion("1/10:1"), true, 123), "12.3");
  EXPECT_EQ(ConvertedText(ParseConversion("1/100:2"), true, -5), "-0.05");
  // −7 × 3/2 = −10.5 shows as −10 and 7 × 3/2 = 10.5 shows as 10, so a half is not carried away
  // from zero whether the sign flag is on or off.
  EXPECT_EQ(ConvertedText(ParseConversion("3/2:0"), true, -7), "-10");
  EXPECT_EQ(ConvertedText(ParseConversion("3/2:0"), false, 7), "10");
  // A bare 0 formula gives 0, with no decimals.
  EXPECT_EQ(ConvertedText(ParseConversion("0"), true, 77), "0");
  EXPECT_EQ(ConvertedText(ParseConversion("5/0:1"), true, 77), "0.0");  // a damaged formula shows 0
  // A speed at a drive's maximum: whole steps of it are whole r/min, though
  // 230/3000 and 3450/3000 are no binary fractions.
  EXPECT_EQ(ConvertedText(ParseConversion("230/3000:0"), true, -6000), "-460");
  EXPECT_EQ(ConvertedText(ParseConversion("3450/3000:0"), true, -6000), "-6900");
  // 1249 × 1800/3000 = 749.4 shows as 749, and 1250 gives exactly 750.
  EXPECT_EQ(ConvertedText(ParseConversion("1800/3000:0"), true, 1249), "749");
  EXPECT_EQ(ConvertedText(ParseConversion("1800/3000:0"), true, 1250), "750");
  // DifferenceText subtracts the first text from the second: 1.25 − 0.5 = 0.75 and 4 − 10 = −6.
  EXPECT_EQ(DifferenceText("0.5", "1.25"), "0.75");
  EXPECT_EQ(DifferenceText("10", "4"), "-6");
}

// A fixture trace: 10 ms samples; channel 1 speed (raw / 10, one decimal),
// channel 2 current (whole numbers), one digital channel.
struct FixtureTrace {
  // Speeds rise by 105 raw per sample, so with factor 0.1 sample 3 reads 31.5 and sample 9 reads
  // 94.5.
  std::vector<int32_t> speed = {0, 105, 210, 315, 420, 525, 630, 735, 840, 945};
  std::vector<int32_t> current = {5, 7, -3, 12, 40, 38, 20, 0, -10, 4};
  std::vector<uint8_t> brake = {0, 0, 1, 1, 1, 1, 0, 0, 0, 1};
  // The returned callbacks capture this, so the FixtureTrace must outlive them. Analog returns
  // false for an index past the samples; Digital indexes with at(), which throws there.
  SampleText Analog() const {
    return [this](int slot, uint32_t i, std::string* t) {
      if (i >= speed.size()) return false;
      *t = slot == 0 ? ConvertedText({0.1, 1}, true, speed[i]) : ConvertedText({1, 0}, true, current[i]);
      return true;
    };
  }
  SampleText Digital() const {
    return [this](int, uint32_t i, std::string* t) {
      *t = brake.at(i) ? "ON" : "OFF";
      return true;
    };
  }
};

TEST(CursorMeasure, TimeCursorsOnKnownSamplesShowTheirValuesAndDifferences) {
  const FixtureTrace trace;
  struct Case {
    int choice;
    uint32_t position;
    int32_t timeA, timeB;
    std::string posA, posB, distance;
    MeasureRow speed, current, brake;
  };
  // With kChoiceBoth the samples come from timeA and timeB over the 10 ms step, not from position.
  // The last row has position 1, yet A reads sample 8 (84.0) and B reads sample 1 (10.5). Distance
  // and each difference are B minus A, so 10 − 80 = −70 and 10.5 − 84.0 = −73.5. Digital rows get
  // no difference.
  const std::vector<Case> cases = {
      {kChoiceA, 3, 30, 0, "30", "", "", {"31.5", "", ""}, {"12", "", ""}, {"ON", "", ""}},
      {kChoiceB, 7, 0, 70, "", "70", "", {"", "73.5", ""}, {"", "0", ""}, {"", "OFF", ""}},
      {kChoiceBoth, 2, 20, 90, "20", "90", "70", {"21.0", "94.5", "73.5"}, {"-3", "4", "7"}, {"ON", "ON", ""}},
      {kChoiceBoth, 1, 80, 10, "80", "10", "-70", {"84.0", "10.5", "-73.5"}, {"-10", "7", "17"}, {"OFF", "OFF", ""}},
  };
  for (const Case& c : cases) {
    TimeCursorState s;
    s.choice = c.choice;
    s.position = c.position;
    s.sampleCount = 10;
    s.sampleMs = 10;
    s.timeA = c.timeA;
    s.timeB = c.timeB;
    s.analogCount = 2;
    s.digitalCount = 1;
    MeasuredTexts t;
    ASSERT_TRUE(MeasureTimeCursors(s, trace.Analog(), trace.Digital(), &t));
    EXPECT_EQ(t.positionA, c.posA);
    EXPECT_EQ(t.positionB, c.posB);
    EXPECT_EQ(t.distance, c.distance);
    const MeasureRow* expected[] = {&c.speed, &c.current, &c.brake};
    for (int r = 0; r < 3; ++r) {
      EXPECT_EQ(t.rows[r].a, expected[r]->a) << "choice " << c.choice << " row " << r;
      EXPECT_EQ(t.rows[r].b, expected[r]->b) << "choice " << c.choice << " row " << r;
      EXPECT_EQ(t.rows[r].diff, expected[r]->diff) << "choice " << c.choice << " row " << r;
    }
    // Rows past the two analog rows and the one digital row stay blank.
    for (int r = 3; r < kSlotCount; ++r) EXPECT_TRUE(t.rows[r].a.empty() && t.rows[r].b.empty());
  }
  // Position 10 equals sampleCount, one past the last sample. The call returns false and leaves
  // the output as it was.
  TimeCursorState past;
  past.position = 10;
  past.sampleCount = 10;
  MeasuredTexts untouched;
  untouched.positionA = "kept";
  EXPECT_FALSE(MeasureTimeCursors(past, trace.Analog(), trace.Digital(), &untouched));
  EXPECT_EQ(untouched.positionA, "kept");
}

TEST(CursorMeasure, LevelCursorsOutsideTheDataShowOver) {
  // Level B at 150 lies above channel 2's data maximum of 40, so its B text and its difference
  // read over. Its A level of 10, inside −20..40, still converts.
  LevelCursorState s;
  s.choice = kChoiceBoth;
  s.position = 5;
  s.positionLimit = 100;
  s.analogCount = 2;
  s.levelA[0] = 10;
  s.levelB[0] = 35.5f;
  s.dataMin[0] = 0;
  s.dataMax[0] = 100;
  s.levelA[1] = 10;
  s.levelB[1] = 150;  // above channel 2's data
  s.dataMin[1] = -20;
  s.dataMax[1] = 40;
  // Levels pass through the {1, 1} formula, which gives one decimal, so 10 shows as 10.0.
  const LevelText level = [](int, double v, std::string* t) {
    *t = ConvertedText({1, 1}, true, v);
    return true;
  };
  MeasuredTexts t;
  ASSERT_TRUE(MeasureLevelCursors(s, level, &t));
  EXPECT_EQ(t.rows[0].a, "10.0");
  EXPECT_EQ(t.rows[0].b, "35.5");
  EXPECT_EQ(t.rows[0].diff, "25.5");
  EXPECT_EQ(t.rows[1].a, "10.0");
  EXPECT_EQ(t.rows[1].b, "over");
  EXPECT_EQ(t.rows[1].diff, "over");
  // A position equal to positionLimit is refused.
  s.position = 100;
  EXPECT_FALSE(MeasureLevelCursors(s, level, &t));
}

}  // namespace
