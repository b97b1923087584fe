// The lock that lets only one process at a time trace drives: the file
// "WENDX_TR.IL" beside Parvio, whose byte 1 is locked by the holder and whose
// byte 0 names the holder's kind ('F' free or kind 0, 'S' kind 1, 'J' kind 2).
#pragma once

#include "wintypes.h"

extern "C" {

// 0 taken; -18 another holder has it; -3 the file cannot be opened or
// created; -1 a kind other than 0, 1 or 2.
TAVREL_EXPORT int srvPrd_TraceLock(int kind);

// 0 released (the file is deleted); -1 when kind is not the one that took
// the lock, which then stays.
TAVREL_EXPORT int srvPrd_TraceUnlock(int kind);

// Whether the lock is taken, without taking it: 0 free, -18 taken, both
// with *kind := the kind named in the file; -1 an unknown letter; -3 the
// file cannot be opened or created.
TAVREL_EXPORT int srvPrd_TraceLockUnlockCheck(int* kind);

// 1 when this process holds the lock as the given kind, else 0. The check
// above sees a lock this process holds as taken (it probes with a
// descriptor of its own); a holder asks here first.
TAVREL_EXPORT int srvPrd_TraceLockHeld(int kind);
}
