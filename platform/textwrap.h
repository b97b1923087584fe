// Word wrapping by measure, as the platform's text drawing breaks a text
// into the lines of a rectangle: whatever measures a text (a device
// context, a test's fixed pitch) says how wide each piece is.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Length of the UTF-8 character that starts with byte lead; 0 for a byte
// that cannot start one.
size_t Utf8CharLength(unsigned char lead);

// Word-wraps text into lines no wider than width, as measure says; line
// breaks are kept, a tab moves to the next multiple of tabWidth (none is
// kept with a tabWidth of 0), and a word wider than the line is broken
// between characters, never inside one. A byte that starts no UTF-8
// character counts as a character of its own.
using TextMeasure = std::function<int(const std::string&)>;
std::vector<std::string> WrapText(const std::string& text, int width, int tabWidth, const TextMeasure& measure);

}  // namespace platform
