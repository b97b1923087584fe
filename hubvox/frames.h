// Device frames as a drive sees them on the line: RS-232C and USB frames
// start with 0x5A and a 3-byte header, RS-485 frames with 0x96 0xFA and a
// 14-byte header that carries the station. A frame ends with a check byte
// (8-bit sum or the low byte of a CRC-16) unless the link runs without one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "wire.h"

namespace hubvox {

enum class FrameKind { kSerial232, kSerial485 };

enum CheckMode : int { kCheckSum = 0, kCheckCrc = 1, kCheckNone = 2, kCheckAuto = -1 };

inline constexpr uint8_t kStart232 = 0x5A;
inline constexpr uint8_t kStart485 = 0x96;
inline constexpr size_t kHeader232 = 3;
inline constexpr size_t kHeader485 = 14;
// The largest frame a drive sends back: a 256-byte reply cannot be framed
// whole, so drives keep their replies to 253 bytes plus header and check.
inline constexpr size_t kMaxFrame = 268;

// Two's complement of the 8-bit sum of every byte but the first.
uint8_t SumCheck(const uint8_t* frame, size_t lengthBeforeCheck);
// Low byte of CRC-16/MODBUS over every byte, the first included.
uint8_t CrcCheck(const uint8_t* frame, size_t lengthBeforeCheck);

struct Frame {
  FrameKind kind = FrameKind::kSerial232;
  int checkMode = kCheckSum;
  uint16_t station = 0;  // RS-485 only
  Bytes payload;         // the drive request or reply inside the frame
};

// Reads a received frame. With kCheckAuto the check mode is the one whose
// check byte matches (sum first, then CRC), else none: the frame does not say
// which mode its sender used. nullopt, with a reason, for a frame that is not
// well formed or whose check byte is wrong for a given mode.
std::optional<Frame> ParseFrame(const Bytes& frame, int checkMode, std::string* why = nullptr);

// Frames a payload the way ParseFrame reads it.
Bytes BuildFrame(const Frame& frame);

// Total length of a frame from its first bytes, 0 while they do not yet
// tell (used when reading a serial line byte by byte).
size_t ExpectedFrameLength(const uint8_t* data, size_t have);

}  // namespace hubvox
