/*
 * Builds the messages sent back over the link. Each is an 8-byte header with the reply mark, the
 * type and the little-endian payload length at byte 6, followed by the payload. Control answers
 * too long for one message are split into pages. Hex renders bytes as lowercase text.
 */
#include "wire.h"

#include <algorithm>

namespace hubvox {

Bytes ReplyMessage(uint8_t type, const Bytes& payload) {
  Bytes msg(kMessageHeaderSize + payload.size(), 0);
  msg[0] = kReplyMark;
  msg[2] = type;
  Set16(&msg[6], static_cast<uint16_t>(payload.size()));
  std::copy(payload.begin(), payload.end(), msg.begin() + kMessageHeaderSize);
  return msg;
}

Bytes ControlAnswerMessages(const std::string& answer) {
  Bytes out;
  size_t at = 0;
  do {
    // The do-while sends an empty answer as one message with no payload. Example: 70000 bytes give
    // a page of 65535 marked "more", then one of 4465.
    const size_t n = std::min(answer.size() - at, kMaxControlPayload);
    Bytes page = ReplyMessage(kControlMessage, Bytes(answer.begin() + at, answer.begin() + at + n));
    at += n;
    if (at < answer.size()) page[kPageMarkOffset] = kMorePages;
    out.insert(out.end(), page.begin(), page.end());
  } while (at < answer.size());
  return out;
}

std::string Hex(const uint8_t* data, size_t size) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    out += digits[data[i] >> 4];
    out += digits[data[i] & 0xF];
  }
  return out;
}

}  // namespace hubvox
