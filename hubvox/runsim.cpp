#include "runsim.h"

#include <algorithm>
#include <cmath>

#include "simdrive.h"

namespace hubvox {

namespace {

// The codes the simulation follows and writes (group number, code).
constexpr CodeAddress kF03{0, 3};
constexpr CodeAddress kF07{0, 7};
constexpr CodeAddress kF08{0, 8};
constexpr CodeAddress kP01{3, 1};
constexpr CodeAddress kY99{14, 99};
constexpr CodeAddress kS01{7, 1};
constexpr CodeAddress kS06{7, 6};
constexpr CodeAddress kS08{7, 8};
constexpr CodeAddress kS09{7, 9};
constexpr CodeAddress kS11{7, 11};
constexpr CodeAddress kM09{8, 9};
constexpr CodeAddress kM11{8, 11};
constexpr CodeAddress kM12{8, 12};
constexpr CodeAddress kM14{8, 14};
constexpr CodeAddress kM16{8, 16};
constexpr CodeAddress kM37{8, 37};
constexpr CodeAddress kM38{8, 38};
constexpr CodeAddress kW05{15, 5};
constexpr CodeAddress kW08{15, 8};
constexpr CodeAddress kW09{15, 9};

constexpr uint16_t kRunForward = 0x0001;
constexpr uint16_t kRunReverse = 0x0002;
constexpr uint16_t kLinkSpeed = 0x1;    // y99: the speed command comes from the loader
constexpr uint16_t kLinkRun = 0x2;      // y99: the run command comes from the loader
constexpr uint16_t kStatusRunAllowed = 0x08;
constexpr uint16_t kStatusSpeedAllowed = 0x10;
constexpr uint16_t kM14Forward = 0x0001, kM14Reverse = 0x0002;
constexpr uint16_t kM14Accelerating = 0x0200, kM14Decelerating = 0x0400, kM14Alarm = 0x0800;
constexpr double kPerUnitFull = 20000.0;
constexpr double kDefaultRampSeconds = 1.8;
constexpr double kShortestRampSeconds = 0.01;
constexpr double kLongestStepSeconds = 5.0;  // a drive not asked for long catches up at most this much
constexpr double kStoppedBelow = 0.05;      // r/min
constexpr double kRatedVoltage = 400.0;
constexpr double kRatedCurrent = 37.0;       // A, the 18.5 kW sample drive
constexpr double kRampCurrentShare = 0.3;    // extra current while the speed changes
constexpr int kDefaultPoles = 4;

uint16_t Value(const SimDrive& drive, CodeAddress a, uint16_t fallback = 0) {
  uint16_t v = fallback;
  return drive.Read(a, v) ? v : fallback;
}

double Seconds(const SimDrive& drive, CodeAddress link, CodeAddress fallback) {
  uint16_t raw = 0;
  if (!drive.Read(link, raw) && !drive.Read(fallback, raw)) return kDefaultRampSeconds;
  return std::max(kShortestRampSeconds, raw / 100.0);
}

uint16_t Clamp16(double v) { return static_cast<uint16_t>(std::clamp(std::lround(v), 0L, 0xFFFFL)); }

}  // namespace

uint16_t PackSpeed(double speed, double maxSpeed) {
  const double magnitude = std::fabs(speed);
  // Steps of the four ranges; above 7200 r/min one decade coarser.
  const bool coarse = maxSpeed > 7200.0;
  const double steps[4] = {coarse ? 0.1 : 0.01, coarse ? 1.0 : 0.1, coarse ? 10.0 : 1.0, coarse ? 100.0 : 10.0};
  const double limits[3] = {coarse ? 1000.0 : 100.0, coarse ? 10000.0 : 1000.0, coarse ? 100000.0 : 10000.0};
  int range = 3;
  for (int r = 0; r < 3; ++r)
    if (magnitude < limits[r]) {
      range = r;
      break;
    }
  const long steps14 = std::min(0x3FFFL, std::lround(magnitude / steps[range]));
  return static_cast<uint16_t>((range << 14) | steps14);
}

void RunSimulation::Seed(SimDrive& drive, int station) {
  const int spread = station % 16;
  load_ = 0.35 + 0.03 * spread;
  if (drive.Exists(kM37)) drive.Store(kM37, static_cast<uint16_t>(Value(drive, kM37) + spread));
  if (drive.Exists(kM38)) drive.Store(kM38, static_cast<uint16_t>(Value(drive, kM38) + 2 * spread));
}

uint16_t RunSimulation::LinkStatusBits(const SimDrive& drive) const {
  const uint16_t link = Value(drive, kY99);
  return static_cast<uint16_t>(((link & kLinkRun) ? kStatusRunAllowed : 0) |
                               ((link & kLinkSpeed) ? kStatusSpeedAllowed : 0));
}

void RunSimulation::Advance(SimDrive& drive, Clock::time_point now) {
  if (!drive.Exists(kS06) || !drive.Exists(kM14)) return;
  const double elapsed =
      started_ ? std::min(kLongestStepSeconds, std::chrono::duration<double>(now - last_).count()) : 0.0;
  started_ = true;
  last_ = now;

  // The link's alarm reset: a write of anything but 0 clears the current
  // alarm (the alarm count in M16's high byte stays) and reads 0 again.
  if (Value(drive, kS11) != 0) {
    drive.Store(kM16, static_cast<uint16_t>(Value(drive, kM16) & 0xFF00));
    drive.Store(kS11, 0);
  }
  const double maxSpeed = std::max(1.0, static_cast<double>(Value(drive, kF03, 1500)));
  const uint16_t link = Value(drive, kY99);
  const uint16_t run = (link & kLinkRun) ? Value(drive, kS06) : 0;
  const bool tripped = (Value(drive, kM16) & 0xFF) != 0;
  const bool forward = (run & kRunForward) && !(run & kRunReverse);
  const bool reverse = (run & kRunReverse) && !(run & kRunForward);
  const double perUnit = (link & kLinkSpeed) ? static_cast<int16_t>(Value(drive, kS01)) / kPerUnitFull : 0.0;
  const double magnitude = std::clamp(perUnit, 0.0, 1.0) * maxSpeed;
  const double target = tripped ? 0.0 : forward ? magnitude : reverse ? -magnitude : 0.0;

  int ramp = 0;  // 1 accelerating, -1 decelerating
  if (tripped) {
    speed_ = 0;
  } else if (speed_ != target) {
    // Away from zero at the acceleration rate, towards zero at the deceleration rate.
    const bool speedingUp = std::fabs(target) > std::fabs(speed_) && (speed_ == 0 || (speed_ > 0) == (target > 0));
    const double seconds = speedingUp ? Seconds(drive, kS08, kF07) : Seconds(drive, kS09, kF08);
    const double step = maxSpeed / seconds * elapsed;
    speed_ = speed_ < target ? std::min(target, speed_ + step) : std::max(target, speed_ - step);
    if (std::fabs(speed_) < kStoppedBelow && target == 0) speed_ = 0;
    ramp = speed_ == target ? 0 : speedingUp ? 1 : -1;
  }
  // A drive never started through the link leaves its monitors as they
  // are (set by hand or by a test); once started it writes them until it
  // has come to a stop again.
  if (target == 0 && speed_ == 0 && !engaged_) return;
  engaged_ = target != 0 || speed_ != 0;
  WriteMonitors(drive, target, maxSpeed, ramp);
}

void RunSimulation::WriteMonitors(SimDrive& drive, double target, double maxSpeed, int ramp) {
  const bool tripped = (Value(drive, kM16) & 0xFF) != 0;
  uint16_t status = 0;
  if (speed_ > 0 || (speed_ == 0 && target > 0)) status |= kM14Forward;
  if (speed_ < 0 || (speed_ == 0 && target < 0)) status |= kM14Reverse;
  if (ramp > 0) status |= kM14Accelerating;
  if (ramp < 0) status |= kM14Decelerating;
  if (tripped) status |= kM14Alarm;
  drive.Store(kM14, status);

  const double magnitude = std::fabs(speed_);
  const int poles = std::max<int>(2, Value(drive, kP01, kDefaultPoles));
  const double frequency = magnitude * poles / 120.0;
  const double ratedFrequency = maxSpeed * poles / 120.0;
  const bool running = (status & (kM14Forward | kM14Reverse)) != 0;
  const double current =
      running ? kRatedCurrent * (load_ + (ramp != 0 ? kRampCurrentShare : 0.0)) : 0.0;
  const double voltage = ratedFrequency > 0 ? kRatedVoltage * std::min(1.0, frequency / ratedFrequency) : 0.0;
  drive.Store(kM09, Clamp16(frequency * 100));
  drive.Store(kM11, Clamp16(current * 100));
  drive.Store(kM12, Clamp16(voltage * 10));
  for (CodeAddress speed : {kW05, kW08, kW09}) drive.Store(speed, PackSpeed(speed_, maxSpeed));
}

}  // namespace hubvox
