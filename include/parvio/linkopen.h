// Opening a drive link with the serial settings of "INV.SET". Every online
// call of Parvio, and the trace library, opens its link here and closes it
// again with Onc_Net_Close.
#pragma once

#include <cstdint>

#include "wintypes.h"

extern "C" {

// 0 and the link's handle in *handle, or 1 and -1 in *handle when the link
// cannot be opened (callers report that as -14). The settings file is read afresh at every
// call; without one the default settings apply.
TAVREL_EXPORT int srvPrd_Onc_Net_Open(int16_t station, int* handle);
}
