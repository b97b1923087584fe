#include "monitor/core/driveanswers.h"

namespace monitor {

DriveAnswers& DriveAnswers::Instance() {
  static DriveAnswers answers;
  return answers;
}

uint64_t DriveAnswers::Note(int connection) {
  if (connection < 1 || connection > kConnectionCount) return 0;
  std::lock_guard<std::mutex> hold(m_lock);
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
  CConnectionList current;
  const int read = current.readData();
  if (read != 0) return read;
  // The states own learned by itself go along while nobody else wrote the
  // file since own read it.
  if (own.IsChange()) {
    own = current;
    own.SetState(connection, state);
  }
  return own.writeData();
}

}  // namespace monitor
