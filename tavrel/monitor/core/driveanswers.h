// The answers the user gave, in every monitor window, to the question after
// a drive did not answer: Retry (read it again) or Cancel (mark the station
// not connected). Each window asks on its own, so one link failure may be
// answered several times, in any order. A window that chose Retry reads on
// whatever another window answered, and the connection list keeps the state
// of the answer given last: a window writes "connected" back after its
// Retry only while no other answer about that connection came after it.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>

#include "shell/core/connectionrows.h"

namespace monitor {

class DriveAnswers {
 public:
  static DriveAnswers& Instance();
  // Notes an answer, Retry or Cancel, about a connection (1 to 32); its
  // place in the order of all answers (from 1), or 0 for a connection
  // outside the list.
  uint64_t Note(int connection);
  // Whether answer is the last one given about connection.
  bool IsLast(int connection, uint64_t answer) const;

 private:
  mutable std::mutex m_lock;
  uint64_t m_count = 0;
  std::array<uint64_t, kConnectionCount> m_last{};
};

// Stores the state of a connection, the simulator's included, in own and
// in the connection file. own is written as it is while nobody else wrote
// the file since own read it; otherwise own takes the file as it is now
// first, so that what other windows wrote there stays. A file that cannot
// be read whole is not written over (own keeps the state). 0, or the
// failing read or write's result.
int StoreConnectionState(CConnectionList& own, int connection, int32_t state);

}  // namespace monitor
