// Checks and switches of value changes that the whole-set transfer shares.
#pragma once

#include "parvio/paraset.h"

namespace parvio {

// The write check: 0 for sets of another type than 4; -41 for a protected
// code; with forWrite 1, -63 in write modes 1 and 2 for a code of a write
// class other than 0 or of group S, and for H99 at 0.
int CheckWrite(const stParaSet& set, int forWrite, int mode, int index);

// Whether the code takes the value: a finite number inside its limits, or
// its "not set" value, or 0 where the code allows 0 besides its range.
bool ValueWithinLimits(const stParaEntry& e, double value);

// Whether the code is one of the speed codes that C21's unit (r/min, m/min
// or Hz) rescales.
bool FollowsSpeedUnit(const stParaEntry& e);

// While on, value changes skip the final recomputation of the header words
// (a transfer switches it on around its re-check pass). Process-wide.
void SetDeferHeaderUpdate(bool on);
bool DeferHeaderUpdate();

}  // namespace parvio
