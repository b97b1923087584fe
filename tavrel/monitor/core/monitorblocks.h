// Reading a code list longer than one monitor request: blocks of 21 codes,
// each block's values and item statuses at the block's place in the reply.
#pragma once

#include "monitor/core/dminterface.h"
#include "monitor/core/monitortables.h"

namespace monitor {

enum class BlockRead {
  Ok,      // every block answered in full (also for an empty list)
  Failed,  // a block's exchange failed
  Short,   // a block came back with fewer or more items than asked
};

// Reads list through the gate; reply.count is the number of items read.
BlockRead ReadBlocks(CDMInterface& gate, int16_t station, int count, const BYTE* codes, const BYTE* groups,
                     int* replyCount, int16_t* status, int16_t* values, int16_t* statuses);

// Whether a status of the single-code services means that the drive
// answered (0, or the status class of its reply); anything else is a link
// that failed.
bool DriveAnswered(int status);

// A code a page reads only to choose its tables (K69, K68): its value, or 0
// when the drive refuses the code. False when the drive did not answer: the
// update ends there, as every further read would wait out the same link.
bool ReadOptionalCode(CDMInterface& gate, int16_t station, DriveCode code, int16_t& value);

template <int N>
BlockRead ReadBlocks(CDMInterface& gate, int16_t station, const CodeList<N>& list, MonitorReply<N>& reply) {
  return ReadBlocks(gate, station, list.count, list.codes, list.groups, &reply.count, &reply.status, reply.values,
                    reply.statuses);
}

}  // namespace monitor
