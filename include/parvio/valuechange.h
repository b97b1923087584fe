// Changing values of a set: the range and value checks, the codes other
// codes depend on, and the rescaling of speed codes when the speed unit
// (C21) or the codes it is based on (F03, P01, L31) change.
#pragma once

#include "parvio/paraset.h"
#include "wintypes.h"

extern "C" {

// Adapts the speed codes (attribute 37) after entry index changed from
// oldValue to its current value. 0.
TAVREL_EXPORT int srvPrd_Func_Disp_RangeChg(stParaSet* set, int index, double oldValue);
}
