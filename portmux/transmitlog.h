// The frame log "ComInf.txt" beside the program, written while the marker
// file "PELVOK.ONC" is there.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace portmux {

// One entry: the date, time and title, the byte count, then the bytes in
// lines of 16 (a colon before the ninth). Nothing happens without the
// marker or when the file cannot be opened; a file of 2,000,000 bytes or
// more is started anew.
void WriteTransmitLog(const std::string& folder, const std::string& title, const uint8_t* bytes, int count);

// The entry's text with LF line ends (the file gets CRLF).
std::string FormatTransmitLogEntry(const std::tm& when, const std::string& title, const uint8_t* bytes, int count);

}  // namespace portmux
