/*
 * Connects a drive channel to the message manager over a TCP socket, opens a manager channel
 * there, and sends framed requests to the drive as data messages. Open parses the open text,
 * connects, and sends an open message holding the time-out and an open text. It keeps the returned
 * handle, and DataExchange and Close need it; -1 means no channel. Transmit holds m_channelLock
 * for its whole run. It builds the frame with the subclass's header, repeats exchanges up to the
 * retry count, and when a reply says pending it asks again with follow-up series. Each message has
 * a header with a mark at byte 0, the type at byte 2 and the payload length in bytes 6 and 7.
 */
#include "rssystemcom.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <thread>

#include "checkbyte.h"
#include "commchanneltable.h"
#include "manager.h"
#include "opentext.h"
#include "markerfile.h"
#include "transmitlog.h"

namespace portmux {
namespace {

// Appends v lowest byte first: 0x01020304 pushes 04 03 02 01.
void PutLe32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Reads four little-endian bytes as a signed value, so FF FF FF FF gives -1, which Open treats as
// a refused channel.
int32_t GetLe32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

void SleepMs(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Milliseconds that n bytes take on a serial line at 11 bits a character.
int WireTimeMs(size_t bytes, int baud) {
  // A baud of zero or less adds no wire time.
  if (baud <= 0) return 0;
  // Rounds up, and long long keeps the product from overflowing: 100 bytes at 9600 baud is
  // (1,100,000 + 9599) / 9600 = 115 ms.
  return static_cast<int>((static_cast<long long>(bytes) * 11 * 1000 + baud - 1) / baud);
}

}  // namespace

CRSSystemCom::CRSSystemCom(CCommChannelTable* owner) : CCommChannel(owner) {}

CRSSystemCom::~CRSSystemCom() {
  Close();
  // Close returns early without closing the socket when no handle is held, for example after a
  // failed Open, so the socket is closed here as well.
  m_socket.Close();
}

// Returns 4 when the socket is already held, and 1 when parsing, connecting, a message or the
// handle fails. Returns 0 once the handle is stored.
int CRSSystemCom::Open(const char* openText) {
  m_openText[0] = '\0';
  if (m_socket.held()) return 4;
  std::optional<OpenText> t = ParseOpenText(openText);
  if (!t) return 1;
  std::snprintf(m_portWord, sizeof m_portWord, "%s", t->portKey.c_str());
  // USB takes only the time-out from the parsed text. Serial lines list the port, station, baud,
  // data bits, stop bits, parity, flow word and time-out in the open text.
  if (t->usb) {
    m_retryPauseMs = t->timeoutMs;
    std::snprintf(m_openText, sizeof m_openText, "%s 0", "INVUSB");
  } else {
    // A port key without a COM number leaves the previous number in place.
    if (auto com = ComNumberOf(t->portKey)) m_comNumber = *com;
    m_baud = t->baud;
    m_retryCount = t->retries;
    m_retryPauseMs = t->timeoutMs;
    std::snprintf(m_flowWord, sizeof m_flowWord, "%s", t->flow.c_str());
    m_station = t->station;
    std::snprintf(m_openText, sizeof m_openText, "%s %s %u %u %u %u %u %u %s %u", "V24COM", "COM",
                  static_cast<unsigned>(m_comNumber), static_cast<unsigned>(m_station), static_cast<unsigned>(m_baud),
                  static_cast<unsigned>(m_dataBits), static_cast<unsigned>(m_stopBits),
                  static_cast<unsigned>(m_parity), m_flowWord, static_cast<unsigned>(m_retryPauseMs));
  }
  // Connect is limited by ManagerReplyLimitMs, which already uses the time-out and baud parsed
  // above.
  if (!m_socket.Connect(platform::ManagerPort(), ManagerReplyLimitMs())) return 1;

  std::vector<uint8_t> payload;
  // Payload: the time-out as four little-endian bytes, then the open text with its terminating
  // zero.
  PutLe32(payload, static_cast<uint32_t>(m_retryPauseMs));
  payload.insert(payload.end(), m_openText, m_openText + std::strlen(m_openText) + 1);
  std::vector<uint8_t> reply;
  if (!SendMessage(kOpenType, payload) || !ReceiveReply(kOpenType, reply, ManagerReplyLimitMs())) return 1;
  // The handle is the four bytes right after the reply header.
  if (reply.size() < kMessageHeaderSize + 4) return 1;
  int32_t handle = GetLe32(&reply[kMessageHeaderSize]);
  if (handle == -1) return 1;
  m_managerHandle = handle;
  return 0;
}

bool CRSSystemCom::SendMessage(uint8_t type, const std::vector<uint8_t>& payload) {
  // The length field holds 16 bits, and no message may exceed kMaxMessageSize.
  if (payload.size() + kMessageHeaderSize > kMaxMessageSize) return false;
  std::vector<uint8_t> msg(kMessageHeaderSize, 0);
  msg[0] = kRequestMark;
  msg[2] = type;
  msg[6] = static_cast<uint8_t>(payload.size());
  msg[7] = static_cast<uint8_t>(payload.size() >> 8);
  msg.insert(msg.end(), payload.begin(), payload.end());
  return m_socket.Send(msg.data(), msg.size());
}

bool CRSSystemCom::ReceiveReply(uint8_t type, std::vector<uint8_t>& reply, int timeLimitMs) {
  if (!m_socket.Receive(reply, timeLimitMs)) return false;
  // A reply without the reply mark, or of another type, fails like a missing one.
  return reply[0] == kReplyMark && reply[2] == type;
}

int CRSSystemCom::DataReplyLimitMs() const {
  // The manager may wait the whole time-out for the drive, and a slow line
  // needs its time for the request and the largest reply.
  const long long limit =
      static_cast<long long>(std::max(m_retryPauseMs, 0)) + WireTimeMs(2 * kMaxFrame, m_baud) + kReplyMarginMs;
  // A negative time-out counts as zero, and the sum is capped at INT_MAX so the cast cannot wrap.
  return static_cast<int>(std::min<long long>(limit, INT_MAX));
}

// Open and close messages wait the smaller of the fixed manager limit and the data limit.
int CRSSystemCom::ManagerReplyLimitMs() const { return std::min(kManagerReplyLimitMs, DataReplyLimitMs()); }

// Sends the close up to kCloseRepeats + 1 times. True when no channel is held or a close reply
// arrives; false when a send fails, the manager stays silent or every answer is wrong.
bool CRSSystemCom::CloseManagerChannel() {
  if (m_managerHandle == -1) return true;
  std::vector<uint8_t> payload;
  PutLe32(payload, static_cast<uint32_t>(m_managerHandle));
  std::vector<uint8_t> reply;
  for (int attempt = 0; attempt <= kCloseRepeats; ++attempt) {
    if (!SendMessage(kCloseType, payload)) return false;
    if (ReceiveReply(kCloseType, reply, ManagerReplyLimitMs())) return true;
    // A manager that did not answer at all would not answer a repeat
    // either; only a wrong answer is worth asking again.
    if (ManagerSilent()) return false;
  }
  return false;
}

// When the manager does not confirm, the handle is kept and 1 is returned; the socket is closed
// either way.
int CRSSystemCom::Close() {
  if (m_managerHandle == -1) return 0;
  int result = 1;
  if (CloseManagerChannel()) {
    m_managerHandle = -1;
    result = 0;
  }
  m_socket.Close();
  return result;
}

// The payload is the handle followed by the frame. Every early failure leaves *replyFrameLength at
// 0.
int CRSSystemCom::DataExchange(const uint8_t* frame, int frameLength, uint8_t* replyFrame, int* replyFrameLength,
                               int checkMode) {
  *replyFrameLength = 0;
  if (m_managerHandle == -1 || frameLength <= 0) return 1;
  std::vector<uint8_t> payload;
  PutLe32(payload, static_cast<uint32_t>(m_managerHandle));
  payload.insert(payload.end(), frame, frame + frameLength);
  if (!SendMessage(kDataType, payload)) return 1;
  std::vector<uint8_t> reply;
  if (!ReceiveReply(kDataType, reply, DataReplyLimitMs())) return 1;
  return TakeDataReply(reply, replyFrame, replyFrameLength, checkMode);
}

// A 20-byte reply gives an 8-byte frame at offset 12. An oversized length is still written out
// before the result is 1.
int TakeDataReply(const std::vector<uint8_t>& reply, uint8_t* replyFrame, int* replyFrameLength, int checkMode) {
  *replyFrameLength = 0;
  if (reply.size() <= kDataReplyFrameOffset) return 1;
  const size_t length = reply.size() - kDataReplyFrameOffset;
  *replyFrameLength = static_cast<int>(length);
  if (length > kMaxReplyFrame) return 1;
  std::memcpy(replyFrame, reply.data() + kDataReplyFrameOffset, length);
  return CheckByteMatches(replyFrame, length, checkMode) ? 0 : 1;
}

// The check byte covers the header and the request. For RS-232C with 5 request bytes and a check
// byte, n is 8, the frame is 9 bytes and the length field is 6. The frame buffer must hold the
// header, kMaxRequest bytes and one more.
bool CRSSystemCom::BuildFrame(const uint8_t* request, int length, uint8_t* frame, int* frameLength, int checkMode) {
  if (length < 0 || length > kMaxRequest || (length > 0 && !request)) return false;
  const bool withCheck = checkMode == kCheckSum || checkMode == kCheckCrc;
  const int header = HeaderSize();
  WriteHeader(frame, length, withCheck);
  if (length > 0) std::memcpy(frame + header, request, static_cast<size_t>(length));
  const int n = header + length;
  if (checkMode == kCheckSum) frame[n] = SumCheckByte(frame, static_cast<size_t>(n));
  else if (checkMode == kCheckCrc) frame[n] = CrcCheckByte(frame, static_cast<size_t>(n));
  *frameLength = n + (withCheck ? 1 : 0);
  return true;
}

// Clamped to 0..kMaxReplyFrame: a 20-byte RS-485 frame with a check byte yields 20 - 14 - 1 = 5
// reply bytes.
void CRSSystemCom::StripReply(const uint8_t* frame, int frameLength, uint8_t* reply, int* replyLength, int checkMode) {
  int n = frameLength - HeaderSize() - ((checkMode == kCheckSum || checkMode == kCheckCrc) ? 1 : 0);
  n = std::clamp(n, 0, static_cast<int>(kMaxReplyFrame));
  if (n > 0) std::memcpy(reply, frame + HeaderSize(), static_cast<size_t>(n));
  *replyLength = n;
}

// WriteTransmitLog writes only while the log marker file is present.
void CRSSystemCom::Log(int attempt, int result, const uint8_t* frame, int frameLength) {
  char title[64];
  std::snprintf(title, sizeof title, "CRSSystemCom::transmit[retry:%d,ret:%d]", attempt, result);
  WriteTransmitLog(m_pOwner->ProgramFolder(), title, frame, frameLength);
}

// The first series writes into the caller's reply; the second writes into its own buffer and
// leaves the caller's reply as it is. Up to m_followUpCount + 1 exchanges run with a pause between
// them. A reply starting with 0x00 succeeds, the pending mark asks again, and anything else fails.
int CRSSystemCom::FollowUpSeries(uint8_t sub, uint8_t id, uint8_t* reply, int* replyLength, int checkMode) {
  const bool first = sub == kFirstSeriesSub;
  const uint8_t request[16] = {0xFF, 0x7A, 0x00, 0x00, 0x11, id, 0xFF, 0xFF, 0xFF, 0xFF,
                               kFollowUpCommand, sub, 0x00, 0x01, 0x00, 0x00};
  uint8_t frame[kMaxFrame];
  int frameLength = 0;
  BuildFrame(request, sizeof request, frame, &frameLength, checkMode);
  uint8_t replyFrame[kMaxReplyFrame];
  uint8_t own[kMaxReplyFrame];
  int ownLength = 0;
  uint8_t* target = first ? reply : own;
  int* targetLength = first ? replyLength : &ownLength;

  const int exchanges = m_followUpCount + 1;
  for (int n = 0; n < exchanges; ++n) {
    int replyFrameLength = 0;
    int rc = DataExchange(frame, frameLength, replyFrame, &replyFrameLength, checkMode);
    Log(n, rc, frame, frameLength);
    const bool last = n + 1 == exchanges;
    if (rc != 0) {
      // Only the first series repeats a failed exchange, and only when the exchange got no reply
      // bytes, attempts remain and the manager is neither silent nor gone.
      if (!first || replyFrameLength > 0 || last || AskingAgainIsUseless()) return 1;
      SleepMs(m_followUpPauseMs);
      continue;
    }
    StripReply(replyFrame, replyFrameLength, target, targetLength, checkMode);
    if (*targetLength <= 0) return 1;
    if (target[0] == 0x00) return 0;
    if (target[0] != kPendingMark) return 1;
    if (!last) {
      SleepMs(m_followUpPauseMs);
      continue;
    }
    // Still pending after every follow-up: the caller holds no answer, so
    // this is a failure whatever the second series says.
    if (first) FollowUpSeries(kSecondSeriesSub, id, reply, replyLength, checkMode);
    // The second series returns 0 when it is still pending after its last exchange.
    return first ? 1 : 0;
  }
  return 1;
}

// The station is stored before the frame is built because the RS-485 header carries it. A null
// checkMode means the sum check.
int CRSSystemCom::Transmit(int station, const uint8_t* request, int length, uint8_t* reply, int* replyLength,
                           const int* checkMode) {
  std::lock_guard lock(m_channelLock);
  m_transmitStation = station;
  const int mode = checkMode ? *checkMode : kCheckSum;
  uint8_t frame[kMaxFrame];
  int frameLength = 0;
  // A request that no frame can carry is refused before anything is sent.
  if (!reply || !replyLength || !BuildFrame(request, length, frame, &frameLength, mode)) return 1;
  // While the no-send marker exists, the call succeeds without sending and leaves reply and
  // *replyLength untouched.
  if (platform::MarkerPresent(m_pOwner->ProgramFolder(), kNoSendMarker)) return 0;

  int result = 1;
  uint8_t replyFrame[kMaxReplyFrame];
  // Up to m_retryCount + 1 attempts with a pause between them but not after the last. The loop
  // stops at once when the manager is silent or gone.
  for (int attempt = 0; attempt <= m_retryCount; ++attempt) {
    int replyFrameLength = 0;
    int rc = DataExchange(frame, frameLength, replyFrame, &replyFrameLength, mode);
    Log(attempt, rc, frame, frameLength);
    result = 1;
    if (rc == 0) {
      StripReply(replyFrame, replyFrameLength, reply, replyLength, mode);
      if (*replyLength > 0 && reply[0] == 0x00) {
        result = 0;
      } else if (*replyLength > static_cast<int>(kPendingIdOffset) && reply[0] == kPendingMark) {
        result = FollowUpSeries(kFirstSeriesSub, reply[kPendingIdOffset], reply, replyLength, mode) == 0 ? 0 : 1;
      }
    }
    if (result == 0 || AskingAgainIsUseless()) break;
    if (attempt < m_retryCount) SleepMs(m_retryPauseMs);
  }
  return result;
}

// ---- frame formats ------------------------------------------------------------

void CRS232CCom::WriteHeader(uint8_t* frame, int requestLength, bool withCheck) {
  // The length field counts the request and the check byte but not the header, and
  // ReceivedFrameLength adds 3 back: 5 bytes with a check byte store 6, giving 9 in all.
  const int length = requestLength + (withCheck ? 1 : 0);
  frame[0] = StartByte();
  frame[1] = static_cast<uint8_t>(length);
  frame[2] = static_cast<uint8_t>(length >> 8);
}

int CRS232CCom::ReceivedFrameLength(const uint8_t* frame, int length) const {
  if (length < HeaderSize()) return 0xFFFF;
  return (frame[1] | (frame[2] << 8)) + 3;
}

void CRS485Com::WriteHeader(uint8_t* frame, int requestLength, bool withCheck) {
  // The length also counts the four fixed bytes at 10..13, and ReceivedFrameLength adds 10: 5
  // bytes with a check byte store 10, so 20 = 14 + 5 + 1.
  const int length = requestLength + (withCheck ? 5 : 4);
  static constexpr uint8_t kFixed[4] = {0xFB, 0x01, 0x80, 0x00};
  frame[0] = StartByte();
  frame[1] = 0xFA;
  // Only the low byte of the station set by Transmit is sent.
  frame[2] = static_cast<uint8_t>(m_transmitStation & 0xFF);
  frame[3] = 0x00;
  std::memset(frame + 4, 0, 4);
  frame[8] = static_cast<uint8_t>(length);
  frame[9] = static_cast<uint8_t>(length >> 8);
  std::memcpy(frame + 10, kFixed, sizeof kFixed);
}

int CRS485Com::ReceivedFrameLength(const uint8_t* frame, int length) const {
  if (length < HeaderSize()) return 0xFFFF;
  return (frame[8] | (frame[9] << 8)) + 10;
}

}  // namespace portmux
