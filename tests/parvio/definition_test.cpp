/*
 * Tests srvPrd_ParaIni_XRd, which builds a parameter set from a definition file. The first tests
 * read the installed sample definition, and the rest read small files built with Definition() and
 * Code() and written into a temporary folder. Each test starts from a fresh set from NewSet. A
 * test that checks groups points set->groupTable at a local GroupTable before the read, and the
 * read fills that table from FNC_PARM.INI. The checks cover the counts on line one, records that
 * span lines, the owner fields kept across a read, the -3 failures, the column chosen by the
 * registry's country, cut texts and the conversion of cancel flags.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "paramtestutil.h"
#include "registry.h"

namespace {

// Fields of the packed records are compared as copies (+field): the
// comparisons take references, and one to a misaligned field is undefined.

using namespace paramtest;
using testsupport::TempDir;
using testsupport::WriteFile;

// The sample gives 114 entries. The expectations pin the header values and the fields of some
// typical codes, so any change to the installed sample file fails here.
TEST(SampleDefinitionTest, BuildsTheSampleDriveEntries) {
  SetPtr set = NewSet();
  GroupTable groups;
  // The table must be attached before the read so that the group records can be checked at the end
  // of the test.
  set->groupTable = groups.data();
  // The first argument comes back as setType (4 here). The third argument, 1, keeps the cancel
  // flags; 0 clears them, as the record test shows.
  ASSERT_EQ(srvPrd_ParaIni_XRd(4, set.get(), 1, SampleDefinition().c_str()), 0);
  EXPECT_EQ(+set->entryCount, 114);
  EXPECT_EQ(+set->defineValue2, 1);
  EXPECT_EQ(+set->defineValue3, 3);
  EXPECT_EQ(+set->setType, 4);
  EXPECT_EQ(+set->fixed35, 35);
  EXPECT_EQ(std::string(set->definitionPath), SampleDefinition());
  EXPECT_STREQ(set->headings[4], "Title (81)");
  EXPECT_EQ(+set->columnFlags[0], 1);

  // The setup codes lead, in the order of the setup list.
  EXPECT_STREQ(set->entries[0].name, "C21");
  // Entries hold their 1-based line in lineNo, so F03 at index 1 has lineNo 2.
  EXPECT_STREQ(set->entries[1].name, "F03");
  EXPECT_STREQ(set->entries[2].name, "P01");

  const stParaEntry& f03 = Entry(*set, "F03");
  EXPECT_EQ(+f03.lineNo, 2);
  EXPECT_EQ(+f03.groupNo, 0);
  EXPECT_EQ(+f03.codeNo, 3);
  EXPECT_STREQ(f03.title, "Maximum speed");
  EXPECT_EQ(+f03.attribute, 1);
  EXPECT_DOUBLE_EQ(f03.value, 1500.0);
  EXPECT_DOUBLE_EQ(f03.minValue, 150.0);
  EXPECT_DOUBLE_EQ(f03.maxValue, 3600.0);
  EXPECT_STREQ(f03.unit, "r/min");
  EXPECT_EQ(f03.runLock, 1);
  EXPECT_EQ(f03.defined, 1);
  // The read also copies F03's value into a field of the set itself.
  EXPECT_DOUBLE_EQ(set->f03Value, 1500.0);
  EXPECT_EQ(+Entry(*set, "C11").attribute, 37);
  EXPECT_DOUBLE_EQ(Entry(*set, "C11").resolution, 0.01);

  // The first record's long text spans five lines.
  const stParaEntry& c21 = Entry(*set, "C21");
  EXPECT_STREQ(c21.longText, "Unit of the speed codes.\n0: r/min\n1: m/min\n2: Hz\nChanging it converts every speed code.");

  // "Not set" cancel flags, the u98 scale and the variants.
  EXPECT_EQ(Entry(*set, "H06").cancelFlags, 0x81);
  EXPECT_DOUBLE_EQ(set->u98Value, 16.0);
  EXPECT_DOUBLE_EQ(Entry(*set, "P02").resolution, 0.1);
  // P02's display word differs from the one H05 gets in the record test only by the signed bit.
  EXPECT_EQ(+Entry(*set, "P02").displayWord, kDisplayValid | kDisplaySigned | (1 << 8));
  EXPECT_DOUBLE_EQ(Entry(*set, "L31").variantDefaults[3], 90.0);
  EXPECT_EQ(Entry(*set, "F05").voltageClass, 1);
  EXPECT_EQ(Entry(*set, "P03").voltageClass, 2);
  EXPECT_EQ(Entry(*set, "u96").hexType, 1);
  EXPECT_EQ(+Entry(*set, "u96").writeClass, 1);
  EXPECT_EQ(+Entry(*set, "K69").writeClass, 2);
  EXPECT_EQ(Entry(*set, "y21").shown, 0);

  // The group table of "FNC_PARM.INI".
  EXPECT_EQ(groups.records[0].first, 1);
  EXPECT_STREQ(groups.records[0].name, "Function code lists");
  EXPECT_EQ(groups.records[1].first, -1);
}

// For every sample entry: the group from the first letter of the name matches groupNo, lines run
// from 1 in order, the texts are not empty, min is not above max, and each variant default lies
// inside the range.
TEST(SampleDefinitionTest, EveryCodeIsSelfConsistent) {
  SetPtr set = NewSet();
  ASSERT_EQ(srvPrd_ParaIni_XRd(4, set.get(), 1, SampleDefinition().c_str()), 0);
  for (int i = 0; i < set->entryCount; ++i) {
    const stParaEntry& e = set->entries[i];
    SCOPED_TRACE(e.name);
    BYTE group = 0;
    EXPECT_EQ(srvPrd_getAdrH(e.name[0], &group), 0);
    EXPECT_EQ(group, +e.groupNo);
    EXPECT_EQ(+e.lineNo, i + 1);
    // srvPrd_Func_Get returns the first matching 1-based line, so a repeated name would give the
    // earlier line and fail for the later entry.
    EXPECT_EQ(srvPrd_Func_Get(set.get(), e.name), i + 1) << "names are unique";
    EXPECT_NE(e.title[0], '\0');
    EXPECT_NE(e.longText[0], '\0');
    EXPECT_LE(+e.minValue, +e.maxValue);
    // A default outside the range is allowed only if it equals kValueNotSet and bit 0x01 of the
    // cancel flags is set. The conversion sets that bit for inputs 1, 2 and 3.
    for (int k = 0; k < kParaVariantCount; ++k)
      if (const double v = e.variantDefaults[k]; !(e.cancelFlags & 0x01) || v != kValueNotSet) {
        EXPECT_GE(v, +e.minValue);
        EXPECT_LE(v, +e.maxValue);
      }
  }
}

// Write always uses the same file name, so each call overwrites the last file and returns the same
// path.
class DefinitionFileTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& text) {
    std::string path = dir.file("fnc_test.csv");
    WriteFile(path, text);
    return path;
  }
  TempDir dir;
  SetPtr set = NewSet();
};

// In "0x10,0X2," the count and the second value are read as hex with either case of prefix (16 and
// 2), and the empty third field gives 0.
TEST_F(DefinitionFileTest, LineOneCountsAndValues) {
  std::vector<Def> defs;
  for (int i = 0; i < 16; ++i) defs.push_back(Code("F" + std::to_string(10 + i), 0, 1, "1"));
  EXPECT_EQ(srvPrd_ParaIni_XRd(0, set.get(), 0, Write(Definition(defs, "0x10,0X2,")).c_str()), 0);
  EXPECT_EQ(+set->entryCount, 16);
  EXPECT_EQ(+set->defineValue2, 2);
  EXPECT_EQ(+set->defineValue3, 0);
  // After the empty second field, the 7 does not reach defineValue3: both values read as 0.
  EXPECT_EQ(srvPrd_ParaIni_XRd(0, set.get(), 0, Write(Definition(defs, "16,,7")).c_str()), 0);
  EXPECT_EQ(+set->defineValue2, 0);
  EXPECT_EQ(+set->defineValue3, 0);
  // A count beyond the records ends at the end of the file with what was read.
  EXPECT_EQ(srvPrd_ParaIni_XRd(0, set.get(), 0, Write(Definition(defs, "40")).c_str()), 0);
  EXPECT_EQ(+set->entryCount, 16);
  // A count beyond the set's room is cut to it.
  EXPECT_EQ(srvPrd_ParaIni_XRd(0, set.get(), 0, Write(Definition(defs, "99999")).c_str()), 0);
  EXPECT_EQ(+set->entryCount, 16);
}

// The name "H5" is stored as "H05", and codeNo 5 is taken from its digits.
TEST_F(DefinitionFileTest, RecordsSpanLinesAndNamesGetTwoDigits) {
  Def h5 = Code("H5", 4, 3, "2.5", "0.0", "10.0");
  h5.text = "first line\r\nsecond line\r\nthird line";
  Def untitled = Code("F07", 0, 5, "1.00");
  untitled.titleFields = ",,,Text,Text";  // no title in either column
  Def notSet = Code("H06", 4, 1, "32767");
  notSet.cancel = 1;
  Def tooBig = Code("F99", 0, 1, "1");
  tooBig.cancel = 7;
  tooBig.writeClass = 0xFE;
  ASSERT_EQ(srvPrd_ParaIni_XRd(4, set.get(), 1, Write(Definition({h5, untitled, notSet, tooBig})).c_str()), 0);
  ASSERT_EQ(+set->entryCount, 4);
  const stParaEntry& h05 = set->entries[0];
  EXPECT_STREQ(h05.name, "H05");
  EXPECT_EQ(+h05.codeNo, 5);
  // Each CR LF inside a record's text becomes a single '\n'.
  EXPECT_STREQ(h05.longText, "first line\nsecond line\nthird line");
  EXPECT_DOUBLE_EQ(h05.value, 2.5);
  EXPECT_DOUBLE_EQ(h05.resolution, 0.1);
  EXPECT_EQ(+h05.displayWord, kDisplayValid | (1 << 8));
  // Without a title the code is neither valid nor shown.
  EXPECT_EQ(+set->entries[1].displayWord, 0);
  EXPECT_EQ(set->entries[1].shown, 0);
  EXPECT_EQ(set->entries[2].cancelFlags, 0x81);
  EXPECT_EQ(set->entries[3].cancelFlags, 0);  // values above 3 become 0
  // 0xFE is stored in a signed byte and reads back as -2.
  EXPECT_EQ(+set->entries[3].writeClass, -2);
  // Flag 0 clears the cancel flags.
  ASSERT_EQ(srvPrd_ParaIni_XRd(4, set.get(), 0, Write(Definition({h5, untitled, notSet})).c_str()), 0);
  EXPECT_EQ(set->entries[2].cancelFlags, 0);
  // groupRunCount counts runs of neighbouring entries with the same letter, not distinct letters.
  // H05, F07, H06 give 3, where distinct letters would give 2.
  EXPECT_EQ(+set->groupRunCount, 3);  // H, F, H
}

// Before the read the set gets owner pointers, a stale run count and stale data. The read must
// keep the three pointers, recount the runs and clear the rest.
TEST_F(DefinitionFileTest, KeepsOwnerFieldsAndClearsTheRest) {
  GroupTable groups;
  BYTE work[16];
  set->groupTable = groups.data();
  set->ownerValue = work;
  set->groupRunCount = 77;
  set->workBuffer = work;
  set->noWrite = 1;
  std::strcpy(set->name, "old");
  std::strcpy(set->comment, "old comment");
  set->entries[5].value = 3;
  std::string path = Write(Definition({Code("F03", 0, 37, "1800", "150", "3600")}));
  ASSERT_EQ(srvPrd_ParaIni_XRd(4, set.get(), 1, path.c_str()), 0);
  EXPECT_EQ(+set->groupTable, groups.data());
  EXPECT_EQ(+set->ownerValue, work);
  EXPECT_EQ(+set->workBuffer, work);
  EXPECT_EQ(+set->groupRunCount, 1);  // recounted by the read
  EXPECT_EQ(+set->noWrite, 0);
  EXPECT_STREQ(set->name, "");
  EXPECT_STREQ(set->comment, "");
  EXPECT_EQ(+set->entries[5].value, 0);
  // The path argument may be the set's own kept path, which the read clears.
  std::strcpy(set->definitionFilePath, path.c_str());
  // The call returns 0 and the kept path still equals the file, so the reader takes its argument
  // before it clears definitionFilePath.
  EXPECT_EQ(srvPrd_ParaIni_XRd(4, set.get(), 1, set->definitionFilePath), 0);
  EXPECT_EQ(std::string(set->definitionPath), path);
}

// The missing file gives -3 before anything in the set is cleared, so the old name and count
// remain.
TEST_F(DefinitionFileTest, MissingFileLeavesTheSetUntouched) {
  std::strcpy(set->name, "keep");
  set->entryCount = 3;
  EXPECT_EQ(srvPrd_ParaIni_XRd(4, set.get(), 1, dir.file("none.csv").c_str()), -3);
  EXPECT_STREQ(set->name, "keep");
  EXPECT_EQ(+set->entryCount, 3);
}

// ProgramFolderCopy gives a program folder whose FNC_PARM.INI can be deleted. The entries are
// still built (count 1), and only the result reports -3.
TEST_F(DefinitionFileTest, MissingGroupFileGivesMinusThreeAfterBuilding) {
  testsupport::ProgramFolderCopy program;
  std::remove(program.file("FNC_PARM.INI").c_str());
  GroupTable groups;
  set->groupTable = groups.data();
  EXPECT_EQ(srvPrd_ParaIni_XRd(4, set.get(), 1, Write(Definition({Code("F03", 0, 1, "5")})).c_str()), -3);
  EXPECT_EQ(+set->entryCount, 1);
}

// With Country 81 in the registry, fields 5 and 7 give the title and text, and fields 6 and 8 are
// passed over.
TEST_F(DefinitionFileTest, CountryEightyOneReadsTheFirstColumns) {
  std::string text = "1\r\n1\r\nh\r\n1,F,3,0,Title81,TitleOther,Text81,TextOther,,1,0,0,1,0,0,100,0,-,0,0,0,0,5,5,5,5,5,5,@\r\n";
  std::string path = Write(text);
  {
    testsupport::TestRegistry registry;
    platform::Registry::WriteNumber(platform::kProgramKey, "Country", 81);
    ASSERT_EQ(srvPrd_ParaIni_XRd(4, set.get(), 1, path.c_str()), 0);
    EXPECT_EQ(+set->country, 81);
    EXPECT_STREQ(set->entries[0].title, "Title81");
    EXPECT_STREQ(set->entries[0].longText, "Text81");
    // The empty field after the texts is skipped: shown comes from the next one.
    EXPECT_EQ(set->entries[0].shown, 1);
    EXPECT_DOUBLE_EQ(set->entries[0].value, 5);
  }
  // Another country takes the second columns; an empty field 6 moves the rest.
  std::string shifted = "1\r\n1\r\nh\r\n1,F,3,0,Title81,,TitleOther,Text81,TextOther,1,0,0,1,0,0,100,0,-,0,0,0,0,5,5,5,5,5,5,@\r\n";
  // The registry left with its scope, so this read takes the second title and text. maxValue 100
  // shows that the numeric fields still line up after the empty field 6.
  ASSERT_EQ(srvPrd_ParaIni_XRd(4, set.get(), 1, Write(shifted).c_str()), 0);
  EXPECT_STREQ(set->entries[0].title, "TitleOther");
  EXPECT_STREQ(set->entries[0].longText, "TextOther");
  EXPECT_EQ(set->entries[0].shown, 1);
  EXPECT_DOUBLE_EQ(set->entries[0].maxValue, 100);
}

// Each oversize field must be cut inside its own buffer. The lengths pin the limit of title, long
// text and unit.
TEST_F(DefinitionFileTest, OverlongTextsAreCutToTheirFields) {
  Def d = Code("F03", 0, 1, "1");
  d.title = std::string(300, 't');
  d.text = std::string(3000, 'x');
  d.unit = std::string(60, 'u');
  ASSERT_EQ(srvPrd_ParaIni_XRd(4, set.get(), 1, Write(Definition({d})).c_str()), 0);
  EXPECT_EQ(std::strlen(set->entries[0].title), 99u);
  EXPECT_EQ(std::strlen(set->entries[0].longText), 2499u);
  EXPECT_EQ(std::strlen(set->entries[0].unit), 25u);
}

// For inputs 1 to 3, bit 0x01 is set, bit 0x02 follows input bit 2 and bit 0x80 follows input bit
// 1: 1→0x81, 2→0x03, 3→0x83. An already converted 129 stays 129.
TEST(CancelFlagTest, Conversion) {
  EXPECT_EQ(srvPrd_Para_CancelFlgConvert(1), 129);
  EXPECT_EQ(srvPrd_Para_CancelFlgConvert(2), 3);
  EXPECT_EQ(srvPrd_Para_CancelFlgConvert(3), 131);
  EXPECT_EQ(srvPrd_Para_CancelFlgConvert(0), 0);
  EXPECT_EQ(srvPrd_Para_CancelFlgConvert(129), 129);
}

}  // namespace
