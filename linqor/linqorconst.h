// Fixed values of the drive protocol.
#pragma once

#include <cstddef>
#include <cstdint>

namespace linqor {

// Every Request and Reply holds a buffer of this many bytes. Request::Data refuses to write past
// it, and Exchange clamps the received count to it.
inline constexpr size_t kBufferSize = 256;  // request and reply buffers

// Header bytes.
inline constexpr uint8_t kRequestMark = 0xFF;
inline constexpr uint8_t kLinkBytes[3] = {0x7A, 0x00, 0x00};
inline constexpr uint8_t kFixed4 = 0x11;
inline constexpr uint8_t kFixed13 = 0x01;
// Request's constructor writes the command and the sub-command at these two offsets.
// Request::Length stores the count of bytes after the header as a low-byte-first word at 14 and
// 15.
inline constexpr size_t kCommandOffset = 10;
inline constexpr size_t kSubOffset = 11;
inline constexpr size_t kLengthOffset = 14;

// Commands and sub-commands.
inline constexpr uint8_t kCmdFunction = 99;
inline constexpr uint8_t kSubMonitorRead = 33;
inline constexpr uint8_t kSubMonitorWrite = 32;
inline constexpr uint8_t kSubFunctionTable = 64;
inline constexpr uint8_t kCmdTrace = 100;
inline constexpr uint8_t kSubTraceData = 0;
inline constexpr uint8_t kSubHistoricalData = 16;
inline constexpr uint8_t kSubTraceStop = 32;
inline constexpr uint8_t kSubTraceStart = 33;
inline constexpr uint8_t kSubRealTraceOn = 48;
inline constexpr uint8_t kSubHistTraceOn = 49;
inline constexpr uint8_t kSubTraceParameters = 65;
inline constexpr uint8_t kCmdMemoryRead = 0;
inline constexpr uint8_t kCmdMemoryWrite = 1;
inline constexpr uint8_t kSubMemory = 1;

// Fixed bytes some commands send.
inline constexpr uint8_t kTraceParameterBytes[4] = {3, 15, 81, 253};
inline constexpr uint8_t kHistoricalSelector = 15;
inline constexpr uint8_t kTraceData2Bytes[4] = {15, 0, 0, 5};

// Limits of the local checks beside those of linqor.h.
inline constexpr int kMaxHistoricalBlocks = 10;
inline constexpr int kMaxTableEnd = 100;
inline constexpr size_t kTableRecordSize = 14;

// Per-call log.
inline constexpr const char* kLogMarker = "KEMRIN.ONC";
// LogCall appends while the file is smaller than this. Once the file reaches this size, or its
// size is reported as negative, it reopens the file with "wb", which empties it.
inline constexpr long long kLogRestartSize = 2000000;
// These are text ids for COncProtocol::LogText. Entry in protocollog.cpp gives each one a fixed
// fallback heading whose conversions match its arguments.
inline constexpr int kTextTitle = 44006;
inline constexpr int kTextRequestHeading = 44004;
inline constexpr int kTextNoRequest = 44005;
inline constexpr int kTextRequestBytes = 44007;
inline constexpr int kTextReplyHeading = 44008;
inline constexpr int kTextNoReply = 44009;
inline constexpr int kTextReplyBytes = 44010;

}  // namespace linqor
