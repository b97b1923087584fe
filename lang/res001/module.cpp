// The English language module: nothing but its resource table.
#include "resmodule_abi.h"
#include "wintypes.h"

extern const TavrelResourceEntry kRes001Table[];

extern "C" TAVREL_EXPORT const TavrelResourceEntry* TavrelResourceTable() { return kRes001Table; }
