// Channels that drive-link clients open on hubvox: one per open message, named
// by the handle hubvox hands back.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace hubvox {

class SerialPort;

// Station number that always means the simulator, whatever the port.
inline constexpr int kSimulatorStation = 256;
// A USB link reaches one drive; its simulated drive answers as this station.
inline constexpr int kUsbStation = 1;

struct ChannelInfo {
  int32_t handle = -1;
  uint64_t connection = 0;  // client connection that opened it
  std::string portKey;      // "COM1", or "USB"
  bool usb = false;
  int comNumber = 0;
  int station = kUsbStation;
  int baud = 9600;
  int dataBits = 8;
  int stopBits = 1;
  int parity = 2;           // 0 none, 1 odd, 2 even
  std::string flow;         // "DTR", "RTS" or empty
  int timeoutMs = 1000;     // from the open message's time-out field
  std::string openText;
  std::shared_ptr<SerialPort> serial;  // null: the simulated drive answers
};

// Reads the text of an open message: "V24COM COM <com> <station> <baud>
// <data bits> <stop bits> <parity> <flow> <time-out>" (the flow word may be
// empty) or "INVUSB 0". nullopt when it is neither.
std::optional<ChannelInfo> ParseOpenText(const std::string& text);

}  // namespace hubvox
