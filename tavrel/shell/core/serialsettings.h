// Writing the serial settings "INV.SET" so that the caller knows whether
// the file now holds them. The writer's own result cannot tell: it answers
// what its read of the old file gave, so a file that did not exist reads
// the same whether the new one was created or not.
#pragma once

#include "parvio/invset.h"

namespace shell {

// Writes settings into "INV.SET"; true when the file holds them now.
bool SaveSerialSettings(const stInvSet& settings);

}  // namespace shell
