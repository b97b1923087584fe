// Fixed values of the transport: manager messages, frames, retries, files.
#pragma once

#include <cstddef>
#include <cstdint>

#include "portmux.h"

namespace portmux {

// Manager messages: 8-byte header, at most 1,024 bytes in all.
inline constexpr size_t kMessageHeaderSize = 8;
inline constexpr size_t kMaxMessageSize = 1024;
inline constexpr uint8_t kRequestMark = 0xFF;
inline constexpr uint8_t kReplyMark = 0x00;
inline constexpr uint8_t kOpenType = 0x10;
inline constexpr uint8_t kCloseType = 0x20;
inline constexpr uint8_t kDataType = 0x50;

// Data replies: header, 32-bit handle, then the reply frame.
inline constexpr size_t kDataReplyFrameOffset = 12;
inline constexpr size_t kMaxReplyFrame = 256;
// A stripped reply frame goes whole into the caller's reply buffer.
static_assert(kMaxReplyFrame <= kPortmuxReplyBufferSize);
inline constexpr size_t kMaxFrame = 268;
inline constexpr int kMaxRequest = kPortmuxMaxRequest;

inline constexpr size_t kOpenTextSize = 100;
inline constexpr size_t kPortKeySize = 32;  // 31 characters and the NUL
inline constexpr size_t kFlowWordSize = 16;  // 15 characters and the NUL

// Defaults of a channel before its open text is read.
inline constexpr int kDefaultRetryCount = 1;
inline constexpr int kDefaultRetryPauseMs = 1000;
inline constexpr int kDefaultBaud = 9600;
inline constexpr int kDataBits = 8;
inline constexpr int kStopBits = 1;
inline constexpr int kParity = 2;
inline constexpr int kFollowUpCount = 10;
inline constexpr int kFollowUpPauseMs = 20;
inline constexpr int kCloseRepeats = 10;

// Socket buffers of a channel.
inline constexpr int kSocketBufferSize = 2048;

// How long a reply from the manager may take. A data reply may wait for
// the drive's time-out and the line time of a request and a reply, plus
// this margin for the manager's own work; opens and closes are the
// manager's own business and wait no longer than a data reply, and never
// more than the open and close limit. README.md states the bound that
// follows for a manager that stops answering (its second holds this
// margin and the call's own work).
inline constexpr int kManagerReplyLimitMs = 3000;
inline constexpr int kReplyMarginMs = 500;

// Follow-up requests for a pending reply ('(' in its first byte).
inline constexpr uint8_t kPendingMark = 0x28;
inline constexpr size_t kPendingIdOffset = 5;
inline constexpr uint8_t kFollowUpCommand = 5;
inline constexpr uint8_t kFirstSeriesSub = 2;
inline constexpr uint8_t kSecondSeriesSub = 3;

// Transport kinds (those GetCommMethod reports).
inline constexpr int kKindNone = 0;
inline constexpr int kKindRs232c = kPortmuxRs232c;
inline constexpr int kKindRs485 = kPortmuxRs485;
inline constexpr int kKindUsb = kPortmuxUsb;

// Check modes of CommSend.
inline constexpr int kCheckSum = kPortmuxCheckSum;
inline constexpr int kCheckCrc = kPortmuxCheckCrc;
inline constexpr int kCheckNone = kPortmuxCheckNone;

// Files beside the program.
inline constexpr const char* kSettingsFile = "CommInf.ini";
inline constexpr const char* kSettingsSection = "FORM";
inline constexpr const char* kNoSendMarker = "pelvok.tim";
inline constexpr const char* kLogMarker = "PELVOK.ONC";
inline constexpr const char* kLogFile = "ComInf.txt";
inline constexpr long long kLogRestartSize = 2000000;

}  // namespace portmux
