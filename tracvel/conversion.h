// How a drive's raw 16-bit channel value becomes a stored sample.
#pragma once

#include <array>
#include <cstdint>

#include "tracvel.h"

namespace tracvel {

// Decimal places of a channel's samples (channel 1 to 4).
int ChannelDecimals(const stMultiInvTraceCommand& cmd, int channel);

// The conversion of the four channels of one request, worked out once per
// trace.
class SampleConverter {
 public:
  explicit SampleConverter(const stMultiInvTraceCommand& cmd);
  // Channel 1 to 4.
  int32_t Convert(int channel, uint16_t raw) const;

 private:
  struct Channel {
    bool keepRaw = false;
    uint16_t attribute = 0;
    double f03 = 0.0;
    double factor = 1.0;
  };
  std::array<Channel, 4> channels_{};
};

// Gap samples (no data from the drive for the position).
constexpr int32_t kGapSample = -1;

}  // namespace tracvel
