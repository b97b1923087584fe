// The traces of a simulated drive. Its signals are functions of time,
// sampled at the period the trace parameter block selects:
//   channel 1  a ramp from 0 to 2,999, one step per millisecond
//   channel 2  a sine of amplitude 1,000 and period 1 s (signed)
//   channel 3  a square wave of 0 and 500, 250 ms each
//   channel 4  eight digital bits, bit k toggling every (k + 1) x 50 ms,
//              with its companion bit k + 8 set on the sample where bit k
//              changed; with ch4src set, a slow triangle of 0 to 1,000
// The real-time trace hands out the samples recorded since the start, ten
// per read; the historical trace records a fixed number of samples around
// the trigger of the parameter block and is read block by block.
//
// Real-time reads: a drive without a running real-time trace reports its
// end (status 0x80, nothing to store); fewer than ten new samples give the
// "no samples yet" flag; a reader that fell more than the drive's buffer
// behind loses the oldest samples, which the gap flag reports.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "wire.h"

namespace hubvox {

class TraceSimulation {
 public:
  using Clock = std::chrono::steady_clock;

  struct Sample {
    uint16_t channel[4] = {};
  };

  // Drive status and flag bits of the replies.
  static constexpr uint8_t kStatusEnded = 0x80;     // real-time: no trace running
  static constexpr uint8_t kFlagGapBefore = 0x01;   // real-time: samples were lost before these
  static constexpr uint8_t kFlagNoSamples = 0x02;   // real-time: nothing to store yet
  static constexpr uint8_t kFlagLastBlock = 0x02;   // historical
  static constexpr uint8_t kFlagReady = 0x04;       // historical
  static constexpr uint8_t kFlagPreparing = 0x08;   // historical
  static constexpr int kSamplesPerRead = 10;

  // Trace commands (100/65, 100/48, 100/49, 100/33, 100/32).
  void SetParameterBlock(const uint8_t* data, size_t size);
  void RealTimeMode();
  void HistoricalMode();
  void Start(Clock::time_point now);
  void Stop();

  // 100/0: the 82 bytes of one trace-buffer read (status, flags, ten
  // samples of four channels).
  Bytes ReadRealTime(Clock::time_point now);

  // 100/16: status, flags and up to wanted samples from sample start
  // (1-based) of the historical trace.
  Bytes ReadHistorical(Clock::time_point now, uint32_t start, uint32_t wanted);

  // Trace requests received, by sub-command of command 100.
  void Count(uint8_t sub) { ++received_[sub]; }

  // Simulation settings (control commands).
  void SetFreeRunning(bool on) { freeRunning_ = on; }
  void SetHistoricalLength(uint32_t samples) { historicalLength_ = samples; }
  void SetPreparingTime(int ms) { preparingMs_ = ms; }
  void SetBufferSamples(uint32_t samples) { bufferSamples_ = samples; }
  // The real-time trace ends by itself after this many samples (0: never).
  void SetLimit(uint64_t samples) { limit_ = samples; }
  void ForceGap() { forceGap_ = true; }
  // The n-th historical read from now finds the drive preparing its trace
  // anew, as after a new trigger.
  void RearmAfter(int n) { rearmAfter_ = n; }
  std::string Describe() const;

  // The signals at sample index i of a trace sampled every periodMs.
  static Sample SignalsAt(uint64_t index, int periodMs, bool ch4Analog);
  // Sampling period of a selection index of the parameter block.
  static int PeriodMs(int selection);

  int periodMs() const { return PeriodMs(block_[1] & 0x0F); }
  bool running() const { return running_; }
  const uint8_t* block() const { return block_; }

 private:
  bool Ch4Analog() const { return (block_[1] & 0x20) != 0; }
  uint64_t Recorded(Clock::time_point now) const;
  // Index of the signals that the historical sample 0 shows, so that the
  // trigger falls on the pre-trigger sample.
  uint64_t HistoricalOffset() const;
  bool TriggerAt(uint64_t j) const;

  uint8_t block_[30] = {0, 0x05};  // 50 ms until a block arrives
  bool realTimeMode_ = false;
  bool historicalMode_ = false;
  bool running_ = false;
  Clock::time_point startedAt_{};
  uint64_t handed_ = 0;        // real-time samples handed out so far
  bool freeRunning_ = false;   // samples are there as fast as they are read
  bool forceGap_ = false;
  uint32_t bufferSamples_ = 4000;
  uint64_t limit_ = 0;
  int rearmAfter_ = 0;
  uint32_t historicalLength_ = 1000;
  int preparingMs_ = 200;
  uint64_t historicalOffset_ = 0;
  uint32_t received_[256] = {};
};

}  // namespace hubvox
