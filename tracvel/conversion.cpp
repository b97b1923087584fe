#include "conversion.h"

#include <cmath>

#include "parvio/attributes.h"

namespace tracvel {
namespace {

// Attribute words whose samples are kept as the drive's raw number.
bool KeepsRaw(uint16_t attribute) { return attribute == 11 || attribute == 23 || attribute == 25; }

}  // namespace

int ChannelDecimals(const stMultiInvTraceCommand& cmd, int channel) {
  const int k = channel - 1;
  return srvPrd_wDecimalPoint_XRd(static_cast<WORD>(cmd.nChDataFormat[k]), cmd.dDriveMax[k]);
}

SampleConverter::SampleConverter(const stMultiInvTraceCommand& cmd) {
  for (int k = 0; k < 4; ++k) {
    Channel& c = channels_[k];
    c.attribute = static_cast<uint16_t>(cmd.nChDataFormat[k]);
    c.f03 = cmd.dDriveMax[k];
    // Channel 4 carries the packed digital bits when the request has
    // entries beyond the analog ones.
    c.keepRaw = KeepsRaw(c.attribute) || (k == 3 && cmd.nDigitalCount > 0);
    c.factor = std::pow(10.0, ChannelDecimals(cmd, k + 1));
  }
}

int32_t SampleConverter::Convert(int channel, uint16_t raw) const {
  const Channel& c = channels_[channel - 1];
  if (c.keepRaw) return raw;
  double value = 0.0;
  srvPrd_wZokusei_XRd(c.attribute, raw, &value, 0.0, nullptr, nullptr, nullptr, nullptr, c.f03, 0, 0.0, 0);
  // Nearest, not toward zero: 29 steps of 0.01 are 0.29, which scaled back
  // is 28.999... and must still give 29.
  const double scaled = std::nearbyint(value * c.factor);
  if (scaled >= 2147483647.0) return 2147483647;
  if (scaled <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int32_t>(scaled);
}

}  // namespace tracvel
