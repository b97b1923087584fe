// The serial settings file "INV.SET" in the settings folder: the one set of
// link parameters that every online call uses.
#pragma once

#include <cstddef>
#include <cstdint>

#include "wintypes.h"

#pragma pack(push, 1)
struct stInvSet {
  int32_t kind;         // always 4 after a read
  int32_t portIndex;    // serial port number minus 1 (0 = "COM1")
  int32_t baudIndex;    // 0 2400, 1 4800, 2 9600, 3 19200, 4 38400 baud
  int32_t retries;
  int32_t timeout;      // response time-out in milliseconds
  int32_t spare1;       // spare 1 to 3 are kept in the file only
  int32_t spare2;
  int32_t spare3;
  int32_t spare4;       // handed on to the link-open record
  int32_t flowControl;  // 0 DTR, 1 RTS, other none
  int32_t usb;          // non-zero: the link runs over USB
};
#pragma pack(pop)
static_assert(sizeof(stInvSet) == 44);
static_assert(offsetof(stInvSet, timeout) == 16);
static_assert(offsetof(stInvSet, spare4) == 32);
static_assert(offsetof(stInvSet, flowControl) == 36);
static_assert(offsetof(stInvSet, usb) == 40);

// The retries and time-outs the communication settings offer. A file's
// values are kept inside them: the transport's waits and retry loops are
// built for these and no more.
constexpr int32_t kInvSetRetriesMax = 10;
constexpr int32_t kInvSetTimeoutMinMs = 100;
constexpr int32_t kInvSetTimeoutMaxMs = 60000;

extern "C" {

// Fills the record with the defaults, then reads the file over them; its
// retries and time-out are kept to 0 to kInvSetRetriesMax and
// kInvSetTimeoutMinMs to kInvSetTimeoutMaxMs.
// 0; -1 no settings folder is registered; -3 the file cannot be opened.
TAVREL_EXPORT int srvPrd_Set_Rd(stInvSet* settings);

// Writes the record, keeping the file's first line, name and spare values
// 1 to 4. -1 no settings folder; -3 the file cannot be written; otherwise
// the result of reading the old file (0, or -3 when there was none).
TAVREL_EXPORT int srvPrd_SetOnc_Wt(const stInvSet* settings);
}
