// Trigger searches over the ring of a trace area. Each search goes on from
// where the previous search of the same mode stopped unless it is told to
// start at the area's first sample.
#pragma once

#include <cstdint>

#include "tracvel.h"

namespace tracvel {

struct SearchResult {
  bool found = false;
  int32_t position = 0;
  int32_t value = 0;     // analog: raw sample of the last position visited
  int state = 0;         // one signal: state bit of the last sample examined
  int condition = 0;     // combined: signal 1-8 whose condition decided
};

// The mode index of a searchable area (kind 'R' or 'S', identifier 0 to
// 100), or -1.
int SearchableMode(const stTraceArea& area);

struct AnalogQuery {
  int channel = 1;       // 1 to 4
  bool fromFirst = true;
  int edge = 0;          // 0 rising, 1 falling, others never trigger
  float level = 0.0f;
  int decimals = 0;      // decimal places of the channel's samples
  int32_t preTrigger = 0;
};
// False for bad arguments (channel, missing samples).
bool AnalogSearch(const stTraceArea& area, int modeIndex, const AnalogQuery& query, SearchResult& result);

// One condition type on digital signal 1-8 of channel 1-4.
bool SignalSearch(const stTraceArea& area, int modeIndex, int channel, int signal, bool fromFirst, int type,
                  SearchResult& result);

// Up to eight conditions, codes[n - 1] for signal n, on channel 1-4.
bool CombinedSearch(const stTraceArea& area, int modeIndex, int channel, const int codes[8], bool fromFirst,
                    int32_t preTrigger, SearchResult& result);

}  // namespace tracvel
