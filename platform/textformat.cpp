/*
 * Conversions scans a printf format and collects one class letter per conversion. FormatMatches
 * compares those letters with the caller's spec, and CheckedFormat formats with the text or the
 * fallback depending on that result. FormatV measures the output first, then writes it into a
 * buffer of that size.
 */
#include "textformat.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// The argument classes of fmt's conversions, or false when fmt uses a
// conversion that cannot be checked.
bool Conversions(const std::string& fmt, std::string& classes) {
  for (size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] != '%') continue;
    ++i;
    // A doubled percent sign is a literal, and the loop's own step passes its second sign.
    if (i < fmt.size() && fmt[i] == '%') continue;
    // flags, width, precision
    while (i < fmt.size() && std::strchr("-+ #0'", fmt[i])) ++i;
    while (i < fmt.size() && (std::isdigit(static_cast<unsigned char>(fmt[i])) || fmt[i] == '.')) ++i;
    if (i < fmt.size() && fmt[i] == '*') return false;
    // length modifiers
    while (i < fmt.size() && std::strchr("hlLqjzt", fmt[i])) ++i;
    // A '%' at the very end, with nothing but flags or a width after it, has no conversion letter.
    if (i >= fmt.size()) return false;
    char c = fmt[i];
    // 'c' counts as an integer because a char argument is promoted to int.
    if (std::strchr("diuxXoc", c)) classes += 'd';
    else if (std::strchr("feEgGaA", c)) classes += 'f';
    else if (c == 's') classes += 's';
    else return false;
  }
  return true;
}

}  // namespace

bool FormatMatches(const std::string& fmt, const char* spec) {
  std::string classes;
  return Conversions(fmt, classes) && classes == spec;
}

std::string FormatV(const char* fmt, va_list args) {
  va_list copy;
  va_copy(copy, args);
  // A first pass without a buffer only measures the output. It works on a copy because a va_list
  // can be walked once, and args is walked again below.
  int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  // The result is negative on a format error and zero for empty output; both give an empty string.
  if (n <= 0) return {};
  // The extra byte holds the terminator that vsnprintf writes, and the string keeps the n bytes
  // before it.
  std::vector<char> buf(static_cast<size_t>(n) + 1);
  std::vsnprintf(buf.data(), buf.size(), fmt, args);
  return std::string(buf.data(), static_cast<size_t>(n));
}

std::string Format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string s = FormatV(fmt, args);
  va_end(args);
  return s;
}

std::string CheckedFormatV(const std::string& fmt, const char* fallback, const char* spec, va_list args) {
  // For example, "%d of %d" with spec "dd" is used as it stands, while "%s of %d" gives way to the
  // fallback.
  const char* chosen = FormatMatches(fmt, spec) ? fmt.c_str() : fallback;
  return FormatV(chosen, args);
}

std::string CheckedFormat(const std::string& fmt, const char* fallback, const char* spec, ...) {
  va_list args;
  va_start(args, spec);
  std::string s = CheckedFormatV(fmt, fallback, spec, args);
  va_end(args);
  return s;
}

}  // namespace platform
