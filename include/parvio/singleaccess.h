// Single-code and monitor access to a drive. Each call opens its own link
// and closes it again, except srvPrd_Para_MonFuncComRd1, which works on the
// caller's open link. Results are 16-bit statuses: 0 success, -14 the link
// cannot be opened, 1 a failed exchange, -71 to -79 a rejecting drive.
#pragma once

#include <cstdint>

#include "wintypes.h"

// Monitor reads carry at most this many codes per request.
constexpr int kMonitorItemsMax = 21;

extern "C" {

// -(70 + n) for the status class n (1 to 9) in the top four bits of the
// reply's second byte, else 0.
TAVREL_EXPORT int srvPrd_Onc_STR_ERR_Chk(const unsigned char* replyData);

// Reads one code: *status the reply's status word, *value the code's raw
// word. The result classifies the reply status.
TAVREL_EXPORT int srvPrd_Para_OneFuncComRd(int16_t station, unsigned char code, unsigned char group, int16_t* value,
                                           int16_t* status);
}
