// Byte order helpers and the manager messages that travel between the drive
// link library and hubvox: an 8-byte header, then the payload.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hubvox {

using Bytes = std::vector<uint8_t>;

inline constexpr size_t kMessageHeaderSize = 8;
// The drive link never sends or expects more than this in one message.
inline constexpr size_t kMaxLinkMessage = 1024;
// Control messages are ours alone and may carry longer texts. An answer
// longer than one message's payload goes out in pages: every page but the
// last carries kMorePages at kPageMarkOffset (a byte replies otherwise
// leave 0), and the client joins the pages' payloads.
inline constexpr size_t kMaxControlPayload = 65535;
inline constexpr size_t kPageMarkOffset = 3;
inline constexpr uint8_t kMorePages = 0x01;

inline constexpr uint8_t kRequestMark = 0xFF;
inline constexpr uint8_t kReplyMark = 0x00;

enum MessageType : uint8_t {
  kOpenMessage = 0x10,
  kCloseMessage = 0x20,
  kDataMessage = 0x50,
  // Never sent by the drive link: tests and tools steer the simulation with it.
  kControlMessage = 0x70,
};

inline uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
inline void Set16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void Set32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void Append16(Bytes& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Append32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A reply message: 0x00, 0, the type, three zero bytes, the payload length.
Bytes ReplyMessage(uint8_t type, const Bytes& payload);

// A control answer as one reply message, or as pages of at most
// kMaxControlPayload bytes when it is longer.
Bytes ControlAnswerMessages(const std::string& answer);

std::string Hex(const uint8_t* data, size_t size);
inline std::string Hex(const Bytes& b) { return Hex(b.data(), b.size()); }

}  // namespace hubvox
