// Initial-data services that the whole-set transfer and the model tables use.
#pragma once

#include "parvio/paraset.h"

namespace parvio {

// After a drive read: H30's long text and list value follow its limit
// (10: without the y21 codes, 14: with them) unless K69 is 1.
void ApplyH30TextAfterDriveRead(stParaSet& set);

// The version of a set: the four digits after "fnc_vx3t_" (in any case) in
// the name of its definition file; 0 for a file named otherwise.
int SetVersion(const stParaSet& set);

}  // namespace parvio
