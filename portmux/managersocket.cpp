#include "managersocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "portmuxconst.h"

namespace portmux {

bool ManagerSocket::Connect(int port, int sendLimitMs) {
  bool ok = true;
  if (fd_ < 0) fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return false;
  int size = kSocketBufferSize;
  ok &= setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size) == 0;
  ok &= setsockopt(fd_, SOL_SOCKET, SO_SNDBUF, &size, sizeof size) == 0;
  linger off{0, 0};
  ok &= setsockopt(fd_, SOL_SOCKET, SO_LINGER, &off, sizeof off) == 0;
  // A manager that stops reading must not block a send for ever.
  timeval sendLimit{sendLimitMs / 1000, (sendLimitMs % 1000) * 1000};
  setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  int rc;
  do {
    rc = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  } while (rc != 0 && errno == EINTR);
  ok &= rc == 0;
  return ok;
}

void ManagerSocket::Adopt(int fd) {
  Close();
  fd_ = fd;
}

void ManagerSocket::DropStaleBytes() {
  uint8_t buf[512];
  while (::recv(fd_, buf, sizeof buf, MSG_DONTWAIT) > 0) {
  }
}

bool ManagerSocket::Send(const uint8_t* data, size_t size) {
  timedOut_ = false;
  if (fd_ < 0 || lost_) return false;
  if (mayHoldStaleBytes_) DropStaleBytes();
  ssize_t n;
  do {
    n = ::send(fd_, data, size, MSG_NOSIGNAL);
  } while (n < 0 && errno == EINTR);
  // A send the manager does not take in time (it stopped reading) is no
  // sign of a closed connection; anything else that fails is.
  if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) lost_ = true;
  return n >= 0 && static_cast<size_t>(n) == size;
}

bool ManagerSocket::LimitReceiveWait(long long us) {
  if (us == receiveLimitUs_) return true;
  timeval limit{static_cast<time_t>(us / 1'000'000), static_cast<suseconds_t>(us % 1'000'000)};
  if (setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) != 0) return false;
  receiveLimitUs_ = us;
  return true;
}

bool ManagerSocket::Receive(std::vector<uint8_t>& message, int timeLimitMs) {
  message.clear();
  timedOut_ = false;
  if (fd_ < 0) return false;
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeLimitMs);
  // A blocking read with the socket's own time limit: one call where a
  // wait for readiness and reads of the header and the payload apart took
  // three. The limit stays set from one reply to the next, so only the
  // waits after a part of a reply set it anew.
  long long waitUs = 1000LL * timeLimitMs;
  size_t wanted = kMessageHeaderSize;
  message.resize(kMaxMessageSize);
  size_t got = 0;
  while (got < wanted) {
    if (waitUs <= 0) {
      timedOut_ = true;
      break;
    }
    if (!LimitReceiveWait(waitUs)) break;
    // Reads whatever has come: more than the reply is left over from
    // something else and is dropped below.
    const ssize_t n = ::recv(fd_, message.data() + got, message.size() - got, 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      timedOut_ = true;  // silent for the time limit
      break;
    }
    if (n == 0 || (n < 0 && errno != EINTR)) {  // closed or failed
      lost_ = true;
      break;
    }
    if (n > 0) got += static_cast<size_t>(n);
    if (wanted == kMessageHeaderSize && got >= kMessageHeaderSize) {
      wanted += static_cast<size_t>(message[6] | (message[7] << 8));
      if (wanted > kMaxMessageSize) break;
    }
    waitUs = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
  }
  const bool whole = got >= wanted && got >= kMessageHeaderSize;
  if (!whole || got > wanted) mayHoldStaleBytes_ = true;
  message.resize(whole ? wanted : got);
  return whole;
}

void ManagerSocket::Close() {
  if (fd_ < 0) return;
  ::shutdown(fd_, SHUT_RDWR);
  ::close(fd_);
  fd_ = -1;
  receiveLimitUs_ = 0;
  mayHoldStaleBytes_ = false;
  lost_ = false;
}

}  // namespace portmux
