// Status codes of Parvio (and of the link layers below it) and their texts.
// Every exported call reports a signed 16-bit status, sign-extended into its
// int result: 0 success, negative the system's own codes, positive the link
// layers' failures.
#pragma once

#include "wintypes.h"

enum ParvioStatus : int {
  kPrdOk = 0,
  kPrdBadArgument = -1,     // index out of range, variant above 5, no buffer or text, comment too long
  kPrdWriteError = -2,      // a line cannot be written to a file
  kPrdOpenError = -3,       // a file cannot be opened, or the definition file is missing
  kPrdWrongKind = -5,       // file kind outside the table, foreign file header, set type not 4
  kPrdNoPath = -7,          // no path to write a parameter file to
  kPrdLinkOpenError = -14,  // the drive link cannot be opened
  kPrdValueRefused = -15,   // refused by the range and value checks
  kPrdTraceLocked = -18,    // the inter-process trace lock is held by another program
  kPrdNoStation = -19,      // the connection record names station 999
  kPrdCreateError = -24,    // a parameter file cannot be created
  kPrdStopped = -31,        // the user stopped the operation (abortCode)
  kPrdNoMemory = -40,       // no memory for the CSV block
  kPrdProtected = -41,      // the code is protected
  kPrdRunLocked = -43,      // not written: the drive runs and the code is run-locked
  kPrdWriteModeRefused = -63,  // the code may not be written in this write mode
  kPrdDriveRunning = -64,      // the drive is running; the write is refused
  kPrdDriveStatusBase = -70,   // -(70 + n): the reply carries status class n (1 to 9)
  kPrdDriveRefused = -74,      // status class 4: a refused code of a whole-set write
  kPrdTransportError = 1,      // the request failed in transport
  kPrdReplyCarried = 12,       // link result that still carries a reply
};

// Status of a drive reply whose status class (top four bits of the reply's
// second byte) is n, 1 to 9.
constexpr int DriveStatusCode(int statusClass) { return kPrdDriveStatusBase - statusClass; }

// Language texts of the status codes.
constexpr int kTextStatusPositiveBase = 24000;  // + code
constexpr int kTextStatusNegativeBase = 23000;  // + magnitude, for 0 and below
constexpr int kTextTraceStatusBase = 24500;     // + magnitude
constexpr int kTextTraceStatusMinus1 = 28039;
constexpr int kTextDriveStatusClassBase = 18900;  // + status class 1 to 7
constexpr int kTextDriveAlarm = 18910;            // bit 2 of the drive's status word
constexpr int kTextHexFallbackLabel = 27008;
constexpr int kTextDecFallbackLabel = 27009;
constexpr int kErrorLabelChars = 100;

extern "C" {

// Text of a status into out (at most length characters with the NUL):
// 24000 + code for a positive code, 23000 + magnitude otherwise; a missing
// text gives "<label 27008> = 0x%04X" or "<label 27009> = %d". 0, or -1 when
// out is null or has no room.
TAVREL_EXPORT int srvPrd_ErrString_Get(int code, int length, char* out);

// As srvPrd_ErrString_Get for code != 0; for code 0 the text of the drive's
// status word: class n (bits 13-15) gives 18900 + n, else bit 2 gives 18910,
// else nothing is written and the result is -1.
TAVREL_EXPORT int srvPrd_ErrStringGet(int code, WORD statusWord, int length, char* out);

// Text of a trace status: 28039 for -1, else 24500 + magnitude; a missing
// text gives "<label 27009> = %d". 0, or -1 when out is null or has no room.
TAVREL_EXPORT int srvPrd_ErrString_Get_Trc(int code, int length, char* out);
}
