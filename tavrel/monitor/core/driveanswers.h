// The answers the user gave, in every monitor window, to the question after
// a drive did not answer: Retry (read it again) or Cancel (mark the station
// not connected). Each window asks on its own, so one link failure may be
// answered several times, in any order. A window that chose Retry reads on
// whatever another window answered, and the connection list keeps the state
// of the answer given last: once the drive answers a window's Retry, that
// window writes "connected" to the list unless another answer about that
// connection came after it.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <string>

#include "shell/core/connectionrows.h"

class CDMInterface;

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

// What a failed read met.
enum class ReadFailure {
  kNoAnswer,        // nothing came back from the drive
  kWrongItemCount,  // it answered with another number of items than asked for
  kOtherReply,      // it answered with an error, or without what was asked for
};
// What a read met that failed, from whether its reply came back short and
// the result of its last drive call.
ReadFailure FailureOf(bool shortReply, int lastResult);
// The same for a failed read of station through gate. The link reports a
// reply it could not use (an item count echoed wrong) as it reports none,
// so where the last call does not tell that the drive answered, it is
// asked for one code now: an answer tells a drive that answers with what
// cannot be used. That the drive answered earlier requests of the same
// read tells nothing, as it may have fallen silent since (its manager
// stopped or the link muted half-way through a read of many requests).
ReadFailure FailureAfterRead(CDMInterface& gate, int16_t station, bool shortReply);

// The question after a failed read (textId: the window's question, Retry
// or Cancel), naming the window that asks (its title), the connection's
// number, name and station, and what the read met.
std::string ReadFailedQuestion(uint32_t textId, const std::string& window, int connection, const std::string& name,
                               const std::string& stationText, ReadFailure failure);
std::string ReadFailedQuestion(uint32_t textId, const std::string& window, int connection,
                               const stConnectedSet& record, ReadFailure failure);

// Stores the state of one connection, the simulator's included, in own and
// in the connection file as it is now: the other connections keep what the
// file says, whatever own learned about them. A file that cannot be read
// whole is not written over (own keeps the state). 0, or the failing read
// or write's result.
int StoreConnectionState(CConnectionList& own, int connection, int32_t state);

// The drive answered a read after the window's Retry (answer, as Note gave
// it): the connection file says connected unless another answer about the
// connection came after that Retry. True when nothing is left to do for
// this Retry (the file says connected, or a later answer holds); false
// when the file could not be written, to try again at the next good read.
bool StoreAnsweredRetry(CConnectionList& own, int connection, uint64_t answer);

// The states a window learned itself (its check of the stations when it
// opened, its own answers), kept for the connections whose state the file
// does not know, as long as they hold the same station.
class LearnedStates {
 public:
  // Every connection's state as list has it now.
  void LearnAll(CConnectedSetData& list);
  void Learn(int connection, int station, int32_t state);
  // The state of record (connection's) as the window reads it.
  int32_t StateOf(int connection, const stConnectedSet& record) const;

 private:
  std::array<int, kConnectionCount> m_stations{};
  std::array<int32_t, kConnectionCount> m_states{};
};

}  // namespace monitor
