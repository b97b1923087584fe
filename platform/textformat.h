// Texts from the language module that are used as printf formats are
// checked against the arguments before use: a text whose conversions do not
// match the expected ones falls back to a fixed format.
#pragma once

#include <cstdarg>
#include <string>

namespace platform {

// True when the conversions of fmt are exactly those of spec, one letter
// per argument: 'd' any integer conversion (d i u x X o c), 'f' any
// floating conversion (f e g E G), 's' a string. "%%" is allowed anywhere;
// '*' widths, %n and %p never match.
bool FormatMatches(const std::string& fmt, const char* spec);

// Formats with fmt when it matches spec, else with fallback (which the
// caller guarantees matches).
std::string CheckedFormat(const std::string& fmt, const char* fallback, const char* spec, ...)
    __attribute__((format(printf, 2, 4)));
std::string CheckedFormatV(const std::string& fmt, const char* fallback, const char* spec, va_list args);

// vsnprintf into a std::string.
std::string FormatV(const char* fmt, va_list args);
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace platform
