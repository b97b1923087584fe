/*
 * Reads code lists longer than one monitor request in blocks of kMonitorItemsMax, each block's
 * results at its own offset, and sorts statuses of the single-code services into answered or
 * failed.
 */
#include "monitor/core/monitorblocks.h"

#include <algorithm>

#include "parvio/errors.h"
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

bool DriveAnswered(int status) {
  // Answered means kPrdOk or any code from DriveStatusCode(9) to DriveStatusCode(1) inclusive.
  return status == kPrdOk || (status <= DriveStatusCode(1) && status >= DriveStatusCode(9));
}

bool ReadOptionalCode(CDMInterface& gate, int16_t station, DriveCode code, int16_t& value) {
  short read = 0, status = 0;
  const int result = gate.ReadOneFuncCode(station, static_cast<BYTE>(code.code), code.group, &read, &status);
  // Any nonzero result gives 0; the return value alone says whether the update may go on.
  value = result == 0 ? read : 0;
  return DriveAnswered(result);
}

}  // namespace monitor
