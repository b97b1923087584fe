/*
 * Builds and reads drive frames and computes their check bytes. ParseFrame checks the start bytes
 * and the length field, settles the check mode, then strips the header and the check byte;
 * BuildFrame puts them back on. ExpectedFrameLength lets a serial reader know how many bytes to
 * wait for.
 */
#include "frames.h"

namespace hubvox {

uint8_t SumCheck(const uint8_t* frame, size_t lengthBeforeCheck) {
  uint8_t sum = 0;
  // The start byte is skipped, and the sum is negated so that the bytes after the start byte,
  // check byte included, add up to 0 mod 256: 0x01 0x02 gives check 0xFD.
  for (size_t i = 1; i < lengthBeforeCheck; ++i) sum = static_cast<uint8_t>(sum + frame[i]);
  return static_cast<uint8_t>(-sum);
}

uint8_t CrcCheck(const uint8_t* frame, size_t lengthBeforeCheck) {
  uint16_t crc = 0xFFFF;
  for (size_t i = 0; i < lengthBeforeCheck; ++i) {
    crc ^= frame[i];
    // Reflected polynomial 0xA001 from 0xFFFF; only the low byte of the result is used.
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
  }
  return static_cast<uint8_t>(crc);
}

namespace {

bool Fail(std::string* why, const char* text) {
  if (why) *why = text;
  return false;
}

// Decides the check mode of a frame of the given total length.
bool ResolveCheck(const Bytes& f, int requested, int& mode, std::string* why) {
  const size_t n = f.size();
  // A frame shorter than 2 bytes has no room for a check byte, so neither check can match.
  const bool sumOk = n >= 2 && SumCheck(f.data(), n - 1) == f[n - 1];
  const bool crcOk = n >= 2 && CrcCheck(f.data(), n - 1) == f[n - 1];
  switch (requested) {
    case kCheckAuto:
      // Sum is tried first, so a CRC frame whose last byte also happens to satisfy the sum check
      // is read as a sum frame.
      mode = sumOk ? kCheckSum : crcOk ? kCheckCrc : kCheckNone;
      return true;
    case kCheckSum:
      mode = kCheckSum;
      return sumOk || Fail(why, "bad sum check byte");
    case kCheckCrc:
      mode = kCheckCrc;
      return crcOk || Fail(why, "bad CRC check byte");
    case kCheckNone:
      mode = kCheckNone;
      return true;
    default:
      return Fail(why, "unknown check mode");
  }
}

}  // namespace

std::optional<Frame> ParseFrame(const Bytes& f, int checkMode, std::string* why) {
  Frame out;
  size_t header = 0;
  if (!f.empty() && f[0] == kStart232) {
    if (f.size() < kHeader232) return Fail(why, "frame shorter than its header"), std::nullopt;
    // The RS-232C length counts everything after the 3-byte header, the check byte included: 4
    // payload bytes with a check give 5, for a total of 8.
    if (Get16(&f[1]) + kHeader232 != f.size()) return Fail(why, "length field does not match the frame"), std::nullopt;
    out.kind = FrameKind::kSerial232;
    header = kHeader232;
  } else if (f.size() >= 2 && f[0] == kStart485 && f[1] == 0xFA) {
    if (f.size() < kHeader485) return Fail(why, "frame shorter than its header"), std::nullopt;
    // The RS-485 length counts from byte 10 on, so header bytes 10 to 13, the payload and the
    // check byte: 4 payload bytes with a check give 9, for a total of 19.
    if (Get16(&f[8]) + 10u != f.size()) return Fail(why, "length field does not match the frame"), std::nullopt;
    out.kind = FrameKind::kSerial485;
    out.station = Get16(&f[2]);
    header = kHeader485;
  } else {
    return Fail(why, "unknown start byte"), std::nullopt;
  }
  if (!ResolveCheck(f, checkMode, out.checkMode, why)) return std::nullopt;
  // The check byte is left out of the payload unless the mode is none.
  size_t end = f.size() - (out.checkMode == kCheckNone ? 0 : 1);
  if (end < header) return Fail(why, "frame shorter than its header"), std::nullopt;
  out.payload.assign(f.begin() + static_cast<long>(header), f.begin() + static_cast<long>(end));
  return out;
}

Bytes BuildFrame(const Frame& frame) {
  const bool withCheck = frame.checkMode == kCheckSum || frame.checkMode == kCheckCrc;
  const size_t n = frame.payload.size();
  Bytes f;
  if (frame.kind == FrameKind::kSerial232) {
    f = {kStart232, 0, 0};
    // A check mode other than sum or CRC, kCheckAuto included, writes no check byte.
    Set16(&f[1], static_cast<uint16_t>(n + (withCheck ? 1 : 0)));
  } else {
    f = {kStart485, 0xFA, 0, 0, 0, 0, 0, 0, 0, 0, 0xFB, 0x01, 0x80, 0x00};
    // Only the low byte of the station goes into the frame.
    Set16(&f[2], static_cast<uint16_t>(frame.station & 0xFF));
    Set16(&f[8], static_cast<uint16_t>(n + (withCheck ? 5 : 4)));
  }
  f.insert(f.end(), frame.payload.begin(), frame.payload.end());
  // The check covers the whole frame built so far, header included, as ParseFrame expects.
  if (frame.checkMode == kCheckSum) f.push_back(SumCheck(f.data(), f.size()));
  if (frame.checkMode == kCheckCrc) f.push_back(CrcCheck(f.data(), f.size()));
  return f;
}

size_t ExpectedFrameLength(const uint8_t* data, size_t have) {
  if (have >= kHeader232 && data[0] == kStart232) return Get16(data + 1) + kHeader232;
  // For RS-485 only the first byte is checked, and 10 bytes are enough to read the length field.
  // Any other start byte also gives 0.
  if (have >= 10 && data[0] == kStart485) return Get16(data + 8) + 10u;
  return 0;
}

}  // namespace hubvox
