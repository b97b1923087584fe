// The entries of a trace request and the distinct stations they name.
#pragma once

#include <vector>

#include "tracvel.h"

namespace tracvel {

constexpr int kMaxEntries = 8;

// Entry counts clamped to the record's eight entries.
int MainEntryCount(const stMultiInvTraceCommand& cmd);
int EntryCount(const stMultiInvTraceCommand& cmd);

struct StationEntry {
  int station = 0;
  int handle = 0;              // the handle of the station's first entry
  std::vector<int> entries;    // entry indexes naming the station, in order
  bool channels[4] = {};       // channels 1-4 the station's samples fill
};

// Stations in the order of their first entry; a station named by several
// entries is served once.
std::vector<StationEntry> DistinctStations(const stMultiInvTraceCommand& cmd);

}  // namespace tracvel
