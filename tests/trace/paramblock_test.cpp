// The trace parameter block: the worked example, single settings and the
// bits they change (every other bit kept), and the trigger check.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "trace/core/traceids.h"
#include "trace/core/traceparamblock.h"
#include "trace/core/tracestore.h"

namespace {

using namespace trace;

// 2 analog (groups 3, numbers 5 and 8, function 0, filter 5) and 2 digital
// channels (file 1 bit 4 with a rising-edge trigger; file 2 bit 7 without).
stWaveSetting WorkedExample() {
  stWaveSetting s{};
  s.nAnalogCh = 2;
  s.nDigitalCh = 2;
  s.nChKind[0] = s.nChKind[1] = kSlotAnalog;
  s.nChKind[2] = s.nChKind[3] = kSlotDigital;
  s.byFncKind[0] = s.byFncKind[1] = 3;
  s.byFncNo[0] = 5;
  s.byFncNo[1] = 8;
  s.nFilter[0] = s.nFilter[1] = 5;
  s.byFileNo[2] = 1;
  s.bySignalSel[2] = 4;
  s.nTrgOn[2] = 1;
  s.nTrgCond[2] = 1;
  s.byFileNo[3] = 2;
  s.bySignalSel[3] = 7;
  s.nSamplingIdx = 5;
  return s;
}

TEST(TraceParamBlock, WorkedExampleByteForByte) {
  stTraceParam block;
  DefaultTraceParam(false, block);
  EncodeTraceParam(WorkedExample(), false, block);
  const std::array<uint8_t, 30> want = {
      0x02, 0x45, 0x00, 0x00, 0x01, 0x01, 0x50, 0x50, 0x00, 0x00,  // trgsrc 2; sampling 5, smplon; bit 0 of 4 and 5
      0x05, 0x03, 0x08, 0x03, 0x00, 0x00, 0x00, 0x00, 0x27, 0x14,  // sources; digital 1 = 0x27, digital 0 = 0x14
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(std::vector<uint8_t>(block.b, block.b + 30), std::vector<uint8_t>(want.begin(), want.end()));

  DefaultTraceParam(true, block);
  EncodeTraceParam(WorkedExample(), true, block);
  EXPECT_EQ(block.b[0] & 0x0F, 0);  // trgsrc 0, atrgch 0
  EXPECT_EQ(block.b[1], 0xC5);      // real-time, ch4src 0 with digital channels

  // ch4src: set by four analog channels alone, kept with three.
  for (int analog : {4, 3}) {
    stWaveSetting s{};
    s.nAnalogCh = static_cast<int16_t>(analog);
    stTraceParam zero{};
    EncodeTraceParam(s, false, zero);
    EXPECT_EQ(zero.b[1] & 0x20, analog == 4 ? 0x20 : 0) << analog;
  }
}

TEST(TraceParamBlock, EachSettingChangesOnlyItsBits) {
  // Encoded over a block of 0xA5 so that kept bits show; the base settings
  // encode nothing but the common fields and clear the digital channels.
  stTraceParam base;
  for (auto& b : base.b) b = 0xA5;
  const stWaveSetting none{};
  stTraceParam reference = base;
  EncodeTraceParam(none, false, reference);

  struct Case {
    const char* what;
    std::function<void(stWaveSetting&)> set;
    std::vector<std::pair<int, uint8_t>> changed;  // byte, value; every other byte as the reference
  };
  const std::vector<Case> cases = {
      {"analog channel 1 source, function, filter",
       [](stWaveSetting& s) {
         s.nAnalogCh = 1;
         s.nChKind[0] = kSlotAnalog;
         s.byFncKind[0] = 3;
         s.byFncNo[0] = 5;
         s.nChFunc[0] = 6;  // masked to 2
         s.nFilter[0] = 0x16;  // masked to 6
       },
       {{7, 0x66}, {10, 5}, {11, 3}}},
      {"analog channel 3 in byte 9",
       [](stWaveSetting& s) {
         s.nAnalogCh = 3;
         s.nChKind[2] = kSlotAnalog;
         s.nChFunc[2] = 1;
       },
       {{6, 0x04}, {7, 0x04}, {9, 0x05}, {10, 0}, {11, 0}, {12, 0}, {13, 0}, {14, 0}, {15, 0}}},
      {"pre-trigger keeps bits 10-15", [](stWaveSetting& s) { s.nPreTrigger = 1500; }, {{26, 0xDC}, {27, 0xA5}}},
      {"four analog channels set ch4src",
       [](stWaveSetting& s) { s.nAnalogCh = 4; },
       {{6, 0x04}, {7, 0x04}, {8, 0x04}, {9, 0x04}, {10, 0}, {11, 0}, {12, 0}, {13, 0}, {14, 0}, {15, 0},
        {16, 0}, {17, 0}}},
      {"sampling index outside the table keeps smpltsel",
       [](stWaveSetting& s) { s.nSamplingIdx = 9; },
       {{1, 0x60 | (0xA5 & 0x0F)}}},  // the reference wrote index 0 over the base's 5
      {"historical analog trigger, falling edge",
       [](stWaveSetting& s) {
         s.nAnalogCh = 2;
         s.nTrgOn[1] = 1;
         s.nTrgCond[1] = 2;
       },
       {{0, (0xA5 & ~0x1F) | 0x05}, {6, 0x04}, {7, 0x04}, {10, 0}, {11, 0}, {12, 0}, {13, 0}}},
      {"the higher analog trigger wins, rising edge",
       [](stWaveSetting& s) {
         s.nAnalogCh = 3;
         s.nTrgOn[0] = s.nTrgOn[2] = 1;
         s.nTrgCond[2] = 1;
       },
       {{0, (0xA5 & ~0x1F) | 0x19}, {6, 0x04}, {7, 0x04}, {9, 0x04}, {10, 0}, {11, 0}, {12, 0}, {13, 0}, {14, 0},
        {15, 0}}},
      {"digital level condition 4 on channel 2",
       [](stWaveSetting& s) {
         s.nDigitalCh = 3;
         for (int i = 0; i < 3; ++i) s.nChKind[i] = kSlotDigital;
         s.nTrgOn[2] = 1;
         s.nTrgCond[2] = 4;
         s.byFileNo[2] = 0x1F;  // masked to 15
         s.bySignalSel[2] = 3;
       },
       {{0, 0xA6}, {1, 0x40}, {2, 0x04}, {3, 0x04}, {6, 0x04}, {7, 0x04}, {9, 0x04}, {10, 0}, {11, 0}, {12, 0},
        {13, 0}, {14, 0}, {15, 0}, {21, 0xF3}}},
      {"digital trigger with another condition writes nothing of its channel",
       [](stWaveSetting& s) {
         s.nDigitalCh = 1;
         s.nChKind[0] = kSlotDigital;
         s.nTrgOn[0] = 1;
         s.nTrgCond[0] = 7;
         s.byFileNo[0] = 2;
       },
       {{0, 0xA6}, {1, 0x40}, {2, 0x01}, {3, 0x01}, {4, 0x01}, {5, 0x01}, {7, 0x04}, {10, 0}, {11, 0}, {19, 0xA5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stWaveSetting s{};
    c.set(s);
    stTraceParam block = base;
    EncodeTraceParam(s, false, block);
    std::array<uint8_t, 30> want;
    std::copy(reference.b, reference.b + 30, want.begin());
    for (auto [byte, value] : c.changed) want[byte] = value;
    for (int i = 0; i < 30; ++i) EXPECT_EQ(int(block.b[i]), int(want[i])) << "byte " << i;
  }
}

TEST(TraceParamBlock, TriggerCheckAndLevelWord) {
  struct Case {
    bool realTime;
    std::vector<int> triggers;  // slots with nTrgOn
    int want;
  };
  for (const Case& c : std::vector<Case>{{true, {1}, 0},
                                         {true, {1, 3}, -2},
                                         {true, {}, -1},
                                         {true, {3}, 0},
                                         {false, {3}, 0},
                                         {false, {0, 3}, 0},
                                         {false, {}, -1},
                                         {false, {6}, -1}}) {  // slot 6 is not in use
    stWaveSetting s{};
    s.nAnalogCh = 2;
    s.nDigitalCh = 2;
    for (int slot : c.triggers) s.nTrgOn[slot] = 1;
    EXPECT_EQ(CheckTrigger(s, c.realTime), c.want);
  }
  SetDefaultTraceParam(kModeRealTime);
  SetTraceParamLevel(kModeRealTime, 0xBEEF);
  EXPECT_EQ(GetTraceParamBlock(kModeRealTime)->b[28], 0xEF);
  EXPECT_EQ(GetTraceParamBlock(kModeRealTime)->b[29], 0xBE);
}

}  // namespace
