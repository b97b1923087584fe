// The simulated drive runs as the link commands it: the direction bits of
// the run command S06 start it forward or reverse, the speed command S01
// (per unit: 20000 is the maximum speed F03) sets the speed it ramps to
// with the link's acceleration and deceleration times S08 and S09 (the
// time from 0 to F03), and a word without a direction, or with both, ramps
// it down to a stop. The loader link function y99 decides what the link
// may command (1 the speed, 2 the run command, 3 both; 0, the factory
// setting, nothing) and shows as bits 3 (run command) and 4 (speed) of the
// monitor replies' status word. A
// current alarm (M16's low byte) trips the drive: it coasts to 0 at once.
//
// The monitors follow: the operating status M14 (bit 0 forward, 1 reverse,
// 9 accelerating, 10 decelerating, 11 alarm), the
// output frequency M09, current M11 and voltage M12, the speeds W05, W08
// and W09. A drive without these codes is not simulated.
//
// Each station is a drive of its own: the load it carries (and so its
// running current) and its temperatures differ by station number, so that
// several drives on one line answer with values of their own. A drive that
// the link never started keeps whatever its monitors were set to.
#pragma once

#include <chrono>
#include <cstdint>

#include "codenames.h"

namespace hubvox {

class SimDrive;

class RunSimulation {
 public:
  using Clock = std::chrono::steady_clock;

  // The station's own values (temperatures, load); once, when the drive is made.
  void Seed(SimDrive& drive, int station);
  // Brings the drive up to now: ramps the speed and writes the monitors.
  void Advance(SimDrive& drive, Clock::time_point now);
  // Bits 3 and 4 of a monitor reply's status word from the link function.
  uint16_t LinkStatusBits(const SimDrive& drive) const;

  double Speed() const { return speed_; }  // r/min, negative in reverse

 private:
  void WriteMonitors(SimDrive& drive, double target, double maxSpeed, int ramp);

  double speed_ = 0;
  double load_ = 0.5;  // share of the rated current while running at constant speed
  bool started_ = false;
  bool engaged_ = false;  // started through the link and not yet stopped
  Clock::time_point last_{};
};

// A speed as the drive words of format 37 carry it (packed: two range bits
// and the value in steps of the range), for a maximum speed F03 up to 7200
// or above.
uint16_t PackSpeed(double speed, double maxSpeed);

}  // namespace hubvox
