#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>
#include <algorithm>

#include "damagedfiles.h"
#include "oldlayout.h"
#include "paramtestutil.h"
#include <filesystem>

#include "paths.h"

namespace {

// Fields of the packed records are compared as copies (+field): the
// comparisons take references, and one to a misaligned field is undefined.

using namespace paramtest;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

class ParameterFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set->groupTable = groups.data();
    ASSERT_EQ(srvPrd_ParaIni_XRd(4, set.get(), 1, SampleDefinition().c_str()), 0);
  }
  TempDir dir;
  GroupTable groups;
  SetPtr set = NewSet();
};

// A file read into a new set with the given group table; no code of it told.
SetPtr ReadQuietly(const std::string& path, GroupTable& groups) {
  SetPtr back = NewSet();
  back->groupTable = groups.data();
  EXPECT_EQ(srvPrd_Para_Rd(path.c_str(), 0, back.get(), 0), 0) << path;
  char names[200] = "";
  EXPECT_EQ(ParaFileOddValues(names, sizeof names), 0) << names;
  return back;
}

void ExpectSameEntry(const stParaEntry& a, const stParaEntry& b) {
  SCOPED_TRACE(a.name);
  EXPECT_STREQ(a.name, b.name);
  EXPECT_EQ(+a.lineNo, +b.lineNo);
  EXPECT_EQ(+a.groupNo, +b.groupNo);
  EXPECT_EQ(+a.codeNo, +b.codeNo);
  EXPECT_STREQ(a.title, b.title);
  EXPECT_STREQ(a.longText, b.longText);
  EXPECT_EQ(+a.displayWord, +b.displayWord);
  EXPECT_EQ(+a.attribute, +b.attribute);
  EXPECT_EQ(a.hexType, b.hexType);
  EXPECT_DOUBLE_EQ(a.value, b.value);
  EXPECT_DOUBLE_EQ(a.factoryDefault, b.factoryDefault);
  EXPECT_DOUBLE_EQ(a.maxValue, b.maxValue);
  EXPECT_DOUBLE_EQ(a.minValue, b.minValue);
  EXPECT_DOUBLE_EQ(a.resolution, b.resolution);
  EXPECT_EQ(+a.status, +b.status);
  EXPECT_EQ(+a.changed, +b.changed);
  EXPECT_EQ(a.shown, b.shown);
  EXPECT_EQ(a.runLock, b.runLock);
  EXPECT_EQ(a.protect, b.protect);
  EXPECT_STREQ(a.unit, b.unit);
  EXPECT_EQ(a.cancelFlags, b.cancelFlags);
  EXPECT_EQ(a.voltageClass, b.voltageClass);
  EXPECT_EQ(+a.writeClass, +b.writeClass);
  EXPECT_EQ(a.defined, b.defined);
  for (int v = 0; v < kParaVariantCount; ++v) EXPECT_DOUBLE_EQ(a.variantDefaults[v], b.variantDefaults[v]);
}

TEST_F(ParameterFileTest, WriteThenReadKeepsEveryEntry) {
  std::strcpy(set->name, "SIM");
  std::strcpy(set->stamp, "2024/05/06 - 13:14:15");
  set->typeWord = 0xE;
  set->voltageCode = 4;
  set->capacityCode = 16;
  Entry(*set, "F07").value = 2.37;
  Entry(*set, "F07").changed = 1;
  Entry(*set, "F07").status = -74;
  Entry(*set, "C11").value = 1750;
  Entry(*set, "H06").value = kValueNotSet;
  Entry(*set, "S01").value = -1200;
  std::strcpy(set->comment, "first line\r\nsecond line");
  groups.records[1] = {0, 7, "List 1"};
  groups.records[2].first = -1;

  std::string path = dir.file("drive.FNC2");
  ASSERT_EQ(srvPrd_Para_Wt(path.c_str(), set.get()), 0);
  EXPECT_EQ(+set->progressTotal, +set->entryCount);
  EXPECT_EQ(+set->progressDone, +set->entryCount);

  SetPtr back = NewSet();
  GroupTable backGroups;
  back->groupTable = backGroups.data();
  ASSERT_EQ(srvPrd_Para_Rd(path.c_str(), 0, back.get(), 0), 0);
  EXPECT_STREQ(back->name, "SIM");
  EXPECT_STREQ(back->stamp, "2024/05/06 - 13:14:15");
  EXPECT_EQ(back->typeWord, 0xE);
  EXPECT_EQ(back->voltageCode, 4);
  EXPECT_EQ(back->capacityCode, 16);
  EXPECT_STREQ(back->definitionFileName, "fnc_vx3t_1203a.csv");
  EXPECT_EQ(+back->setType, 4);
  EXPECT_STREQ(back->comment, "first line\r\nsecond line");
  ASSERT_EQ(+back->entryCount, +set->entryCount);
  for (int i = 0; i < set->entryCount; ++i) {
    ExpectSameEntry(back->entries[i], set->entries[i]);
    EXPECT_DOUBLE_EQ(back->entries[i].referenceValue, set->entries[i].value);
  }
  EXPECT_EQ(backGroups.records[0].first, 1);
  EXPECT_EQ(backGroups.records[1].second, 7);
  EXPECT_STREQ(backGroups.records[1].name, "List 1");
  EXPECT_EQ(backGroups.records[2].first, -1);
}

TEST_F(ParameterFileTest, LayoutOfTheWrittenFile) {
  std::strcpy(set->name, "1");
  std::strcpy(set->stamp, "stamp");
  set->typeWord = 0x4012;
  set->voltageCode = 4;
  set->capacityCode = 16;
  set->groupTable = nullptr;
  std::strcpy(set->comment, "a\r\nb");
  Entry(*set, "P07").minValue = -1;  // a negative value inside its limits
  Entry(*set, "P07").value = -0.05;
  std::string path = dir.file("layout.fnc2");
  ASSERT_EQ(srvPrd_Para_Wt(path.c_str(), set.get()), 0);
  std::string text = ReadFile(path);
  EXPECT_EQ(text.rfind("INVERTER,RAVO, 1,stamp,4012,0004,0010,fnc_vx3t_1203a.csv\r\n", 0), 0u);
  EXPECT_NE(text.find("\r\nC21,    2,  21,       0,       0,       2,       0,       1, 0, 0, 1, 1, 0,      -,    0,   1\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("\r\nF07,    0,   7,    1.80,    1.80,   99.99,    0.00,    0.01, 0, 0, 1, 0, 0,      s,    0,   5\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("\r\nP07,    3,   7,   -0.05,"), std::string::npos);
  // A hexadecimal code is written as a plain integer.
  EXPECT_NE(text.find("\r\nu96,  250,  96,   57396,"), std::string::npos);
  // No group block without a table; the comment ends the file without a line break.
  EXPECT_EQ(text.find("[GRP_START]"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 15), "[FNC_END]\r\na\r\nb");
}

TEST_F(ParameterFileTest, ReadingWithoutATableSkipsTheGroupBlock) {
  std::strcpy(set->comment, "note");
  std::string path = dir.file("groups.FNC2");
  ASSERT_EQ(srvPrd_Para_Wt(path.c_str(), set.get()), 0);
  SetPtr back = NewSet();
  ASSERT_EQ(srvPrd_Para_Rd(path.c_str(), 0, back.get(), 0), 0);
  EXPECT_STREQ(back->comment, "note");
}

TEST_F(ParameterFileTest, UnknownCodesBecomeFunctionEntries) {
  std::string path = dir.file("unknown.FNC2");
  ASSERT_EQ(srvPrd_Para_Wt(path.c_str(), set.get()), 0);
  std::string text = ReadFile(path);
  size_t end = text.find("[FNC_END]");
  text.insert(end, "A07,    5,   7,     12,      0,     99,      0,      1, 0, 1, 1, 0, 0,      -,    0,   1\r\n");
  WriteFile(path, text);
  SetPtr back = NewSet();
  ASSERT_EQ(srvPrd_Para_Rd(path.c_str(), 0, back.get(), 0), 0);
  ASSERT_EQ(+back->entryCount, set->entryCount + 1);
  const stParaEntry& a07 = back->entries[set->entryCount];
  EXPECT_STREQ(a07.name, "A07");
  EXPECT_STREQ(a07.title, "Function");
  EXPECT_EQ(+a07.lineNo, set->entryCount + 1);
  EXPECT_EQ(+a07.groupNo, 5);
  EXPECT_DOUBLE_EQ(a07.value, 12);
  EXPECT_EQ(+a07.changed, 1);
  EXPECT_EQ(a07.defined, 0);
}

TEST_F(ParameterFileTest, ASetOfAnotherKindIsWrittenWithETCAndOpensAsType0) {
  set->setType = 0;
  Entry(*set, "F07").value = 2.37;
  const std::string path = dir.file("other.FNC2");
  ASSERT_EQ(srvPrd_Para_Wt(path.c_str(), set.get()), 0);
  ASSERT_EQ(ReadFile(path).rfind("INVERTER,ETC,", 0), 0u);
  // The check still calls the header foreign, but names the definition.
  int kind = -1, type = -1;
  char name[300], definition[MAX_PATH] = "";
  EXPECT_EQ(srvPrd_File_Chk(path.c_str(), &kind, &type, name, definition), -5);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(std::string(definition), SampleDefinition());

  SetPtr back = NewSet();
  ASSERT_EQ(srvPrd_Para_Rd(path.c_str(), 4, back.get(), 0), 0);
  EXPECT_EQ(+back->setType, 0);
  ASSERT_EQ(+back->entryCount, +set->entryCount);
  EXPECT_DOUBLE_EQ(Entry(*back, "F07").value, 2.37);
}

TEST_F(ParameterFileTest, PathsAndFailures) {
  // No path at all: nothing is created.
  EXPECT_EQ(srvPrd_Para_Wt(nullptr, set.get()), -7);
  EXPECT_EQ(srvPrd_Para_Wt("", set.get()), -7);
  // The set's own path serves when none is given.
  std::string path = dir.file("own.FNC2");
  std::strcpy(set->path, path.c_str());
  EXPECT_EQ(srvPrd_Para_Wt("", set.get()), 0);
  EXPECT_TRUE(platform::FileExists(path));
  EXPECT_EQ(srvPrd_Para_Wt(dir.file("missing/x.FNC2").c_str(), set.get()), -24);

  char out[MAX_PATH];
  EXPECT_EQ(srvPrd_Para_Ctl_Inf_Rd(set.get(), out), 0);
  EXPECT_STREQ(out, "own.FNC2");
  std::strcpy(set->path, "C:\\data\\x.FNC2");
  srvPrd_Para_Ctl_Inf_Rd(set.get(), out);
  EXPECT_STREQ(out, "x.FNC2");
  set->path[0] = '\0';
  srvPrd_Para_Ctl_Inf_Rd(set.get(), out);
  EXPECT_STREQ(out, "");

  // Reading: missing file, foreign file, missing definition.
  EXPECT_EQ(srvPrd_Para_Rd(dir.file("none.FNC2").c_str(), 0, set.get(), 0), -3);
  WriteFile(dir.file("foreign.FNC2"), "SOMETHING,RAVO\r\n");
  EXPECT_EQ(srvPrd_Para_Rd(dir.file("foreign.FNC2").c_str(), 0, set.get(), 0), -5);
  WriteFile(dir.file("nodef.FNC2"), "INVERTER,RAVO, 1,s,0,0,0,fnc_missing.csv\r\n");
  EXPECT_EQ(srvPrd_Para_Rd(dir.file("nodef.FNC2").c_str(), 0, set.get(), 0), -3);
  // A definition name may not lead out of the program folder.
  char setName[300];
  int k = 0, type = 0;
  char definition[MAX_PATH];
  WriteFile(dir.file("escape.FNC2"), "INVERTER,RAVO, 1,s,0,0,0,../../etc/fnc_vx3t_1203a.csv\r\n");
  EXPECT_EQ(srvPrd_File_Chk(dir.file("escape.FNC2").c_str(), &k, &type, setName, definition), 0);
  EXPECT_EQ(std::string(definition), SampleDefinition());
  // An empty file passes the file check, then names no definition that
  // exists; asked whether it is whole, it holds no parameter header.
  for (const char* name : {"empty.FNC2", "empty.FNC"}) {
    SCOPED_TRACE(name);
    WriteFile(dir.file(name), "");
    EXPECT_EQ(srvPrd_Para_Rd(dir.file(name).c_str(), 0, set.get(), 0), -3);
    EXPECT_EQ(ParaFileComplete(dir.file(name).c_str()), -5);
  }
  WriteFile(dir.file("x.SET"), "INVERTER,RAVO\r\n");
  EXPECT_EQ(srvPrd_Para_Rd(dir.file("x.SET").c_str(), 0, set.get(), 0), -5);
}

TEST_F(ParameterFileTest, StoppedSaveKeepsTheOldFile) {
  std::string path = dir.file("keep.FNC2");
  WriteFile(path, "old contents");
  set->abortCode = -31;
  EXPECT_EQ(srvPrd_Para_Wt(path.c_str(), set.get()), -31);
  EXPECT_EQ(+set->progressDone, 1);
  EXPECT_EQ(ReadFile(path), "old contents");
  int files = 0;
  for (const auto& item : std::filesystem::directory_iterator(dir.path())) files += item.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);  // no temporary file stays behind
}

TEST_F(ParameterFileTest, ASaveRemovesTheTemporaryOfAKilledSave) {
  std::string path = dir.file("lift.FNC2");
  const std::string killed = path + ".tmp" + std::to_string(testsupport::EndedProcessId()) + "_4";
  WriteFile(killed, "INVERTER,RAVO, half a file");
  ASSERT_EQ(srvPrd_Para_Wt(path.c_str(), set.get()), 0);
  int files = 0;
  for (const auto& item : std::filesystem::directory_iterator(dir.path())) files += item.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);
  EXPECT_FALSE(std::filesystem::exists(killed));
}

// A save over a private file reached through a link writes the file, keeps
// it private and leaves the link a link.
TEST_F(ParameterFileTest, ASaveKeepsTheFilesModeAndLinks) {
  namespace fs = std::filesystem;
  const std::string real = dir.file("real.FNC2");
  const std::string link = dir.file("link.FNC2");
  WriteFile(real, "old contents");
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("real.FNC2", link);
  ASSERT_EQ(srvPrd_Para_Wt(link.c_str(), set.get()), 0);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ParaFileComplete(real.c_str()), 1);
}

TEST_F(ParameterFileTest, UseKeptRebuildsFromTheKeptDefinition) {
  Entry(*set, "F07").value = 9;
  EXPECT_EQ(srvPrd_Para_Rd(nullptr, 4, set.get(), 1), 0);
  EXPECT_DOUBLE_EQ(Entry(*set, "F07").value, 1.8);
  std::strcpy(set->definitionFilePath, dir.file("gone.csv").c_str());
  EXPECT_EQ(srvPrd_Para_Rd(nullptr, 4, set.get(), 1), -3);
}

TEST_F(ParameterFileTest, CommentStore) {
  std::string text(2047, 'c');
  EXPECT_EQ(srvPrd_Para_FileCmt_Wt(set.get(), text.c_str()), 0);
  char out[kParaCommentChars];
  EXPECT_EQ(srvPrd_Para_FileCmt_Rd(set.get(), out), 0);
  EXPECT_EQ(std::string(out), text);
  std::string tooLong(2048, 'd');
  EXPECT_EQ(srvPrd_Para_FileCmt_Wt(set.get(), tooLong.c_str()), -1);
  EXPECT_EQ(std::string(set->comment), text);
}

TEST_F(ParameterFileTest, OldLayoutIsReadInDefinitionOrder) {
  std::string path = dir.file("old.FNC");
  std::string text = "INVERTER,RAVO,OLD,2001/01/01 - 10:00";
  for (int i = 5; i <= 21; ++i) text += ",x";
  text += ",E034,0004,0010,fnc_vx3t_1203a.csv\r\nheading\r\n";
  for (int i = 0; i < set->entryCount; ++i) {
    const stParaEntry& e = set->entries[i];
    double value = std::strcmp(e.name, "F07") == 0 ? 3.25 : std::strcmp(e.name, "u97") == 0 ? 3 : e.value;
    char line[200];
    std::snprintf(line, sizeof line, "%s, %g, %g, %g, %g, 0, %d, 0, 1, 0, 0, %s, 0\r\n", e.name, value,
                  e.factoryDefault, e.maxValue, e.minValue, std::strcmp(e.name, "F07") == 0 ? 1 : 0, e.unit);
    text += line;
  }
  text += "[GRP_START]\r\n0,5,List 2\r\n[GRP_END]\r\nold note";
  WriteFile(path, text);
  SetPtr back = NewSet();
  GroupTable backGroups;
  back->groupTable = backGroups.data();
  ASSERT_EQ(srvPrd_Para_Rd(path.c_str(), 0, back.get(), 0), 0);
  EXPECT_STREQ(back->name, "OLD");
  EXPECT_EQ(back->typeWord, 0xE034);
  EXPECT_EQ(+back->entryCount, +set->entryCount);
  EXPECT_DOUBLE_EQ(Entry(*back, "F07").value, 3.25);
  const int32_t variant = back->u97Value;  // the factory-setting variant follows the file's u97
  EXPECT_EQ(variant, 3);
  EXPECT_EQ(+Entry(*back, "F07").changed, 1);
  EXPECT_EQ(Entry(*back, "H43").protect, 1);
  EXPECT_EQ(Entry(*back, "F03").protect, 0);
  EXPECT_STREQ(Entry(*back, "F03").unit, "r/min");
  EXPECT_EQ(backGroups.records[0].second, 5);
  EXPECT_STREQ(back->comment, "old note");
}

TEST_F(ParameterFileTest, SampleParameterFileAgreesWithTheDefinition) {
  SetPtr sample = NewSet();
  std::string path = testsupport::InstalledProgramFolder() + "samples/SampleDrive.FNC2";
  ASSERT_EQ(srvPrd_Para_Rd(path.c_str(), 0, sample.get(), 0), 0);
  EXPECT_EQ(+sample->entryCount, +set->entryCount);
  for (int i = 0; i < sample->entryCount; ++i) {
    const stParaEntry& e = sample->entries[i];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(e.defined, 1);
    if (!(e.cancelFlags & 1) || e.value != kValueNotSet) {
      EXPECT_GE(+e.value, +e.minValue);
      EXPECT_LE(+e.value, +e.maxValue);
    }
  }
  EXPECT_EQ(sample->typeWord, 0xE);
  EXPECT_EQ(sample->voltageCode, 4);
  EXPECT_EQ(sample->capacityCode, 16);
  EXPECT_EQ(sample->u97Value, 2);
}

}  // namespace

namespace {

// A file that ends before its end line, or an old file whose code lines
// end before its definition's entries do, reads as far as it goes, and says
// so when asked: a save over it would lose the codes it no longer holds,
// and a write to a drive would send factory settings it never held.
TEST_F(ParameterFileTest, AFileCutShortIsToldApart) {
  const std::string whole = ReadFile(testsupport::InstalledProgramFolder() + "samples/SampleDrive.FNC2");
  const std::string old = testsupport::OldLayoutOf(whole);
  const auto cutHalf = [](const std::string& text) { return text.substr(0, text.find('\n', text.size() / 2) + 1); };
  const auto afterLine = [](const std::string& text, int lines) {
    size_t at = 0;
    for (int i = 0; i < lines; ++i) at = text.find('\n', at) + 1;
    return at;
  };
  const auto otherKind = [](std::string text) { return text.replace(0, 14, "INVERTER,ETC,"); };
  const size_t end = whole.find("[FNC_END]");
  const size_t f08 = old.find("\r\nF08,") + 2;
  const size_t afterF08 = old.find('\n', f08) + 1;
  // Tabs around fields are white space, as blanks are.
  const std::string f07 = "F07,    0,   7,    2.50,    1.80,   99.99,    0.00,    0.01, 0, 0, 1, 0, 0,      s,    0,   5";
  std::string tabs = whole;
  tabs.replace(tabs.find(f07), f07.size(),
               "F07\t,\t   0,\t  7,\t   2.50,    1.80,   99.99,    0.00,    0.01, 0, 0, 1, 0, 0,\t     s\t,    0,\t5\t");
  // A decimal comma gives a code line one field more than its layout has.
  std::string commaOld = old;
  commaOld.insert(f08 + 4, "    2,");
  struct Case {
    const char* name;
    std::string text;
    int complete;
  } cases[] = {
      {"whole.FNC2", whole, 1},
      {"cut.FNC2", cutHalf(whole), 0},
      {"cutmidline.FNC2", cutHalf(whole).substr(0, cutHalf(whole).size() - 7), 0},
      {"headeronly.FNC2", whole.substr(0, afterLine(whole, 1)), 0},
      {"nocodes.FNC2", whole.substr(0, afterLine(whole, 2)), 0},
      {"noend.FNC2", whole.substr(0, end) + "\r\n" + whole.substr(end + 11), 0},  // a blank line ends the list
      {"otherkind.FNC2", otherKind(whole), 1},
      {"otherkindcut.FNC2", otherKind(cutHalf(whole)), 0},
      {"comma.FNC2", whole.substr(0, whole.find("F08,")) + "F08,    0,   8,    2,20," + whole.substr(whole.find("    1.80,", whole.find("F08,"))), 0},
      {"trailingcomma.FNC2", whole.substr(0, end - 2) + ",\r\n" + whole.substr(end), 0},
      // Old files have no end line: a line for every entry of the definition
      // makes the list whole, the group block and the comment follow it.
      {"whole.FNC", old, 1},
      {"cut.FNC", cutHalf(old), 0},
      {"headeronly.FNC", old.substr(0, afterLine(old, 1)), 0},
      {"nocodes.FNC", old.substr(0, afterLine(old, 2)), 0},
      {"novalue.FNC", old.substr(0, f08) + "F08\r\n" + old.substr(afterF08), 0},
      {"otherkindcut.FNC", otherKind(cutHalf(old)), 0},
      {"comma.FNC", commaOld, 0},
      {"tabs.FNC2", tabs, 1},
      {"tabs.FNC", testsupport::OldLayoutOf(tabs), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(c.name);
    WriteFile(path, c.text);
    EXPECT_EQ(ParaFileComplete(path.c_str()), c.complete);
  }
  // The cut files still open with the codes they hold, and the
  // definition's codes after the break.
  const int definitionCount = set->entryCount;
  const double l36Factory = Entry(*set, "L36").value;
  for (const char* name : {"cut.FNC2", "cut.FNC"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(srvPrd_Para_Rd(dir.file(name).c_str(), 0, set.get(), 0), 0);
    EXPECT_EQ(+set->entryCount, definitionCount);
    EXPECT_DOUBLE_EQ(Entry(*set, "F07").value, 2.5);
    EXPECT_DOUBLE_EQ(Entry(*set, "L36").value, l36Factory) << "the file's 12.50 lies after the cut";
    EXPECT_STREQ(set->comment, "") << "what follows the break is no comment";
  }
  for (const char* name : {"tabs.FNC2", "tabs.FNC"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(srvPrd_Para_Rd(dir.file(name).c_str(), 0, set.get(), 0), 0);
    EXPECT_EQ(ParaFileOddValues(nullptr, 0), 0);
    EXPECT_EQ(ParaFileBreak(nullptr, 0), 0) << "a whole list breaks off nowhere";
    EXPECT_EQ(+set->entryCount, definitionCount);
    const stParaEntry& e = Entry(*set, "F07");
    EXPECT_DOUBLE_EQ(+e.value, 2.5);
    EXPECT_EQ(+e.shown, 1);
    EXPECT_STREQ(e.unit, "s");
    EXPECT_DOUBLE_EQ(Entry(*set, "L36").value, 12.5) << "the codes after F07 are the file's";
  }
  ASSERT_EQ(srvPrd_Para_Rd(dir.file("whole.FNC").c_str(), 0, set.get(), 0), 0);
  EXPECT_DOUBLE_EQ(Entry(*set, "C11").value, 1450);
  EXPECT_STREQ(set->comment, "Sample drive of the installation: the simulated drive of hubvox.\r\n"
                             "High speed and acceleration tuned for the test tower.");

  EXPECT_EQ(ParaFileComplete(dir.file("missing.FNC2").c_str()), -3);
  WriteFile(dir.file("x.SET"), "INVERTER,RAVO\r\n");
  EXPECT_EQ(ParaFileComplete(dir.file("x.SET").c_str()), -5);
  std::string noDefinition = old;
  WriteFile(dir.file("nodef.FNC"), noDefinition.replace(old.find("fnc_vx3t"), 8, "fnc_gone"));
  EXPECT_EQ(ParaFileComplete(dir.file("nodef.FNC").c_str()), -3);
}


// A value field that is no finite number, or a value the code cannot
// hold, gives the code its factory setting and is told by naming the code,
// in the new and the old layout. Files hold numbers in decimal form: one
// with an exponent is none, neither 10 nor the digits before its "e"; "-0"
// is 0.
TEST_F(ParameterFileTest, AValueNoCodeCanHoldTakesTheFactorySettingAndIsNamed) {
  const std::string whole = ReadFile(testsupport::InstalledProgramFolder() + "samples/SampleDrive.FNC2");
  const std::string f07 = "F07,    0,   7,    2.50,";
  ASSERT_NE(whole.find(f07), std::string::npos);
  const double factory = 1.80;
  const struct {
    std::string field;
    double value;
  } cases[] = {{"1e999", factory}, {"-1e999", factory}, {"nan", factory},       {"-inf", factory},
               {"abc", factory},   {"12abc", factory},  {"1e308", factory},     {std::string(400, '9'), factory},
               {"100.00", factory}, {"1e1", factory},   {"2.5e0", factory},     {"0x3", factory},
               {"+2.40", 2.4},      {" 2.4 ", 2.4},     {"-0", 0.0},            {"-0.00", 0.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field.substr(0, 20));
    std::string text = whole;
    text.replace(text.find(f07), f07.size(), "F07,    0,   7, " + c.field + ",");
    const bool odd = c.value == factory;
    WriteFile(dir.file("x.FNC2"), text);
    WriteFile(dir.file("x.FNC"), testsupport::OldLayoutOf(text));
    for (const char* name : {"x.FNC2", "x.FNC"}) {
      ASSERT_EQ(srvPrd_Para_Rd(dir.file(name).c_str(), 0, set.get(), 0), 0) << name;
      EXPECT_DOUBLE_EQ(Entry(*set, "F07").value, c.value) << name;
      char names[100] = "";
      EXPECT_EQ(ParaFileOddValues(names, sizeof names), odd ? 1 : 0) << name;
      EXPECT_STREQ(names, odd ? "F07" : "") << name;
      // A zero has no sign (F07 has none): it saves as 0, never as "-0.00".
      if (c.value == 0.0) {
        ASSERT_EQ(srvPrd_Para_Wt(dir.file("saved.FNC2").c_str(), set.get()), 0);
        EXPECT_NE(ReadFile(dir.file("saved.FNC2")).find("F07,    0,   7,    0.00,"), std::string::npos) << name;
      }
    }
  }
  // A whole sample has none.
  ASSERT_EQ(srvPrd_Para_Rd(testsupport::InstalledProgramFolder().append("samples/SampleDrive.FNC2").c_str(), 0,
                           set.get(), 0), 0);
  EXPECT_EQ(ParaFileOddValues(nullptr, 0), 0);
}

// A file's own limits and factory settings are no more trusted than its
// values: each is checked against what the definition gives the code (for
// the file's variant and model) and what its raw word holds. A code with
// one beyond it is named and opened with the definition's factory setting
// and limits, all of them, as the message says, in the new and the old
// layout; limits narrower than the definition's are the file's own and
// stay.
TEST_F(ParameterFileTest, FieldsBeyondWhatTheDefinitionGivesTheCodeAreNamedAndHeldAtIt) {
  const std::string whole = ReadFile(testsupport::InstalledProgramFolder() + "samples/SampleDrive.FNC2");
  const std::string f05 = "F05,    0,   5,     400,     400,     500,     160,       1,";
  const std::string f07 = "F07,    0,   7,    2.50,    1.80,   99.99,    0.00,    0.01,";
  const std::string f42 = "F42,    0,  42,       0,       0,       2,       0,       1,";
  const std::string u96 = "u96,  250,  96,   57396,   57396,   65535,       0,       1,";
  const struct {
    const std::string& line;
    std::string with;
    bool told;
    double value, factory, max, min;  // of the code afterwards
  } cases[] = {
      // Within the file's own limits, beyond the definition's and the
      // 16 bits of the code's word.
      {f05, "F05,    0,   5,   70000,     400,   99999,     160,       1,", true, 400, 400, 500, 160},
      {f07, "F07,    0,   7,  650.00,    1.80,  999.99,    0.00,    0.01,", true, 1.8, 1.8, 99.99, 0},
      {f07, "F07,    0,   7,    2.50,  500.00,   99.99,    0.00,    0.01,", true, 1.8, 1.8, 99.99, 0},
      {f07, "F07,    0,   7,    2.50,     nan,   99.99,    0.00,    0.01,", true, 1.8, 1.8, 99.99, 0},
      {f07, "F07,    0,   7,    2.50,    1.80,   99.99,   50.00,    0.01,", true, 1.8, 1.8, 99.99, 0},
      {f07, "F07,    0,   7,    2.50,    1.80,   99.99,   -1.00,    0.01,", true, 1.8, 1.8, 99.99, 0},
      {f07, "F07,    0,   7,    2.50,    1.80,   50.00,    0.00,    0.01,", false, 2.5, 1.8, 50, 0},
      // A fraction in a whole-number code, and a hexadecimal text (the
      // program writes every code, hexadecimal ones too, in decimal).
      {f42, "F42,    0,  42,     1.5,       0,       2,       0,       1,", true, 0, 0, 2, 0},
      {f42, "F42,    0,  42,     0x1,       0,       2,       0,       1,", true, 0, 0, 2, 0},
      {u96, "u96,  250,  96,  0xE034,   57396,   65535,       0,       1,", true, 57396, 57396, 65535, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.with);
    std::string text = whole;
    ASSERT_NE(text.find(c.line), std::string::npos);
    text.replace(text.find(c.line), c.line.size(), c.with);
    WriteFile(dir.file("x.FNC2"), text);
    WriteFile(dir.file("x.FNC"), testsupport::OldLayoutOf(text));
    for (const char* name : {"x.FNC2", "x.FNC"}) {
      SCOPED_TRACE(name);
      ASSERT_EQ(srvPrd_Para_Rd(dir.file(name).c_str(), 0, set.get(), 0), 0);
      const stParaEntry& e = Entry(*set, c.with.substr(0, 3).c_str());
      char names[100] = "";
      EXPECT_EQ(ParaFileOddValues(names, sizeof names), c.told ? 1 : 0);
      EXPECT_STREQ(names, c.told ? c.with.substr(0, 3).c_str() : "");
      EXPECT_DOUBLE_EQ(+e.value, c.value);
      EXPECT_DOUBLE_EQ(+e.referenceValue, c.value);
      EXPECT_DOUBLE_EQ(+e.factoryDefault, c.factory);
      EXPECT_DOUBLE_EQ(+e.maxValue, c.max);
      EXPECT_DOUBLE_EQ(+e.minValue, c.min);
    }
  }
}

// Whatever the program makes of a set, a file it saves opens again without
// a word and as it was saved: another variant (H30's limit, the y codes
// shown), another capacity (P03's limits from the model tables), and the
// speed codes in m/min and Hz after the poles and the speed basis moved
// their limits.
TEST_F(ParameterFileTest, FilesTheProgramSavesOpenWithoutAWord) {
  ASSERT_EQ(srvPrd_Para_ChangeInitSet(set.get(), 3, 0), 0);
  ASSERT_GT(srvPrd_searchBaseCapaIniFileName(0, set->modelName), 1);
  const auto change = [&](const char* name, double value) {
    ASSERT_EQ(srvPrd_Para_Dat_Chg(set.get(), srvPrd_Func_Get(set.get(), name), value), 0) << name;
  };
  change("u98", 18);  // 30kW: P03's limits from the model tables
  change("P01", 2);  // the speed codes' limits in r/min double
  change("F03", 1800);
  change("L31", 120);
  for (double unit : {1.0, 2.0}) {
    SCOPED_TRACE(unit);
    change("C21", unit);
    if (unit == 1.0) change("F03", 900);  // in m/min the speed codes follow F03
    const std::string path = dir.file("saved.FNC2");
    ASSERT_EQ(srvPrd_Para_Wt(path.c_str(), set.get()), 0);
    GroupTable backGroups;
    const SetPtr back = ReadQuietly(path, backGroups);
    // Saved again, it is the same file.
    const std::string again = dir.file("again.FNC2");
    ASSERT_EQ(srvPrd_Para_Wt(again.c_str(), back.get()), 0);
    EXPECT_EQ(ReadFile(again), ReadFile(path));
  }
}

// A code line damaged as files received from others are (a NUL or another
// control byte, a decimal comma, a field too many or too few, the line
// split in two, the file cut inside it, before its value too, a name and a
// text of 200,000 characters over it) breaks the code list off, in either
// layout alike: the codes before it keep every field the file holds, none is
// made of the line, the codes after it take the definition as it stands for
// the file's variant and model, and the group block and comment after the
// code lines stay the file's. The variant is the file's u97 line's, found after the
// break too, else the region its type word names (the u96 line's, the
// header's model word where it holds the whole word), else the one whose
// factory settings its codes hold (H30's 3 before H67). The sample's header
// holds the drive type alone: cut in its first line, it names no variant
// but the definition's own.
TEST_F(ParameterFileTest, ADamagedLineBreaksTheListOffAlikeInBothLayouts) {
  using testsupport::Damage;
  const std::string fnc2 = ReadFile(testsupport::InstalledProgramFolder() + "samples/SampleDrive.FNC2");
  const std::string fnc = testsupport::OldLayoutOf(fnc2);
  SetPtr clean = NewSet();
  GroupTable cleanGroups;
  clean->groupTable = cleanGroups.data();
  ASSERT_EQ(srvPrd_Para_Rd(testsupport::InstalledProgramFolder().append("samples/SampleDrive.FNC2").c_str(), 0,
                           clean.get(), 0), 0);
  GroupTable definitionGroups;
  SetPtr definitionOnly = NewSet();
  definitionOnly->groupTable = definitionGroups.data();
  ASSERT_EQ(srvPrd_ParaIni_XRd(4, definitionOnly.get(), 1, SampleDefinition().c_str()), 0);
  // The definition as it stands for a variant and the sample's model.
  const auto reference = [&](int variant) {
    SetPtr r = NewSet();
    EXPECT_EQ(srvPrd_ParaIni_XRd(4, r.get(), 1, SampleDefinition().c_str()), 0);
    EXPECT_EQ(srvPrd_Para_ChangeInitSet(r.get(), variant, 0), 0);
    srvPrd_searchBaseCapaIniFileName(0, r->modelName);
    EXPECT_EQ(srvPrd_Para_ChangeVoltCapa(r.get(), 1, clean->voltageCode, clean->capacityCode), 0);
    return r;
  };
  const SetPtr variant0 = reference(0), variant2 = reference(2);
  const auto wholeTypeWord = [](std::string text) { return text.replace(text.find(",000E,"), 6, ",E034,"); };

  struct Case {
    std::string name;
    std::string text;
    std::string code;  // the damaged line's
    bool cut;          // the file ends in it: no groups, no comment
    int variant;
    bool groupBlock = true;  // the file has one
    Damage damage = Damage::kNul;
  };
  std::vector<Case> cases;
  for (const char* code : {"C21", "H67", "u97", "n00"}) {
    for (Damage d : {Damage::kNul, Damage::kControl, Damage::kComma, Damage::kMore, Damage::kFewer, Damage::kSplit,
                     Damage::kSplitAfterFactory, Damage::kCut, Damage::kCutBeforeValue, Damage::kCutAfterName,
                     Damage::kLong}) {
      const bool cut = testsupport::CutsTheFile(d);
      const int variant = cut && code == std::string("C21") ? 0 : 2;
      const std::string name = std::string(code) + "-" + testsupport::DamageName(d);
      cases.push_back({name + ".FNC2", testsupport::WithDamage(fnc2, code, d, 3), code, cut, variant, true, d});
      cases.push_back({name + ".FNC", testsupport::WithDamage(fnc, code, d, 1), code, cut, variant, true, d});
    }
  }
  // A lone CR for a line's break joins the next code line on (the last
  // code's would join the group block, which a damaged line takes along).
  for (const char* code : {"C21", "H67", "u97"}) {
    const Damage d = Damage::kLoneCr;
    const std::string name = std::string(code) + "-" + testsupport::DamageName(d);
    cases.push_back({name + ".FNC2", testsupport::WithDamage(fnc2, code, d, 3), code, false, 2, true, d});
    cases.push_back({name + ".FNC", testsupport::WithDamage(fnc, code, d, 1), code, false, 2, true, d});
  }
  // A header whose model word holds the whole type word names the region.
  cases.push_back({"typeword.FNC2", wholeTypeWord(testsupport::WithDamage(fnc2, "C21", Damage::kCut, 3)), "C21", true, 2,
                   true, Damage::kCut});
  cases.push_back({"typeword.FNC", wholeTypeWord(testsupport::WithDamage(fnc, "C21", Damage::kCut, 1)), "C21", true, 2,
                   true, Damage::kCut});
  // Without a group block the comment follows the last code's line, and
  // the rest of that line split in two is no part of it.
  const auto withoutGroups = [](std::string text) {
    const size_t at = text.find("[GRP_START]");
    return text.erase(at, text.find("[GRP_END]\r\n") + 11 - at);
  };
  for (Damage d : {Damage::kSplit, Damage::kSplitAfterFactory}) {
    const std::string name = std::string("nogroups-n00-") + testsupport::DamageName(d);
    cases.push_back({name + ".FNC2", withoutGroups(testsupport::WithDamage(fnc2, "n00", d, 3)), "n00", false, 2, false, d});
    cases.push_back({name + ".FNC", withoutGroups(testsupport::WithDamage(fnc, "n00", d, 1)), "n00", false, 2, false, d});
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(c.name);
    WriteFile(path, c.text);
    EXPECT_EQ(ParaFileComplete(path.c_str()), 0);
    GroupTable backGroups;
    const SetPtr back = ReadQuietly(path, backGroups);
    EXPECT_EQ(+back->u97Value, c.variant);
    // Where the file's codes end: after the code before the damaged line,
    // or after the damaged code where the file ends in it after its value;
    // on the line that code has in the file.
    std::string lastCode;
    for (int i = 0; i < clean->entryCount && c.code != clean->entries[i].name; ++i) lastCode = clean->entries[i].name;
    if (c.damage == Damage::kCut) lastCode = c.code;
    const size_t lastLine = lastCode.empty() ? 0 : c.text.find("\n" + lastCode + ",") + 1;
    char breakCode[20] = "?";
    EXPECT_EQ(ParaFileBreak(breakCode, sizeof breakCode),
              lastCode.empty() ? 2 : 1 + std::count(c.text.begin(), c.text.begin() + lastLine, '\n'));
    EXPECT_EQ(breakCode, lastCode);
    const stParaSet& after = c.variant == 2 ? *variant2 : *variant0;
    ASSERT_EQ(+back->entryCount, +clean->entryCount);
    bool damaged = false;
    for (int i = 0; i < back->entryCount; ++i) {
      const stParaEntry& got = back->entries[i];
      damaged = damaged || c.code == clean->entries[i].name;
      const stParaEntry& want = damaged ? Entry(const_cast<stParaSet&>(after), clean->entries[i].name) : clean->entries[i];
      SCOPED_TRACE(clean->entries[i].name);
      ASSERT_STREQ(got.name, clean->entries[i].name);
      EXPECT_DOUBLE_EQ(+got.value, +want.value);
      EXPECT_DOUBLE_EQ(+got.factoryDefault, +want.factoryDefault);
      EXPECT_DOUBLE_EQ(+got.maxValue, +want.maxValue);
      EXPECT_DOUBLE_EQ(+got.minValue, +want.minValue);
      EXPECT_EQ(got.shown, want.shown);
      EXPECT_EQ(+got.changed, +want.changed);
      EXPECT_STREQ(got.unit, want.unit);
    }
    // The group block and the comment after the code lines; a file cut
    // inside its code lines has none, and keeps the definition's groups.
    const GroupTable noGroups;
    const GroupTable& groups = !c.groupBlock ? noGroups : c.cut ? definitionGroups : cleanGroups;
    for (int g = 0; g < 4; ++g) {
      SCOPED_TRACE(g);
      EXPECT_EQ(backGroups.records[g].first, groups.records[g].first);
      EXPECT_EQ(backGroups.records[g].second, groups.records[g].second);
      EXPECT_STREQ(backGroups.records[g].name, groups.records[g].name);
    }
    EXPECT_STREQ(back->comment, c.cut ? "" : clean->comment);
  }
}

// The code lines of a ".FNC2" text (each with its line break), between its
// heading and its end line, and what stands around them.
struct CodeLines {
  std::string head, tail;
  std::vector<std::string> lines;
  explicit CodeLines(const std::string& text) {
    size_t at = text.find('\n', text.find('\n') + 1) + 1;
    head = text.substr(0, at);
    const size_t end = text.find("[FNC_END]");
    for (size_t next = at; at < end; at = next) {
      next = text.find('\n', at) + 1;
      lines.push_back(text.substr(at, next - at));
    }
    tail = text.substr(end);
  }
  std::string NameOf(size_t i) const { return lines[i].substr(0, lines[i].find(',')); }
  size_t Of(const std::string& code) const {
    for (size_t i = 0; i < lines.size(); ++i)
      if (NameOf(i) == code) return i;
    return std::string::npos;
  }
  std::string Text() const {
    std::string text = head;
    for (const std::string& line : lines) text += line;
    return text + tail;
  }
};

// Every code line lands in the code it names, in both layouts: a file
// written for a definition that has since gained a code (at its start, in
// its middle, at its end), that holds a code the definition lacks, or whose
// lines are in another order puts each value, limit and flag it holds into
// its own code, and its user list keeps naming the code it named. A ".FNC2"
// set holds the file's codes in the file's order; an old file's holds the
// definition's codes in the definition's order, a code the file lacks as
// the definition stands for the file (named, once), a code the definition
// lacks after the code before it in the file. A file cut inside its code
// lines keeps the codes before the cut.
TEST_F(ParameterFileTest, EachCodeLineLandsInTheCodeItNamesInBothLayouts) {
  const std::string sample = ReadFile(testsupport::InstalledProgramFolder() + "samples/SampleDrive.FNC2");
  const CodeLines whole(sample);
  // The sample's user list names C11 by its line.
  ASSERT_NE(whole.tail.find("\n0,40,List 1\r\n"), std::string::npos);
  ASSERT_EQ(whole.Of("C11"), 39u);
  const std::string extra =
      "F99,    0,  99,    1.25,    1.00,   10.00,    0.00,    0.01, 0, 1, 1, 0, 0,      s,    0,   5\r\n";
  // The definition as it stands for the sample (variant 2, its model).
  SetPtr forSample = NewSet();
  ASSERT_EQ(srvPrd_ParaIni_XRd(4, forSample.get(), 1, SampleDefinition().c_str()), 0);
  ASSERT_EQ(srvPrd_Para_ChangeInitSet(forSample.get(), 2, 0), 0);
  srvPrd_searchBaseCapaIniFileName(0, forSample->modelName);
  ASSERT_EQ(srvPrd_Para_ChangeVoltCapa(forSample.get(), 1, 4, 16), 0);

  struct Case {
    const char* name;
    void (*change)(CodeLines&, const std::string& extra);
    const char* lacks = "";
    bool cut = false;  // inside the line of H67, after its value (an old file's lacking code before it named)
  };
  const Case cases[] = {
      {"lacksfirst", [](CodeLines& c, const std::string&) { c.lines.erase(c.lines.begin() + c.Of("C21")); }, "C21"},
      {"lacksmiddle", [](CodeLines& c, const std::string&) { c.lines.erase(c.lines.begin() + c.Of("L04")); }, "L04"},
      {"lackslast", [](CodeLines& c, const std::string&) { c.lines.erase(c.lines.begin() + c.Of("n00")); }, "n00"},
      {"extra", [](CodeLines& c, const std::string& e) { c.lines.insert(c.lines.begin() + c.Of("F07") + 1, e); }},
      {"swapped", [](CodeLines& c, const std::string&) { std::swap(c.lines[c.Of("F07")], c.lines[c.Of("L36")]); }},
      {"cut", [](CodeLines&, const std::string&) {}, "", true},
      {"lacksandcut", [](CodeLines& c, const std::string&) { c.lines.erase(c.lines.begin() + c.Of("E20")); }, "E20",
       true},
  };
  for (const bool old : {false, true}) {
    const char* layout = old ? ".FNC" : ".FNC2";
    const std::string clean = dir.file(std::string("clean") + layout);
    WriteFile(clean, old ? testsupport::OldLayoutOf(sample) : sample);
    GroupTable cleanGroups;
    const SetPtr reference = ReadQuietly(clean, cleanGroups);
    for (const Case& c : cases) {
      const std::string name = c.name + std::string(layout);
      SCOPED_TRACE(name);
      CodeLines file = whole;
      c.change(file, extra);
      const size_t c11 = file.Of("C11") + 1;
      file.tail.replace(file.tail.find("\n0,40,"), 6, "\n0," + std::to_string(c11) + ",");
      std::string text = file.Text();
      if (old) text = testsupport::OldLayoutOf(text);
      if (c.cut) text = testsupport::WithDamage(text, "H67", testsupport::Damage::kCut, old ? 1 : 3);
      const std::string path = dir.file(name);
      WriteFile(path, text);
      EXPECT_EQ(ParaFileComplete(path.c_str()), c.cut ? 0 : 1);
      GroupTable groups;
      const SetPtr back = ReadQuietly(path, groups);
      char lacking[100] = "?";
      EXPECT_EQ(ParaFileLackingCodes(lacking, sizeof lacking), old && *c.lacks ? 1 : 0);
      EXPECT_STREQ(lacking, old ? c.lacks : "");
      char lastCode[20] = "?";
      EXPECT_EQ(ParaFileBreak(lastCode, sizeof lastCode), c.cut ? static_cast<int>(file.Of("H67")) + 3 : 0);
      EXPECT_STREQ(lastCode, c.cut ? "H67" : "?");

      // The codes the set holds, in their order.
      // A ".FNC2" set: the file's codes up to a cut, then those of the
      // definition it did not reach.
      std::vector<std::string> order;
      if (!old)
        for (size_t i = 0; i < file.lines.size() && (!c.cut || i <= file.Of("H67")); ++i)
          order.push_back(file.NameOf(i));
      if (old || c.cut) {
        for (int i = 0; i < reference->entryCount; ++i)
          if (old || std::find(order.begin(), order.end(), reference->entries[i].name) == order.end())
            order.emplace_back(reference->entries[i].name);
      }
      if (old && std::string(c.name) == "extra") {
        order.insert(std::find(order.begin(), order.end(), "F07") + 1, "F99");
      }
      ASSERT_EQ(+back->entryCount, static_cast<int>(order.size()));
      bool afterCut = false;
      for (int i = 0; i < back->entryCount; ++i) {
        const stParaEntry& got = back->entries[i];
        SCOPED_TRACE(got.name);
        ASSERT_EQ(got.name, order[static_cast<size_t>(i)]);
        EXPECT_EQ(+got.lineNo, i + 1);
        if (got.name == std::string("F99")) {
          EXPECT_STREQ(got.title, "Function");
          EXPECT_EQ(got.defined, 0);
          EXPECT_DOUBLE_EQ(+got.value, 1.25);
          EXPECT_DOUBLE_EQ(+got.factoryDefault, 1.0);
          EXPECT_DOUBLE_EQ(+got.maxValue, 10.0);
          EXPECT_EQ(+got.changed, 1);
          EXPECT_STREQ(got.unit, "s");
          // Numbered and shown as the ".FNC2" line gives it, in both
          // layouts: a write addresses F99 itself, never F00.
          EXPECT_EQ(+got.groupNo, 0);
          EXPECT_EQ(+got.codeNo, 99);
          EXPECT_EQ(+got.attribute, 5);
          EXPECT_DOUBLE_EQ(+got.resolution, 0.01);
          continue;
        }
        if (c.cut && got.name == std::string("H67")) {
          afterCut = true;
          EXPECT_DOUBLE_EQ(+got.value, 0.5) << "the cut line's value is the file's";
          continue;
        }
        if (got.name == std::string(c.lacks) || afterCut) {
          // The definition as it stands for the file.
          const stParaEntry& want = Entry(*forSample, got.name);
          EXPECT_DOUBLE_EQ(+got.value, +want.value);
          EXPECT_DOUBLE_EQ(+got.factoryDefault, +want.factoryDefault);
          EXPECT_DOUBLE_EQ(+got.maxValue, +want.maxValue);
          EXPECT_DOUBLE_EQ(+got.minValue, +want.minValue);
          EXPECT_EQ(got.shown, want.shown);
          EXPECT_EQ(+got.changed, 0);
          EXPECT_STREQ(got.unit, want.unit);
          continue;
        }
        stParaEntry want = Entry(*reference, got.name);
        want.lineNo = got.lineNo;
        ExpectSameEntry(got, want);
      }
      if (c.cut) continue;  // no lists and no comment of the file's
      const stParaGroup& list = groups.records[1];
      ASSERT_EQ(+list.first, 0);
      ASSERT_GE(+list.second, 1);
      EXPECT_STREQ(back->entries[list.second - 1].name, "C11") << "the user list names the code it named";
      EXPECT_STREQ(back->comment, reference->comment);
    }
  }

  // An old file without a group block ends its list with the line of the
  // definition's last code: one that lacks that code is cut short.
  const auto withoutGroups = [](std::string text) {
    const size_t at = text.find("[GRP_START]");
    return text.erase(at, text.find("[GRP_END]\r\n") + 11 - at);
  };
  CodeLines lacksLast = whole;
  lacksLast.lines.pop_back();
  for (const auto& [name, text, complete] : {std::tuple{"nogroups.FNC", withoutGroups(sample), 1},
                                             std::tuple{"nogroupslackslast.FNC", withoutGroups(lacksLast.Text()), 0}}) {
    SCOPED_TRACE(name);
    WriteFile(dir.file(name), testsupport::OldLayoutOf(text));
    EXPECT_EQ(ParaFileComplete(dir.file(name).c_str()), complete);
    GroupTable groups;
    const SetPtr back = ReadQuietly(dir.file(name), groups);
    EXPECT_EQ(ParaFileBreak(nullptr, 0), complete ? 0 : 115) << "after K71, before the comment";
    EXPECT_STREQ(back->comment, complete ? "Sample drive of the installation: the simulated drive of hubvox.\r\n"
                                           "High speed and acceleration tuned for the test tower."
                                         : "");
  }
}

// A list of more codes than a set holds keeps the first of them and drops
// the rest, in either layout: no file makes a set larger than its room.
TEST_F(ParameterFileTest, AListLongerThanASetHoldsKeepsItsFirstCodes) {
  CodeLines lines(ReadFile(testsupport::InstalledProgramFolder() + "samples/SampleDrive.FNC2"));
  std::vector<std::string> more;
  for (int i = 0; i < kParaEntryMax; ++i) {
    char line[120];
    std::snprintf(line, sizeof line, "Z%04d,    0,   0,       1,       0,       9,       0,       1, 0, 1, 1, 0, 0,"
                  "      -,    0,   1\r\n", i);
    more.push_back(line);
  }
  lines.lines.insert(lines.lines.begin() + 1, more.begin(), more.end());
  for (const bool old : {false, true}) {
    const std::string path = dir.file(old ? "long.FNC" : "long.FNC2");
    WriteFile(path, old ? testsupport::OldLayoutOf(lines.Text()) : lines.Text());
    SCOPED_TRACE(path);
    EXPECT_EQ(ParaFileComplete(path.c_str()), 1);
    GroupTable groups;
    const SetPtr back = ReadQuietly(path, groups);
    ASSERT_EQ(+back->entryCount, kParaEntryMax);
    EXPECT_STREQ(back->entries[0].name, "C21");
    EXPECT_STREQ(back->entries[kParaEntryMax - 1].name, "Z1498");
    EXPECT_DOUBLE_EQ(+back->entries[kParaEntryMax - 1].value, 1.0);
  }
}

// The line of a code with some of its fields put in (by place: 3 the
// value, 4 the factory setting, 5 the max, 6 the min).
std::string WithFields(std::string text, const std::string& name, const std::map<int, std::string>& fields) {
  const size_t at = text.rfind(name + ",", 0) == 0 ? 0 : text.find("\n" + name + ",") + 1;
  const size_t end = text.find_first_of("\r\n", at);
  std::vector<std::string> line = testsupport::CommaFields(text.substr(at, end - at));
  for (const auto& [place, field] : fields) line[place] = field;
  std::string joined;
  for (size_t i = 0; i < line.size(); ++i) joined += (i ? "," : "") + line[i];
  return text.replace(at, end - at, joined);
}

// A speed code's value in a file whose speed unit is m/min or Hz is checked
// against the limits its definition gives it in that unit, whatever limits
// the file gives it (a set read from a drive keeps those of r/min, and its
// file reopens without a word): 1450 is no speed in m/min or Hz, though the
// file's max of 3600.00 would hold it. It is named and held at the
// definition in that unit.
TEST_F(ParameterFileTest, ASpeedCodesValueIsCheckedInTheFilesSpeedUnit) {
  const std::string sample = testsupport::InstalledProgramFolder() + "samples/SampleDrive.FNC2";
  for (const double unit : {1.0, 2.0}) {
    SCOPED_TRACE(unit);
    ASSERT_EQ(srvPrd_Para_Rd(sample.c_str(), 0, set.get(), 0), 0);
    ASSERT_EQ(srvPrd_Para_Dat_Chg(set.get(), srvPrd_Func_Get(set.get(), "C21"), unit), 0);
    const stParaEntry c11 = Entry(*set, "C11");  // in the unit; a copy, the fields are packed
    ASSERT_LT(+c11.maxValue, 1450);
    ASSERT_EQ(srvPrd_Para_Wt(dir.file("unit.FNC2").c_str(), set.get()), 0);
    const std::string saved = ReadFile(dir.file("unit.FNC2"));
    const struct {
      std::string text;
      bool told;
      double value, max;
    } cases[] = {
        {WithFields(saved, "C11", {{3, " 1450.00"}, {5, " 3600.00"}}), true, c11.factoryDefault, c11.maxValue},
        {WithFields(saved, "C11", {{5, " 3600.00"}}), false, c11.value, 3600},
    };
    for (const auto& c : cases) {
      WriteFile(dir.file("x.FNC2"), c.text);
      ASSERT_EQ(srvPrd_Para_Rd(dir.file("x.FNC2").c_str(), 0, set.get(), 0), 0);
      char names[100] = "";
      EXPECT_EQ(ParaFileOddValues(names, sizeof names), c.told ? 1 : 0);
      EXPECT_STREQ(names, c.told ? "C11" : "");
      const stParaEntry& e = Entry(*set, "C11");
      EXPECT_NEAR(+e.value, c.value, 0.005);
      EXPECT_NEAR(+e.maxValue, c.max, 0.005);
    }
  }
}

// A code the definition lacks has no limits but the file's: those beyond
// its 16-bit word are drawn in to the word, so that the code takes no value
// a write would refuse, and the file a save writes opens again without a
// word.
TEST_F(ParameterFileTest, ACodeTheDefinitionLacksHasItsLimitsWithinItsWord) {
  const std::string sample = ReadFile(testsupport::InstalledProgramFolder() + "samples/SampleDrive.FNC2");
  const std::string line = "E10,    1,  10,   70000,       0,   99999,       0,       1, 0, 1, 1, 0, 0,      -,    0,   1\r\n";
  const struct {
    std::string with;
    bool told;
    double value, max, min;
  } cases[] = {
      {line, true, 0, 65535, 0},
      {WithFields(line, "E10", {{3, "       5"}}), true, 0, 65535, 0},
      {WithFields(line, "E10", {{3, "       5"}, {5, "     500"}}), false, 5, 500, 0},
      {WithFields(line, "E10", {{3, "     200"}, {4, "     150"}, {5, "   99999"}, {6, "     100"}}), true, 150, 65535, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.with);
    std::string text = sample;
    text.insert(text.find("[FNC_END]"), c.with);
    WriteFile(dir.file("e10.FNC2"), text);
    for (const char* name : {"e10.FNC2", "saved.FNC2"}) {
      SCOPED_TRACE(name);
      ASSERT_EQ(srvPrd_Para_Rd(dir.file(name).c_str(), 0, set.get(), 0), 0);
      char names[100] = "";
      EXPECT_EQ(ParaFileOddValues(names, sizeof names), c.told && name == std::string("e10.FNC2") ? 1 : 0) << names;
      const stParaEntry& e = Entry(*set, "E10");
      EXPECT_DOUBLE_EQ(+e.value, c.value);
      EXPECT_DOUBLE_EQ(+e.maxValue, c.max);
      EXPECT_DOUBLE_EQ(+e.minValue, c.min);
      ASSERT_EQ(srvPrd_Para_Wt(dir.file("saved.FNC2").c_str(), set.get()), 0);
    }
  }
}

// A code the definition lacks takes its decimals from its file: the most
// any of its numbers is written with. A file the program saved opens
// without a word, shows what it held and saves back the same bytes.
TEST_F(ParameterFileTest, ACodeTheDefinitionLacksKeepsTheDecimalsOfItsFile) {
  const std::string sample = ReadFile(testsupport::InstalledProgramFolder() + "samples/SampleDrive.FNC2");
  const struct {
    const char* line;
    int decimals;
    double value, step;
    const char* saved;  // the line's numbers as a save writes them
  } cases[] = {
      {"S08,    7,   8,    1.80,    1.80,   99.99,    0.00,    0.01, 0, 0, 1, 0, 0,      -,    0,   5\r\n", 2, 1.8, 0.01,
       "S08,    7,   8,    1.80,    1.80,   99.99,    0.00,    0.01,"},
      // Decimals in the step alone: the value is written with them too.
      {"S09,    7,   9,       2,       1,      10,       0,     0.5, 0, 0, 1, 0, 0,      -,    0,   5\r\n", 1, 2, 0.5,
       "S09,    7,   9,     2.0,     1.0,    10.0,     0.0,     0.5,"},
      // Whole numbers stay whole.
      {"E10,    1,  10,      12,       0,      99,       0,       1, 0, 1, 1, 0, 0,      -,    0,   1\r\n", 0, 12, 1,
       "E10,    1,  10,      12,       0,      99,       0,       1,"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string name = std::string(c.line, 3);
    std::string text = sample;
    text.insert(text.find("[FNC_END]"), c.line);
    WriteFile(dir.file("lacks.FNC2"), text);
    std::string first;
    for (const char* file : {"lacks.FNC2", "saved.FNC2"}) {
      SCOPED_TRACE(file);
      SetPtr back = NewSet();
      ASSERT_EQ(srvPrd_Para_Rd(dir.file(file).c_str(), 0, back.get(), 0), 0);
      char names[100] = "";
      EXPECT_EQ(ParaFileOddValues(names, sizeof names), 0) << names;
      const stParaEntry& e = Entry(*back, name.c_str());
      EXPECT_EQ(DisplayDecimals(e.displayWord), c.decimals);
      EXPECT_DOUBLE_EQ(double{e.value}, c.value);
      EXPECT_DOUBLE_EQ(double{e.resolution}, c.step);
      ASSERT_EQ(srvPrd_Para_Wt(dir.file("saved.FNC2").c_str(), back.get()), 0);
      const std::string saved = ReadFile(dir.file("saved.FNC2"));
      EXPECT_NE(saved.find(std::string("\n") + c.saved), std::string::npos) << saved.substr(saved.find("\n" + name));
      if (first.empty()) first = saved;
      else EXPECT_TRUE(saved == first) << "saved again, it is the same file";
    }
  }
}

// A save to a ".FNC" name has always written the ".FNC2" layout: such a
// file opens again, as the layout its header line has.
TEST_F(ParameterFileTest, TheHeaderLineDecidesTheLayoutWhereTheNameSaysOtherwise) {
  Entry(*set, "F07").value = 3.0;
  const std::string path = dir.file("old2.FNC");
  ASSERT_EQ(srvPrd_Para_Wt(path.c_str(), set.get()), 0);
  EXPECT_EQ(ParaFileComplete(path.c_str()), 1);
  SetPtr back = NewSet();
  ASSERT_EQ(srvPrd_Para_Rd(path.c_str(), 0, back.get(), 0), 0);
  EXPECT_DOUBLE_EQ(Entry(*back, "F07").value, 3.0);
  // And the older layout under a ".FNC2" name.
  const std::string old = testsupport::OldLayoutOf(ReadFile(path));
  WriteFile(dir.file("old.FNC2"), old);
  EXPECT_EQ(ParaFileComplete(dir.file("old.FNC2").c_str()), 1);
  ASSERT_EQ(srvPrd_Para_Rd(dir.file("old.FNC2").c_str(), 0, back.get(), 0), 0);
  EXPECT_DOUBLE_EQ(Entry(*back, "F07").value, 3.0);
}

// A set of a small capacity (u98 13 and below) shows the motor's capacity
// P02 with two decimals and a step of 0.01: a file of it opens as it was
// saved, in either layout, and saves back the same bytes.
TEST_F(ParameterFileTest, DecimalsThatFollowTheCapacityOpenAsTheFileHasThem) {
  ASSERT_GT(srvPrd_searchBaseCapaIniFileName(0, set->modelName), 1);
  const auto change = [&](const char* name, double value) {
    ASSERT_EQ(srvPrd_Para_Dat_Chg(set.get(), srvPrd_Func_Get(set.get(), name), value), 0) << name;
  };
  change("u98", 13);
  change("P02", 7.45);
  ASSERT_EQ(DisplayDecimals(Entry(*set, "P02").displayWord), 2);
  const std::string path = dir.file("small.FNC2");
  ASSERT_EQ(srvPrd_Para_Wt(path.c_str(), set.get()), 0);
  const std::string saved = ReadFile(path);
  ASSERT_NE(saved.find("\nP02,    3,   2,    7.45,"), std::string::npos);
  WriteFile(dir.file("small.FNC"), testsupport::OldLayoutOf(saved));
  for (const char* name : {"small.FNC2", "small.FNC"}) {
    SCOPED_TRACE(name);
    SetPtr back = NewSet();
    GroupTable backGroups;
    back->groupTable = backGroups.data();
    ASSERT_EQ(srvPrd_Para_Rd(dir.file(name).c_str(), 0, back.get(), 0), 0);
    char names[200] = "";
    EXPECT_EQ(ParaFileOddValues(names, sizeof names), 0) << names;
    EXPECT_DOUBLE_EQ(double{back->u98Value}, 13.0);
    EXPECT_DOUBLE_EQ(double{back->f03Value}, double{set->f03Value});
    const stParaEntry& p02 = Entry(*back, "P02");
    EXPECT_EQ(DisplayDecimals(p02.displayWord), 2);
    EXPECT_DOUBLE_EQ(double{p02.resolution}, 0.01);
    EXPECT_DOUBLE_EQ(double{p02.value}, 7.45);
    const std::string again = dir.file("again.FNC2");
    ASSERT_EQ(srvPrd_Para_Wt(again.c_str(), back.get()), 0);
    const std::string text = ReadFile(again);
    const size_t line = text.find("\nP02,");
    ASSERT_NE(line, std::string::npos);
    EXPECT_EQ(text.substr(line, text.find('\n', line + 1) - line), saved.substr(line, saved.find('\n', line + 1) - line));
    if (std::string(name) == "small.FNC2") {
      EXPECT_TRUE(text == saved) << "saved again, it is the same file";
    }
  }
}

// A code of the step list (attribute 10) takes 0.75 beside its whole
// steps; a file keeps it, and its whole numbers stay as files have them.
TEST_F(ParameterFileTest, AStepListsFractionIsSavedAndReadBack) {
  stParaEntry& h04 = Entry(*set, "H04");
  h04.attribute = 10;
  h04.minValue = 0.75;
  h04.factoryDefault = 1;
  ASSERT_EQ(srvPrd_Para_Dat_Chg(set.get(), srvPrd_Func_Get(set.get(), "H04"), 0.75), 0);
  const std::string path = dir.file("steps.FNC2");
  ASSERT_EQ(srvPrd_Para_Wt(path.c_str(), set.get()), 0);
  const std::string saved = ReadFile(path);
  EXPECT_NE(saved.find("\nH04,    4,   4,    0.75,       1,      10,    0.75,       1, 0, 1,"), std::string::npos);
  SetPtr back = NewSet();
  GroupTable backGroups;
  back->groupTable = backGroups.data();
  ASSERT_EQ(srvPrd_Para_Rd(path.c_str(), 0, back.get(), 0), 0);
  char names[200] = "";
  EXPECT_EQ(ParaFileOddValues(names, sizeof names), 0) << names;
  EXPECT_DOUBLE_EQ(double{Entry(*back, "H04").value}, 0.75);
  EXPECT_DOUBLE_EQ(double{Entry(*back, "H04").minValue}, 0.75);
  const std::string again = dir.file("again.FNC2");
  ASSERT_EQ(srvPrd_Para_Wt(again.c_str(), back.get()), 0);
  EXPECT_TRUE(ReadFile(again) == saved) << "saved again, it is the same file";
}

}  // namespace
