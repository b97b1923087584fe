// Fixed-width stand-ins for the Windows types that appear in the exported
// interfaces, so that records and signatures keep their sizes on 64 bits.
#pragma once

#include <cstdint>

using BOOL = int32_t;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using LONG = int32_t;
using UINT = uint32_t;
using COLORREF = uint32_t;  // 0x00BBGGRR

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#ifndef MAX_PATH
#define MAX_PATH 260
#endif

// Symbols that a deliverable exports; everything else stays hidden.
#define TAVREL_EXPORT __attribute__((visibility("default")))
