#include "parvio/attributes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>

namespace {

// Fields of the packed records are compared as copies (+field): the
// comparisons take references, and one to a misaligned field is undefined.

struct Decoded {
  double value = -12345;
  std::string text;
  WORD display = 0xFFFF;
  double scale = -1;
};

Decoded Decode(WORD attribute, WORD raw, double f03 = 0, double u98 = 0, BYTE cancel = 0) {
  Decoded d;
  char text[32] = "untouched";
  srvPrd_wZokusei_XRd(attribute, raw, &d.value, 0.0, nullptr, &d.display, &d.scale, text, f03, 0, u98, cancel);
  d.text = text;
  return d;
}

WORD Encode(WORD attribute, double value, double f03 = 0, double u98 = 0, BYTE cancel = 0) {
  WORD raw = 0xDEAD;
  srvPrd_wZokusei_XRd(attribute, 0, nullptr, value, &raw, nullptr, nullptr, nullptr, f03, 0, u98, cancel);
  return raw;
}

constexpr WORD V = kDisplayValid, H = kDisplayHex, S = kDisplaySigned;
constexpr WORD Dp(int n) { return static_cast<WORD>(n << kDisplayDecimalShift); }

// One raw word of each format: its value, text, display word and scale, and
// the raw word that value encodes back to.
struct DecodeCase {
  WORD attribute;
  WORD raw;
  double f03, u98;
  double value;
  const char* text;
  WORD display;
  double scale;
  bool roundTrip = true;  // the value encodes back to the same raw word
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << "format " << c.attribute << " raw " << c.raw; }

std::string CaseName(const ::testing::TestParamInfo<DecodeCase>& info) {
  return "Format" + std::to_string(info.param.attribute) + "Raw" + std::to_string(info.param.raw) + "F03" +
         std::to_string(static_cast<int>(info.param.f03 * 10)) + "U98" + std::to_string(static_cast<int>(info.param.u98));
}

class DecodeTable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTable, DecodesAndEncodesBack) {
  const DecodeCase& c = GetParam();
  Decoded d = Decode(c.attribute, c.raw, c.f03, c.u98);
  EXPECT_DOUBLE_EQ(d.value, c.value);
  EXPECT_EQ(d.text, c.text);
  EXPECT_EQ(d.display, c.display);
  EXPECT_DOUBLE_EQ(d.scale, c.scale);
  if (c.roundTrip) {
    EXPECT_EQ(Encode(c.attribute, c.value, c.f03, c.u98), c.raw) << "value " << c.value;
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryFormat, DecodeTable,
    ::testing::Values(
        // Raw decimal text.
        DecodeCase{1, 65535, 0, 0, 65535, "65535", V, 1}, DecodeCase{28, 16, 0, 0, 16, "16", V, 1},
        DecodeCase{83, 7, 0, 0, 7, "7", V, 1},
        // Signed integers.
        DecodeCase{2, 0xFFFE, 0, 0, -2, "-2", V | S, 1}, DecodeCase{29, 300, 0, 0, 300, "300", V | S, 1},
        // Fixed decimals.
        DecodeCase{3, 1234, 0, 0, 123.4, "123.4", V | Dp(1), 0.1},
        DecodeCase{4, 0xFF85, 0, 0, -12.3, "-12.3", V | S | Dp(1), 0.1},
        DecodeCase{5, 29, 0, 0, 0.29, "0.29", V | Dp(2), 0.01},
        DecodeCase{6, 0xFFF6, 0, 0, -0.1, "-0.10", V | S | Dp(2), 0.01},
        DecodeCase{7, 1500, 0, 0, 1.5, "1.500", V | Dp(3), 0.001},
        DecodeCase{8, 0xFFFF, 0, 0, -0.001, "-0.001", V | S | Dp(3), 0.001},
        DecodeCase{9, 50, 0, 0, 100, "100", V, 2}, DecodeCase{10, 15, 0, 0, 15, "15", V, 1},
        // Format 11: two ranges.
        DecodeCase{11, 60000, 0, 0, 600, "600.00", V | Dp(2), 0.01},
        DecodeCase{11, 60001, 0, 0, 1, "1.00", V | Dp(2), 0.01, false},
        DecodeCase{11, 60601, 0, 0, 601, "601.00", V | Dp(2), 0.01},
        DecodeCase{11, 1234, 0, 0, 12.34, "12.34", V | Dp(2), 0.01},
        // Format 13: no text.
        DecodeCase{13, 42, 0, 0, 42, "untouched", V, 1},
        // Hexadecimal formats, with and without the display word's bit.
        DecodeCase{14, 0xABCD, 0, 0, 0xABCD, "0xABCD", V | H, 1},
        DecodeCase{127, 0x10, 0, 0, 16, "0x10", V | H, 1}, DecodeCase{0, 0x1F, 0, 0, 31, "0x1F", V, 1},
        DecodeCase{255, 0x2, 0, 0, 2, "0x2", V, 1}, DecodeCase{30, 0xE014, 0, 0, 0xE014, "0xE014", V, 1},
        // Format 19 by u98, 22 by F03.
        DecodeCase{19, 29, 0, 13, 0.29, "0.29", V | S | Dp(2), 0.01},
        DecodeCase{19, 29, 0, 14, 2.9, "2.9", V | S | Dp(1), 0.1},
        DecodeCase{22, 5000, 7200, 0, 50, "50.00", V | Dp(2), 0.01},
        DecodeCase{22, 5000, 7200.5, 0, 500, "500.0", V | Dp(1), 0.1},
        // Packed formats.
        DecodeCase{12, 0x8C05, 0, 0, -50, "-50", V | S | Dp(2), 0.01, false},  // a decode reports value 0's class
        DecodeCase{12, 0x03E7, 0, 0, 9.99, "9.99", V | S | Dp(2), 0.01},
        DecodeCase{24, 9999, 0, 0, 99.99, "99.99", V | Dp(2), 0.01},
        DecodeCase{24, 0x4000 + 1000, 0, 0, 100, "100.0", V | Dp(1), 0.1},
        DecodeCase{24, 0xC000 + 1500, 0, 0, 15000, "15000", V, 10},
        DecodeCase{37, 0x8000 + 1500, 7200, 0, 1500, "1500", V, 1},
        DecodeCase{37, 0x4000 + 1500, 7201, 0, 1500, "1500", V, 1},
        DecodeCase{37, 0x0000 + 555, 7201, 0, 55.5, "55.5", V | Dp(1), 0.1},
        DecodeCase{37, 0xC000 + 1000, 7201, 0, 100000, "100000", V, 100},
        DecodeCase{45, 9999, 0, 0, 9.999, "9.999", V | Dp(3), 0.001},
        DecodeCase{45, 0xC000 + 1234, 0, 0, 1234, "1234", V, 1}),
    CaseName);

TEST(AttributeTest, FormatsThatConvertNothing) {
  // 23: shown, but nothing is converted and no text is written.
  Decoded d = Decode(23, 100);
  EXPECT_EQ(d.value, -12345);
  EXPECT_EQ(d.text, "untouched");
  EXPECT_EQ(d.display, V | S | Dp(2));
  EXPECT_EQ(Encode(23, 1.0), 0xDEAD);
  // 25: not shown at all.
  d = Decode(25, 100);
  EXPECT_EQ(d.value, -12345);
  EXPECT_EQ(d.display, 0);
  EXPECT_EQ(Encode(25, 1.0), 0xDEAD);
}

TEST(AttributeTest, RoundingAndTruncation) {
  // Nearest rounds halves away from zero; exact halves of signed formats show it.
  EXPECT_EQ(Encode(2, 2.5), 3);
  EXPECT_EQ(Encode(2, -2.5), static_cast<WORD>(-3));
  EXPECT_EQ(Encode(9, 5.0), 3);  // 2.5 steps
  EXPECT_EQ(Encode(3, 0.34), 3);
  // Trunc formats drop the fraction.
  EXPECT_EQ(Encode(1, 7.9), 7);
  EXPECT_EQ(Encode(10, 0.75), 0);
  EXPECT_EQ(Encode(19, 0.299, 0, 0), 29);
  // Every raw word of format 19 survives a decode and encode.
  for (WORD raw : {WORD{29}, WORD{57}, WORD{115}, WORD{1001}, WORD{65535}}) {
    EXPECT_EQ(Encode(19, Decode(19, raw).value), raw);
    EXPECT_EQ(Encode(19, Decode(19, raw, 0, 20).value, 0, 20), raw);
  }
  // The raw word is the low 16 bits of the integer.
  EXPECT_EQ(Encode(1, 65536 + 5), 5);
  EXPECT_EQ(Encode(1, -1), 0xFFFF);
}

TEST(AttributeTest, PackedEncodingChoosesRangeByValue) {
  EXPECT_EQ(Encode(12, -0.5), 0x8032);
  EXPECT_EQ(Encode(12, 50), (1 << 10) | 500);
  EXPECT_EQ(Encode(24, 99.99), 9999);
  EXPECT_EQ(Encode(24, 100), 0x4000 + 1000);
  EXPECT_EQ(Encode(45, 0.5), 500);
  // Encoding reports the value's class; a decode reports the raw word's.
  WORD raw = 0, display = 0;
  double scale = 0;
  srvPrd_wZokusei_XRd(24, 0, nullptr, 1500, &raw, &display, &scale, nullptr, 0, 0, 0, 0);
  EXPECT_EQ(raw, 0x8000 + 1500);
  EXPECT_EQ(display, V);
  EXPECT_DOUBLE_EQ(scale, 1);
  // A mantissa beyond its field saturates rather than changing the range.
  EXPECT_EQ(Encode(12, 20000), (3 << 10) | 0x3FF);
  EXPECT_EQ(Encode(24, 500000), 0xC000 | 0x3FFF);
  EXPECT_EQ(Encode(24, -5), 0);
}

TEST(AttributeTest, NotSetMarker) {
  Decoded d = Decode(3, 0x7FFF, 0, 0, 0x81);
  EXPECT_DOUBLE_EQ(d.value, 32767.0);
  EXPECT_EQ(d.text, "999");
  d = Decode(3, 0x7FFF, 0, 0, 0x01);
  EXPECT_DOUBLE_EQ(d.value, 3276.7);
  EXPECT_EQ(d.text, "3276.7");
  EXPECT_EQ(Encode(3, 32767.0, 0, 0, 0x83), 0x7FFF);
  // An encode with a text buffer writes "999" as well.
  char text[32] = "";
  WORD raw = 0;
  srvPrd_wZokusei_XRd(5, 0, nullptr, 32767.0, &raw, nullptr, nullptr, text, 0, 0, 0, 0x81);
  EXPECT_EQ(raw, 0x7FFF);
  EXPECT_STREQ(text, "999");
}

TEST(AttributeTest, DecimalPointsByWholeAttribute) {
  struct {
    WORD attribute;
    double f03;
    int decimals;
  } cases[] = {{3, 0, 1},    {4, 0, 1},       {5, 0, 2},       {12, 0, 2},  {13, 0, 2}, {24, 0, 2},
               {7, 0, 3},    {8, 0, 3},       {22, 7200, 2},   {23, 7201, 1}, {37, 9000, 1},
               {11, 0, 0},   {19, 0, 0},      {0x0103, 0, 0},  {1, 0, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(srvPrd_wDecimalPoint_XRd(c.attribute, c.f03), c.decimals) << c.attribute;
}

TEST(AttributeTest, InfluenceCodes) {
  for (const char* name : {"F03", "u97", "u98", "C21", "P01", "L31"}) EXPECT_EQ(srvPrd_Fnc_isInfluenceFunc(name, 4), 1);
  for (const char* name : {"F04", "u96", "c21", ""}) EXPECT_EQ(srvPrd_Fnc_isInfluenceFunc(name, 0), 0);
}

TEST(AttributeTest, DependentDisplayWordsFollowF03AndU98) {
  std::unique_ptr<stParaSet, void (*)(stParaSet*)> set(NewParaSet(), DeleteParaSet);
  auto add = [&](const char* name, WORD attribute, double value) {
    stParaEntry& e = set->entries[set->entryCount++];
    std::strcpy(e.name, name);
    e.attribute = attribute;
    e.value = value;
  };
  add("F03", 1, 7500);
  add("F07", 22, 1);
  add("S01", 37, 1);
  add("u98", 28, 20);
  add("P03", 19, 1);
  add("u97", 1, 3.9);
  EXPECT_EQ(srvPrd_Fnc_Dsp_XChg(set.get(), 1), 0);
  EXPECT_DOUBLE_EQ(set->f03Value, 7500);
  EXPECT_EQ(+set->entries[1].displayWord, V | Dp(1));
  EXPECT_DOUBLE_EQ(set->entries[1].resolution, 0.1);
  EXPECT_EQ(+set->entries[2].displayWord, V | Dp(1));
  EXPECT_EQ(+set->entries[4].displayWord, 0);  // u98 has not been applied yet
  EXPECT_EQ(srvPrd_Fnc_Dsp_XChg(set.get(), 4), 0);
  EXPECT_EQ(+set->entries[4].displayWord, V | S | Dp(1));
  EXPECT_EQ(srvPrd_Fnc_Dsp_XChg(set.get(), 6), 0);
  EXPECT_EQ(set->u97Value, 3);
  EXPECT_EQ(srvPrd_Fnc_Dsp_XChg(set.get(), 7), -1);
  EXPECT_EQ(srvPrd_Fnc_Dsp_XChg(set.get(), 0), -1);
}

}  // namespace
