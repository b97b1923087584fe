/*
 * TraceSimulation keeps no samples: each one is computed from its index and the sampling period
 * that byte 1 of the parameter block selects. Real-time reads compare a count of handed-out
 * samples with the samples the time since Start allows. Historical reads index from an offset that
 * Start finds by searching for the block's trigger. That offset is computed only when Start runs
 * in historical mode, so the mode and the block must be set before Start. Describe reports the
 * whole state for the control command.
 */
#include "tracesim.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

namespace hubvox {
namespace {

// Indexed by the low nibble of block byte 1; selections 8 to 15 lie outside this table and get the
// default period.
constexpr int kPeriodsMs[] = {1, 2, 5, 10, 20, 50, 100, 200};
constexpr int kDefaultPeriodMs = 50;
constexpr double kPi = 3.14159265358979323846;
// How far the historical trace looks for its trigger before it gives up
// and records from the start.
constexpr uint64_t kTriggerSearchLimit = 1u << 20;

// Bit k is the parity of t / ((k + 1) x 50), so bit 0 flips every 50 ms and bit 7 every 400 ms.
// Example: t = 100 and before = 50 give bit 0 = (100 / 50) & 1 = 0 and was = (50 / 50) & 1 = 1, so
// bit 8 is set.
uint16_t DigitalBits(uint64_t t, uint64_t before) {
  uint16_t word = 0;
  for (int k = 0; k < 8; ++k) {
    const uint64_t half = 50u * static_cast<uint64_t>(k + 1);
    const bool now = (t / half) & 1u;
    const bool was = (before / half) & 1u;
    if (now) word |= static_cast<uint16_t>(1u << k);
    // At t = 0 there is no earlier sample, so no change bits are set.
    if (t > 0 && now != was) word |= static_cast<uint16_t>(1u << (k + 8));
  }
  return word;
}

int16_t Signed(uint16_t raw) { return static_cast<int16_t>(raw); }

}  // namespace

int TraceSimulation::PeriodMs(int selection) {
  if (selection >= 0 && selection < static_cast<int>(std::size(kPeriodsMs))) return kPeriodsMs[selection];
  return kDefaultPeriodMs;
}

// t is the time of the sample in ms. Example: index 3 at 20 ms gives t = 60, a ramp value of 60
// and a square value of 0, since (60 / 250) % 2 = 0.
TraceSimulation::Sample TraceSimulation::SignalsAt(uint64_t index, int periodMs, bool ch4Analog) {
  const uint64_t t = index * static_cast<uint64_t>(periodMs);
  Sample s;
  s.channel[0] = static_cast<uint16_t>(t % 3000);
  // A negative sine value is stored as its 16-bit two's complement, so -1000 becomes 64536; Signed
  // turns it back.
  s.channel[1] = static_cast<uint16_t>(static_cast<int16_t>(std::lround(1000.0 * std::sin(2.0 * kPi * (t % 1000) / 1000.0))));
  s.channel[2] = (t / 250) % 2 ? 500 : 0;
  if (ch4Analog) {
    // Example: t = 15000 gives phase 1500, which is past the peak, so the value is 2000 - 1500 =
    // 500.
    const uint64_t phase = (t / 10) % 2000;
    s.channel[3] = static_cast<uint16_t>(phase < 1000 ? phase : 2000 - phase);
  } else {
    // The previous sample's time, clamped to 0 for the first sample.
    s.channel[3] = DigitalBits(t, t >= static_cast<uint64_t>(periodMs) ? t - periodMs : 0);
  }
  return s;
}

// The zero fill means a short block clears the rest of the block. An empty block also zeroes byte
// 1, which selects 1 ms instead of the initial 50 ms. Input longer than 30 bytes is cut.
void TraceSimulation::SetParameterBlock(const uint8_t* data, size_t size) {
  std::memset(block_, 0, sizeof block_);
  std::memcpy(block_, data, std::min(size, sizeof block_));
}

void TraceSimulation::RealTimeMode() {
  realTimeMode_ = true;
  historicalMode_ = false;
}

void TraceSimulation::HistoricalMode() {
  historicalMode_ = true;
  realTimeMode_ = false;
}

// The offset is fixed here, so a parameter block written after Start only changes the historical
// offset at the next Start.
void TraceSimulation::Start(Clock::time_point now) {
  running_ = true;
  startedAt_ = now;
  handed_ = 0;
  forceGap_ = false;
  if (historicalMode_) historicalOffset_ = HistoricalOffset();
}

void TraceSimulation::Stop() { running_ = false; }

// Whole periods since Start; a time at or before the start gives 0. Example: 1234 ms at 50 ms
// gives 24.
uint64_t TraceSimulation::Recorded(Clock::time_point now) const {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - startedAt_).count();
  return ms <= 0 ? 0 : static_cast<uint64_t>(ms) / static_cast<uint64_t>(periodMs());
}

Bytes TraceSimulation::ReadRealTime(Clock::time_point now) {
  Bytes data;
  data.reserve(2 + kSamplesPerRead * 8);
  uint8_t status = 0;
  uint8_t flags = 0;
  // The limit is checked before each read, so with a limit of 15 the second read still hands out
  // samples 10 to 19 and the third one reports the end.
  if (!running_ || !realTimeMode_ || (limit_ > 0 && handed_ >= limit_)) {
    status = kStatusEnded;
    flags = kFlagNoSamples;
  } else if (!freeRunning_) {
    const uint64_t recorded = Recorded(now);
    // A reader that fell behind the drive's buffer loses the oldest samples.
    if (recorded > handed_ + bufferSamples_) {
      handed_ = recorded - bufferSamples_;
      flags |= kFlagGapBefore;
    }
    if (recorded < handed_ + kSamplesPerRead) flags = kFlagNoSamples;
  }
  // The forced gap drops the next ten samples, and only a read that hands out samples uses it up.
  if (!(flags & kFlagNoSamples) && forceGap_) {
    forceGap_ = false;
    handed_ += kSamplesPerRead;
    flags |= kFlagGapBefore;
  }
  data.push_back(status);
  data.push_back(flags);
  const bool samples = !(flags & kFlagNoSamples);
  // Without samples the ten samples are still sent as zeros, so the data keeps its fixed size.
  for (int s = 0; s < kSamplesPerRead; ++s) {
    const Sample v = samples ? SignalsAt(handed_ + s, periodMs(), Ch4Analog()) : Sample{};
    for (uint16_t c : v.channel) Append16(data, c);
  }
  if (samples) handed_ += kSamplesPerRead;
  return data;
}

// The trigger of the parameter block between the signals at j - 1 and j.
bool TraceSimulation::TriggerAt(uint64_t j) const {
  if (j == 0) return false;
  const int period = periodMs();
  const Sample before = SignalsAt(j - 1, period, Ch4Analog());
  const Sample now = SignalsAt(j, period, Ch4Analog());
  // Source 1 means a level crossing on one channel, 2 or 3 a pattern on channel 4's low byte; any
  // other source triggers at every j from 1 up.
  const int source = block_[0] & 0x03;
  if (source == 1) {
    const int channel = (block_[0] >> 2) & 0x03;
    const int level = Signed(static_cast<uint16_t>(block_[28] | (block_[29] << 8)));
    const bool rising = (block_[0] & 0x10) != 0;
    // The sine is the only signed signal.
    auto value = [&](const Sample& s) { return channel == 1 ? Signed(s.channel[1]) : int{s.channel[channel]}; };
    // Example: on the ramp at 50 ms with level 100 and rising set, j = 2 sees 50 before and 100
    // now, so the trigger fires.
    return rising ? value(before) < level && value(now) >= level : value(before) > level && value(now) <= level;
  }
  if (source == 2 || source == 3) {
    const uint8_t levelPattern = block_[2], levelMask = block_[3];
    const uint8_t edgePattern = block_[4], edgeMask = block_[5];
    const uint8_t was = static_cast<uint8_t>(before.channel[3]);
    const uint8_t is = static_cast<uint8_t>(now.channel[3]);
    // When channel 4 is analog, the low byte of the triangle is tested as the pattern.
    if ((is & levelMask) != (levelPattern & levelMask)) return false;
    for (int d = 0; d < 8; ++d) {
      if (!(edgeMask & (1u << d))) continue;
      const bool rising = edgePattern & (1u << d);
      const bool a = was & (1u << d), b = is & (1u << d);
      if (rising ? !(!a && b) : !(a && !b)) return false;
    }
    return true;
  }
  return true;  // no trigger source: the trace starts at once
}

uint64_t TraceSimulation::HistoricalOffset() const {
  // The pre-trigger count is the low 10 bits of bytes 26 and 27 (0 to 1023). The search starts at
  // max(pre, 1), so j - pre is never negative. Example: pre = 20 and a first trigger at j = 40
  // give offset 20.
  const uint64_t pre = static_cast<uint64_t>((block_[26] | (block_[27] << 8)) & 0x3FF);
  for (uint64_t j = std::max<uint64_t>(pre, 1); j < kTriggerSearchLimit; ++j)
    if (TriggerAt(j)) return j - pre;
  // When no trigger turns up within the search limit, the trace records from index 0.
  return 0;
}

Bytes TraceSimulation::ReadHistorical(Clock::time_point now, uint32_t start, uint32_t wanted) {
  Bytes data;
  // Each historical read counts the rearm down; the read that reaches zero restarts the preparing
  // time and reports "preparing" rather than ready.
  const bool rearmed = rearmAfter_ > 0 && --rearmAfter_ == 0;
  if (rearmed) startedAt_ = now;
  const bool armed = historicalMode_ && running_;
  const bool ready = armed && !rearmed && now - startedAt_ >= std::chrono::milliseconds(preparingMs_);
  uint8_t flags = 0;
  if (armed && !ready) flags |= kFlagPreparing;
  if (ready) flags |= kFlagReady;
  // A start of 0 is read as sample 1.
  const uint32_t first = std::max<uint32_t>(start, 1);
  uint32_t have = 0;
  // Example: a length of 1000, start 995 and 10 wanted give have = 6; 995 + 6 > 1000 sets the
  // last-block flag.
  if (ready && first <= historicalLength_) have = std::min(wanted, historicalLength_ - first + 1);
  if (ready && first + have > historicalLength_) flags |= kFlagLastBlock;
  // The status byte is always 0 here; the command handler may overwrite it with the configured
  // status.
  data.push_back(0);
  data.push_back(flags);
  for (uint32_t s = 0; s < have; ++s) {
    const Sample v = SignalsAt(historicalOffset_ + first - 1 + s, periodMs(), Ch4Analog());
    for (uint16_t c : v.channel) Append16(data, c);
  }
  return data;
}

std::string TraceSimulation::Describe() const {
  std::ostringstream out;
  out << "mode=" << (realTimeMode_ ? "realtime" : historicalMode_ ? "historical" : "none")
      << " running=" << (running_ ? 1 : 0) << " period=" << periodMs() << " handed=" << handed_
      << " clock=" << (freeRunning_ ? "free" : "real") << " length=" << historicalLength_
      << " prepare=" << preparingMs_ << " limit=" << limit_ << " buffer=" << bufferSamples_ << " offset=" << historicalOffset_;
  // Maps each counted sub-command of command 100 to its name in the description.
  static const std::pair<uint8_t, const char*> kNames[] = {{65, "param"}, {48, "rton"},  {49, "histon"}, {33, "start"},
                                                            {32, "stop"},  {0, "rtread"}, {16, "histread"}};
  for (const auto& [sub, name] : kNames) out << " " << name << "=" << received_[sub];
  out << " block=" << Hex(block_, sizeof block_);
  return out.str();
}

}  // namespace hubvox
