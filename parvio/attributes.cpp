/*
 * Converts between parameter values and the 16-bit raw words a drive stores, by the format held in
 * the low byte of a parameter's attribute. Formats 12, 24, 37 and 45 pack a two-bit range and a
 * mantissa into the word; the others scale the word by one factor, print it as decimal or
 * hexadecimal, or leave it unconverted. In srvPrd_wZokusei_XRd every output pointer is optional,
 * so one call can decode, encode and report display word, scale and text, with F03 and u98
 * choosing the step size of some formats. srvPrd_Fnc_Dsp_XChg stores those model values and
 * refreshes the entries that depend on them.
 */
#include "parvio/attributes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "conversion.h"
#include "parvio/funcnames.h"

namespace parvio {

long long Nearest(double value) {
  if (!std::isfinite(value)) return 0;
  // Beyond the range of long long only the low bits matter to callers.
  if (std::fabs(value) >= 9.0e18) return static_cast<long long>(std::fmod(std::round(value), 65536.0));
  return std::llround(value);  // halves away from zero
}

// The value is nudged away from zero by a billionth of its size, at least 1e-9, before truncating.
// A quotient a hair short of an integer therefore still counts: 0.3 / 0.1 is 2.9999999999999996
// and gives 3.
double TruncSteps(double value) {
  if (!std::isfinite(value)) return 0.0;
  double guard = 1e-9 * std::max(1.0, std::fabs(value));
  return std::trunc(value + (value < 0 ? -guard : guard));
}

// Wraps an integer into 0 to 65535 as a 16-bit word would: -1 gives 65535, 65536 gives 0 and 70000
// gives 4464. NaN and infinities give 0.
WORD Low16(double integer) {
  if (!std::isfinite(integer)) return 0;
  double low = std::fmod(std::trunc(integer), 65536.0);  // exact for any magnitude
  if (low < 0) low += 65536.0;
  return static_cast<WORD>(low);
}

// Clamps before truncating so the cast stays within int32_t; for example, 3e9 gives 2147483647.
int32_t U97Value(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int32_t>(std::trunc(std::clamp(value, -2147483648.0, 2147483647.0)));
}

// Prints exactly decimals digits after the point, e.g. 3 with 2 gives "3.00". A non-finite value
// or a failed conversion gives "0".
std::string FormatFixed(double value, int decimals) {
  if (!std::isfinite(value)) return "0";
  char text[400];
  auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) return "0";
  return std::string(text, result.ptr);
}

}  // namespace parvio

namespace {

using parvio::Low16;
using parvio::Nearest;
using parvio::TruncSteps;

// TextForm picks what DecodePlain writes: the raw word in decimal, the scaled value with fixed
// decimals, the raw word as "0x%X", or nothing, which leaves the caller's text untouched.
// Encode::None only appears with convert false, so EncodePlain never meets it.
enum class TextForm { None, RawDecimal, Fixed, Hex };
enum class Encode { None, Trunc, Nearest };

// A format that scales the raw word by one factor.
struct PlainFormat {
  bool valid = true;
  bool convert = true;  // false: nothing is decoded or encoded
  double scale = 1.0;
  bool signedRaw = false;      // the raw word is read as a signed 16-bit number
  bool signedDisplay = false;  // the display word's signed bit
  bool hexBit = false;
  int decimals = 0;
  TextForm text = TextForm::Hex;
  Encode encode = Encode::Trunc;
};

// A format that packs a range selector and a mantissa into the raw word.
struct PackedFormat {
  bool signBit;  // bit 15 is the sign (format 12)
  // The two range bits sit just above the mantissa: bits 10 and 11 under mask 0x3FF for format 12,
  // and bits 14 and 15 under mask 0x3FFF for the others.
  int rangeShift;
  WORD mantissaMask;
  double scales[4];
  int decimals[4];
  double limits[3];  // a magnitude below limits[r] chooses range r

  // Returns the first range whose limit the value stays below. An unsigned format compares the
  // value itself, so a negative value takes range 0. With kPacked24, 250 is not below 100 but is
  // below 1000, which gives range 1 and steps of 0.1.
  int RangeOfValue(double value) const {
    double magnitude = signBit ? std::fabs(value) : value;
    for (int r = 0; r < 3; ++r)
      if (magnitude < limits[r]) return r;
    return 3;
  }
  int RangeOfRaw(WORD raw) const { return (raw >> rangeShift) & 0x3; }
};

constexpr PackedFormat kPacked12{true, 10, 0x03FF, {0.01, 0.1, 1, 10}, {2, 1, 0, 0}, {10, 100, 1000}};
constexpr PackedFormat kPacked24{false, 14, 0x3FFF, {0.01, 0.1, 1, 10}, {2, 1, 0, 0}, {100, 1000, 10000}};
constexpr PackedFormat kPacked37Coarse{false, 14, 0x3FFF, {0.1, 1, 10, 100}, {1, 0, 0, 0}, {1000, 10000, 100000}};
constexpr PackedFormat kPacked45{false, 14, 0x3FFF, {0.001, 0.01, 0.1, 1}, {3, 2, 1, 0}, {10, 100, 1000}};

// Format 37 keeps kPacked24's steps while F03 is at most kF03DecadeLimit, and takes the tenfold
// coarser set above it. A null result sends the format down the plain path.
const PackedFormat* PackedFormatOf(int format, double f03) {
  switch (format) {
    case 12: return &kPacked12;
    case 24: return &kPacked24;
    case 37: return f03 > kF03DecadeLimit ? &kPacked37Coarse : &kPacked24;
    case 45: return &kPacked45;
    default: return nullptr;
  }
}

bool IsHexFormat(int format) {
  return (format >= 14 && format <= 18) || format == 21 || format == 26 || format == 27 ||
         (format >= 40 && format <= 44) || format == 60 || (format >= 62 && format <= 66) ||
         (format >= 69 && format <= 72) || (format >= 125 && format <= 127);
}

bool IsRawDecimalFormat(int format) {
  switch (format) {
    case 1: case 20: case 28: case 33: case 35: case 61: case 67: case 68: case 83: return true;
    default: return false;
  }
}

PlainFormat Fixed(double scale, bool isSigned, int decimals, Encode encode = Encode::Nearest) {
  PlainFormat f;
  f.scale = scale;
  f.signedRaw = f.signedDisplay = isSigned;
  f.decimals = decimals;
  f.text = TextForm::Fixed;
  f.encode = encode;
  return f;
}

// Every format that is not packed (11 is handled apart for its two ranges,
// but reports through this table).
PlainFormat PlainFormatOf(int format, double f03, double u98) {
  PlainFormat f;  // the default: raw word, "0x%X" text, hexadecimal bit not set
  if (IsRawDecimalFormat(format)) {
    f.text = TextForm::RawDecimal;
    return f;
  }
  if (IsHexFormat(format)) {
    f.hexBit = true;
    return f;
  }
  switch (format) {
    case 2: case 29: return Fixed(1, true, 0);
    case 3: return Fixed(0.1, false, 1);
    case 4: return Fixed(0.1, true, 1);
    case 5: return Fixed(0.01, false, 2);
    case 6: return Fixed(0.01, true, 2);
    case 7: return Fixed(0.001, false, 3);
    case 8: return Fixed(0.001, true, 3);
    case 9: return Fixed(2, false, 0);
    case 10: return Fixed(1, false, 0, Encode::Trunc);
    case 11: return Fixed(0.01, false, 2);
    case 13:
      f.text = TextForm::None;
      return f;
    case 19: {
      // Above kU98DecadeLimit the step grows from 0.01 to 0.1 and the decimals drop from 2 to 1;
      // case 22 does the same by F03.
      bool coarse = u98 > kU98DecadeLimit;
      PlainFormat g = Fixed(coarse ? 0.1 : 0.01, false, coarse ? 1 : 2, Encode::Trunc);
      g.signedDisplay = true;  // shown as signed, decoded as unsigned
      return g;
    }
    case 22: {
      bool coarse = f03 > kF03DecadeLimit;
      return Fixed(coarse ? 0.1 : 0.01, false, coarse ? 1 : 2);
    }
    case 23: {
      // Reports a signed scale of 0.01 with two decimals, but neither decodes, encodes nor writes
      // text.
      PlainFormat g = Fixed(0.01, true, 2, Encode::None);
      g.convert = false;
      g.text = TextForm::None;
      return g;
    }
    case 25: {
      PlainFormat g;
      g.valid = false;
      g.convert = false;
      g.text = TextForm::None;
      g.encode = Encode::None;
      return g;
    }
    default: return f;
  }
}

void WriteFixed(char* textOut, double value, int decimals) {
  std::snprintf(textOut, kAttributeTextChars, "%s", parvio::FormatFixed(value, decimals).c_str());
}

// Encodes value by a plain format.
WORD EncodePlain(int format, const PlainFormat& f, double value) {
  // Format 11 has two ranges. Values up to 600 use 0.01 steps, so 600 becomes 60000; values above
  // 600 use whole units offset by 60000, so 700 becomes 60700. DecodePlain reverses this, and a
  // value of 5536 or more wraps through Low16.
  if (format == 11) return value <= 600.0 ? Low16(static_cast<double>(Nearest(value * 100.0)))
                                          : Low16(TruncSteps(value + 60000.0));
  // With format 3, 12.36 becomes 124 by Nearest; format 10 truncates instead, so 7.9 becomes 7.
  if (f.encode == Encode::Nearest) return Low16(static_cast<double>(Nearest(value / f.scale)));
  return Low16(TruncSteps(value / f.scale));
}

// Decodes raw by a plain format; writes the text when textOut is given.
double DecodePlain(int format, const PlainFormat& f, WORD raw, char* textOut) {
  double value;
  // A signed format reads the word as int16_t, so 0xFFFF is -0.1 in format 4 but 6553.5 in format
  // 3.
  if (format == 11) value = raw <= 60000 ? raw / 100.0 : static_cast<double>(raw - 60000);
  else if (f.signedRaw) value = static_cast<int16_t>(raw) * f.scale;
  else value = raw * f.scale;
  if (textOut) {
    switch (f.text) {
      case TextForm::RawDecimal: std::snprintf(textOut, kAttributeTextChars, "%u", static_cast<unsigned>(raw)); break;
      case TextForm::Hex: std::snprintf(textOut, kAttributeTextChars, "0x%X", static_cast<unsigned>(raw)); break;
      case TextForm::Fixed: WriteFixed(textOut, value, f.decimals); break;
      case TextForm::None: break;
    }
  }
  return value;
}

// With kPacked12, -5.5 takes range 0, mantissa 550 and the sign bit, which gives 0x8226. With
// kPacked24, 200000 takes range 3, and its mantissa of 20000 saturates at 16383.
WORD EncodePacked(const PackedFormat& p, double value) {
  int range = p.RangeOfValue(value);
  double magnitude = p.signBit ? std::fabs(value) : value;
  // A mantissa beyond its field saturates instead of spilling into the
  // range bits (or the sign); a negative value of an unsigned format is 0.
  long long mantissa = std::clamp<long long>(Nearest(magnitude / p.scales[range]), 0, p.mantissaMask);
  WORD raw = static_cast<WORD>((range << p.rangeShift) | mantissa);
  if (p.signBit && value < 0) raw |= 0x8000;
  return raw;
}

double DecodePacked(const PackedFormat& p, WORD raw, char* textOut) {
  int range = p.RangeOfRaw(raw);
  int mantissa = raw & p.mantissaMask;
  double value = mantissa * p.scales[range];
  // A zero mantissa with the sign bit set reads as 0 rather than -0, so the text shows no minus
  // sign.
  if (p.signBit && (raw & 0x8000) && mantissa != 0) value = -value;
  if (textOut) WriteFixed(textOut, value, p.decimals[range]);
  return value;
}

// Decimals are kept to four bits. An invalid format gets no bits at all, not even kDisplayValid.
WORD MakeDisplayWord(bool valid, bool hex, bool isSigned, int decimals) {
  if (!valid) return 0;
  WORD word = kDisplayValid;
  if (hex) word |= kDisplayHex;
  if (isSigned) word |= kDisplaySigned;
  word |= static_cast<WORD>((decimals & 0xF) << kDisplayDecimalShift);
  return word;
}

}  // namespace

// Decodes raw when valueOut is given and encodes value when rawOut is given. textOut receives the
// decoded text and is written with a bound of kAttributeTextChars. The U97 argument is not read,
// and the result is always 0.
extern "C" int srvPrd_wZokusei_XRd(WORD attribute, WORD raw, double* valueOut, double value, WORD* rawOut,
                                   WORD* displayWordOut, double* scaleOut, char* textOut, double valueF03,
                                   int32_t /*valueU97*/, double valueU98, BYTE cancelFlags) {
  int format = attribute & 0xFF;
  double scale;
  int decimals;
  bool valid = true, hex = false, isSigned;

  if (const PackedFormat* p = PackedFormatOf(format, valueF03)) {
    if (valueOut) *valueOut = DecodePacked(*p, raw, textOut);
    if (rawOut) *rawOut = EncodePacked(*p, value);
    // Format 12 always reports the class of the value argument; the others
    // that of the value after an encode, else that of the raw word.
    int range = (format == 12 || rawOut) ? p->RangeOfValue(value) : p->RangeOfRaw(raw);
    scale = p->scales[range];
    decimals = p->decimals[range];
    isSigned = p->signBit;
  } else {
    PlainFormat f = PlainFormatOf(format, valueF03, valueU98);
    if (f.convert && valueOut) *valueOut = DecodePlain(format, f, raw, textOut);
    if (f.convert && rawOut) *rawOut = EncodePlain(format, f, value);
    scale = f.scale;
    decimals = f.decimals;
    valid = f.valid;
    hex = f.hexBit;
    isSigned = f.signedDisplay;
  }
  if (displayWordOut) *displayWordOut = MakeDisplayWord(valid, hex, isSigned, decimals);
  if (scaleOut) *scaleOut = scale;

  // This applies only when every bit of kCancelNotSet is set. The not-set raw word and the not-set
  // value then map onto each other, overriding the conversion done above, and the text becomes
  // "999".
  if ((cancelFlags & kCancelNotSet) == kCancelNotSet) {
    if (valueOut && raw == kRawNotSet) {
      *valueOut = kValueNotSet;
      if (textOut) std::snprintf(textOut, kAttributeTextChars, "999");
    }
    if (rawOut && value == kValueNotSet) {
      *rawOut = kRawNotSet;
      if (textOut) std::snprintf(textOut, kAttributeTextChars, "999");
    }
  }
  return 0;
}

// Switches on the whole attribute, so an attribute with bits above the low byte gives 0. Formats
// 12 and 24 answer 2 whatever their range.
extern "C" int srvPrd_wDecimalPoint_XRd(WORD attribute, double valueF03) {
  switch (attribute) {
    case 3: case 4: return 1;
    case 5: case 6: case 12: case 13: case 24: return 2;
    case 7: case 8: return 3;
    case 22: case 23: case 37: return valueF03 > kF03DecadeLimit ? 1 : 2;
    default: return 0;
  }
}

extern "C" int srvPrd_Fnc_isInfluenceFunc(const char* name, int /*setType*/) {
  if (!name) return 0;
  for (const char* code : {"F03", "u97", "u98", "C21", "P01", "L31"})
    if (std::strcmp(name, code) == 0) return 1;
  return 0;
}

namespace {

// New display word and scale of every entry of the given formats.
void RenewDisplayWords(stParaSet* set, int formatA, int formatB) {
  int count = ParaSetEntryLimit(set);
  for (int i = 0; i < count; ++i) {
    stParaEntry& e = set->entries[i];
    int format = e.attribute & 0xFF;
    if (format != formatA && format != formatB) continue;
    WORD display = 0;
    double scale = 0;
    WORD raw = 0;
    // Passing &raw makes packed formats report the range of value 0.0, which is range 0, so their
    // finest step becomes the resolution. The encoded word itself is discarded.
    srvPrd_wZokusei_XRd(e.attribute, 0, nullptr, 0.0, &raw, &display, &scale, nullptr, set->f03Value,
                        set->u97Value, set->u98Value, 0);
    e.displayWord = display;
    e.resolution = scale;
  }
}

}  // namespace

// u97 is only stored, since srvPrd_wZokusei_XRd never reads it. The function returns -1 when
// ParaSetEntry rejects the index.
extern "C" int srvPrd_Fnc_Dsp_XChg(stParaSet* set, int index) {
  stParaEntry* entry = ParaSetEntry(set, index);
  if (!entry) return -1;
  if (std::strcmp(entry->name, "F03") == 0) {
    set->f03Value = entry->value;
    RenewDisplayWords(set, kFormatFrequencyF03, kFormatSpeed);
  } else if (std::strcmp(entry->name, "u97") == 0) {
    set->u97Value = parvio::U97Value(entry->value);
  } else if (std::strcmp(entry->name, "u98") == 0) {
    set->u98Value = entry->value;
    RenewDisplayWords(set, kFormatCapacityU98, kFormatCapacityU98);
  }
  return 0;
}

extern "C" int ParaSetFollowModelCodes(stParaSet* set) {
  if (!set) return -1;
  for (const char* name : {"F03", "u97", "u98"})
    if (const int index = srvPrd_Func_Get(set, name); index > 0) srvPrd_Fnc_Dsp_XChg(set, index);
  return 0;
}

namespace parvio {

WORD EntryRaw(const stParaEntry& entry, double value, double f03, double u98, BYTE cancelFlags) {
  WORD raw = 0;
  srvPrd_wZokusei_XRd(entry.attribute, 0, nullptr, value, &raw, nullptr, nullptr, nullptr, f03, 0, u98, cancelFlags);
  return raw;
}

// Encodes the value, decodes the word back and compares the two. With format 3, 12.34 comes back
// as 12.3, within one step of 0.1, but 7000 wraps to raw 4464 and comes back as 446.4. Non-finite
// values fail.
bool WithinDataWidth(const stParaEntry& entry, double value, double f03, double u98) {
  if (!std::isfinite(value)) return false;
  WORD raw = 0;
  double step = 0.0;
  srvPrd_wZokusei_XRd(entry.attribute, 0, nullptr, value, &raw, nullptr, &step, nullptr, f03, 0, u98,
                      entry.cancelFlags);
  double back = value;  // formats without a conversion keep it
  srvPrd_wZokusei_XRd(entry.attribute, raw, &back, 0.0, nullptr, nullptr, nullptr, nullptr, f03, 0, u98,
                      entry.cancelFlags);
  // A value between two steps lands on one of them; a value the word cannot
  // hold lands thousands of steps away (or on the end of a packed range).
  return std::fabs(back - value) <= std::max(std::fabs(step), 1e-6 * std::fabs(value)) + 1e-9;
}

// Round-trips the value so the text shows what the drive would hold, e.g. 12.34 in format 3 reads
// "12.3". Formats that write no text return "" from the zeroed buffer.
std::string EntryText(const stParaEntry& entry, double value, double f03, int u97, double u98, BYTE cancelFlags) {
  WORD raw = 0;
  srvPrd_wZokusei_XRd(entry.attribute, 0, nullptr, value, &raw, nullptr, nullptr, nullptr, f03, u97, u98, cancelFlags);
  char text[kAttributeTextChars + 1] = "";
  double decoded = 0;
  srvPrd_wZokusei_XRd(entry.attribute, raw, &decoded, 0.0, nullptr, nullptr, nullptr, text, f03, u97, u98,
                      cancelFlags);
  return text;
}

}  // namespace parvio
