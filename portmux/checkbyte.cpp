/*
 * Computes and checks the last byte of a device frame by one of two rules: an 8-bit sum that skips
 * the first byte, or the low byte of a CRC over every byte before the check byte. CheckByteMatches
 * recomputes over all but the last byte and compares.
 */
#include "checkbyte.h"

#include "portmuxconst.h"

namespace portmux {

uint8_t SumCheckByte(const uint8_t* frame, size_t lengthBeforeCheck) {
  uint8_t sum = 0;
  for (size_t i = 1; i < lengthBeforeCheck; ++i) sum = static_cast<uint8_t>(sum + frame[i]);
  // If the bytes after the first sum to 0x13, this gives 0xED, so sum plus check is 0 modulo 256.
  // A sum of 0 gives 0.
  return static_cast<uint8_t>(0x100 - sum);
}

uint8_t CrcCheckByte(const uint8_t* frame, size_t lengthBeforeCheck) {
  uint16_t crc = 0xFFFF;
  for (size_t i = 0; i < lengthBeforeCheck; ++i) {
    crc ^= frame[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
  }
  return static_cast<uint8_t>(crc & 0xFF);
}

bool CheckByteMatches(const uint8_t* frame, size_t length, int checkMode) {
  switch (checkMode) {
    case kCheckNone: return true;
    case kCheckSum: return length > 0 && SumCheckByte(frame, length - 1) == frame[length - 1];
    case kCheckCrc: return length > 0 && CrcCheckByte(frame, length - 1) == frame[length - 1];
    default: return false;
  }
}

}  // namespace portmux
