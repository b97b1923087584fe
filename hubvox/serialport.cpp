/*
 * Runs request and reply exchanges on a termios serial line. Open admits only a terminal device.
 * Exchange holds the port's mutex, reconfigures the line only when the settings change, drops
 * stale input, writes and drains the frame, then gathers bytes until ExpectedFrameLength reports a
 * whole frame or the deadline passes. WireTimeMs and TimeoutFloorMs set the least wait a baud rate
 * allows.
 */
#include "serialport.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "frames.h"

namespace hubvox {
namespace {

constexpr int kFloorMarginMs = 20;

speed_t BaudConstant(int baud) {
  switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    // 0 marks an unsupported rate, and Configure then fails.
    default: return 0;
  }
}

tcflag_t DataBits(int bits) {
  switch (bits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    // Any other count becomes 8 data bits.
    default: return CS8;
  }
}

}  // namespace

int WireTimeMs(size_t bytes, int baud) {
  if (baud <= 0) return 0;
  // Rounds up: 10 bytes at 9600 baud gives (110000 + 9599) / 9600 = 12 ms.
  return static_cast<int>((bytes * 11 * 1000 + static_cast<size_t>(baud) - 1) / static_cast<size_t>(baud));
}

int TimeoutFloorMs(int baud) { return WireTimeMs(kMaxFrame, baud) + kFloorMarginMs; }

std::shared_ptr<SerialPort> SerialPort::Open(const std::string& device, std::string& error) {
  int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = device + ": " + std::strerror(errno);
    return nullptr;
  }
  if (!isatty(fd)) {
    ::close(fd);
    error = device + " is not a serial device";
    return nullptr;
  }
  return std::shared_ptr<SerialPort>(new SerialPort(device, fd));
}

SerialPort::~SerialPort() { ::close(fd_); }

bool SerialPort::Configure(const LineSettings& s) {
  // Skips the tcsetattr call when the port already has these settings.
  if (configured_ && s == current_) return true;
  termios tio{};
  if (tcgetattr(fd_, &tio) != 0) return false;
  cfmakeraw(&tio);
  speed_t speed = BaudConstant(s.baud);
  if (speed == 0) return false;
  cfsetispeed(&tio, speed);
  cfsetospeed(&tio, speed);
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  tio.c_cflag |= DataBits(s.dataBits) | CLOCAL | CREAD;
  if (s.parity == 1) tio.c_cflag |= PARENB | PARODD;
  if (s.parity == 2) tio.c_cflag |= PARENB;
  if (s.stopBits == 2) tio.c_cflag |= CSTOPB;
  if (s.flow == "RTS") tio.c_cflag |= CRTSCTS;
  // With O_NONBLOCK, reads return at once; all waiting is done by poll.
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  if (tcsetattr(fd_, TCSANOW, &tio) != 0) return false;
  current_ = s;
  configured_ = true;
  return true;
}

Bytes SerialPort::Exchange(const Bytes& frame, const LineSettings& settings, int timeoutMs) {
  std::lock_guard lock(mutex_);
  if (!Configure(settings)) return {};
  // Discards bytes that arrived earlier, such as a late reply to a previous request, so they are
  // not read as this frame's reply.
  tcflush(fd_, TCIFLUSH);
  size_t sent = 0;
  while (sent < frame.size()) {
    ssize_t n = ::write(fd_, frame.data() + sent, frame.size() - sent);
    // The descriptor is non-blocking, so it waits up to 100 ms for room and tries again.
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd_, POLLOUT, 0};
      poll(&p, 1, 100);
      continue;
    }
    if (n <= 0) return {};
    sent += static_cast<size_t>(n);
  }
  // The deadline starts only once the frame has left the line.
  tcdrain(fd_);

  const int waitMs = std::max(timeoutMs, TimeoutFloorMs(settings.baud));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  Bytes reply;
  while (true) {
    // Noise before a start byte is not part of any frame.
    while (!reply.empty() && reply[0] != kStart232 && reply[0] != kStart485) reply.erase(reply.begin());
    size_t expected = ExpectedFrameLength(reply.data(), reply.size());
    // A header announcing more than the largest frame ends the exchange with no reply.
    if (expected != 0 && expected > kMaxFrame) return {};
    if (expected != 0 && reply.size() >= expected) {
      reply.resize(expected);
      return reply;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return {};
    pollfd p{fd_, POLLIN, 0};
    // A poll time-out or error loops back, and the deadline check ends the wait.
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    uint8_t buf[512];
    ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n < 0 && errno != EAGAIN && errno != EINTR) return {};
    if (n > 0) reply.insert(reply.end(), buf, buf + n);
  }
}

}  // namespace hubvox
