/*
 * Parses the decimal and hexadecimal texts of parameter values strictly. Both functions trim
 * spaces and tabs and reject any foreign character before converting. DecimalNumber converts with
 * std::from_chars in fixed format, so the locale plays no part in the result.
 */
#include "decimalnumber.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace platform {

namespace {
constexpr unsigned kMostAWordHolds = 0xFFFFu;

std::string_view WithoutBlanks(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}
}  // namespace

std::optional<double> DecimalNumber(std::string_view text) {
  text = WithoutBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Counting characters first rules out an exponent, "inf", "nan" and a second point before
  // from_chars ever sees the text.
  int digits = 0, points = 0;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) ++digits;
    else if (c == '.') ++points;
    else return std::nullopt;
  }
  if (digits == 0 || points > 1) return std::nullopt;
  double value = 0.0;
  const std::from_chars_result read =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (read.ec != std::errc() || read.ptr != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  // Both "-0" and "-0.0" come back as plain 0.
  return negative && value != 0.0 ? -value : value;
}

std::optional<unsigned> HexadecimalWord(std::string_view text) {
  text = WithoutBlanks(text);
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
  if (text.empty()) return std::nullopt;
  unsigned word = 0;
  for (char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    const unsigned digit = std::isdigit(static_cast<unsigned char>(c))
                               ? static_cast<unsigned>(c - '0')
                               : static_cast<unsigned>(std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
    word = word * 16 + digit;
    // The check after each digit keeps the value from growing past 16 bits. "10000" fails at its
    // fifth digit, while "0000FFFF" is accepted.
    if (word > kMostAWordHolds) return std::nullopt;  // leading zeros stay within it
  }
  return word;
}

}  // namespace platform
