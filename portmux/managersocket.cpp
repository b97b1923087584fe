#include "managersocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "portmuxconst.h"

namespace portmux {

bool ManagerSocket::Connect(int port) {
  bool ok = true;
  if (fd_ < 0) fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return false;
  int size = kSocketBufferSize;
  ok &= setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size) == 0;
  ok &= setsockopt(fd_, SOL_SOCKET, SO_SNDBUF, &size, sizeof size) == 0;
  linger off{0, 0};
  ok &= setsockopt(fd_, SOL_SOCKET, SO_LINGER, &off, sizeof off) == 0;
  // A manager that stops reading must not block a send for ever.
  timeval sendLimit{kManagerReplyLimitMs / 1000, 0};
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

void ManagerSocket::DropStaleBytes() {
  uint8_t buf[512];
  while (::recv(fd_, buf, sizeof buf, MSG_DONTWAIT) > 0) {
  }
}

bool ManagerSocket::Send(const uint8_t* data, size_t size) {
  if (fd_ < 0) return false;
  DropStaleBytes();
  ssize_t n;
  do {
    n = ::send(fd_, data, size, MSG_NOSIGNAL);
  } while (n < 0 && errno == EINTR);
  return n >= 0 && static_cast<size_t>(n) == size;
}

bool ManagerSocket::Receive(std::vector<uint8_t>& message, int timeLimitMs) {
  message.clear();
  if (fd_ < 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimitMs);
  size_t wanted = kMessageHeaderSize;
  message.resize(kMaxMessageSize);
  size_t got = 0;
  while (got < wanted) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd_, POLLIN, 0};
    int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    ssize_t n = ::recv(fd_, message.data() + got, wanted - got, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;  // closed or failed
    got += static_cast<size_t>(n);
    if (got == kMessageHeaderSize && wanted == kMessageHeaderSize) {
      wanted += static_cast<size_t>(message[6] | (message[7] << 8));
      if (wanted > kMaxMessageSize) break;
    }
  }
  message.resize(got);
  return got == wanted && got >= kMessageHeaderSize;
}

void ManagerSocket::Close() {
  if (fd_ < 0) return;
  ::shutdown(fd_, SHUT_RDWR);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace portmux
