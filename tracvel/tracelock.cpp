// Exports of the inter-process trace lock, which this library takes as
// kind 1.
#include "parvio/tracelock.h"
#include "tracvel.h"

namespace {
constexpr int kTraceLockKind = 1;
}

extern "C" {

short TrgTraceLock(int* ownerKind) {
  // Asked again by the program that holds it, the lock is this program's:
  // taken, as for a free lock.
  if (srvPrd_TraceLockHeld(kTraceLockKind) == 1) {
    if (ownerKind != nullptr) *ownerKind = kTraceLockKind;
    return 0;
  }
  int owner = 0;
  const int check = srvPrd_TraceLockUnlockCheck(&owner);
  if (ownerKind != nullptr) *ownerKind = owner;
  if (check != 0) return static_cast<short>(check);
  return static_cast<short>(srvPrd_TraceLock(kTraceLockKind));
}

BOOL TrgTraceUnlock() { return srvPrd_TraceUnlock(kTraceLockKind) == 0 ? TRUE : FALSE; }

}  // extern "C"
