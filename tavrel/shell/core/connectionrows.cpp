#include "shell/core/connectionrows.h"

#include <cstdlib>
#include <cstring>
#include <set>

#include "shell/core/shellids.h"
#include "textfile.h"

namespace {
constexpr int kFirstStation = 1;
constexpr int kLastStation = 255;

bool IsUserStation(int station) { return station >= kFirstStation && station <= kLastStation; }

// A row keeps a station the user cannot enter: the simulator's, or none
// at all for a named row the list was read without a station for (it
// stays unused until the user gives it one, and must not block the rest).
bool KeepsStationAsRead(const shell::ConnectionRow& row, int shownStation, int storedStation, bool singleStation) {
  if (shownStation != storedStation) return false;
  if (storedStation == kStationSimulator) return true;
  return storedStation == 0 && !singleStation && row.check != shell::RowCheck::kTicked;
}

void CopyName(char (&to)[kConnectionNameChars + 1], const std::string& name) {
  std::string fitted = shell::FitConnectionName(name);
  std::memset(to, 0, sizeof to);
  std::memcpy(to, fitted.data(), fitted.size());
}
}  // namespace

bool CConnectionList::StoreRowKeepingStation(int n, const stConnectedSet& record) {
  if (n < 1 || n > kConnectionCount) return false;
  stConnectedSet& stored = records[n - 1];
  if (stored.stationNo != kStationSimulator && stored.stationNo != 0) return false;
  stored.enabled = record.enabled == 1 && stored.stationNo != 0 ? 1 : 0;
  stored.nState = record.nState;
  CopyName(stored.name, record.name);
  return true;
}

bool CConnectionList::SetState(int n, int32_t state) {
  if (n < 1 || n > kConnectionCount) return false;
  records[n - 1].nState = state;
  return true;
}

namespace shell {

std::string FitConnectionName(const std::string& name) { return platform::CutUtf8(name, kConnectionNameChars); }

ConnectionRow RowOfRecord(int connection, const stConnectedSet& record, bool singleStation, bool withStates,
                          const ConnectionStateTexts& texts) {
  ConnectionRow row;
  row.number = std::to_string(connection);
  row.name = std::string(record.name, strnlen(record.name, sizeof record.name));
  if (record.stationNo <= 0) return row;
  bool inUse = record.enabled == 1;
  if (!singleStation) {
    row.check = inUse ? RowCheck::kTicked : RowCheck::kCleared;
    row.station = std::to_string(record.stationNo);
  }
  if (inUse) row.state = withStates ? (record.nState == kConnectionConnected ? texts.connected : texts.notConnected)
                                    : texts.inUse;
  return row;
}

TakeResult TakeRows(const std::vector<ConnectionRow>& rows, CConnectionList& list, bool singleStation,
                    const ConnectionStateTexts& texts) {
  TakeResult result;
  std::set<int> usedStations;
  for (size_t i = 0; i < rows.size() && i < static_cast<size_t>(kConnectionCount); ++i) {
    const ConnectionRow& row = rows[i];
    int n = static_cast<int>(i) + 1;
    stConnectedSet record{};
    list.getInformation(n, &record);
    int storedStation = record.stationNo;
    const ConnectionRow asRead = RowOfRecord(n, record, singleStation, false, texts);
    record.enabled = singleStation || row.check == RowCheck::kTicked ? 1 : 0;
    // An empty state text never stands for a state (a language module
    // without these texts).
    if (!texts.connected.empty() && row.state == texts.connected) record.nState = kConnectionConnected;
    else if (!texts.notConnected.empty() && row.state == texts.notConnected) record.nState = kConnectionNotConnected;
    CopyName(record.name, row.name);
    if (!singleStation) {
      record.stationNo = std::atoi(row.station.c_str());
      if (IsUserStation(record.stationNo) && !usedStations.insert(record.stationNo).second)
        return {false, n, kTxtConnDuplicateStation, {}};
    }
    if (row.name.empty()) {
      if (row.check != asRead.check || std::atoi(row.station.c_str()) != std::atoi(asRead.station.c_str()))
        result.notKept.push_back(n);
      // A row read in use without a station shows as an empty row; OK
      // leaves it unused, so that the start does not tell it again.
      else if (KeepsStationAsRead(row, record.stationNo, storedStation, singleStation))
        list.StoreRowKeepingStation(n, record);
      continue;
    }
    if (KeepsStationAsRead(row, record.stationNo, storedStation, singleStation)) {
      list.StoreRowKeepingStation(n, record);
      continue;
    }
    if (list.setConntectionInf(n, &record) != 0) return {false, n, kTxtConnRecordRefused, {}};
  }
  return result;
}

}  // namespace shell
