// Text into a fixed character field of a set: cut to the field, never
// inside a UTF-8 sequence, always NUL-terminated.
#pragma once

#include <cstring>
#include <string>

#include "textfile.h"

namespace paramedit {

template <size_t N>
void CopyField(char (&field)[N], const std::string& text) {
  const size_t length = platform::Utf8CutLength(text, N - 1);
  std::memcpy(field, text.data(), length);
  field[length] = '\0';
}

// A fixed field as a string (up to its NUL or its end).
template <size_t N>
std::string FieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

}  // namespace paramedit
