// The drive's own list of its function codes: what a drive read puts into
// the set's work buffer, and the entries built from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "parvio/paraset.h"
#include "wintypes.h"

namespace parvio {

// Layout of the work buffer (little-endian words).
constexpr size_t kWorkExistOffset = 0;        // 27 groups x 7 words of existence bits
constexpr size_t kWorkTableOffset = 378;      // 27 groups x 100 codes x 14-byte table records
constexpr size_t kWorkValuesOffset = 38178;   // 27 groups x 100 codes x 2-byte raw values
constexpr size_t kTableRecordBytes = 14;
constexpr int kCodesPerGroup = 100;
static_assert(kWorkTableOffset + 27 * kCodesPerGroup * kTableRecordBytes == kWorkValuesOffset);
static_assert(kWorkValuesOffset + 27 * kCodesPerGroup * 2 == static_cast<size_t>(kParaWorkBufferBytes));

// Flag bits of word 0 of a function-table record.
constexpr WORD kTableListed = 0x0001;
constexpr WORD kTableReadable = 0x0002;
constexpr WORD kTableWritable = 0x0004;      // clear: protected
constexpr WORD kTableWhileRunning = 0x0100;  // clear: run-locked
constexpr WORD kTableNotSet = 0x0400;        // the code has the "not set" marker
constexpr WORD kTableZeroAccepted = 0x0800;  // 0 is accepted outside the range

// Station checks of a transfer.
constexpr int kStationNone = 0;
constexpr int kStationUnusable = 999;
constexpr int kStationHighest = 256;  // the simulator

// The station of a connection given as decimal text: 0 and the station,
// the connection file's status, or -19 for a record without a usable
// station (none, 999, or a number no drive can have).
int StationOfConnection(const char* connectionText, int& station);

// The whole drive read into the set: the drive's bitmaps, table and values
// are read into the work buffer, and on success the set is rebuilt from its
// kept definition and the entries are built from them, the set is named
// stationText and its model key and H30 text are chosen. On a failure the
// set is left as it was (only its transfer fields moved). The status of the
// drive read.
int ReadDriveIntoSet(int station, const char* stationText, int setType, stParaSet& set);

// The read-back of a write: the drive's set is read as a whole read reads
// it, and each written entry (1-based indexes) takes the value the drive
// holds for it; every other part of the set stays as it was. A code the
// drive would not give back keeps its value and gets the drive's status.
// The status of the drive read, or -74 for a code not given back.
int ReadBackWrittenCodes(int station, stParaSet& set, const std::vector<int>& written);

}  // namespace parvio
