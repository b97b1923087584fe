/*
 * Exercises three trigger searches over a tagged ring area: one digital signal against one
 * condition type, the eight digital condition codes combined with a pre-trigger count, and an
 * analog level crossing scaled by the channel's data format. WriteSourceInf sets the source,
 * level, pre-trigger count and codes that the searches read. A start flag, and the state byte
 * passed back in, let a later call continue an earlier search. Each search reports through
 * out-parameters whether and where its condition held, and it returns false only for refused
 * arguments.
 */
#include <gtest/gtest.h>

#include <vector>

#include "areafixture.h"
#include "casename.h"
#include "tracvel.h"

namespace {

using tracvel_test::OwnArea;

// In these cases signals 1, 2 and 3 use the state bits 0x1, 0x2 and 0x4.
constexpr int32_t S1 = 0x001;  // state of signal 1
constexpr int32_t C1 = 0x100;  // companion of signal 1
constexpr int32_t S2 = 0x002;

void NoPreTrigger() {
  const short enables[8] = {};
  // Puts 10 in every slot, the code the combined cases use for a signal with no condition.
  const short codes[8] = {10, 10, 10, 10, 10, 10, 10, 10};
  WriteSourceInf(0, 0, 0, 0, 0.0f, 1, 0, 4, enables, codes);
  TrgInit();
}

struct SignalCase {
  const char* name;
  int signal;
  int type;
  std::vector<int32_t> samples;
  bool found;
  short position;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class SignalSearchTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalSearchTest, FindsTheCondition) {
  const SignalCase& c = GetParam();
  NoPreTrigger();
  OwnArea a("R1", 64);
  a.Fill(4, c.samples);
  int found = -1;
  short position = -1;
  char state = -1;
  // A start flag of 1 searches from the area's first sample; 0 goes on where the previous search
  // stopped.
  ASSERT_TRUE(TrgDigitalEdgeDetection(&a.area, 0, 0, 4, c.signal, 1, c.type, &found, &position, &state));
  EXPECT_EQ(found, c.found ? 1 : 0) << c.name;
  if (c.found) {
    EXPECT_EQ(position, c.position) << c.name;
  }
}

// Rising (type 2) needs a low sample before the high one: {S1, 0, 0, S1} is met at 3, while three
// highs never meet it. The companion C1 meets type 0 at once, at 1. Signal 3 rises at 1 because
// only its bit 0x4 counts. An unknown type finds nothing, yet the call still succeeds.
INSTANTIATE_TEST_SUITE_P(
    Types, SignalSearchTest,
    ::testing::Values(SignalCase{"rising", 1, 2, {S1, 0, 0, S1}, true, 3},
                      SignalCase{"rising needs arming", 1, 2, {S1, S1, S1}, false, 0},
                      SignalCase{"rising companion at once", 1, 0, {S1, C1, 0, S1}, true, 1},
                      SignalCase{"falling", 1, 3, {0, S1, S1, 0}, true, 3},
                      SignalCase{"falling companion", 1, 1, {0, S1 | C1}, true, 1},
                      SignalCase{"low level", 1, 4, {0, 0, 0}, true, 2},
                      SignalCase{"low level broken", 1, 4, {0, S1, 0}, false, 0},
                      SignalCase{"high level", 1, 5, {S1, S1}, true, 1},
                      SignalCase{"companion", 1, 6, {0, 0, C1}, true, 2},
                      SignalCase{"low twice", 1, 7, {0, C1, 0, 0}, true, 3},
                      SignalCase{"high twice", 1, 8, {S1, S1 | C1, S1, S1}, true, 3},
                      SignalCase{"unknown type", 1, 9, {0, S1, 0, S1}, false, 0},
                      SignalCase{"signal 3 rising", 3, 2, {S1, 0x4 | S1, 0, 0x4}, true, 1}),
    tracvel_test::CaseName());

// Codes are indexed by signal, 1 to 8. Condition is the signal the search reports as having met
// its code.
struct CombinedCase {
  const char* name;
  std::vector<int> codes;
  std::vector<int32_t> samples;
  short preTrigger;
  bool found;
  unsigned position;
  short condition;
};

void PrintTo(const CombinedCase& c, std::ostream* os) { *os << c.name; }

class CombinedSearchTest : public ::testing::TestWithParam<CombinedCase> {};

TEST_P(CombinedSearchTest, DecidesByTheConditions) {
  const CombinedCase& c = GetParam();
  const short enables[8] = {1};
  const short codes[8] = {10, 10, 10, 10, 10, 10, 10, 10};
  WriteSourceInf(0, 0, 0, 0, 0.0f, 1, c.preTrigger, 4, enables, codes);
  TrgInit();
  OwnArea a("S2", 64);
  a.Fill(2, c.samples);
  char found = -1;
  // Preset to 99, so the 0 expected in every not-found case shows that the search wrote the
  // position.
  unsigned position = 99;
  short condition = -1;
  const std::vector<int>& k = c.codes;
  ASSERT_TRUE(TrgDigitalDetection(&a.area, 0, 0, 2, k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7], 1, &found,
                                  &position, &condition));
  EXPECT_EQ(found, c.found ? 1 : 0) << c.name;
  EXPECT_EQ(position, c.position) << c.name;
  if (c.found) {
    EXPECT_EQ(condition, c.condition) << c.name;
  }
}

// In the second case signals 1 and 2 both change at 2, and the search reports signal 1, the lower
// one. With a pre-trigger count of 3, a rise at 2 is ignored and a rise at 3 is taken. With codes
// 2 and 4 nothing is found while signal 1 never rises; when it rises at 3, the search reports
// position 3 with condition 2.
INSTANTIATE_TEST_SUITE_P(
    Codes, CombinedSearchTest,
    ::testing::Values(
        CombinedCase{"edge", {10, 2, 10, 10, 10, 10, 10, 10}, {0, 0, S2, S2}, 0, true, 2, 2},
        CombinedCase{"first edge in signal order", {3, 2, 10, 10, 10, 10, 10, 10}, {S1, S1, S2, S2}, 0, true, 2, 1},
        CombinedCase{"edge below the pre-trigger count", {2, 10, 10, 10, 10, 10, 10, 10}, {0, 0, S1, S1}, 3, false,
                     0, 0},
        CombinedCase{"edge at the pre-trigger count", {2, 10, 10, 10, 10, 10, 10, 10}, {0, 0, 0, S1}, 3, true, 3, 1},
        CombinedCase{"signal 2 low twice", {10, 4, 10, 10, 10, 10, 10, 10}, {S2, 0, 0, S2}, 0, true, 3, 2},
        CombinedCase{"level and edge", {2, 4, 10, 10, 10, 10, 10, 10}, {S2, 0, 0, S1}, 0, true, 3, 2},
        CombinedCase{"level without its edge", {2, 4, 10, 10, 10, 10, 10, 10}, {S2, 0, 0, 0}, 0, false, 0, 0},
        CombinedCase{"no code in use", {10, 6, 9, 10, 10, 10, 10, 10}, {0, S1, 0, S1}, 0, false, 0, 0}),
    tracvel_test::CaseName());

struct AnalogCase {
  const char* name;
  int16_t attribute;  // of channel 1; attribute 5 has two decimal places
  int edge;
  float level;
  short preTrigger;
  std::vector<int32_t> samples;
  bool found;
  short position;
};

void PrintTo(const AnalogCase& c, std::ostream* os) { *os << c.name; }

class AnalogSearchTest : public ::testing::TestWithParam<AnalogCase> {};

TEST_P(AnalogSearchTest, FindsTheCrossing) {
  const AnalogCase& c = GetParam();
  const short enables[8] = {};
  const short codes[8] = {10, 10, 10, 10, 10, 10, 10, 10};
  WriteSourceInf(1, 0, 0, 0, c.level, 1, c.preTrigger, 4, enables, codes);
  // Removes any bank array, whose entries mark gap samples, so no sample of these cases is
  // skipped.
  DeleteBnkStsArea();
  stMultiInvTraceCommand cmd{};
  cmd.nChDataFormat[0] = c.attribute;
  OwnArea a("S1", 64);
  a.Fill(1, c.samples);
  int found = -1, value = 0;
  short position = -1;
  ASSERT_TRUE(
      TrgAnalogueEdgeDetection(&cmd, &a.area, 0, 0, 1, 1, 0, 0, c.edge, &found, &position, &value, 0, c.level));
  EXPECT_EQ(found, c.found ? 1 : 0);
  if (c.found) {
    EXPECT_EQ(position, c.position);
    EXPECT_EQ(value, c.samples[static_cast<size_t>(c.position)]);
  } else {
    // When nothing is found, value holds the last sample scanned.
    EXPECT_EQ(value, c.samples.back());
  }
}

// For a rising crossing of 10 over {12, 8, 9, 11}: 12 starts above and does not count, 8 arms the
// search, and 11 at 3 crosses. A sample equal to the level, such as the 10 in {9, 10}, also
// counts. With attribute 5, the level 12.5 is met by the raw 1250 at 2, while 1249 stays below.
// With a pre-trigger count of 3, the crossing at 1 is passed over and the one at 4 is taken.
INSTANTIATE_TEST_SUITE_P(
    Crossings, AnalogSearchTest,
    ::testing::Values(AnalogCase{"rising armed first", 1, 0, 10.0f, 0, {12, 8, 9, 11}, true, 3},
                      AnalogCase{"rising at the level", 1, 0, 10.0f, 0, {9, 10}, true, 1},
                      AnalogCase{"never below", 1, 0, 10.0f, 0, {12, 15, 20}, false, 0},
                      AnalogCase{"falling", 1, 1, 10.0f, 0, {8, 11, 12, 10}, true, 3},
                      AnalogCase{"other edge never", 1, 2, 10.0f, 0, {8, 11, 12, 10}, false, 0},
                      AnalogCase{"decimal places", 5, 0, 12.5f, 0, {1200, 1249, 1250}, true, 2},
                      AnalogCase{"signed", 2, 1, -5.0f, 0, {0, -4, -6}, true, 2},
                      AnalogCase{"below the pre-trigger count", 1, 0, 10.0f, 3, {5, 11, 5, 5, 11}, true, 4}),
    tracvel_test::CaseName());

TEST(DetectionTest, GapSamplesOfTheRealTimeTraceAreSkipped) {
  const short enables[8] = {};
  const short codes[8] = {10, 10, 10, 10, 10, 10, 10, 10};
  WriteSourceInf(1, 0, 0, 0, 10.0f, 1, 0, 4, enables, codes);
  ASSERT_TRUE(GetBnkStsArea(2 * 64));
  getBankBuff()[1] = 1;  // no data from the drive at position 1
  stMultiInvTraceCommand cmd{};
  cmd.nChDataFormat[0] = 1;
  int found = -1, value = 0;
  short position = -1;
  for (const char* tag : {"R1", "S1"}) {
    OwnArea a(tag, 64);
    a.Fill(1, {12, -1, 12});
    // With tag R the gap at 1 is skipped, so 12 then 12 never goes below 10 and nothing is found.
    // With tag S the -1 arms the search, and the 12 at 2 is the crossing.
    ASSERT_TRUE(TrgAnalogueEdgeDetection(&cmd, &a.area, 0, 0, 1, 1, 0, 0, 0, &found, &position, &value, 0, 10.0f));
    // The historical trace has no gaps: the bank array describes the
    // real-time trace only.
    EXPECT_EQ(found, tag[0] == 'S' ? 1 : 0) << tag;
  }
  // Frees the bank array so that later searches see no gap mark.
  DeleteBnkStsArea();
}

TEST(DetectionTest, ASearchGoesOnWhereThePreviousOneStopped) {
  NoPreTrigger();
  OwnArea a("R4", 64);
  a.Fill(4, {0, 0, 0});
  int found = -1;
  short position = -1;
  char state = 0;
  ASSERT_TRUE(TrgDigitalEdgeDetection(&a.area, 0, 0, 4, 1, 1, 6, &found, &position, &state));
  EXPECT_EQ(found, 0);
  a.channels[3][3] = C1;
  a.area.last = 3;
  a.area.count = 4;
  // Start flag 0 with the window grown to four samples: the companion at 3 is found.
  ASSERT_TRUE(TrgDigitalEdgeDetection(&a.area, 0, 0, 4, 1, 0, 6, &found, &position, &state));
  EXPECT_EQ(found, 1);
  EXPECT_EQ(position, 3);

  // The rising edge at 1 is behind the search start; only a search from
  // the first sample finds it again.
  a.Fill(4, {0, S1, S1, S1});
  ASSERT_TRUE(TrgDigitalEdgeDetection(&a.area, 0, 0, 4, 1, 1, 2, &found, &position, &state));
  ASSERT_EQ(found, 1);
  EXPECT_EQ(state, 1);
  ASSERT_TRUE(TrgDigitalEdgeDetection(&a.area, 0, 0, 4, 1, 0, 2, &found, &position, &state));
  EXPECT_EQ(found, 0);
}

TEST(DetectionTest, ScansFollowTheRingAcrossItsEnd) {
  NoPreTrigger();
  OwnArea a("R1", 8);
  a.channels[3] = {S1, S1, 0, 0, 0, 0, 0, 0};  // positions 6, 7, 0, 1 hold 0, 0, S1, S1
  a.area.data[3] = a.channels[3].data();
  // First 6 and last 1 make the window wrap through 6, 7, 0, 1, so the rise from 0 at 7 to S1 at 0
  // is found at 0.
  a.area.first = 6;
  a.area.last = 1;
  a.area.count = 4;
  int found = -1;
  short position = -1;
  char state = 0;
  ASSERT_TRUE(TrgDigitalEdgeDetection(&a.area, 0, 0, 4, 1, 1, 2, &found, &position, &state));
  EXPECT_EQ(found, 1);
  EXPECT_EQ(position, 0);
}

TEST(DetectionTest, BadArgumentsAreRefused) {
  NoPreTrigger();
  OwnArea a("R1", 8);
  a.Fill(4, {0, S1});
  int found = 0;
  short position = 0;
  char state = 0;
  char cfound = 0;
  unsigned upos = 0;
  // Refused here: a second argument of 1, then channel 5, then signal 9.
  EXPECT_FALSE(TrgDigitalEdgeDetection(&a.area, 1, 0, 4, 1, 1, 2, &found, &position, &state));
  EXPECT_FALSE(TrgDigitalEdgeDetection(&a.area, 0, 0, 5, 1, 1, 2, &found, &position, &state));
  EXPECT_FALSE(TrgDigitalEdgeDetection(&a.area, 0, 0, 4, 9, 1, 2, &found, &position, &state));
  EXPECT_FALSE(TrgDigitalDetection(&a.area, 0, 0, 0, 2, 10, 10, 10, 10, 10, 10, 10, 1, &cfound, &upos, nullptr));
  stMultiInvTraceCommand cmd{};
  int value = 0;
  EXPECT_FALSE(TrgAnalogueEdgeDetection(&cmd, &a.area, 0, 0, 0, 1, 0, 0, 0, &found, &position, &value, 0, 1.0f));
  EXPECT_FALSE(TrgAnalogueEdgeDetection(nullptr, &a.area, 0, 0, 1, 1, 0, 0, 0, &found, &position, &value, 0, 1.0f));
  EXPECT_FALSE(TrgAnalogueEdgeDetection(&cmd, &a.area, 3, 0, 1, 1, 0, 0, 0, &found, &position, &value, 0, 1.0f));
  for (const char* tag : {"R101", "X1", "R", "S-1"}) {
    // Overwrites the tag in place, truncated to the field's size.
    std::snprintf(a.area.tag, sizeof a.area.tag, "%s", tag);
    EXPECT_FALSE(TrgDigitalEdgeDetection(&a.area, 0, 0, 4, 1, 1, 2, &found, &position, &state)) << tag;
  }
  std::snprintf(a.area.tag, sizeof a.area.tag, "R0");  // identifier 0 is searchable
  // With tag R0, code 2 for signal 1 meets the rise at 1 of {0, S1}, and a null condition pointer
  // is accepted.
  EXPECT_TRUE(TrgDigitalDetection(&a.area, 0, 0, 4, 2, 10, 10, 10, 10, 10, 10, 10, 1, &cfound, &upos, nullptr));
  EXPECT_EQ(cfound, 1);
}

}  // namespace
