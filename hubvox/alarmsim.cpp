// The simulated drive's alarms, as the [Alarm] section of the drive file
// lays them out: the current alarm and its count, a second alarm, the
// history (latest first) with a block of recorded data per entry, and the
// writes that reset the alarm and empty the history.
#include <algorithm>

#include "simdrive.h"

namespace hubvox {
namespace {
constexpr uint16_t kAlarmNumberMask = 0x00FF;
constexpr int kAlarmCountShift = 8;
constexpr uint16_t kAlarmCountMax = 255;
}  // namespace

uint16_t SimDrive::Value(CodeAddress a) const {
  uint16_t v = 0;
  Read(a, v);
  return v;
}

// Moves every slot's value (and, with width, the block of width codes from
// it) one slot down; the first slot keeps its value.
void SimDrive::Shift(const std::vector<CodeAddress>& slots, size_t width) {
  for (size_t i = slots.size(); i-- > 1;)
    for (size_t k = 0; k < std::max<size_t>(width, 1); ++k) {
      CodeAddress from{slots[i - 1].group, static_cast<uint8_t>(slots[i - 1].code + k)};
      CodeAddress to{slots[i].group, static_cast<uint8_t>(slots[i].code + k)};
      Store(to, Value(from));
    }
}

bool SimDrive::RaiseAlarm(uint8_t number, uint8_t second) {
  if (!alarm_.present) return false;
  Shift(alarm_.history, 0);
  if (!alarm_.history.empty()) Store(alarm_.history.front(), number);
  Shift(alarm_.data, alarm_.record.size());
  if (!alarm_.data.empty())
    for (size_t k = 0; k < alarm_.record.size(); ++k)
      Store(CodeAddress{alarm_.data.front().group, static_cast<uint8_t>(alarm_.data.front().code + k)},
            Value(alarm_.record[k]));
  uint16_t count = std::min<uint16_t>(static_cast<uint16_t>((Value(alarm_.current) >> kAlarmCountShift) + 1),
                                      kAlarmCountMax);
  Store(alarm_.current, static_cast<uint16_t>((count << kAlarmCountShift) | number));
  Store(alarm_.second, second);
  return true;
}

void SimDrive::AfterWrite(CodeAddress written) {
  if (!alarm_.present) return;
  if (written == alarm_.reset && (Value(written) >> alarm_.resetBit) & 1) {
    Store(alarm_.current, static_cast<uint16_t>(Value(alarm_.current) & ~kAlarmNumberMask));
    Store(alarm_.second, 0);
  }
  if (written == alarm_.clear && Value(written) != 0) {
    for (CodeAddress h : alarm_.history) Store(h, 0);
    for (CodeAddress first : alarm_.data)
      for (size_t k = 0; k < alarm_.record.size(); ++k)
        Store(CodeAddress{first.group, static_cast<uint8_t>(first.code + k)}, 0);
    Store(alarm_.current, static_cast<uint16_t>(Value(alarm_.current) & kAlarmNumberMask));
    Store(written, 0);
  }
}

uint16_t SimDrive::AlarmStatusBits() const {
  return alarm_.present && (Value(alarm_.current) & kAlarmNumberMask) ? kStatusAlarmBit : 0;
}

std::string SimDrive::DescribeAlarms() const {
  if (!alarm_.present) return "none";
  uint16_t current = Value(alarm_.current);
  std::string out = "current=" + std::to_string(current & kAlarmNumberMask) +
                    " second=" + std::to_string(Value(alarm_.second)) +
                    " count=" + std::to_string(current >> kAlarmCountShift) + " history=";
  for (size_t i = 0; i < alarm_.history.size(); ++i)
    out += (i ? "," : "") + std::to_string(Value(alarm_.history[i]));
  return out;
}

}  // namespace hubvox
