/*
 * Maps the trace parameter block to and from the keys of a mode's settings file. Each Field ties a
 * section and key to a bit range of one byte, or of a little-endian 16-bit word when wider than 8
 * bits. ReadTraceParam reads every key through platform::Profile and places its bits into the
 * block. WriteTraceParam extracts each field and writes it as a decimal number, taking the digital
 * trigger conditions from condition codes through ConditionBits instead. Writing stops at the
 * first key that fails.
 */
#include "traceparam.h"

#include <cstdio>
#include <string>
#include <vector>

#include "profile.h"

namespace tracvel {
namespace {

// One key of the settings file: bits [shift, shift + width) of the byte at
// offset, or of the little-endian word there when width is above 8.
struct Field {
  std::string section;
  std::string key;
  int offset;
  int shift;
  int width;
  bool isSigned = false;
};

// Width 4 gives 0xF, width 16 gives 0xFFFF.
unsigned Mask(int width) { return (1u << width) - 1u; }

unsigned ReadBits(const stTraceParam& block, const Field& f) {
  // For pretrg (offset 26, width 10), b[26] = 0x34 and b[27] = 0x12 give 0x1234 & 0x3FF = 0x234 =
  // 564.
  unsigned word = block.b[f.offset];
  if (f.width > 8) word |= static_cast<unsigned>(block.b[f.offset + 1]) << 8;
  return (word >> f.shift) & Mask(f.width);
}

void PlaceBits(stTraceParam& block, const Field& f, unsigned value) {
  const unsigned mask = Mask(f.width) << f.shift;
  unsigned word = block.b[f.offset];
  if (f.width > 8) word |= static_cast<unsigned>(block.b[f.offset + 1]) << 8;
  // Bits above the width are dropped and the other bits of the byte or word are kept: value 0x13
  // into smpltsel stores only 3 in the low nibble of byte 1.
  word = (word & ~mask) | ((value << f.shift) & mask);
  block.b[f.offset] = static_cast<uint8_t>(word);
  if (f.width > 8) block.b[f.offset + 1] = static_cast<uint8_t>(word >> 8);
}

int ValueOf(const stTraceParam& block, const Field& f) {
  const unsigned bits = ReadBits(block, f);
  // Read as a 16-bit value: atrglv bits 0xFFFF give -1.
  if (f.isSigned) return static_cast<int16_t>(bits);
  return static_cast<int>(bits);
}

std::string Numbered(const char* stem, int n) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%d", stem, n);
  return text;
}

// "para1" in the order the file is written.
std::vector<Field> Para1Fields() {
  return {
      {"para1", "trcreal", 1, 7, 1},  {"para1", "smplon", 1, 6, 1}, {"para1", "ch4src", 1, 5, 1},
      {"para1", "smpltsel", 1, 0, 4}, {"para1", "trgsrc", 0, 0, 2}, {"para1", "atrgch", 0, 2, 2},
      {"para1", "atrgedg", 0, 4, 1},
  };
}

// Channel sections, source codes, bit sources and "para2".
std::vector<Field> ChannelFields() {
  std::vector<Field> fields;
  // Channel n's byte: 7, 6, 9, 8 for channels 1 to 4 (pairs are swapped).
  const int channelByte[4] = {7, 6, 9, 8};
  for (int n = 1; n <= 4; ++n) {
    const std::string section = Numbered("ch", n) + "set";
    fields.push_back({section, Numbered("lpft", n), channelByte[n - 1], 4, 4});
    fields.push_back({section, "ch" + std::to_string(n) + "fnc", channelByte[n - 1], 0, 2});
  }
  for (int n = 1; n <= 4; ++n) {
    // n = 1 gives 10, n = 4 gives 16; the code key reads the following byte, the number key the
    // byte itself.
    const int numberByte = 10 + 2 * (n - 1);
    fields.push_back({"chsetcn", Numbered("asrcd", n), numberByte + 1, 0, 8});
    fields.push_back({"chsetcn", Numbered("asrnm", n), numberByte, 0, 8});
  }
  for (int k = 0; k < 8; ++k) {
    // Bit source k sits in byte 19, 18, 21, 20, ... (pairs are swapped).
    const int offset = 18 + (k ^ 1);
    // Sources 0 and 1 fall in "bitsel1", sources 6 and 7 in "bitsel4"; key suffix U is the upper
    // nibble, L the lower.
    const std::string section = Numbered("bitsel", k / 2 + 1);
    fields.push_back({section, Numbered("bsrcp", k) + "U", offset, 4, 4});
    fields.push_back({section, Numbered("bsrcp", k) + "L", offset, 0, 4});
  }
  // pretrg takes 10 bits of the word at bytes 26 and 27; atrglv takes the whole word at 28 and 29
  // and is the only signed field.
  fields.push_back({"para2", "pretrg", 26, 0, 10});
  fields.push_back({"para2", "atrglv", 28, 0, 16, true});
  return fields;
}

void ReadField(const std::string& file, stTraceParam& block, const Field& f) {
  // A missing key reads as 0; a negative value such as -1 becomes 0xFFFF for atrglv after masking.
  const int value = platform::Profile::GetInt(file, f.section, f.key, 0);
  PlaceBits(block, f, static_cast<unsigned>(value));
}

}  // namespace

bool WriteSettingsValue(const std::string& file, const std::string& section, const std::string& key, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return platform::Profile::Write(file, section.c_str(), key.c_str(), text);
}

std::string SettingsFilePath(int mode, const char* folder) {
  // A null folder leaves the bare file name; no separator is added between folder and name.
  std::string path = folder != nullptr ? folder : "";
  path += mode == kModeRealTime ? kRealTimeSettingsFile : kHistoricalSettingsFile;
  return path;
}

bool ConditionBits(int code, DigitalConditionBits& bits) {
  // Fields are in struct order: level mask, level pattern, edge mask, edge pattern. Code 1 sets
  // both edge bits, 2 the edge mask only, 3 the level mask only, 4 both level bits.
  switch (code) {
    case 0: bits = {0, 0, 0, 0}; return true;
    case 1: bits = {0, 0, 1, 1}; return true;
    case 2: bits = {0, 0, 1, 0}; return true;
    case 3: bits = {1, 0, 0, 0}; return true;
    case 4: bits = {1, 1, 0, 0}; return true;
    default: return false;
  }
}

void ReadTraceParam(const std::string& file, stTraceParam& block) {
  for (const Field& f : Para1Fields()) ReadField(file, block, f);
  // Read here, but WriteTraceParam writes no trgandor key.
  ReadField(file, block, {"para1", "trgandor", 0, 5, 1});
  for (int i = 0; i < 8; ++i) {
    // Condition i is bit i of byte 3 (level mask), 2 (level pattern), 5 (edge mask) and 4 (edge
    // pattern).
    ReadField(file, block, {"dtrglv", Numbered("dtlmsk", i), 3, i, 1});
    ReadField(file, block, {"dtrglv", Numbered("dtlptn", i), 2, i, 1});
    ReadField(file, block, {"dtrgedg", Numbered("dtemsk", i), 5, i, 1});
    ReadField(file, block, {"dtrgedg", Numbered("dteptn", i), 4, i, 1});
  }
  for (const Field& f : ChannelFields()) ReadField(file, block, f);
}

bool WriteTraceParam(const std::string& file, const stTraceParam& block, const short codes[8]) {
  for (const Field& f : Para1Fields())
    if (!WriteSettingsValue(file, f.section, f.key, ValueOf(block, f))) return false;
  // Starts at all zeros, so null codes write zeros for every condition; codes {1, 9, …} write
  // condition 1 with code 1's bits.
  DigitalConditionBits bits;  // a code the file cannot express repeats the bit before
  for (int i = 0; i < 8; ++i) {
    DigitalConditionBits own;
    if (codes != nullptr && ConditionBits(codes[i], own)) bits = own;
    if (!WriteSettingsValue(file, "dtrglv", Numbered("dtlmsk", i), bits.levelMask) ||
        !WriteSettingsValue(file, "dtrglv", Numbered("dtlptn", i), bits.levelPattern) ||
        !WriteSettingsValue(file, "dtrgedg", Numbered("dtemsk", i), bits.edgeMask) ||
        !WriteSettingsValue(file, "dtrgedg", Numbered("dteptn", i), bits.edgePattern))
      return false;
  }
  for (const Field& f : ChannelFields())
    if (!WriteSettingsValue(file, f.section, f.key, ValueOf(block, f))) return false;
  return true;
}

}  // namespace tracvel
