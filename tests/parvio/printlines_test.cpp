/*
 * Tests the building of print lines from a parameter set and the CSV export of a set. The fixture
 * writes a five-code definition file and loads it with srvPrd_ParaIni_XRd. It then gives F07 a set
 * value and a compare value that both differ from its factory value, so every listing has a
 * changed code to show. The print tests call srvPrd_ParaPrint_Mak with different switches and
 * layouts and check the heading, the counts and the fixed-width lines. The CSV tests compare a
 * written file with a stored expected head and check the failure codes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "paramtestutil.h"
#include "textfile.h"

namespace {

using namespace paramtest;
using testsupport::ReadFile;

// Print blocks are created with new, so the deleter pairs them with delete.
struct BlockDeleter {
  void operator()(stParaPrintBlock* b) const { delete b; }
};
using BlockPtr = std::unique_ptr<stParaPrintBlock, BlockDeleter>;

class PrintLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Def f03 = Code("F03", 0, 37, "1800", "150", "3600");
    f03.title = "Maximum speed";
    Def f07 = Code("F07", 0, 5, "1.80", "0.00", "99.99");
    f07.title = "Acceleration time 1";
    Def h06 = Code("H06", 4, 1, "32767", "0", "600");
    h06.title = "Cooling fan ON/OFF control";
    // H06 has cancel set and a factory value of 32767; SetValueListingFullLayout expects that
    // value to print as 999.
    h06.cancel = 1;
    Def u97 = Code("u97", 250, 1, "2", "0", "5");
    u97.title = "Initial setting variant";
    // u97 and K69 carry write classes 1 and 2, which WriteClassesNeedTheirSwitches shows are
    // listed only when a matching switch is set.
    u97.writeClass = 1;
    Def k69 = Code("K69", 253, 1, "0", "0", "2");
    k69.title = "Model selector";
    k69.writeClass = 2;
    testsupport::WriteFile(dir.file("print.csv"), Definition({f03, f07, h06, u97, k69}));
    // The entries edited below exist only after this load succeeds; the ASSERT stops the test
    // otherwise.
    ASSERT_EQ(srvPrd_ParaIni_XRd(4, set.get(), 1, dir.file("print.csv").c_str()), 0);
    // F07 now differs from its factory 1.80, and the listings mark it with a leading asterisk.
    Entry(*set, "F07").value = 2.5;
    Entry(*set, "F07").compareValue = 1.25;
    std::strcpy(set->comment, "note");
  }
  std::string Line(int i) const { return block->lines[i]; }

  testsupport::TempDir dir;
  SetPtr set = NewSet();
  BlockPtr block{new stParaPrintBlock()};
};

// Layout 0 with no class switches lists F03, F07 and H06. The change from group 0 to group 4
// between F07 and H06 adds one group break, made of three empty lines.
TEST_F(PrintLinesTest, SetValueListingFullLayout) {
  ASSERT_EQ(srvPrd_ParaPrint_Mak(set.get(), block.get(), 0, 0, 0, 0, 80), 0);
  EXPECT_STREQ(block->heading,
               "FNo. Function code Name                                          Set value  Factory Setting");
  EXPECT_EQ(block->entryTotal, 5);
  EXPECT_STREQ(block->title, "note");  // no language module: the label is empty
  ASSERT_EQ(block->lineCount, 6);      // F03, F07, three empty lines, H06
  EXPECT_EQ(block->listedCount, 3);
  EXPECT_EQ(block->groupBreaks, 1);
  // The title is padded to 60 columns, so "Maximum speed" (13 characters) takes 47 spaces and
  // "Acceleration time 1" (19) takes 41. The set value and the factory setting follow,
  // right-aligned.
  EXPECT_EQ(Line(0), " F03 Maximum speed" + std::string(47, ' ') + "     1800             1800");
  EXPECT_EQ(Line(1), "*F07 Acceleration time 1" + std::string(41, ' ') + "     2.50             1.80");
  EXPECT_EQ(Line(2), "");
  EXPECT_EQ(Line(4), "");
  // A factory setting of 32767 with a "not set" marker prints as 999.
  EXPECT_EQ(Line(5).substr(Line(5).size() - 26), "      999              999");
}

TEST_F(PrintLinesTest, WriteClassesNeedTheirSwitches) {
  // A fourth argument of 1 selects the short form with name and value only. With only the first
  // switch, u97 of write class 1 joins the list, but K69 does not.
  ASSERT_EQ(srvPrd_ParaPrint_Mak(set.get(), block.get(), 1, 0, 0, 1, 80), 0);
  EXPECT_EQ(block->listedCount, 4);
  EXPECT_EQ(Line(block->lineCount - 1), "u97          2");
  // With only the second switch, both u97 and K69 are listed.
  ASSERT_EQ(srvPrd_ParaPrint_Mak(set.get(), block.get(), 0, 1, 3, 1, 80), 0);
  EXPECT_EQ(block->listedCount, 5);
  EXPECT_EQ(block->groupBreaks, 0);  // layouts above 2 insert no breaks
  // With no breaks, the five lines are the five listed codes.
  EXPECT_EQ(block->lineCount, 5);
  EXPECT_EQ(Line(4), "K69          0");
  EXPECT_STREQ(block->heading, "FNo. Set value");
}

TEST_F(PrintLinesTest, ComparisonListing) {
  // Layout 2 shows the compare value in place of the factory setting, under the Source and
  // Destination headings.
  ASSERT_EQ(srvPrd_ParaPrint_Mak(set.get(), block.get(), 0, 0, 2, 0, 80), 0);
  EXPECT_STREQ(block->heading,
               "FNo. Function code Name                                              Source   Destination");
  EXPECT_EQ(Line(1), "*F07 Acceleration time 1" + std::string(41, ' ') + "      2.50          1.25");
  ASSERT_EQ(srvPrd_ParaPrint_Mak(set.get(), block.get(), 0, 0, 2, 1, 80), 0);
  EXPECT_STREQ(block->heading, "FNo.     Source Destination");
  EXPECT_EQ(Line(1), "F07        2.50        1.25");
}

// All kParaEntryMax entries are defined and have long titles, so the lines outnumber the block's
// room. Output stops at kPrintLineCount while listedCount still counts every entry, and ownerField
// past the lines keeps its marker.
TEST(PrintLinesLimitTest, LinesStopAtTheBlocksRoom) {
  SetPtr set = NewSet();
  set->entryCount = kParaEntryMax;
  for (int i = 0; i < kParaEntryMax; ++i) {
    stParaEntry& e = set->entries[i];
    std::snprintf(e.name, sizeof e.name, "%c%02d", i % 2 ? 'E' : 'F', i % 100);
    std::memset(e.title, 'T', sizeof e.title - 1);
    e.defined = 1;
    e.attribute = 1;
  }
  BlockPtr block{new stParaPrintBlock()};
  block->ownerField = 0x5A5A5A5A;
  ASSERT_EQ(srvPrd_ParaPrint_Mak(set.get(), block.get(), 0, 0, 0, 0, 80), 0);
  EXPECT_EQ(block->lineCount, kPrintLineCount);
  EXPECT_EQ(block->listedCount, kParaEntryMax);
  EXPECT_EQ(block->ownerField, 0x5A5A5A5A);
}

TEST(CsvExportTest, SampleSetMatchesTheExpectedFile) {
  testsupport::TestRegistry registry;  // the English module's CSV texts
  testsupport::TempDir dir;
  SetPtr set = NewSet();
  ASSERT_EQ(srvPrd_ParaIni_XRd(4, set.get(), 1, SampleDefinition().c_str()), 0);
  // Selects variant 2 before F07 is changed to 2.5; srvPrd_Para_Dat_Chg takes the one-based index
  // that srvPrd_Func_Get returns.
  ASSERT_EQ(srvPrd_Para_ChangeInitSet(set.get(), 2, 0), 0);
  ASSERT_EQ(srvPrd_Para_Dat_Chg(set.get(), srvPrd_Func_Get(set.get(), "F07"), 2.5), 0);
  std::string path = dir.file("sample.csv");
  ASSERT_EQ(srvPrd_ParaCsvType_Wt(path.c_str(), set.get(), 0, 0), 0);
  std::string text = ReadFile(path);
  std::string expected = ReadFile(testsupport::SourceFolder() + "tests/parvio/data/sample_export_head.csv");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(text.substr(0, expected.size()), expected);
  // No blank lines; every listed code on one line; no u or K codes without the switches.
  EXPECT_EQ(text.find("\r\n\r\n"), std::string::npos);
  // The expected count works out to 1 + 114 - 4 - 6 - 1 = 104 lines.
  auto lines = platform::SplitLines(text);
  EXPECT_EQ(lines.size(), 1u + 114u - 4u - 6u - 1u);  // heading, codes less u96-u99, K21-K71 and n00
  EXPECT_EQ(text.find("\r\nu9"), std::string::npos);
  // A last argument of 1 adds the u codes, so u97 appears with its title and its two values.
  ASSERT_EQ(srvPrd_ParaCsvType_Wt(path.c_str(), set.get(), 0, 1), 0);
  EXPECT_NE(ReadFile(path).find("\r\nu97,Initial setting variant,2,2\r\n"), std::string::npos);
}

TEST(CsvExportTest, Failures) {
  SetPtr set = NewSet();
  // A null or empty path returns -1, and a path into a folder that does not exist returns -3.
  EXPECT_EQ(srvPrd_ParaCsvType_Wt(nullptr, set.get(), 0, 0), -1);
  EXPECT_EQ(srvPrd_ParaCsvType_Wt("", set.get(), 0, 0), -1);
  testsupport::TempDir dir;
  EXPECT_EQ(srvPrd_ParaCsvType_Wt(dir.file("no/such/folder.csv").c_str(), set.get(), 0, 0), -3);
}

}  // namespace
