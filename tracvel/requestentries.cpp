/*
 * Works out how many of a trace request's eight entries are in use and groups those entries by
 * station. Each group records the station's link handle, its entry indexes and the channels its
 * samples fill.
 */
#include "requestentries.h"

#include <algorithm>

namespace tracvel {

int MainEntryCount(const stMultiInvTraceCommand& cmd) { return std::clamp(cmd.nAnalogCount, 0, kMaxEntries); }

int EntryCount(const stMultiInvTraceCommand& cmd) {
  const int main = MainEntryCount(cmd);
  // Extra entries get only the room the main ones leave: 6 main and 5 extra give 6 + 2 = 8.
  return main + std::clamp(cmd.nDigitalCount, 0, kMaxEntries - main);
}

std::vector<StationEntry> DistinctStations(const stMultiInvTraceCommand& cmd) {
  std::vector<StationEntry> stations;
  const int main = MainEntryCount(cmd);
  const int total = EntryCount(cmd);
  for (int e = 0; e < total; ++e) {
    const int station = cmd.nStationNo[e];
    // A linear search is enough for at most eight entries; a repeated station reuses its first
    // group and keeps that entry's handle.
    auto it = std::find_if(stations.begin(), stations.end(), [&](const StationEntry& s) { return s.station == station; });
    if (it == stations.end()) {
      StationEntry s;
      s.station = station;
      s.handle = cmd.hLink[e];
      stations.push_back(s);
      it = stations.end() - 1;
    }
    it->entries.push_back(e);
    // Entry j of the main ones fills channel j + 1; the extra ones all fill
    // channel 4.
    if (e < main) {
      if (e < 4) it->channels[e] = true;
    } else {
      it->channels[3] = true;
    }
  }
  return stations;
}

}  // namespace tracvel
