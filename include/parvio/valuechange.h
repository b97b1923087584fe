// Changing values of a set: the range and value checks, the codes other
// codes depend on, and the rescaling of speed codes when the speed unit
// (C21) or the codes it is based on (F03, P01, L31) change.
#pragma once

#include "parvio/paraset.h"
#include "wintypes.h"

extern "C" {

// Sets entry index to value (display units) after the range and value
// checks, with the side effects of u96, u97, u98 and the speed codes.
// 0, -1 (index), -41 (protected), -15 (refused), or the status of the
// initial-setting change a new u97 makes.
TAVREL_EXPORT int srvPrd_Para_Dat_Chg(stParaSet* set, int index, double value);

// Returns entry index to its factory setting. 0, -1 or -41.
TAVREL_EXPORT int srvPrd_Para_Dat_Init(stParaSet* set, int index);

// Recomputes typeWord, voltageCode and capacityCode from u96 and u98. 0.
TAVREL_EXPORT int srvPrd_Sys_Dat_Chg(stParaSet* set);

// May the code be edited: -41 for a protected code of a type-4 set, -1 for
// an index outside 1..entryCount, else 0.
TAVREL_EXPORT int srvPrd_Fnc_Chk(const stParaSet* set, int index);

// Adapts the speed codes (attribute 37) after entry index changed from
// oldValue to its current value. 0.
TAVREL_EXPORT int srvPrd_Func_Disp_RangeChg(stParaSet* set, int index, double oldValue);
}
