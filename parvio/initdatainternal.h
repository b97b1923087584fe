// Initial-data services that the whole-set transfer uses.
#pragma once

#include "parvio/paraset.h"

namespace parvio {

// After a drive read: H30's long text and list value follow its limit
// (10: without the y21 codes, 14: with them) unless K69 is 1.
void ApplyH30TextAfterDriveRead(stParaSet& set);

}  // namespace parvio
