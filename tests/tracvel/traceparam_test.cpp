/*
 * Tests the settings files and the 30-byte trace parameter block. CreTrsMem reads LTRS.INI into
 * the block key by key. WriteLtrsTriggInf writes LTRS.INI in mode 1 and HTRS.INI in the other
 * modes, taking the digital conditions from the codes rather than from the block. PutTrsData
 * writes one key into the file last read or written.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "casename.h"
#include "profile.h"
#include "testsupport.h"
#include "tracvel.h"

namespace {

using testsupport::TempDir;
using testsupport::WriteFile;

struct ReadCase {
  const char* name;
  const char* file;
  std::vector<std::pair<int, uint8_t>> bytes;  // every other byte is 0
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadBlockTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadBlockTest, KeysLandInTheirBits) {
  const ReadCase& c = GetParam();
  TempDir dir;
  if (c.file != nullptr) WriteFile(dir.file("LTRS.INI"), c.file);
  stTraceParam block{};
  // Mode 1 reads LTRS.INI; a missing file still succeeds, with every key reading as 0.
  ASSERT_TRUE(CreTrsMem(1, dir.path().c_str(), &block));
  stTraceParam expected{};
  for (auto [offset, value] : c.bytes) expected.b[offset] = value;
  for (int k = 0; k < 30; ++k) EXPECT_EQ(block.b[k], expected.b[k]) << c.name << " byte " << k;
}

// pretrg 1500 is 0x5DC: byte 26 takes 0xDC and byte 27 keeps two bits, 0x01. In the masked case,
// smpltsel 31 keeps four bits (0x0F), while trgsrc 7 and atrgch 6 keep two bits each, giving 3 | 2
// << 2 = 0x0B. asrcd3 300 keeps only its low byte, and atrglv -2 is stored as 0xFFFE.
INSTANTIATE_TEST_SUITE_P(
    Settings, ReadBlockTest,
    ::testing::Values(
        ReadCase{"pretrg", "[para2]\r\npretrg=1500\r\n", {{26, 0xDC}, {27, 0x01}}},
        ReadCase{"para1",
                 "[para1]\ntrcreal=1\nsmplon=1\nch4src=1\nsmpltsel=5\ntrgsrc=2\natrgch=3\natrgedg=1\ntrgandor=1\n",
                 {{0, 0x3E}, {1, 0xE5}}},
        ReadCase{"masked", "[para1]\nsmpltsel=31\natrgch=6\ntrgsrc=7\n", {{0, 0x0B}, {1, 0x0F}}},
        ReadCase{"channels",
                 "[ch1set]\nlpft1=5\nch1fnc=2\n[ch2set]\nlpft2=15\nch2fnc=3\n[ch3set]\nlpft3=1\n[ch4set]\nch4fnc=1\n",
                 {{7, 0x52}, {6, 0xF3}, {9, 0x10}, {8, 0x01}}},
        ReadCase{"sources", "[chsetcn]\nasrnm1=5\nasrcd1=3\nasrnm2=8\nasrcd2=3\nasrnm4=200\nasrcd3=300\n",
                 {{10, 5}, {11, 3}, {12, 8}, {13, 3}, {16, 200}, {15, 300 & 0xFF}}},
        ReadCase{"bitsel",
                 "[bitsel1]\nbsrcp0U=1\nbsrcp0L=4\nbsrcp1U=2\nbsrcp1L=7\n[bitsel4]\nbsrcp7U=15\nbsrcp7L=15\n"
                 "[bitsel3]\nbsrcp5L=9\n",
                 {{19, 0x14}, {18, 0x27}, {24, 0xFF}, {22, 0x09}}},
        ReadCase{"digital", "[dtrglv]\ndtlptn2=1\ndtlmsk7=1\n[dtrgedg]\ndteptn0=1\ndtemsk1=1\n",
                 {{2, 0x04}, {3, 0x80}, {4, 0x01}, {5, 0x02}}},
        ReadCase{"level", "[para2]\natrglv=-2\n", {{28, 0xFE}, {29, 0xFF}}},
        ReadCase{"missing file", nullptr, {}}),
    tracvel_test::CaseName());

TEST(TraceParamFileTest, BitsWithoutKeyKeepTheCallersValues) {
  TempDir dir;
  stTraceParam block;
  // Every byte starts as 0xFF, so any bit the reader leaves alone stays visible.
  std::memset(block.b, 0xFF, sizeof block.b);
  ASSERT_TRUE(CreTrsMem(1, dir.path().c_str(), &block));  // no file: every key reads as 0
  for (int k = 0; k < 30; ++k) {
    uint8_t expected = 0;
    if (k == 0) expected = 0xC0;                  // bits 6-7
    if (k == 1) expected = 0x10;                  // bit 4
    if (k >= 6 && k <= 9) expected = 0x0C;        // bits 2-3
    if (k == 27) expected = 0xFC;                 // bits 10-15 of the pre-trigger word
    EXPECT_EQ(block.b[k], expected) << "byte " << k;
  }
}

std::string Key(const std::string& file, const char* section, const char* key) {
  return platform::Profile::GetString(file, section, key, "<missing>");
}

TEST(TraceParamFileTest, WritesEveryKeyAndReadsTheBlockBack) {
  TempDir dir;
  stTraceParam block{};
  block.b[0] = 0x3E;  // trgandor (bit 5) is never written
  block.b[1] = 0xE5;
  // Each byte gets its own value, 0x31 + 7k wrapping at 256, so a byte landing in the wrong place
  // would show.
  for (int k = 6; k <= 25; ++k) block.b[k] = static_cast<uint8_t>(0x31 + 7 * k);
  block.b[26] = 0xDC;
  block.b[27] = 0xFD;  // bits 10-15 are not written
  block.b[28] = 0x18;
  block.b[29] = 0xFC;  // -1000
  const short codes[8] = {};
  ASSERT_TRUE(WriteLtrsTriggInf(1, dir.path().c_str(), &block, codes));
  const std::string file = dir.file("LTRS.INI");
  EXPECT_EQ(Key(file, "para1", "trcreal"), "1");
  EXPECT_EQ(Key(file, "para1", "smpltsel"), "5");
  EXPECT_EQ(Key(file, "para1", "atrgch"), "3");
  EXPECT_EQ(Key(file, "para1", "trgandor"), "<missing>");
  // Byte 27's low two bits (01) and byte 26 (0xDC) give 0x1DC = 476.
  EXPECT_EQ(Key(file, "para2", "pretrg"), "476");
  // 0xFC18 read as a signed 16-bit value is -1000.
  EXPECT_EQ(Key(file, "para2", "atrglv"), "-1000");
  EXPECT_EQ(Key(file, "chsetcn", "asrcd1"), std::to_string(block.b[11]));
  EXPECT_EQ(Key(file, "bitsel1", "bsrcp0U"), std::to_string(block.b[19] >> 4));
  EXPECT_NE(testsupport::ReadFile(file).find("\r\n"), std::string::npos);

  stTraceParam back{};
  ASSERT_TRUE(CreTrsMem(1, dir.path().c_str(), &back));
  stTraceParam expected = block;
  // The round trip loses the bits that are never written: trgandor, byte 27's upper six bits, and
  // bits 2-3 of bytes 6 to 9.
  expected.b[0] &= ~0x20;
  expected.b[27] &= 0x03;
  for (int k = 6; k <= 9; ++k) expected.b[k] &= 0xF3;
  for (int k = 0; k < 30; ++k) EXPECT_EQ(back.b[k], expected.b[k]) << "byte " << k;
}

TEST(TraceParamFileTest, DigitalConditionsComeFromTheCodes) {
  TempDir dir;
  stTraceParam block{};
  std::memset(block.b + 2, 0xFF, 4);  // the block's own condition bytes are not written
  // Code 3 sets only the level mask, 4 sets the level mask and pattern, 1 sets the edge mask and
  // pattern, 2 sets the edge mask alone, and 0 sets nothing, as the table below expects.
  const short codes[8] = {3, 0, 4, 1, 2, 0, 0, 0};
  ASSERT_TRUE(WriteLtrsTriggInf(0, dir.path().c_str(), &block, codes));
  const std::string file = dir.file("HTRS.INI");
  struct Bits {
    int lmsk, lptn, emsk, eptn;
  };
  const Bits expected[8] = {{1, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 0, 0}, {0, 0, 1, 1},
                            {0, 0, 1, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
  for (int i = 0; i < 8; ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(Key(file, "dtrglv", ("dtlmsk" + n).c_str()), std::to_string(expected[i].lmsk)) << i;
    EXPECT_EQ(Key(file, "dtrglv", ("dtlptn" + n).c_str()), std::to_string(expected[i].lptn)) << i;
    EXPECT_EQ(Key(file, "dtrgedg", ("dtemsk" + n).c_str()), std::to_string(expected[i].emsk)) << i;
    EXPECT_EQ(Key(file, "dtrgedg", ("dteptn" + n).c_str()), std::to_string(expected[i].eptn)) << i;
  }

  // A code the file cannot express repeats the bit before; zeros for bit 0.
  const short other[8] = {9, 4, 8, 0, 0, 0, 0, 0};
  ASSERT_TRUE(WriteLtrsTriggInf(0, dir.path().c_str(), &block, other));
  // Code 9 at bit 0 has no bit before it, so it writes zeros; code 8 at bit 2 repeats bit 1's code
  // 4.
  EXPECT_EQ(Key(file, "dtrglv", "dtlmsk0"), "0");
  EXPECT_EQ(Key(file, "dtrglv", "dtlmsk2"), "1");
  EXPECT_EQ(Key(file, "dtrglv", "dtlptn2"), "1");
}

TEST(TraceParamFileTest, EveryModeButOneUsesTheHistoricalFile) {
  TempDir dir;
  stTraceParam block{};
  block.b[1] = 0x05;
  for (short mode : {0, 2}) {
    ASSERT_TRUE(WriteLtrsTriggInf(mode, dir.path().c_str(), &block, nullptr));
    // Modes 0 and 2 both write HTRS.INI and leave LTRS.INI empty.
    EXPECT_TRUE(platform::Profile::HasKey(dir.file("HTRS.INI"), "para1", "smpltsel")) << mode;
    EXPECT_FALSE(testsupport::ReadFile(dir.file("LTRS.INI")).size()) << mode;
  }
  // PutTrsData writes into the file last read or written.
  ASSERT_TRUE(PutTrsData("para2", "pretrg", 12));
  EXPECT_EQ(Key(dir.file("HTRS.INI"), "para2", "pretrg"), "12");
}

TEST(TraceParamFileTest, UnwritableFolderFails) {
  TempDir dir;
  const std::string missing = dir.file("no/such/folder/");
  stTraceParam block{};
  EXPECT_FALSE(WriteLtrsTriggInf(1, missing.c_str(), &block, nullptr));
  // After the write into the missing folder fails, PutTrsData fails as well.
  EXPECT_FALSE(PutTrsData("para2", "pretrg", 1));
}

}  // namespace
