// Whole-set transfers: a parameter set read from or written to the drive of
// a connection (given by its number as text), or read from or written to a
// file; and the drive's list of the function codes it has (the existence
// bitmaps of group 247).
#pragma once

#include <cstdint>

#include "parvio/paraset.h"
#include "wintypes.h"

// Write modes of a drive write.
enum ParvioWriteMode : int {
  kWriteChanged = 0,         // the codes marked changed
  kWriteAllShown = 1,        // every shown code; refused as a whole while the drive runs
  kWriteDifferFromFactory = 2,  // the codes whose value differs from their factory setting
};

// Existence bitmaps: 27 groups (group index order) of 7 words; bit k of
// word w set = code 16 w + k exists.
constexpr int kExistWordsPerGroup = 7;
constexpr int kExistWordCount = 27 * kExistWordsPerGroup;

// Steps a drive read reports in progressTotal.
constexpr int kDriveReadProgressTotal = 5401;

extern "C" {

// On an open link: selects page 3 of group 247, reads its three blocks of
// bitmaps into their places of bitmaps (kExistWordCount words), then page 4
// and its three blocks. 0, or the first failing status (1 transport, -71 to
// -79 a rejecting drive); the blocks after a failure are not read.
TAVREL_EXPORT int srvPrd_getExistFlag(int handle, int16_t station, WORD* bitmaps);

// With stationText (a connection number as decimal text): reads the set
// from that connection's drive: the set is rebuilt from its kept definition,
// the drive's bitmaps, function table and values go into the set's work
// buffer and the entries are built from them. Without: reads the file path,
// or with an empty path rebuilds the set from its kept definition. spare is
// not used. 0; -19 a connection without a usable station; -14 the link
// cannot be opened; -31 stopped through abortCode; -74 when the drive
// refused codes: the set holds the others, each refused code carries the
// refusal in its status; another link or drive status; or a file reader's
// status. A drive read that fails or is stopped leaves the set as it was,
// apart from its transfer fields.
TAVREL_EXPORT int srvPrd_Para_ComRd(const char* path, const char* stationText, int setType, int spare,
                                    stParaSet* set);

// With stationText: writes the set to that connection's drive in mode
// (ParvioWriteMode); reread 1 reads the drive back after a good write that
// sent codes: each code sent takes the value the drive holds, a refused one
// keeps its status beside it; nothing else of the set changes (other codes,
// comment, user lists, name, stamp, definition). A write that sent nothing
// reads nothing back. A read-back that fails leaves the set as the write
// left it.
// Without: writes the file path, a ".FNC"/".FNC2" parameter file or a CSV
// export (listClass1 and listAll go to the CSV writer), -5 for another kind.
TAVREL_EXPORT int srvPrd_Para_ComWt(const char* path, const char* stationText, int mode, stParaSet* set,
                                    int listClass1, int listAll, int reread);

// The drive write itself on a link the caller opened for that connection's
// station. 0; -19; -64 the drive runs (mode 1, or a run-locked code to be
// written in modes 0 and 2); -31 stopped; -74 when the drive refused codes
// (each such code carries its status) and nothing else failed; another
// link or drive status that ended the write.
TAVREL_EXPORT int srvPrd_Para_Amp_Wt(int handle, const char* stationText, int mode, stParaSet* set, int reread);

// 1 when the last drive write of the calling thread (srvPrd_Para_ComWt or
// srvPrd_Para_Amp_Wt with reread) wrote its codes and then failed to read
// them back: the status it returned is the read-back's. Else 0.
TAVREL_EXPORT int ParaWriteReadBackFailed();

// How far the last drive write of the calling thread (srvPrd_Para_ComWt or
// srvPrd_Para_Amp_Wt) came, whatever ended it: the codes it was to send
// (*toSend) and those the drive answered for, taken or refused with a
// status of its own (*reached); the codes are sent in set order, so these
// are the codes up to the last of them, which the result names (its entry,
// 1 to entryCount; 0 when the drive answered for none). A code whose
// request the link lost is not counted: the drive may or may not hold it.
TAVREL_EXPORT int ParaWriteReach(int* toSend, int* reached);

// The codes the last drive write of the calling thread wrote: those the
// drive took (a refused code was not written).
TAVREL_EXPORT int ParaWriteTaken();
}
