// A real serial line (termios) that hubvox forwards frames to. Several
// channels (stations on one RS-485 line) share one port; exchanges on it run
// one at a time.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "wire.h"

namespace hubvox {

struct LineSettings {
  int baud = 9600;
  int dataBits = 8;
  int stopBits = 1;
  int parity = 2;  // 0 none, 1 odd, 2 even
  std::string flow;  // "RTS": RTS/CTS handshake; "DTR" or empty: none
  bool operator==(const LineSettings&) const = default;
};

// Milliseconds that n bytes take on a line at 11 bits per character.
int WireTimeMs(size_t bytes, int baud);

// The time-out a line needs at least: a reply of the largest frame must fit.
int TimeoutFloorMs(int baud);

class SerialPort {
 public:
  // Opens a device; null with a reason when it cannot be opened.
  static std::shared_ptr<SerialPort> Open(const std::string& device, std::string& error);
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  const std::string& device() const { return device_; }

  // Sends a frame and reads one reply frame; empty when none arrived within
  // the time-out (raised to what the line needs) or the line failed.
  Bytes Exchange(const Bytes& frame, const LineSettings& settings, int timeoutMs);

 private:
  SerialPort(std::string device, int fd) : device_(std::move(device)), fd_(fd) {}
  bool Configure(const LineSettings& settings);

  std::string device_;
  int fd_;
  std::mutex mutex_;
  bool configured_ = false;
  LineSettings current_;
};

}  // namespace hubvox
