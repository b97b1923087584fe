// Single-code and monitor access to a drive. Each call opens its own link
// and closes it again, except srvPrd_Para_MonFuncComRd1, which works on the
// caller's open link. Results are 16-bit statuses: 0 success, -14 the link
// cannot be opened (outputs untouched), 1 a failed exchange (outputs then
// carry no meaning), -71 to -79 a drive that rejects a single read.
#pragma once

#include <cstdint>

#include "parvio/paraset.h"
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

// Writes the entry's value (display units, turned into the raw word by its
// attribute) to its code and group. *status: the reply's status word, not
// classified here.
TAVREL_EXPORT int srvPrd_Para_OneFuncComWt(int16_t station, const stParaEntry* entry, int16_t* status);

// Reads count consecutive codes from code on into values (count words).
TAVREL_EXPORT int srvPrd_Para_FuncComRd(int16_t station, unsigned char code, unsigned char group,
                                        unsigned char count, int16_t* values, int16_t* status);

// The drive's model text from M23, u98 and K69 ("ZVR..."); a failed read
// leaves modelText unchanged. -1 for a null text, -14, else 0.
TAVREL_EXPORT int srvPrd_Para_InverterType(int16_t station, char* modelText);

// Reads n (at most 21) monitor codes. On success and for each non-null
// output: *count the drive's item count, *status the reply's status word,
// then per item its status and value. -1 for n above 21 (nothing sent).
TAVREL_EXPORT int srvPrd_Para_MonFuncComRd(int16_t station, int n, const unsigned char* codes,
                                           const unsigned char* groups, int* count, int16_t* status,
                                           int16_t* values, int16_t* statuses);

// The same on the caller's open link.
TAVREL_EXPORT int srvPrd_Para_MonFuncComRd1(int handle, int16_t station, int n, const unsigned char* codes,
                                            const unsigned char* groups, int* count, int16_t* status,
                                            int16_t* values, int16_t* statuses);
}
