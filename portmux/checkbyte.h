// Check bytes of device frames.
#pragma once

#include <cstddef>
#include <cstdint>

namespace portmux {

// Two's complement of the 8-bit sum of the frame's bytes after the first.
uint8_t SumCheckByte(const uint8_t* frame, size_t lengthBeforeCheck);
// Low byte of CRC-16/MODBUS (0xFFFF, reflected 0xA001, no final XOR) over
// every byte before the check byte, the first included.
uint8_t CrcCheckByte(const uint8_t* frame, size_t lengthBeforeCheck);

// Whether a received frame's last byte is right for the check mode (always
// true for mode 2; false for an unknown mode or a frame without bytes).
bool CheckByteMatches(const uint8_t* frame, size_t length, int checkMode);

}  // namespace portmux
