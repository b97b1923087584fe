/*
 * Provides the library's single protocol object and the request-and-reply exchange. LogText
 * creates the language module on first use under m_textLock, and Protocol() returns the static
 * instance. Exchange sends the first length bytes of a Request through CommSend and keeps the
 * received count within 0 to 256.
 */
#include "oncprotocol.h"

#include <algorithm>

#include "countryinfo.h"
#include "linqor.h"
#include "paths.h"
#include "portmux.h"

namespace linqor {

COncProtocol::COncProtocol() = default;

COncProtocol::~COncProtocol() { delete m_country; }

std::string COncProtocol::ProgramFolder() const { return platform::ProgramFolder(); }

std::string COncProtocol::LogText(int id) {
  std::lock_guard lock(m_textLock);
  if (!m_country) m_country = new CCountryInfo();
  return m_country->LoadText(static_cast<uint32_t>(id));
}

namespace {
COncProtocol g_protocol;  // built with the library's static objects
}  // namespace

COncProtocol& Protocol() { return g_protocol; }

Request::Request(int handle, uint8_t command, uint8_t sub) {
  SetFixedHeaderData(m_bytes, handle);
  m_bytes[kCommandOffset] = command;
  m_bytes[kSubOffset] = sub;
}

bool Request::Data(size_t offset, const uint8_t* data, size_t n) {
  // Comparing n with kBufferSize - offset avoids the wrap-around that offset + n could cause:
  // offset 250 with n 10 fails, and offset 256 with n 0 succeeds.
  if (offset > kBufferSize || n > kBufferSize - offset) return false;
  if (n) std::memcpy(m_bytes + offset, data, n);
  return true;
}

Reply Exchange(int handle, uint8_t station, const Request& request, size_t length) {
  Reply reply;
  int checkMode = kPortmuxCheckSum;
  int received = 0;
  reply.result = CommSend(handle, station, request.bytes(), static_cast<int>(length), reply.bytes, &received,
                          &checkMode);
  reply.received = std::clamp(received, 0, static_cast<int>(kBufferSize));
  return reply;
}

}  // namespace linqor
