// The historical read's window-free half: the trigger source handed to the
// trace library and the trigger's marks, the refusals before anything is sent, the cursor
// arithmetic, the vertical fit's reduction and the measured values at the
// cursors.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "trace/core/graphwindow.h"
#include "trace/core/htmmeasure.h"
#include "trace/core/htmread.h"
#include "trace/core/triggersource.h"
#include "trace/core/traceids.h"
#include "trace/core/tracestate.h"
#include "trace/core/tracestore.h"
#include "tracetest.h"

namespace {

using namespace trace;

// Builds a signal definition with only the index, the drive maximum and the sign set; all other
// fields are zero.
stAnalogSignalDef Def(uint8_t index, int32_t maxComm, int16_t sign) {
  stAnalogSignalDef d{};
  d.byIndex = index;
  d.nMaxCommData = maxComm;
  d.nSign = sign;
  return d;
}

TEST(HtmTriggerSource, AnalogTriggerTakesTheFirstSlotWithItsTriggerOn) {
  // Three analog slots come first, then two digital slots at 3 and 4. Slots 1 and 2 both have
  // their trigger on; the first of them, slot 1, becomes one-based channel 2 and supplies its
  // level, its level value and condition 1 as the edge.
  stWaveSetting s{};
  s.nAnalogCh = 3;
  s.nDigitalCh = 2;
  s.nTrgOn[1] = 1;
  s.nTrgOn[2] = 1;
  s.nTrgLevel[1] = 40;
  s.fTrgLevelValue[1] = 600.5f;
  s.nTrgCond[1] = 1;
  s.nTrgCond[3] = 3;  // first digital channel: a high level
  s.nPreTrigger = 120;
  // Two entries carry index 7, the value passed last. Only the first, table[1], supplies the
  // maximum and sign 1; table[2]'s sign 0 is ignored.
  const stAnalogSignalDef table[3] = {Def(4, 100, 0), Def(7, 0x12BB8, 1), Def(7, 5, 0)};
  const TriggerSource t = BuildTriggerSource(s, table, 3, 7);
  EXPECT_EQ(t.analogChannel, 2);
  EXPECT_EQ(t.maxCommData, 0x2BB8) << "the low 16 bits of the first definition with the index";
  EXPECT_EQ(t.sign, 1);
  EXPECT_EQ(t.levelPercent, 40);
  EXPECT_FLOAT_EQ(t.levelValue, 600.5f);
  EXPECT_EQ(t.edge, 1);
  EXPECT_EQ(t.preTrigger, 120);
  EXPECT_EQ(t.digitalFlag, 4);
  // Only the first digital channel, with condition 3, is enabled and coded 7. The second, with
  // condition 0, and the six absent channels take code 10.
  const int16_t inUse[8] = {1, 0, 0, 0, 0, 0, 0, 0};
  const int16_t codes[8] = {7, 10, 10, 10, 10, 10, 10, 10};
  for (int j = 0; j < 8; ++j) {
    EXPECT_EQ(t.enables[j], inUse[j]) << j;
    EXPECT_EQ(t.codes[j], codes[j]) << j;
  }
}

TEST(HtmTriggerSource, WithoutAnalogTriggerOnlyTheDigitalConditionsCount) {
  stWaveSetting s{};
  s.nAnalogCh = 0;
  s.nDigitalCh = 4;
  // Conditions 1 to 4 on four digital channels map to codes 0, 1, 7 and 8. Without an analog
  // trigger the edge is −1 and the pre-trigger is kept.
  for (int j = 0; j < 4; ++j) s.nTrgCond[j] = static_cast<int16_t>(j + 1);
  s.nPreTrigger = 30;
  const TriggerSource t = BuildTriggerSource(s, nullptr, 0, 0);
  EXPECT_EQ(t.analogChannel, 0);
  EXPECT_EQ(t.edge, -1);
  EXPECT_EQ(t.maxCommData, 0);
  EXPECT_EQ(t.preTrigger, 30);
  const int16_t codes[8] = {0, 1, 7, 8, 10, 10, 10, 10};
  for (int j = 0; j < 8; ++j) EXPECT_EQ(t.codes[j], codes[j]) << j;

  // With neither an analog trigger nor a digital channel, the pre-trigger becomes 0.
  s.nDigitalCh = 0;
  EXPECT_EQ(BuildTriggerSource(s, nullptr, 0, 0).preTrigger, 0) << "no trigger channel, no digital channel";
}

// A digital trigger hangs its mark on the lanes of the digital channels
// that take part in it (the second digital channel is signal 2 of the
// graph); an analog one on its channel alone.
TEST(TriggerMarks, ADigitalTriggerMarksTheLanesThatTakePartInIt) {
  // Slots count analog channels first, so a mark's index is its slot minus nAnalogCh: slots 3 and
  // 4 become marks 1 and 2.
  stWaveSetting s{};
  s.nAnalogCh = 2;
  s.nDigitalCh = 3;
  s.nTrgOn[3] = 1;  // the second digital channel
  s.nTrgOn[4] = 1;  // the third
  using Marks = std::array<bool, kSlotCount>;
  EXPECT_EQ(DigitalTriggerMarks(s, 0), (Marks{false, true, true, false, false, false, false, false}));
  EXPECT_EQ(DigitalTriggerMarks(s, 2), Marks{}) << "an analog channel fired it";
  s.nTrgOn[0] = 1;
  // With one digital channel only slot 2 counts, and its trigger is off; slot 0 is analog.
  s.nDigitalCh = 1;  // slots past the digital channels take no part
  EXPECT_EQ(DigitalTriggerMarks(s, 0), Marks{});
  // With no analog channel each slot is its own mark, so slots 0, 3, 4 and 7 are on.
  s.nAnalogCh = 0;
  s.nDigitalCh = 8;
  s.nTrgOn[7] = 1;
  EXPECT_EQ(DigitalTriggerMarks(s, 0), (Marks{true, false, false, true, true, false, false, true}));
}

// The historical window's cursors in ms: 100 samples of 5 ms, the last at 495 ms.
TEST(HtmCursor, BothCursorsKeepTheirDistanceAndStopAtTheEnds) {
  // Moving 100..300 by 250 would put B at 550, past 495. B therefore stops at 495 and A at 295,
  // keeping the 200 ms distance. Moving by −150, A stops at 0 and B at 200.
  const CursorPair forward = MovePair({100, 300}, 50 * 5, 495);
  EXPECT_EQ(forward.a, 295);
  EXPECT_EQ(forward.b, 495);
  const CursorPair back = MovePair({100, 300}, -30 * 5, 495);
  EXPECT_EQ(back.a, 0);
  EXPECT_EQ(back.b, 200);
  const CursorPair inside = MovePair({100, 300}, 20, 495);
  EXPECT_EQ(inside.a, 120);
  EXPECT_EQ(inside.b, 320);
  // The clamp acts on whichever cursor is later, here A at 300.
  const CursorPair reversed = MovePair({300, 100}, 250, 495);
  EXPECT_EQ(reversed.a, 495) << "B before A: the later cursor stops at the end";
  EXPECT_EQ(reversed.b, 295);
}

TEST(HtmCursor, ScrollCodesMoveTheCursorBarWithinItsSamples) {
  struct Case {
    // Each row gives the scroll code, the thumb position, the current sample, the sample limit,
    // and the expected target or none.
    int code, p, current, limit;
    std::optional<int> target;
  };
  // Targets stay within 0 and limit − 1: a page down from 95 stops at 99, and a page up from 3
  // stops at 0. A thumb at 101, past the limit, gives no target, and neither does code 8.
  const Case cases[] = {
      {kScrollLineUp, 0, 5, 100, 4},        {kScrollPageDown, 0, 95, 100, 99},
      {kScrollThumbTrack, 99, 5, 100, 99},  {kScrollThumbTrack, 101, 5, 100, std::nullopt},
      {kScrollTop, 0, 40, 100, 0},          {kScrollBottom, 0, 40, 100, 99},
      {kScrollPageUp, 0, 3, 100, 0},        {8, 0, 40, 100, std::nullopt},
  };
  for (const Case& c : cases) {
    int target = -1;
    const bool moved = CursorScrollTarget(c.code, c.p, c.current, c.limit, &target);
    ASSERT_EQ(moved, c.target.has_value()) << c.code << " " << c.p;
    if (moved) {
      EXPECT_EQ(target, *c.target) << c.code << " " << c.p;
    }
  }
}

TEST(HtmCursor, Reductions) {
  // ScaleFactor(250) is 1 − 250/1000 = 0.75.
  EXPECT_DOUBLE_EQ(ScaleFactor(250), 0.75);
  // The fit takes the larger of 400/1000 and 300/1000, which is 0.4, and gives 1000 × (1 − 0.4) =
  // 600. A maximum at its full range gives 0.
  EXPECT_EQ(ReductionOfFit(400, -300, 1000, -1000), 600);
  EXPECT_EQ(ReductionOfFit(1000, -300, 1000, -1000), 0);
  EXPECT_EQ(ReductionOfFit(0, 0, 1000, -1000), 0) << "a larger ratio of 0 gives 0, not 1000";
}

class HtmMeasureTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so tables_ exists before measure_ takes references to
  // it. The body then loads the tables, records the historical trace the cases read, and sets
  // every slot's nInvType to 4.
  HtmMeasureTest() : fixture_(tracetest::SampleKemrin()) {
    tables_.Load();
    tracetest::RecordTrace(kModeHistorical, 2, 2, 200);
    stWaveSetting& s = *GetWaveSetting(kModeHistorical);
    for (int i = 0; i < kSlotCount; ++i) s.nInvType[i] = 4;
    s.bySignalSel[0] = 0;  // speed reference: Nmax/3000, signed
    s.bySignalSel[1] = 1;  // motor speed: the same
  }
  // Clearing the historical trace info keeps one test's samples out of the next.
  ~HtmMeasureTest() override { ClearTraceInfo(kModeHistorical); }

  tracetest::TraceFixture fixture_;
  TraceWindowTables tables_{kModeHistorical};
  CHtmMeasure measure_{tables_.setting, tables_};
};

TEST_F(HtmMeasureTest, ValuesAtKnownSamples) {
  // Channel 1 sample i is 1000 + i, channel 2 -(2000 + i); the drive
  // maximum 1500 makes the factor 0.5. Digital bit 0 toggles every sample.
  const int ms = GetSamplingMs(kModeHistorical);
  struct Case {
    int show, p, xA, xB;
    const char *a0, *b0, *d0, *a1, *d1;
  };
  // Single-cursor rows read the sample at p, while kShowBoth reads xA and xB in ms over the sample
  // step. Sample 10 gives 1010 × 0.5 = 505 and sample 30 gives 515, a difference of 10; channel 2
  // at sample 10 is −2010 × 0.5 = −1005. Sample 11, 1011 × 0.5 = 505.5, shows as 505. cursorValue
  // is p in ms even when p is 0.
  const Case cases[] = {
      {kShowA, 10, 0, 0, "505", "", "", "-1005", ""},
      {kShowB, 11, 0, 0, "", "505", "", "", ""},
      {kShowBoth, 0, 10 * ms, 30 * ms, "505", "515", "10", "-1005", "-10"},
  };
  for (const Case& c : cases) {
    const MeasuredValues m = measure_.AtTime(c.p, c.show, c.xA, c.xB);
    ASSERT_TRUE(m.shown);
    EXPECT_EQ(m.a[0], c.a0) << c.show;
    EXPECT_EQ(m.b[0], c.b0) << c.show;
    EXPECT_EQ(m.diff[0], c.d0) << c.show;
    EXPECT_EQ(m.a[1], c.a1) << c.show;
    EXPECT_EQ(m.diff[1], c.d1) << c.show;
    EXPECT_EQ(m.cursorValue, std::to_string(c.p * ms));
  }
  // Samples 10 and 11 are one apart, so row 2, the first digital row, differs between A and B.
  const MeasuredValues both = measure_.AtTime(0, kShowBoth, 10 * ms, 11 * ms);
  EXPECT_NE(both.a[2], both.b[2]) << "digital bit 0 toggles between the two samples";
  EXPECT_EQ(both.diff[2], "") << "digital rows have no difference";
  EXPECT_FALSE(measure_.AtTime(200, kShowA, 0, 0).shown) << "past the last sample";
}

TEST_F(HtmMeasureTest, LevelsOutsideTheDataRangeAreOver) {
  CHtmMeasure::Levels l;
  l.a[0] = 100;
  l.b[0] = 300;
  l.max[0] = 250;
  l.min[0] = 0;
  // A at 100 converts to 50 with factor 0.5. B at 300 lies above max 250, so both B and the
  // difference read over. cursorValue is the position 5 as given.
  const MeasuredValues m = measure_.AtLevel(5, 100, kShowBoth, l);
  EXPECT_EQ(m.a[0], "50");
  EXPECT_EQ(m.b[0], "over");
  EXPECT_EQ(m.diff[0], "over");
  EXPECT_EQ(m.cursorValue, "5");
}

TEST_F(HtmMeasureTest, ChannelCountsOutOfRangeAreRefusedBeforeAnythingIsSent) {
  CHtmRead read(tables_, tables_.setting);
  stWaveSetting& s = *GetWaveSetting(kModeHistorical);
  // No channels at all, five analog channels, and nine digital channels are each refused. Only the
  // channel-count message shows, the prepare callback never runs, no link opens, and the read
  // state stays idle.
  const std::pair<int, int> counts[] = {{0, 0}, {5, 0}, {0, 9}};
  for (auto [analog, digital] : counts) {
    s.nAnalogCh = static_cast<int16_t>(analog);
    s.nDigitalCh = static_cast<int16_t>(digital);
    // The shown list is cleared for each case, so each check sees only that case's message.
    fixture_.services.shown.clear();
    bool prepared = false;
    EXPECT_EQ(read.Start(false, [&] { prepared = true; }), ReadStart::Refused);
    EXPECT_EQ(fixture_.services.shown, std::vector<uint32_t>{kTextChannelCounts});
    EXPECT_FALSE(prepared);
    EXPECT_FALSE(read.LinkOpen());
    EXPECT_EQ(nHistReadState.load(), kTraceIdle);
  }
}

}  // namespace
