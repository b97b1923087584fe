// A trace area with arrays of the test's own, filled sample by sample.
#pragma once

#include <cstdio>
#include <cstring>
#include <vector>

#include "tracvel.h"

namespace tracvel_test {

struct OwnArea {
  stTraceArea area{};
  std::vector<int32_t> channels[4];

  OwnArea(const char* tag, int32_t capacity) {
    std::snprintf(area.tag, sizeof area.tag, "%s", tag);
    area.capacity = capacity;
    for (int k = 0; k < 4; ++k) {
      channels[k].assign(static_cast<size_t>(capacity), 0);
      area.data[k] = channels[k].data();
    }
  }

  // Stores the values of one channel from position 0 on and makes them the
  // window.
  void Fill(int channel, const std::vector<int32_t>& values) {
    int32_t pos = 0;
    for (int32_t v : values) channels[channel - 1][static_cast<size_t>(pos++)] = v;
    area.first = 0;
    area.last = pos - 1;
    area.count = pos;
  }
};

}  // namespace tracvel_test
