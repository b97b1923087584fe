// Names, codes and text ids of Parvio's connection, serial settings, link
// and single-code services.
#pragma once

#include <cstdint>

#include "parvio/errors.h"

namespace parvio {

// Status codes these services report.
constexpr int kStatusOk = kPrdOk;
constexpr int kStatusBadArgument = kPrdBadArgument;
constexpr int kStatusShortFile = -2;  // the connection file ends early
constexpr int kStatusFileOpen = kPrdOpenError;
constexpr int kStatusBadRecord = -3;  // a record line of the connection file breaks the rules
constexpr int kStatusOutOfRange = kPrdWrongKind;
constexpr int kStatusLinkOpen = kPrdLinkOpenError;
constexpr int kStatusTraceLockBusy = kPrdTraceLocked;

// Language texts.
constexpr uint32_t kTextConnectionFileHeading = 10814;
constexpr uint32_t kTextSerialSettingsHeading = 27001;

// File names in the settings folder.
constexpr const char* kConnectionFileName = "QINV.CON";
constexpr const char* kSerialSettingsFileName = "INV.SET";

// Serial settings: port indexes 0 to 254 name "COM1" to "COM255"; baud
// indexes 0 to 4 name the rates, and any other index means the highest.
constexpr int kPortIndexMax = 254;
constexpr const char* kBaudTexts[] = {"2400", "4800", "9600", "19200", "38400"};
constexpr int kBaudCount = 5;
constexpr const char* BaudText(int baudIndex) {
  return kBaudTexts[(baudIndex >= 0 && baudIndex < kBaudCount) ? baudIndex : kBaudCount - 1];
}

constexpr int kConnectionFileVersion = 1;
constexpr int kConnectionHeaderChars = 1024;

// Function codes read online: code number and protocol group.
constexpr uint8_t kCodeM23 = 23, kGroupM = 8;
constexpr uint8_t kCodeR67 = 67, kGroupR = 10;
constexpr uint8_t kCodeU98 = 98, kGroupU = 250;
constexpr uint8_t kCodeK69 = 69, kGroupK = 253;

// Drive kind in the top four bits of M23 or u96 of the elevator drives.
constexpr int kDriveKindElevator = 0xE;
constexpr int kInvInfElevator = 4;
// Bit of r67's reply status word: the drive is busy processing.
constexpr uint16_t kStatusBitProcessing = 0x0004;

}  // namespace parvio
