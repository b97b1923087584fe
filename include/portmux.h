// Portmux: the transport of the drive link. It keeps a table of up to 32
// channels to drive stations, frames each request for RS-232C, RS-485 or USB
// and exchanges it with the message manager hubvox over TCP on 127.0.0.1.
// Every export may be called from any thread; one lock serialises all
// exchanges of the process.
#pragma once

#include "wintypes.h"

// Channel handles are slot indexes 0 to 31.
inline constexpr int kPortmuxSlotCount = 32;
// Largest request CommSend frames (a frame carries at most 268 bytes).
inline constexpr int kPortmuxMaxRequest = 253;
// Room a caller must give the reply buffer of CommSend.
inline constexpr int kPortmuxReplyBufferSize = 256;

// Transport kinds that GetCommMethod reports.
inline constexpr int kPortmuxRs232c = 1;
inline constexpr int kPortmuxRs485 = 2;
inline constexpr int kPortmuxUsb = 3;

// Check modes of CommSend.
inline constexpr int kPortmuxCheckSum = 0;
inline constexpr int kPortmuxCheckCrc = 1;
inline constexpr int kPortmuxCheckNone = 2;

extern "C" {

// Opens or shares a channel. openText: "COM1 9600 1 1000 DTR 5" (port,
// baud, retries, time-out in ms, flow word (may be empty), station) or
// "USB 1 1000". 0 and the handle in *handle, or non-zero and *handle = -1.
TAVREL_EXPORT int CommOpen(const char* openText, int* handle);

// One framed exchange. reply must hold kPortmuxReplyBufferSize bytes; the
// reply without its frame lands there and its length in *replyLength.
// checkMode: 0 sum, 1 CRC, 2 none; null means 0. 0 on success, else 1.
TAVREL_EXPORT int CommSend(int handle, int station, const unsigned char* request, int length, unsigned char* reply,
                           int* replyLength, int* checkMode);

// Drops one user of a channel. 0 when the channel closed and the manager
// confirmed it; 1 for a bad handle, while other users remain, or when the
// manager did not confirm (the channel is gone all the same).
TAVREL_EXPORT int CommClose(int handle);

// The transport kind of a channel (1 RS-232C, 2 RS-485, 3 USB) in *kind;
// 1 for a bad handle.
TAVREL_EXPORT int GetCommMethod(int handle, int* kind);

}  // extern "C"
