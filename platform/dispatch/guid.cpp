/*
 * Converts identifiers between the Guid fields and the registry text. Parse reads the fixed-width
 * hex groups and their dashes, advancing one shared position, and rejects any text of the wrong
 * length or form. ToString writes the same layout back in upper case.
 */
#include "dispatch/guid.h"

#include <cctype>
#include <cstdio>

namespace platform::dispatch {

namespace {
// -1 marks a character that is not a hex digit.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads `digits` hex digits starting at pos.
bool ReadHex(std::string_view text, size_t& pos, int digits, uint64_t& out) {
  // pos moves past each digit read. On failure it stops at the bad character, and callers then
  // discard the whole parse.
  out = 0;
  for (int i = 0; i < digits; ++i, ++pos) {
    if (pos >= text.size()) return false;
    int d = HexDigit(text[pos]);
    if (d < 0) return false;
    out = (out << 4) | static_cast<uint64_t>(d);
  }
  return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}
}  // namespace

std::optional<Guid> Guid::Parse(std::string_view text) {
  // Braces are stripped only when both are present on a 38-character text. What remains must be 36
  // characters: 32 hex digits and 4 dashes.
  if (text.size() == 38 && text.front() == '{' && text.back() == '}') text = text.substr(1, 36);
  if (text.size() != 36) return std::nullopt;
  Guid g;
  size_t pos = 0;
  uint64_t v = 0;
  if (!ReadHex(text, pos, 8, v) || !Expect(text, pos, '-')) return std::nullopt;
  g.data1 = static_cast<uint32_t>(v);
  if (!ReadHex(text, pos, 4, v) || !Expect(text, pos, '-')) return std::nullopt;
  g.data2 = static_cast<uint16_t>(v);
  if (!ReadHex(text, pos, 4, v) || !Expect(text, pos, '-')) return std::nullopt;
  g.data3 = static_cast<uint16_t>(v);
  for (int i = 0; i < 8; ++i) {
    // The last group is two bytes, a dash, then six bytes, so the dash comes before byte index 2.
    if (i == 2 && !Expect(text, pos, '-')) return std::nullopt;
    if (!ReadHex(text, pos, 2, v)) return std::nullopt;
    g.data4[static_cast<size_t>(i)] = static_cast<uint8_t>(v);
  }
  return g;
}

std::string Guid::ToString() const {
  char buf[40];
  // The output is always 38 characters plus NUL, within the 40-byte buffer.
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", data1, data2, data3,
                data4[0], data4[1], data4[2], data4[3], data4[4], data4[5], data4[6], data4[7]);
  return buf;
}

}  // namespace platform::dispatch
