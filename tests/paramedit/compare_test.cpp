/*
 * Tests the comparison of two parameter sets: the code names compared and their order, rows
 * matched by name, each side's values formatted on its own basis, equality in the code's own
 * steps, the print block, the export files, and a session against a file or a drive. The fixture
 * installs a host whose texts come from ModuleLikeText, so the report and CSV lines below have
 * known formats. The drive tests start their own hubvox and read the document from connection 1 in
 * SetUp, before any session is made.
 */
#include "paramedit/core/compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>

#include "hubvoxfixture.h"
#include "paramedit/core/paramids.h"
#include "paramedit/core/prmdataset.h"
#include "paramedit/core/valuetext.h"
#include "paramtesthost.h"
#include "parvio.h"
#include "textfile.h"

namespace paramedit {
namespace {

// Finds the entry by name through srvPrd_Func_Get and dereferences GetEntry's result unchecked, so
// the tests pass only names the sample set holds.
stParaEntry& Entry(CPrmDataSet& data, const char* name) {
  return *data.GetEntry(srvPrd_Func_Get(&data.Set(), name));
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The export and list texts as the language module words them.
std::string ModuleLikeText(uint32_t id) {
  // Built once; any id missing from the map falls back to paramtest::IdText. The report line's
  // "%-6.6s" cuts a name to six characters, which is why the expected report shows "Accel," and
  // "Say \"x".
  static const std::map<uint32_t, std::string> texts = {
      {kTxtCompareCsvHeading, "Function code,Name,\"%s\",\"%s\"\n"},
      {kTxtCompareCsvLine, "%s,\"%s\",\"%s\",\"%s\"\n"},
      {kTxtCompareReportSet, "Comparison of: %s"},
      {kTxtCompareReportOther, "Compared with: %s"},
      {kTxtCompareReportSetModel, "Drive model: %s"},
      {kTxtCompareReportOtherModel, "Source of the comparison: %s"},
      {kTxtCompareReportHeading, "FNo. Name   Source  Dest\n"},
      {kTxtCompareReportLine, "%-4s %-6.6s %6s  %4s\n"},
      {kTxtCompareNotRead, "(not read)"},
      {kTxtCompareDriveSide, "Drive"},
      {kTxtCompareResult, "%d function codes differ."},
  };
  auto found = texts.find(id);
  return found == texts.end() ? paramtest::IdText(id) : found->second;
}

class CompareTest : public ::testing::Test {
 protected:
  // Every test of the fixture and of DriveCompareTest uses these texts; dir gives each test its
  // own folder for export files.
  paramtest::ScopedHost host{Host{ModuleLikeText}};
  testsupport::TestRegistry registry;
  testsupport::TempDir dir;
};

TEST_F(CompareTest, TheNamesFollowTheSetupCodesThenTheOpenLettersOnce) {
  // The two flags open level 1 and level 2 codes: plain has neither, so lowercase codes such as
  // i00 and u96 and the K and n codes stay out.
  const std::vector<std::string> plain = CompareNames(false, false);
  const int setupCount = srvPrd_getSetupCodeCount();
  ASSERT_GT(setupCount, 0) << "the sample installation lists setup codes";
  char first[64] = "";
  srvPrd_getSetupCode(0, first);
  EXPECT_EQ(plain.front(), first);
  // A setup code is looked at once, not again under its letter.
  EXPECT_EQ(std::count(plain.begin(), plain.end(), std::string(first)), 1);
  EXPECT_TRUE(Has(plain, "F00") && Has(plain, "U99") && Has(plain, "W87"));
  EXPECT_FALSE(Has(plain, "i00") || Has(plain, "u96") || Has(plain, "K00"));
  const std::vector<std::string> level1 = CompareNames(true, false);
  EXPECT_TRUE(Has(level1, "i00") && Has(level1, "u96"));
  EXPECT_FALSE(Has(level1, "K00") || Has(level1, "n00"));
  const std::vector<std::string> level2 = CompareNames(false, true);
  EXPECT_TRUE(Has(level2, "K00") && Has(level2, "n00") && Has(level2, "u96"));
  EXPECT_FALSE(Has(level2, "q00")) << "letter 24 stays out";
  EXPECT_FALSE(Has(level2, "-00"));
}

TEST_F(CompareTest, SetsOfDifferentCodesListEachCodeOfOneSideByName) {
  CPrmDataSet a(kParaSetTypeRavo), b(kParaSetTypeRavo);
  ASSERT_EQ(a.ReadFile(paramtest::SampleFile()), 0);
  b.CopyFrom(a.Set());
  const std::vector<std::string> names = CompareNames(false, false);
  EXPECT_TRUE(CompareSets(a.Set(), b.Set(), names, "x").empty()) << "equal sets give no rows";

  // b lacks F07 (its entry carries another name), and its F08 differs.
  std::strcpy(Entry(b, "F07").name, "ZZZ");
  Entry(b, "F08").value += 1.0;
  // The entries of b are also in another order: matching goes by name.
  std::swap(b.Set().entries[0], b.Set().entries[1]);
  const std::vector<CompareRow> rows = CompareSets(a.Set(), b.Set(), names, "x");
  // Rows follow the order of names, so F07 comes before F08.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "F07");
  EXPECT_EQ(rows[0].source, CompareValueText(Entry(a, "F07"), a.Set()));
  EXPECT_EQ(rows[0].dest, "---");
  EXPECT_EQ(rows[1].name, "F08");
  EXPECT_EQ(rows[1].dest, CompareValueText(Entry(b, "F08"), b.Set()));

  // The other way round, the code exists in the other side only.
  const std::vector<CompareRow> back = CompareSets(b.Set(), a.Set(), names, "x");
  ASSERT_FALSE(back.empty());
  EXPECT_EQ(back[0].name, "F07");
  EXPECT_EQ(back[0].source, "---");
}

// Each side's values read as the table shows them, on the basis of its own
// set's F03, u97 and u98: the codes whose format follows them too.
TEST_F(CompareTest, EachValueReadsAsTheTableShowsIt) {
  CPrmDataSet a(kParaSetTypeRavo), b(kParaSetTypeRavo);
  ASSERT_EQ(a.ReadFile(paramtest::SampleFile()), 0);
  b.CopyFrom(a.Set());
  const char* const codes[] = {"C07", "C11", "P02", "F07"};
  // Each of the four codes is raised by 1.0, so exactly one row per code is expected, each text
  // equal to what FormatField gives with its own side's BasisOf.
  for (const char* code : codes) Entry(b, code).value += 1.0;
  const std::vector<CompareRow> rows = CompareSets(a.Set(), b.Set(), CompareNames(false, false), "x");
  ASSERT_EQ(rows.size(), std::size(codes));
  for (const CompareRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.source, FormatField(Entry(a, row.name.c_str()), EntryField::kValue, BasisOf(a.Set())));
    EXPECT_EQ(row.dest, FormatField(Entry(b, row.name.c_str()), EntryField::kValue, BasisOf(b.Set())));
  }
}

// Values are the same when they are the same in the code's own steps: a
// count of steps times the step is seldom the double a text of the same
// value gives. One step apart is a difference at every number of decimals.
TEST_F(CompareTest, ValuesCompareInTheCodesOwnSteps) {
  CPrmDataSet a(kParaSetTypeRavo), b(kParaSetTypeRavo);
  ASSERT_EQ(a.ReadFile(paramtest::SampleFile()), 0);
  b.CopyFrom(a.Set());
  struct Case {
    const char* code;
    int decimals;  // -1: hexadecimal
    int steps;
  };
  const Case cases[] = {{"F05", 0, 395}, {"F09", 1, 78}, {"F07", 2, 253}, {"H42", -1, 0x1234}};
  const std::vector<std::string> names = CompareNames(false, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    stParaEntry& ea = Entry(a, c.code);
    stParaEntry& eb = Entry(b, c.code);
    const bool hex = c.decimals < 0;
    ASSERT_EQ(IsHexEntry(ea), hex);
    if (!hex) { ASSERT_EQ(ValueDecimals(ea, ea.value, BasisOf(a.Set())), c.decimals); }
    const double step = hex ? 1.0 : std::pow(10.0, -c.decimals);
    // The drive's way to the value, and the file's.
    ea.value = c.steps * step;
    eb.value = std::strtod(FormatField(ea, EntryField::kValue, BasisOf(a.Set())).c_str(), nullptr);
    // For the hexadecimal code the count is set directly instead of parsed from its text.
    if (hex) eb.value = static_cast<double>(c.steps);
    if (!hex && c.decimals > 0) { ASSERT_NE(double{ea.value}, double{eb.value}) << "the case shows nothing when the doubles agree"; }
    EXPECT_TRUE(CompareSets(a.Set(), b.Set(), names, "x").empty());
    // One step more on b must give exactly one row at every number of decimals.
    eb.value = (c.steps + 1) * step;
    const std::vector<CompareRow> rows = CompareSets(a.Set(), b.Set(), names, "x");
    ASSERT_EQ(rows.size(), 1u) << "one step apart";
    EXPECT_EQ(rows[0].name, c.code);
    EXPECT_NE(rows[0].source, rows[0].dest);
    // Restoring b's value leaves the sets equal for the next case.
    eb.value = ea.value;
  }
}

TEST_F(CompareTest, APrintBlockBreaksBeforeEachLetterAndStopsAtItsLines) {
  std::vector<CompareRow> rows = {{"F07", "Acceleration time 1", "2.50", "3.00"},
                                  {"F08", "Deceleration time 1", "2.50", "---"},
                                  {"E01", "X1 function", "0", "1"}};
  auto block = std::make_unique<stParaPrintBlock>();
  FillComparePrintBlock(rows, *block, false);
  EXPECT_STREQ(block->heading,
               "FNo. Function code Name                                              Source   Destination");
  // Nine lines for three rows: a blank line at 0 and at 7 opens each letter's block, F and then E,
  // and the rows sit at 3, 4 and 8.
  ASSERT_EQ(+block->lineCount, 9);
  EXPECT_STREQ(block->lines[0], "");
  EXPECT_STREQ(block->lines[3], "F07  Acceleration time 1                                               2.50          3.00");
  EXPECT_STREQ(block->lines[4], "F08  Deceleration time 1                                               2.50           ---");
  EXPECT_STREQ(block->lines[7], "");
  EXPECT_STREQ(block->lines[8], "E01  X1 function                                                          0             1");
  FillComparePrintBlock(rows, *block, true);
  EXPECT_STREQ(block->heading, "FNo.     Source Destination");
  EXPECT_STREQ(block->lines[3], "F07        2.50        3.00");

  // A full row count must be cut at kPrintLineCount lines.
  std::vector<CompareRow> many(kCompareRowMax, CompareRow{"F01", "t", "1", "2"});
  FillComparePrintBlock(many, *block, true);
  EXPECT_EQ(+block->lineCount, kPrintLineCount);
  // Without rows lineCount is 0 and only the heading stands.
  FillComparePrintBlock({}, *block, false);
  EXPECT_EQ(+block->lineCount, 0) << "without rows the heading alone";
}

TEST_F(CompareTest, TheExportWritesTheReportOrTheCsvLayoutLineForLine) {
  const std::vector<CompareRow> rows = {{"F07", "Accel, 1", "2.50", "3.00"}, {"H96", "Say \"x\"", "---", "7"}};
  // Only each file's name, not its folder, reaches the exported text.
  CompareExportHeader header{"/data/lift/Doc.fnc2", "ZVR7.5-4A", "/data/lift/Doc.fnc2", "ZVR7.5-4A",
                             "/data/lift/Other.FNC2", "ZVR5.5-4A"};
  const std::string report = dir.path() + "/diff.cmp";
  // The path's extension chooses the layout: ".cmp" gives the report, ".CSV" the CSV. Lines end in
  // "\r\n" although the module's formats end in "\n".
  ASSERT_EQ(WriteCompareExport(report, rows, header), 0);
  EXPECT_EQ(*platform::ReadWholeFile(report),
            "Comparison of: Doc.fnc2\r\n"
            "Drive model: ZVR7.5-4A\r\n"
            "Compared with: Other.FNC2\r\n"
            "Source of the comparison: ZVR5.5-4A\r\n"
            "\r\n"
            "FNo. Name   Source  Dest\r\n"
            "F07  Accel,   2.50  3.00\r\n"
            "H96  Say \"x    ---     7\r\n");

  const std::string csv = dir.path() + "/diff.CSV";
  ASSERT_EQ(WriteCompareExport(csv, rows, header), 0);
  // CSV fields are quoted and a quote inside a field is doubled, as in the H96 name.
  EXPECT_EQ(*platform::ReadWholeFile(csv),
            "Function code,Name,\"Doc.fnc2\",\"ZVR7.5-4A\"\r\n"
            "F07,\"Accel, 1\",\"2.50\",\"3.00\"\r\n"
            "H96,\"Say \"\"x\"\"\",\"---\",\"7\"\r\n");

  // A file that cannot be made leaves nothing behind, and an old export stays whole.
  EXPECT_NE(WriteCompareExport(dir.path() + "/missing/diff.cmp", rows, header), 0);
  const std::string before = *platform::ReadWholeFile(report);
  // A folder as the target fails too, and the report written before must stay unchanged byte for
  // byte.
  EXPECT_NE(WriteCompareExport(dir.path(), rows, header), 0) << "a folder is no file";
  EXPECT_EQ(*platform::ReadWholeFile(report), before);
}

TEST_F(CompareTest, AFileSideComparesTheDocumentWithTheFileAndNamesIt) {
  CPrmDataSet doc(kParaSetTypeRavo), file(kParaSetTypeRavo);
  ASSERT_EQ(doc.ReadFile(paramtest::SampleFile()), 0);
  ASSERT_EQ(file.ReadFile(paramtest::SampleFile()), 0);
  const std::string other = dir.path() + "/Other.FNC2";
  ASSERT_EQ(file.WriteFile(other), 0);
  CompareSession session;
  // A path with connection 0 makes the other side a file; DestName then gives the path, and Run
  // records it in the document's comparePath.
  session.SetSides(&doc, other, 0);
  EXPECT_EQ(session.DestName(), other);
  ASSERT_TRUE(session.Run().ok);
  EXPECT_TRUE(session.Rows().empty());
  EXPECT_EQ(session.ResultText(), "0 function codes differ.");
  EXPECT_STREQ(doc.Set().comparePath, other.c_str());
  EXPECT_NE(doc.Set().compareModel[0], '\0');

  ASSERT_EQ(file.ChangeValue(srvPrd_Func_Get(&file.Set(), "F07"), 3.5), 0);
  ASSERT_EQ(file.WriteFile(other), 0);
  // Run reads the file again, so the value 3.5 written since appears as "3.50".
  ASSERT_TRUE(session.Run().ok) << "run again with the same sides";
  ASSERT_EQ(session.Rows().size(), 1u);
  EXPECT_EQ(session.Rows()[0].dest, "3.50");
  // EntryIndexOfRow maps the row back to the document's own entry index.
  EXPECT_EQ(session.EntryIndexOfRow(0), srvPrd_Func_Get(&doc.Set(), "F07"));

  session.SetSides(&doc, dir.path() + "/none.fnc2", 0);
  const CompareSession::Outcome failed = session.Run();
  EXPECT_FALSE(failed.ok);
  // A file that cannot be read fails the run with kTxtCompareFileFailed as its context.
  EXPECT_EQ(failed.contextText, kTxtCompareFileFailed);
}

// The drive side through a hubvox of the test's own (connection 1).
class DriveCompareTest : public CompareTest {
 protected:
  // SetUp writes the connection file into the registry's settings folder and sets the definition
  // path before reading from drive connection 1.
  testsupport::HubvoxProcess hubvox{testsupport::HubvoxOptions{false, "", "", {}}};
  CPrmDataSet doc{kParaSetTypeRavo};
  void SetUp() override {
    ASSERT_TRUE(hubvox.started());
    paramtest::WriteConnectionFile(registry.settingsFolder());
    doc.SetDefinitionPath(paramtest::SampleDefinition());
    ASSERT_EQ(doc.ReadFromDrive(1, 1), 0);
  }
};

TEST_F(DriveCompareTest, TheSameDriveGivesNoRowsAndAChangedCodeShowsBothValues) {
  CompareSession session;
  // An empty path with connection 1 makes the drive the other side; its model becomes DestName and
  // is stored in compareModel, and Run records "Drive" as comparePath.
  session.SetSides(&doc, "", 1);
  EXPECT_FALSE(session.DestName().empty()) << "the drive's model names the other side";
  EXPECT_EQ(std::string(doc.Set().compareModel), session.DestName());
  ASSERT_TRUE(session.Run().ok);
  EXPECT_TRUE(session.Rows().empty());
  EXPECT_STREQ(doc.Set().comparePath, "Drive");

  // A raw 300 on the drive is 300 steps of 0.01, so F07 reads "3.00".
  hubvox.SetCode(256, "F07", 300);
  ASSERT_TRUE(session.Run().ok);
  ASSERT_EQ(session.Rows().size(), 1u);
  EXPECT_EQ(session.Rows()[0].name, "F07");
  EXPECT_EQ(session.Rows()[0].source, CompareValueText(Entry(doc, "F07"), doc.Set()));
  EXPECT_EQ(session.Rows()[0].dest, "3.00");
}

// A set read from the drive and saved compares equal with its own file.
TEST_F(DriveCompareTest, ASetReadFromTheDriveEqualsTheFileItWasSavedTo) {
  // 78 and 253 are step counts whose doubles differ from their text (see
  // ValuesCompareInTheCodesOwnSteps); the set is read again so the document holds them.
  hubvox.SetCode(256, "F09", 78);
  hubvox.SetCode(256, "F07", 253);
  ASSERT_EQ(doc.ReadFromDrive(1, 1), 0);
  ASSERT_EQ(CompareValueText(Entry(doc, "F09"), doc.Set()), "7.8");
  const std::string path = dir.path() + "/FromDrive.FNC2";
  ASSERT_EQ(doc.WriteFile(path), 0);
  CompareSession session;
  session.SetSides(&doc, path, 0);
  ASSERT_TRUE(session.Run().ok);
  // Any row at all fails the test, and the row's name and values are printed.
  for (const CompareRow& row : session.Rows()) ADD_FAILURE() << row.name << " " << row.source << " / " << row.dest;
  session.SetSides(&doc, "", 1);
  ASSERT_TRUE(session.Run().ok);
  EXPECT_TRUE(session.Rows().empty()) << "the drive against the set read from it";
}

TEST_F(DriveCompareTest, ACodeTheDriveRefusesToGiveIsListedAsNotReadNeverAsEqual) {
  // The refusal is scripted for F08 alone, so the run stays ok with the status
  // kCompareReadRefused.
  hubvox.Must("refuse 256 F08 read");
  CompareSession session;
  session.SetSides(&doc, "", 1);
  const CompareSession::Outcome outcome = session.Run();
  ASSERT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.status, kCompareReadRefused);
  ASSERT_EQ(session.Rows().size(), 1u) << "the codes read with it are compared as usual";
  EXPECT_EQ(session.Rows()[0].name, "F08");
  EXPECT_TRUE(session.Rows()[0].unread);
  // "(not read)" is the module's kTxtCompareNotRead text; the row is listed as unread, never
  // dropped as equal.
  EXPECT_EQ(session.Rows()[0].dest, "(not read)");
  EXPECT_EQ(session.Rows()[0].source, CompareValueText(Entry(doc, "F08"), doc.Set()));
}

TEST_F(DriveCompareTest, ADriveWhoseInitialDataIsNotInstalledEndsTheRunWithTheDriveText) {
  // With W87 at 100 the run ends without rows and with the drive's failure text.
  hubvox.SetCode(256, "W87", 100);  // older than any initial data the installation has
  CompareSession session;
  session.SetSides(&doc, "", 1);
  const CompareSession::Outcome outcome = session.Run();
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.status, kCompareNoInitialData);
  EXPECT_EQ(outcome.contextText, kTxtCompareDriveFailed);
  EXPECT_TRUE(session.Rows().empty());
}

}  // namespace
}  // namespace paramedit
