// The manager's reply messages as the transport receives them and strips
// the device frame out of them, for both frame formats and every check
// mode. The input is what the manager sends; the stream ends after it.
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "managersocket.h"
#include "portmuxconst.h"
#include "rssystemcom.h"

namespace {

bool Deliver(int fd, const uint8_t* data, size_t size) {
  size_t sent = 0;
  while (sent < size) {
    const ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return ::shutdown(fd, SHUT_WR) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return 0;
  portmux::ManagerSocket socket;
  socket.Adopt(fds[0]);
  std::vector<uint8_t> message;
  if (Deliver(fds[1], data, size) && socket.Receive(message, 100)) {
    static portmux::CRS232CCom rs232c(nullptr);
    static portmux::CRS485Com rs485(nullptr);
    for (portmux::CRSSystemCom* format : {static_cast<portmux::CRSSystemCom*>(&rs232c),
                                          static_cast<portmux::CRSSystemCom*>(&rs485)}) {
      for (int mode = 0; mode <= 3; ++mode) {
        uint8_t frame[portmux::kMaxReplyFrame];
        int frameLength = -1;
        portmux::TakeDataReply(message, frame, &frameLength, mode);
        if (frameLength < 0 || frameLength > static_cast<int>(portmux::kMaxReplyFrame)) continue;
        uint8_t reply[portmux::kMaxReplyFrame];
        int replyLength = -1;
        format->StripReply(frame, frameLength, reply, &replyLength, mode);
      }
    }
  }
  ::close(fds[1]);
  return 0;
}
