// A channel to one drive station through the message manager: its TCP link,
// the manager channel inside the manager, and the framed exchanges with
// retries and follow-up requests. The subclasses add the frame format.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "commchannel.h"
#include "managersocket.h"
#include "portmuxconst.h"

namespace portmux {

class CRSSystemCom : public CCommChannel {
 public:
  explicit CRSSystemCom(CCommChannelTable* owner);
  ~CRSSystemCom() override;

  int Open(const char* openText) override;
  int Transmit(int station, const uint8_t* request, int length, uint8_t* reply, int* replyLength,
               const int* checkMode) override;
  int Close() override;

  // Frames a request: header, request bytes and, in modes 0 and 1, the check
  // byte. False when the request does not fit a frame.
  virtual bool BuildFrame(const uint8_t* request, int length, uint8_t* frame, int* frameLength, int checkMode);
  virtual void WriteHeader(uint8_t* frame, int requestLength, bool withCheck) = 0;
  // The bytes after the header, without the check byte in modes 0 and 1.
  virtual void StripReply(const uint8_t* frame, int frameLength, uint8_t* reply, int* replyLength, int checkMode);
  virtual int HeaderSize() const = 0;
  virtual uint8_t StartByte() const = 0;
  // Length of a received frame by its length field; 0xFFFF for fewer bytes
  // than a header.
  virtual int ReceivedFrameLength(const uint8_t* frame, int length) const = 0;

  // One data message and its reply; the reply frame must pass the check.
  int DataExchange(const uint8_t* frame, int frameLength, uint8_t* replyFrame, int* replyFrameLength, int checkMode);

 protected:
  int m_transmitStation = 0;  // station of the transmit in progress

 private:
  bool SendMessage(uint8_t type, const std::vector<uint8_t>& payload);
  bool ReceiveReply(uint8_t type, std::vector<uint8_t>& reply, int timeLimitMs);
  bool CloseManagerChannel();
  int DataReplyLimitMs() const;
  int ManagerReplyLimitMs() const;
  // True when the last message got no answer at all within its limit: the
  // manager is alive but not serving, and asking it again only adds waits.
  bool ManagerSilent() const { return m_socket.timedOut(); }
  // A connection the manager closed (it ended, or was killed) is final: no
  // message on it is answered again, so a retry only waits its pause.
  bool ManagerGone() const { return m_socket.lost(); }
  bool AskingAgainIsUseless() const { return ManagerSilent() || ManagerGone(); }
  int FollowUpSeries(uint8_t sub, uint8_t id, uint8_t* reply, int* replyLength, int checkMode);
  void Log(int attempt, int result, const uint8_t* frame, int frameLength);

  int m_retryCount = kDefaultRetryCount;
  int m_retryPauseMs = kDefaultRetryPauseMs;
  int m_baud = kDefaultBaud;
  // The character format; sent as data bits, stop bits, parity and never changed.
  int m_stopBits = kStopBits;
  int m_parity = kParity;
  int m_dataBits = kDataBits;
  int m_station = 0;
  int m_comNumber = 0;
  char m_portWord[kPortKeySize] = {};
  char m_flowWord[kFlowWordSize] = {};
  std::mutex m_channelLock;
  int m_managerHandle = -1;
  char m_openText[kOpenTextSize] = {};
  ManagerSocket m_socket;
  int m_followUpCount = kFollowUpCount;
  int m_followUpPauseMs = kFollowUpPauseMs;
};

// The reply frame of a received data reply message: its bytes from offset
// 12, which must be there, fit a reply frame and pass the check byte of the
// check mode. 0 or 1; the frame length is written out in every case.
int TakeDataReply(const std::vector<uint8_t>& reply, uint8_t* replyFrame, int* replyFrameLength, int checkMode);

// RS-232C: 0x5A and a 16-bit length.
class CRS232CCom : public CRSSystemCom {
 public:
  using CRSSystemCom::CRSSystemCom;
  void WriteHeader(uint8_t* frame, int requestLength, bool withCheck) override;
  int HeaderSize() const override { return 3; }
  uint8_t StartByte() const override { return 0x5A; }
  int ReceivedFrameLength(const uint8_t* frame, int length) const override;
};

// RS-485: 0x96 0xFA, the station, the length and fixed bytes.
class CRS485Com : public CRSSystemCom {
 public:
  using CRSSystemCom::CRSSystemCom;
  void WriteHeader(uint8_t* frame, int requestLength, bool withCheck) override;
  int HeaderSize() const override { return 14; }
  uint8_t StartByte() const override { return 0x96; }
  int ReceivedFrameLength(const uint8_t* frame, int length) const override;
};

// USB frames are RS-232C frames.
class CUSBCom : public CRS232CCom {
 public:
  using CRS232CCom::CRS232CCom;
};

}  // namespace portmux
