// The TCP connection of one channel to the message manager on 127.0.0.1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace portmux {

class ManagerSocket {
 public:
  ManagerSocket() = default;
  ~ManagerSocket() { Close(); }
  ManagerSocket(const ManagerSocket&) = delete;
  ManagerSocket& operator=(const ManagerSocket&) = delete;

  bool held() const { return fd_ >= 0; }

  // Creates the socket, sets its buffers and lingering, and connects. Every
  // step is tried even after one failed; false when any failed. A socket
  // that was created is kept until Close. A send that the manager does not
  // take (it stopped reading) gives up after sendLimitMs.
  bool Connect(int port, int sendLimitMs);

  // Takes an open stream socket (one end of a socket pair, say) as the
  // connection; a socket held before is closed.
  void Adopt(int fd);

  // Writes one whole message with a single send. Once a reply has come too
  // late, too short or with more behind it, bytes left from it are dropped
  // first, so that they are never taken for the answer to this message; a
  // connection whose replies all came whole needs no such look.
  bool Send(const uint8_t* data, size_t size);

  // Reads one reply: its 8-byte header, then the payload that the header
  // announces, until all has arrived or timeLimitMs has passed. False when
  // the connection closed, failed or stayed silent, or when the announced
  // message is larger than a manager message may be. A reply that arrives
  // at once is read with a single call.
  bool Receive(std::vector<uint8_t>& message, int timeLimitMs);
  // True when the last Receive failed because the manager stayed silent
  // until the time limit, not because the connection broke.
  bool timedOut() const { return timedOut_; }
  // True once the manager closed the connection or it broke: nothing sent
  // on it will ever be answered, and Send fails at once from then on.
  bool lost() const { return lost_; }

  // Shuts both directions down and closes the socket.
  void Close();

 private:
  void DropStaleBytes();
  // Lets a read wait at most us microseconds; false when that cannot be set.
  bool LimitReceiveWait(long long us);

  int fd_ = -1;
  long long receiveLimitUs_ = 0;  // what the socket's read limit is set to (0: none)
  bool mayHoldStaleBytes_ = false;
  bool timedOut_ = false;
  bool lost_ = false;
};

}  // namespace portmux
