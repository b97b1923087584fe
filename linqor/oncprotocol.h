// The protocol object of the library and the skeleton every drive command is
// built on: a zeroed 256-byte request with the request header, one exchange
// through Portmux, and a reply whose received length is known, so that
// nothing is ever copied out of bytes the drive did not send.
#pragma once

#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>

#include "linqorconst.h"

class CCountryInfo;

namespace linqor {

class COncProtocol {
 public:
  COncProtocol();
  virtual ~COncProtocol();
  COncProtocol(const COncProtocol&) = delete;
  COncProtocol& operator=(const COncProtocol&) = delete;

  // The program folder with a trailing separator, looked up at each use so
  // that an installation moved by TAVREL_PROGRAM_DIR is followed.
  std::string ProgramFolder() const;

  // A heading of the per-call log from the language module ("" when it has
  // none); the module is loaded at the first need.
  std::string LogText(int id);

 private:
  std::mutex m_textLock;
  CCountryInfo* m_country = nullptr;
};

COncProtocol& Protocol();

class Request {
 public:
  Request(int handle, uint8_t command, uint8_t sub);
  uint8_t* bytes() { return m_bytes; }
  const uint8_t* bytes() const { return m_bytes; }
  void Byte(size_t offset, uint8_t v) { m_bytes[offset] = v; }
  void Word(size_t offset, uint16_t v) {
    m_bytes[offset] = static_cast<uint8_t>(v);
    m_bytes[offset + 1] = static_cast<uint8_t>(v >> 8);
  }
  void DWord(size_t offset, uint32_t v) {
    Word(offset, static_cast<uint16_t>(v));
    Word(offset + 2, static_cast<uint16_t>(v >> 16));
  }
  // Copies n bytes to an offset; false when they would not fit the buffer.
  bool Data(size_t offset, const uint8_t* data, size_t n);
  void Length(uint16_t bytesAfterHeader) { Word(kLengthOffset, bytesAfterHeader); }

 private:
  uint8_t m_bytes[kBufferSize] = {};
};

struct Reply {
  int result = 1;
  int received = 0;                  // bytes the drive sent (0 to 256)
  uint8_t bytes[kBufferSize] = {};   // what was not received reads as 0

  uint16_t Word(size_t offset) const {
    return offset + 1 < kBufferSize ? static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8)) : 0;
  }
  // Bytes available from an offset, at most wanted.
  size_t Available(size_t offset, size_t wanted) const {
    return offset < static_cast<size_t>(received) ? std::min(wanted, static_cast<size_t>(received) - offset) : 0;
  }
  // Copies n bytes from an offset: those received, zeros for the rest.
  void CopyOut(size_t offset, uint8_t* out, size_t n) const {
    size_t have = Available(offset, n);
    if (have) std::memcpy(out, bytes + offset, have);
    if (n > have) std::memset(out + have, 0, n - have);
  }
};

// One exchange with check mode 0 and the station as one byte.
Reply Exchange(int handle, uint8_t station, const Request& request, size_t length);

}  // namespace linqor
