// The rows of the connection list dialog apart from its grid: how a
// record is shown, and how the shown rows go back into the connection list
// with its checks (duplicate stations, refused records).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "parvio.h"

namespace shell {

// Check box of a row's first column.
enum class RowCheck { kNone, kTicked, kCleared };

struct ConnectionRow {
  RowCheck check = RowCheck::kNone;
  std::string number;   // column 1
  std::string state;    // column 2
  std::string name;     // column 3
  std::string station;  // column 4 (all-station mode only)
};

// The state texts of the list (texts 14420 in use, 14422 connected, 14421
// not connected).
struct ConnectionStateTexts {
  std::string inUse;
  std::string connected;
  std::string notConnected;
};

// A record as the list shows it; withStates shows the polled state of a
// connection in use instead of the in-use text.
ConnectionRow RowOfRecord(int connection, const stConnectedSet& record, bool singleStation, bool withStates,
                          const ConnectionStateTexts& texts);

// Cuts a name to the record's 64 bytes, never inside a UTF-8 sequence.
std::string FitConnectionName(const std::string& name);

}  // namespace shell

// The connection list as the program edits it. A connection whose station
// is the simulator (256), or that has none (0), cannot be stored through
// setConntectionInf, which accepts only the stations 1 to 255 a user may
// enter; such a row keeps its station and may still change its name and
// state here, and its in-use flag where it has a station.
class CConnectionList : public CConnectedSetData {
 public:
  // False when record n holds a station a user may enter.
  bool StoreRowKeepingStation(int n, const stConnectedSet& record);
  // The state of record n, whatever its station; false for n outside 1 to 32.
  bool SetState(int n, int32_t state);
  // The file last read.
  std::string FilePath() const { return std::string(path, strnlen(path, sizeof path)); }
};

namespace shell {

struct TakeResult {
  bool ok = true;
  int failingRow = 0;     // the row (connection) that stopped the taking
  uint32_t message = 0;   // the message to show for it
  // Rows without a name whose station or in-use box the user changed: a
  // row without a name keeps its record as read, so these changes are lost.
  std::vector<int> notKept;
};

// Takes the shown rows (rows[i] is connection i + 1) into the list, in
// order, and stops at the first row that cannot be taken.
TakeResult TakeRows(const std::vector<ConnectionRow>& rows, CConnectionList& list, bool singleStation,
                    const ConnectionStateTexts& texts);

}  // namespace shell
