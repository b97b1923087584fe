// The current connection and the station of a connection, read afresh from
// the connection file at every call.
#pragma once

#include "wintypes.h"

extern "C" {

// The current connection (0 to 32, 0 = none); -3 when the connection file
// cannot be read (output untouched).
TAVREL_EXPORT int srvPrd_Amp_Rd(short* connectionNo);

// Record index (1 to 32) of the connection file: *count := 32, its station,
// name (65 bytes) and state. poll = 1 refreshes the states online first.
// -3 unreadable file; -5 index outside 1 to 32 (outputs untouched).
TAVREL_EXPORT int srvPrd_AmpData_Rd(int index, int poll, int* count, int* stationNo, char* name, int* state);

// The station of the current connection; -3, or -5 when there is none.
TAVREL_EXPORT int srvPrd_TargetAmpKyoku_Rd(int* stationNo);
}
