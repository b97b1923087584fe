// Linqor: the drive protocol. Every request starts with the 16-byte request
// header (OncRequestHeader), then a command, a sub-command and data; one
// exchange through Portmux brings back the reply, which starts with a header
// of the same layout.
//
// Results are statuses in the low 16 bits: 0 success; 1 the exchange failed
// or a local check refused the arguments; 0xFFFF for the trace data reads
// whose exchange failed. Every call may come from any thread; Portmux runs
// the exchanges of the process one at a time.
//
// Buffers: a caller's output buffer must hold what the call asks for (given
// with each call below). Copies out of a reply never go beyond the bytes the
// drive sent; what it did not send reads as 0.
#pragma once

#include <cstddef>
#include <cstdint>

#include "wintypes.h"

// The request header, as sent (and, with byte 0 = 0x00, as received).
#pragma pack(push, 1)
struct OncRequestHeader {
  uint8_t mark;        // 0xFF (replies: 0x00 finished, 0x28 pending)
  uint8_t link[3];     // 0x7A 0x00 0x00 on a channel with a transport kind
  uint8_t fixed4;      // 0x11
  uint8_t fixed5;      // 0x00 (a pending reply's identifier)
  uint8_t fixed6[4];   // 0xFF each
  uint8_t command;
  uint8_t subCommand;
  uint8_t fixed12;     // 0x00
  uint8_t fixed13;     // 0x01
  uint16_t length;     // bytes after the header, little-endian
};
#pragma pack(pop)
static_assert(sizeof(OncRequestHeader) == 16);

// The record with which a link is opened: texts of at most 19 characters
// and their NUL, then little-endian integers.
#pragma pack(push, 1)
struct stOncOpenParam {
  char port[20];     // "USB" or "COM" and the port number
  char baud[20];     // baud rate, decimal
  char retries[20];  // retry count, decimal
  char timeout[20];  // time-out in milliseconds, decimal
  int32_t spare;     // kept from the settings; not read here
  int32_t flow;      // 0 DTR, 1 RTS, any other value none
  int32_t station;   // the drive's station number
  int32_t handle;    // written on a successful open
};
#pragma pack(pop)
static_assert(sizeof(stOncOpenParam) == 96);
static_assert(offsetof(stOncOpenParam, spare) == 80);
static_assert(offsetof(stOncOpenParam, handle) == 92);

inline constexpr int kOncMaxMonitorReadItems = 21;
inline constexpr int kOncMaxMonitorWriteItems = 14;
inline constexpr int kOncMaxTableBlocks = 5;
inline constexpr int kOncTraceReadFailed = 0xFFFF;

extern "C" {

// ---- header, raw exchange, links ---------------------------------------------

// Fills bytes 0-9, 12 and 13 of a 16-byte header for the handle (bytes 1-3
// only when the handle's channel has a transport kind). Returns 0.
TAVREL_EXPORT int SetFixedHeaderData(unsigned char* header, int handle);

// One exchange through CommSend: checkMode 0 sum, 1 CRC, anything else none.
// reply must hold 256 bytes. CommSend's result (0 or 1).
TAVREL_EXPORT int CommExecProc(int handle, short station, const unsigned char* request, unsigned short length,
                               unsigned char* reply, short checkMode);

// Opens a link from the record; 0 and the handle in param->handle, or 1.
TAVREL_EXPORT int Onc_Net_Open_General(stOncOpenParam* param);
// The same from separate texts (each cut to 19 characters, no flow word).
TAVREL_EXPORT int Onc_Net_Open(const char* port, const char* baud, const char* retries, const char* timeout,
                               int station, int* handle);
// 0 when the link closed; 1 otherwise (also while other users keep it open).
TAVREL_EXPORT int Onc_Net_Close(int handle);

// ---- drive commands ------------------------------------------------------------

// 100/65: the trace parameter block (n bytes) through Onc_Primitive_Acs.
TAVREL_EXPORT int Onc_TracePara_Wt(int handle, unsigned char station, unsigned short length,
                                   const unsigned char* data);
// 100/0: count bytes of the real-time trace buffer into out (count bytes).
TAVREL_EXPORT int Onc_RealTraceDat_Rd(int handle, unsigned char station, int unused, unsigned short start,
                                      unsigned short count, unsigned char* out);
// 100/16: blocks (1 to 10) samples from sample start; out holds blocks x 8 + 2
// bytes (status, flags, samples) and logLength bytes for the log.
TAVREL_EXPORT int Onc_HisTraceDat_Rd(int handle, unsigned char station, unsigned char blocks, unsigned short start,
                                     unsigned short logLength, unsigned char* out, short* sampleCount);
// 100/32, 33, 48, 49: two status bytes into status.
TAVREL_EXPORT int Onc_Trace_Stop(int handle, unsigned char station, unsigned char* status);
TAVREL_EXPORT int Onc_Trace_Start(int handle, unsigned char station, unsigned char* status);
TAVREL_EXPORT int Onc_RealTrace_On(int handle, unsigned char station, unsigned char* status);
TAVREL_EXPORT int Onc_HistTrace_On(int handle, unsigned char station, unsigned char* status);
// 100/0 in its second form: count bytes into out.
TAVREL_EXPORT int Onc_RealTraceDat_Rd2(int handle, unsigned char station, unsigned short count, unsigned char* out);
// 0/1 and 1/1: count words at a drive address; out and source hold count x 2 bytes.
TAVREL_EXPORT int Onc_PhysicalAdrs_Rd(int handle, unsigned char station, uint32_t address, unsigned short count,
                                      unsigned char* out);
TAVREL_EXPORT int Onc_PhysicalAdrs_Wt(int handle, unsigned char station, uint32_t address, unsigned short count,
                                      const unsigned char* source);
// Any command with four parameter bytes, a first data block, a second data
// block (sent with its length word) and replyLength bytes back from reply
// offset 22 into reply (replyLength bytes). Single-code reads: 99/0 with
// 3, count, code, group; writes: 99/17 with the words as the second block.
TAVREL_EXPORT int Onc_Primitive_Acs(int handle, unsigned char station, unsigned char command, unsigned char sub,
                                    unsigned char p16, unsigned char p17, unsigned char p18, unsigned char p19,
                                    unsigned short firstLength, const unsigned char* first,
                                    unsigned short secondLength, const unsigned char* second,
                                    unsigned short replyLength, unsigned char* reply);
// Any command with four parameter bytes and one data block; replyLength bytes
// from reply offset 22, or (replyLength 0) the word there; reply holds
// max(replyLength, 2) bytes.
TAVREL_EXPORT int Onc_General_Acs(int handle, unsigned char station, unsigned char command, unsigned char sub,
                                  unsigned char p16, unsigned char p17, unsigned char p18, unsigned char p19,
                                  unsigned short dataLength, const unsigned char* data, unsigned short replyLength,
                                  unsigned char* reply);
// 99/33: items = w count (at most 21), then per item 3, 1, code, group.
// replyData (2 + 4 count bytes) gets the count echo, then per item a status
// and a value word; *status the reply's status word. 1 when the drive answers
// for another number of items (nothing is copied then).
TAVREL_EXPORT int Onc_Mon_Rd(int handle, unsigned char station, const unsigned char* items, short* status,
                             unsigned char* replyData);
// 99/32: items = w count (at most 14), then 6-byte items; reply as Onc_Mon_Rd.
TAVREL_EXPORT int Onc_Mon_Wt(int handle, unsigned char station, const unsigned char* items, short* status,
                             unsigned char* replyData);
// 99/64: request = 3, blocks (at most 5), first code (blocks + first code at
// most 100), group, w reply length. output (2 + 14 blocks bytes) gets the
// number of 14-byte records as a word, then the records.
TAVREL_EXPORT int Onc_FuncTable_Rd(int handle, unsigned char station, const unsigned char* request, short* status,
                                   unsigned char* output);

}  // extern "C"
