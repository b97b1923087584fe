// The per-call log: while "KEMRIN.ONC" is in the program folder, each drive
// command appends its request and reply bytes to "<call name>.txt" there.
#pragma once

#include <cstddef>
#include <cstdint>

namespace linqor {

// One entry; nothing happens without the marker or when the file cannot be
// opened. A file of 2,000,000 bytes or more is started anew. Headings come
// from the language module: an empty one is left out, one whose conversions
// do not fit its arguments is replaced by a fixed one.
void LogCall(const char* callName, int result, const uint8_t* request, size_t requestCount, const uint8_t* reply,
             size_t replyCount);

}  // namespace linqor
