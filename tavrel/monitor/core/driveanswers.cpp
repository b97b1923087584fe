/*
 * Records the user's answers to failed reads across all monitor windows and builds the question to
 * ask. FailureOf classifies a failure, and FailureAfterRead probes the drive once when the drive
 * seems silent. DriveAnswers numbers every answer in one global order. StoreAnsweredRetry uses
 * that order to write "connected" only while its Retry is still the latest answer.
 * StoreConnectionState changes one connection in a freshly read file, so the other connections
 * keep the file's states.
 */
#include "monitor/core/driveanswers.h"

#include <cstring>

#include "monitor/core/monitorblocks.h"
#include "monitor/core/monitorids.h"
#include "shell/core/messages.h"
#include "textformat.h"

namespace monitor {

namespace {
// F00, which every drive answers.
constexpr DriveCode kProbeCode{0, 0};
}  // namespace

ReadFailure FailureOf(bool shortReply, int lastResult) {
  // A short reply decides alone: the last result is not consulted.
  if (shortReply) return ReadFailure::kWrongItemCount;
  return DriveAnswered(lastResult) ? ReadFailure::kOtherReply : ReadFailure::kNoAnswer;
}

ReadFailure FailureAfterRead(CDMInterface& gate, int16_t station, bool shortReply) {
  const ReadFailure failure = FailureOf(shortReply, gate.LastReadResult());
  // Only a no-answer verdict is probed. The probe goes through the gate like any read, and a
  // failed probe keeps the verdict.
  if (failure != ReadFailure::kNoAnswer) return failure;
  short value = 0, status = 0;
  return DriveAnswered(gate.ReadOneFuncCode(station, static_cast<BYTE>(kProbeCode.code), kProbeCode.group, &value, &status))
             ? ReadFailure::kOtherReply
             : ReadFailure::kNoAnswer;
}

std::string ReadFailedQuestion(uint32_t textId, const std::string& window, int connection, const std::string& name,
                               const std::string& stationText, ReadFailure failure) {
  static constexpr struct {
    ReadFailure failure;
    uint32_t textId;
    const char* fallback;
  } kCauses[] = {
      {ReadFailure::kNoAnswer, kTxtDriveSilent, "The drive does not answer."},
      {ReadFailure::kWrongItemCount, kTxtShortReply,
       "The drive answered with a different number of items than it was asked for."},
      {ReadFailure::kOtherReply, kTxtDriveOtherReply,
       "The drive answered with an error or without the values asked for."},
  };
  std::string cause;
  // A failure missing from the table leaves cause empty. An empty language text falls back to the
  // English sentence.
  for (const auto& c : kCauses)
    if (c.failure == failure) {
      cause = LangText(c.textId);
      if (cause.empty()) cause = c.fallback;
    }
  return platform::CheckedFormat(
      LangText(textId),
      "%s - No.%d \"%s\", station %s:\n%s Retry?\n(Cancel marks the station as not connected.)", "sdsss",
      window.c_str(), connection, name.c_str(), stationText.c_str(), cause.c_str());
}

std::string ReadFailedQuestion(uint32_t textId, const std::string& window, int connection,
                               const stConnectedSet& record, ReadFailure failure) {
  char station[16] = {};
  // The connection data turns the station number into its display text. The name is cut at its
  // first NUL or at the field's size, whichever comes first.
  CConnectedSetData().getStringOfIDNumber(record.stationNo, station);
  return ReadFailedQuestion(textId, window, connection, std::string(record.name, strnlen(record.name, sizeof record.name)),
                            station, failure);
}

DriveAnswers& DriveAnswers::Instance() {
  static DriveAnswers answers;
  return answers;
}

uint64_t DriveAnswers::Note(int connection) {
  // A connection out of range gets 0, which IsLast always rejects, so no answer is tracked for it.
  if (connection < 1 || connection > kConnectionCount) return 0;
  std::lock_guard<std::mutex> hold(m_lock);
  // One counter serves all connections. Answers 1 and 2 about connection 3, then answer 3 about
  // connection 5, leave m_last[2] at 2 and m_last[4] at 3.
  m_last[connection - 1] = ++m_count;
  return m_count;
}

bool DriveAnswers::IsLast(int connection, uint64_t answer) const {
  if (connection < 1 || connection > kConnectionCount || answer == 0) return false;
  std::lock_guard<std::mutex> hold(m_lock);
  return m_last[connection - 1] == answer;
}

int StoreConnectionState(CConnectionList& own, int connection, int32_t state) {
  own.SetState(connection, state);
  // What own polled or was told about other connections is its own
  // knowledge; the file keeps what the user answered about each.
  CConnectionList current;
  const int read = current.readData();
  // A file that cannot be read is returned on before any write, so it is not written over. own has
  // already taken the state.
  if (read != 0) return read;
  current.SetState(connection, state);
  return current.writeData();
}

bool StoreAnsweredRetry(CConnectionList& own, int connection, uint64_t answer) {
  // A Retry overtaken by a later answer, or numbered 0, has nothing to store and counts as done.
  if (!DriveAnswers::Instance().IsLast(connection, answer)) return true;
  // The window's own copy may say connected from its opening check while
  // the file still holds an earlier Cancel: the file decides.
  CConnectionList current;
  stConnectedSet record{};
  if (current.readData() == 0 && current.getInformation(connection, &record) == 0 &&
      record.nState == kConnectionConnected) {
    own.SetState(connection, kConnectionConnected);
    return true;
  }
  return StoreConnectionState(own, connection, kConnectionConnected) == 0;
}

void LearnedStates::LearnAll(CConnectedSetData& list) {
  for (int n = 1; n <= kConnectionCount; ++n) {
    stConnectedSet record{};
    if (list.getInformation(n, &record) == 0) Learn(n, record.stationNo, record.nState);
  }
}

void LearnedStates::Learn(int connection, int station, int32_t state) {
  if (connection < 1 || connection > kConnectionCount) return;
  m_stations[connection - 1] = station;
  m_states[connection - 1] = state;
}

int32_t LearnedStates::StateOf(int connection, const stConnectedSet& record) const {
  if (connection < 1 || connection > kConnectionCount) return record.nState;
  // An unknown state takes the learned state only when the record names the same nonzero station
  // as when it was learned. If station 12 was learned as connected, a record of station 12 in the
  // unknown state gives connected, while a record of station 13 stays unknown.
  if (record.nState == kConnectionUnknown && record.stationNo != 0 && m_stations[connection - 1] == record.stationNo)
    return m_states[connection - 1];
  return record.nState;
}

}  // namespace monitor
