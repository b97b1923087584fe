#include "monitor/core/monitorblocks.h"

#include <algorithm>

#include "parvio/singleaccess.h"

namespace monitor {

BlockRead ReadBlocks(CDMInterface& gate, int16_t station, int count, const BYTE* codes, const BYTE* groups,
                     int* replyCount, int16_t* status, int16_t* values, int16_t* statuses) {
  *replyCount = 0;
  for (int first = 0; first < count; first += kMonitorItemsMax) {
    int block = std::min(kMonitorItemsMax, count - first);
    int answered = 0;
    int result = gate.ReadMonFuncCodes(station, block, codes + first, groups + first, &answered, status,
                                       values + first, statuses + first);
    if (result != 0) return BlockRead::Failed;
    if (answered != block) return BlockRead::Short;
    *replyCount += answered;
  }
  return BlockRead::Ok;
}

}  // namespace monitor
