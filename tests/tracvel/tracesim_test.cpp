// The trace simulation of hubvox's simulated drive, driven with a clock of
// the test's own.
#include "tracesim.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using hubvox::Bytes;
using hubvox::TraceSimulation;
using Clock = TraceSimulation::Clock;
using std::chrono::milliseconds;

// Each reply starts with 2 header bytes and then holds 8 bytes per sample, one little-endian
// 16-bit word for each of channels 1-4. Sample 9, channel 1 reads bytes 74 and 75.
uint16_t Channel(const Bytes& data, int sample, int channel) {
  const size_t at = 2 + static_cast<size_t>(sample) * 8 + static_cast<size_t>(channel - 1) * 2;
  return static_cast<uint16_t>(data[at] | (data[at + 1] << 8));
}

// The rest of the 30-byte block stays zero. preTrigger and level go in little-endian at 26-27 and
// 28-29, so a level of -500 is written as its low 16 bits in two's complement.
TraceSimulation WithBlock(uint8_t byte0, uint8_t byte1, int level = 0, int preTrigger = 0, uint8_t levelPattern = 0,
                          uint8_t levelMask = 0, uint8_t edgePattern = 0, uint8_t edgeMask = 0) {
  uint8_t block[30] = {byte0, byte1, levelPattern, levelMask, edgePattern, edgeMask};
  block[26] = static_cast<uint8_t>(preTrigger & 0xFF);
  block[27] = static_cast<uint8_t>(preTrigger >> 8);
  block[28] = static_cast<uint8_t>(level & 0xFF);
  block[29] = static_cast<uint8_t>((level >> 8) & 0xFF);
  TraceSimulation sim;
  sim.SetParameterBlock(block, sizeof block);
  return sim;
}

// The signals depend on the time in ms, sample times period: sample 25 at 10 ms is 250 ms, and
// channel 1 rises 1 per ms and wraps to 0 at 3000.
TEST(TraceSimulationTest, SignalsFollowTheSamplingPeriod) {
  EXPECT_EQ(TraceSimulation::PeriodMs(0), 1);
  EXPECT_EQ(TraceSimulation::PeriodMs(3), 10);
  EXPECT_EQ(TraceSimulation::PeriodMs(15), 50);
  const auto at = [](uint64_t i, int period) { return TraceSimulation::SignalsAt(i, period, false); };
  EXPECT_EQ(at(2999, 1).channel[0], 2999);
  EXPECT_EQ(at(3000, 1).channel[0], 0);
  EXPECT_EQ(at(25, 10).channel[0], 250);
  EXPECT_EQ(static_cast<int16_t>(at(250, 1).channel[1]), 1000);
  EXPECT_EQ(static_cast<int16_t>(at(750, 1).channel[1]), -1000);
  EXPECT_EQ(at(249, 1).channel[2], 0);
  EXPECT_EQ(at(250, 1).channel[2], 500);
  // Bit 0 switches every 50 ms, with its companion bit on the switching
  // sample; bit 1 every 100 ms.
  EXPECT_EQ(at(49, 1).channel[3], 0);
  EXPECT_EQ(at(50, 1).channel[3], 0x0101);
  EXPECT_EQ(at(51, 1).channel[3], 0x0001);
  EXPECT_EQ(at(100, 1).channel[3] & 0xFF, 0x02);
  EXPECT_EQ(TraceSimulation::SignalsAt(500, 1, true).channel[3], 50);
}

// A read before Start already has the full 82 bytes (2 + 10 samples × 8) and reports ended. At 10
// ms per sample the first ten samples lie at 0-90 ms.
TEST(TraceSimulationTest, RealTimeReadsHandOutWhatWasRecorded) {
  TraceSimulation sim = WithBlock(0, 0x03);  // 10 ms
  const Clock::time_point t0 = Clock::now();
  Bytes data = sim.ReadRealTime(t0);
  EXPECT_EQ(data[0], TraceSimulation::kStatusEnded);
  ASSERT_EQ(data.size(), 82u);
  sim.RealTimeMode();
  sim.Start(t0);
  data = sim.ReadRealTime(t0 + milliseconds(95));  // nine samples so far
  EXPECT_EQ(data[0], 0);
  EXPECT_EQ(data[1], TraceSimulation::kFlagNoSamples);
  data = sim.ReadRealTime(t0 + milliseconds(100));
  EXPECT_EQ(data[1], 0);
  EXPECT_EQ(Channel(data, 0, 1), 0);
  EXPECT_EQ(Channel(data, 9, 1), 90);
  // A reader far behind loses the oldest samples.
  sim.SetBufferSamples(100);
  data = sim.ReadRealTime(t0 + milliseconds(10000));
  EXPECT_EQ(data[1], TraceSimulation::kFlagGapBefore);
  EXPECT_EQ(Channel(data, 0, 1), (900 * 10) % 3000);
  sim.Stop();
  EXPECT_EQ(sim.ReadRealTime(t0 + milliseconds(20000))[0], TraceSimulation::kStatusEnded);
}

// In free running the same clock value still yields new blocks. After the forced gap the first
// block starts at sample 10, the next holds 20-29, and the limit of 30 then ends the trace.
TEST(TraceSimulationTest, FreeClockLimitAndForcedGap) {
  TraceSimulation sim = WithBlock(0, 0x00);
  sim.RealTimeMode();
  sim.Start(Clock::now());
  sim.SetFreeRunning(true);
  sim.SetLimit(30);
  sim.ForceGap();
  const Clock::time_point now = Clock::now();
  Bytes data = sim.ReadRealTime(now);
  EXPECT_EQ(data[1], TraceSimulation::kFlagGapBefore);
  EXPECT_EQ(Channel(data, 0, 1), 10);
  EXPECT_EQ(sim.ReadRealTime(now)[1], 0);
  EXPECT_EQ(sim.ReadRealTime(now)[0], TraceSimulation::kStatusEnded);
}

struct HistoricalCase {
  const char* name;
  TraceSimulation sim;
  int channel;
  int mask;    // digital: the bits to compare; analog: 0
  int before;  // analog: the level; digital: the bits at pre-trigger - 1
  int at;      // analog: 1 rising, -1 falling; digital: the bits at pre-trigger
};

// Only the low byte of preTrigger is read, which is enough because every case uses a value below
// 256.
TEST(TraceSimulationTest, HistoricalTriggerFallsOnThePreTriggerSample) {
  const HistoricalCase cases[] = {
      {"analog rising on channel 1", WithBlock(0x11, 0x00, 700, 50), 1, 0, 700, 1},
      {"analog falling on channel 2", WithBlock(0x05, 0x00, -500, 20), 2, 0, -500, -1},
      {"digital rising edge of bit 1", WithBlock(0x02, 0x00, 0, 10, 0, 0, 0x02, 0x02), 4, 0x0202, 0, 0x0202},
      {"digital level of bit 0", WithBlock(0x02, 0x00, 0, 40, 0x01, 0x01), 4, 0x0101, 0, 0x0101},
  };
  for (HistoricalCase c : cases) {
    const int pre = c.sim.block()[26];
    c.sim.HistoricalMode();
    const Clock::time_point t0 = Clock::now();
    c.sim.Start(t0);
    Bytes data = c.sim.ReadHistorical(t0, 1, 10);
    EXPECT_EQ(data[1], TraceSimulation::kFlagPreparing) << c.name;
    EXPECT_EQ(data.size(), 2u) << c.name;
    const Clock::time_point ready = t0 + milliseconds(200);
    // Reads take a 1-based start, and 18 bytes is 2 header bytes plus two 8-byte samples.
    data = c.sim.ReadHistorical(ready, static_cast<uint32_t>(pre), 2);  // samples pre - 1 and pre (0-based)
    ASSERT_EQ(data.size(), 18u) << c.name;
    EXPECT_EQ(data[1], TraceSimulation::kFlagReady) << c.name;
    if (c.mask == 0) {
      auto value = [&](int sample) {
        const uint16_t raw = Channel(data, sample, c.channel);
        return c.channel == 2 ? int{static_cast<int16_t>(raw)} : int{raw};
      };
      const int level = c.before;
      if (c.at > 0) {
        EXPECT_LT(value(0), level) << c.name;
        EXPECT_GE(value(1), level) << c.name;
      } else {
        EXPECT_GT(value(0), level) << c.name;
        EXPECT_LE(value(1), level) << c.name;
      }
    } else {
      EXPECT_EQ(Channel(data, 0, 4) & c.mask, c.before) << c.name;
      EXPECT_EQ(Channel(data, 1, 4) & c.mask, c.at) << c.name;
    }
    // The last block carries the flag 0x02; past the end nothing comes.
    data = c.sim.ReadHistorical(ready, 991, 10);
    EXPECT_EQ(data[1], TraceSimulation::kFlagReady | TraceSimulation::kFlagLastBlock) << c.name;
    EXPECT_EQ(data.size(), 82u) << c.name;
    EXPECT_EQ(c.sim.ReadHistorical(ready, 1001, 10).size(), 2u) << c.name;
  }
}

}  // namespace
