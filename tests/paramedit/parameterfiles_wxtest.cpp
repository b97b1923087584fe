// Damaged and odd parameter files through File > Open: what the user is
// told, whether a window opens, the codes the set then holds and the file a
// save writes; old ".FNC" files saved and opened again; saves to the
// longest names a file can have, and one that cannot create its file; and
// values no code can hold kept from the drive.
#include <gtest/gtest.h>
#include <wx/checkbox.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "damagedfiles.h"
#include "oldlayout.h"
#include "paramedit/core/drivechecks.h"
#include "paramedit/core/paramids.h"
#include "paramedit/prmcharteditpage.h"
#include "paramwindowtest.h"
#include "parvio.h"
#include "paths.h"
#include "shell/core/messages.h"
#include "shell/doctemplate.h"
#include "shell/tavrelapp.h"

namespace paramtest {
namespace {

using namespace paramedit;
using shelltest::App;

constexpr int kStockSave = 57603;
constexpr int kStockSaveAs = 57604;
constexpr int kStepColumn = 11;  // the table's column of a code's step

struct SetDeleter {
  void operator()(stParaSet* set) const { DeleteParaSet(set); }
};
using OwnedSet = std::unique_ptr<stParaSet, SetDeleter>;

// The code lines of a parameter file, in order, as name and fields.
std::vector<std::vector<std::string>> CodeLines(const std::string& text) {
  std::vector<std::vector<std::string>> lines;
  size_t pos = 0;
  for (int skip = 0; skip < 2; ++skip) pos = text.find('\n', pos) + 1;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    std::string line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "[FNC_END]") break;
    lines.push_back(testsupport::CommaFields(line));
    pos = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

stParaEntry* Find(stParaSet& set, const std::string& name) {
  const int i = srvPrd_Func_Get(&set, name.c_str());
  return i > 0 ? &set.entries[i - 1] : nullptr;
}

class ParameterFileWindowTest : public ParamWindowTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ParamWindowTest::SetUp());
    sample_ = testsupport::ReadFile(SampleFile());
    ASSERT_EQ(srvPrd_Para_Rd(SampleFile().c_str(), 0, sampleSet_.get(), 0), 0);
  }

  // The sample with the text from the start of `from` up to the start of
  // `to` (both found in it) replaced.
  std::string Replaced(const std::string& from, const std::string& to, const std::string& with) const {
    const size_t a = sample_.find(from), b = sample_.find(to, a);
    EXPECT_NE(a, std::string::npos) << from;
    EXPECT_NE(b, std::string::npos) << to;
    return sample_.substr(0, a) + with + sample_.substr(b);
  }

  // What a save of the file should hold: the sample's codes up to the first
  // code named fromDefinition, the definition's codes from there on (as it
  // stands for the variant and the sample's model), and the factory setting
  // for each code in factory.
  std::string ExpectedFile(const std::string& fromDefinition, const std::set<std::string>& factory, int variant) {
    OwnedSet definition(NewParaSet());
    EXPECT_EQ(srvPrd_ParaIni_XRd(kParaSetTypeRavo, definition.get(), 1, SampleDefinition().c_str()), 0);
    EXPECT_EQ(srvPrd_Para_ChangeInitSet(definition.get(), variant, 0), 0);
    srvPrd_searchBaseCapaIniFileName(0, definition->modelName);
    EXPECT_EQ(srvPrd_Para_ChangeVoltCapa(definition.get(), 1, sampleSet_->voltageCode, sampleSet_->capacityCode), 0);
    OwnedSet expected(NewParaSet());
    srvPrd_Parameter_Copy(sampleSet_.get(), expected.get());
    expected->groupTable = nullptr;
    bool definitionNow = false;
    for (int i = 0; i < expected->entryCount; ++i) {
      stParaEntry& e = expected->entries[i];
      definitionNow = definitionNow || e.name == fromDefinition;
      if (definitionNow) e = *Find(*definition, e.name);
      if (factory.count(e.name)) e.value = e.factoryDefault;
    }
    const std::string path = files.file("expected.FNC2");
    EXPECT_EQ(srvPrd_Para_Wt(path.c_str(), expected.get()), 0);
    return testsupport::ReadFile(path);
  }

  // The code lines of two files, field by field.
  static void ExpectSameCodes(const std::string& saved, const std::string& expected) {
    const auto got = CodeLines(saved), want = CodeLines(expected);
    static const char* const kFields[] = {"name", "group", "code", "value", "factory", "max", "min", "step", "status",
                                          "changed", "shown", "run lock", "protect", "unit", "cancel", "attribute"};
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(want[i][0]);
      ASSERT_EQ(got[i].size(), want[i].size());
      for (size_t f = 0; f < got[i].size(); ++f) EXPECT_EQ(got[i][f], want[i][f]) << kFields[f % 16];
    }
  }

  // File > Open of path; the document it opened, if any.
  CPrmEditDoc* OpenThroughTheMenu(const std::string& path) {
    messages_->QueueFile(path);
    App().PromptOpenFile("");
    shelltest::Pump(200);
    return OpenDocument();
  }

  CPrmEditDoc* OpenDocument() const {
    const auto docs = App().GetDocManager()->GetDocumentsVector();
    return docs.empty() ? nullptr : dynamic_cast<CPrmEditDoc*>(docs.back());
  }

  // Save (Ctrl+S's command) of the open document, answered with path.
  bool SaveThroughTheMenu(CPrmEditDoc* doc, const std::string& path, int command = kStockSave) {
    const size_t asked = messages_->FileRequests().size();
    messages_->QueueFile(path);
    shelltest::PostCommand(ViewOf(doc)->GetFrame(), command);
    return shelltest::PumpUntil([&] { return messages_->FileRequests().size() > asked; });
  }

  std::string sample_;
  OwnedSet sampleSet_{NewParaSet()};
};

// What a save writes after the code list: the group block and the comment.
std::string AfterCodes(const std::string& text) {
  const size_t end = text.find("[FNC_END]");
  return end == std::string::npos ? std::string() : text.substr(end);
}

// Each damaged or odd file is told once, opens (or not) as the user can
// see, holds the codes it can and saves them with every field a code has,
// and the user lists and comment after its code lines. An old ".FNC" file
// opens as the same ".FNC2" does, clean or damaged at its start, middle or
// end in any of the ways files from others are: the clean one saves back
// the sample's bytes; a damaged one holds the sample's codes before the
// damaged line and the definition's for the file's variant (u97 2, found
// after the break too, or shown by H30's factory setting 3 before it) from
// there on. A file cut inside its code lines has no lists and no comment;
// cut before any code whose factory setting shows the variant (in C21,
// in E98), it names none but the definition's own.
TEST_F(ParameterFileWindowTest, DamagedAndOddFilesAreToldAndSavedWithTheFieldsOfTheirCodes) {
  using testsupport::Damage;
  // 200 bytes of noise without a line break, holding binary bytes.
  std::string noise(200, '\0');
  unsigned state = 63;
  for (char& c : noise) {
    c = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
    if (c == '\n' || c == '\r') c = 'x';
  }
  ASSERT_NE(noise.find('\0'), std::string::npos);
  const std::string e98 = "E98,    1,  98,      98,";
  // A cut inside E98, within its step after its limits.
  const std::string e98Cut = "E98,    1,  98,      98,      98,     127,       0,    ";
  ASSERT_NE(sample_.find(e98Cut), std::string::npos);
  const size_t cutAt = sample_.find(e98Cut) + e98Cut.size();

  struct Case {
    std::string name;
    std::string text;
    std::vector<uint32_t> told;  // the messages' texts, once each
    std::string toldCodes;       // the codes a message names
    std::string fromDefinition;  // the first code the set takes from the definition
    std::set<std::string> factory;
    int variant;  // of the definition's codes: the file's, where its u97 line says so even after a break
    bool cut;     // the file ends inside its code lines: no user lists, no comment
    bool cutAfterValue = false;  // inside the line of fromDefinition, after its value: its code is the file's
  };
  std::vector<Case> cases = {
      {"binary2.FNC2", Replaced("F44,", "F44,", std::string("Q\0\xff\xfe\x01 binary\x80\r\n", 16)),
       {paramedit::kTxtFileCutShort}, "", "F44", {}, 2, false},
      {"binary.FNC2", sample_.substr(0, sample_.find(e98) + e98.size()) + noise + sample_.substr(sample_.find("C04,") + 10),
       {paramedit::kTxtFileCutShort}, "", "E98", {}, 2, false},
      {"cut.FNC2", sample_.substr(0, cutAt), {paramedit::kTxtFileCutShort}, "", "E98", {}, 0, true, true},
      {"nanvals.FNC2",
       Replaced("F07,    0,   7,    2.50", "F09,",
                "F07,    0,   7,     nan,    1.80,   99.99,    0.00,    0.01, 0, 0, 1, 0, 0,      s,    0,   5\r\n"
                "F08,    0,   8,   1e308,    1.80,   99.99,    0.00,    0.01, 0, 0, 1, 0, 0,      s,    0,   5\r\n"),
       {paramedit::kTxtFileOddValues}, "F03, F05, F07, F08", "", {"F03", "F05", "F07", "F08"}, 2, false},
      // Limits and factory settings of the file's own that the definition
      // does not give its codes, a fraction in a whole-number code and a
      // hexadecimal text: the codes open with the definition's factory
      // setting and limits.
      {"limits.FNC2",
       Replaced("F05,", "F09,",
                "F05,    0,   5,   70000,     400,   99999,     160,       1, 0, 0, 1, 1, 0,      V,    0,   1\r\n"
                "F07,    0,   7,    2.50,  500.00,   99.99,    0.00,    0.01, 0, 0, 1, 0, 0,      s,    0,   5\r\n"
                "F08,    0,   8,    2.20,    1.80,   99.99,   50.00,    0.01, 0, 0, 1, 0, 0,      s,    0,   5\r\n"),
       {paramedit::kTxtFileOddValues}, "F05, F07, F08, F42, F44", "", {"F05", "F07", "F08", "F42", "F44"}, 2, false},
      // A line that its break ends after the name and one field of 200,000
      // characters.
      {"longline.FNC2", Replaced("F44,", "F44,", "F99," + std::string(200000, 'A') + "\r\n"),
       {paramedit::kTxtFileCutShort}, "", "F44", {}, 2, false},
      // A decimal comma: a field more than a code line has, each after it
      // shifted (F08 would be hidden, its unit "0", its attribute 0).
      {"comma.FNC2",
       Replaced("F08,", "F09,",
                "F08,    0,   8,    2,20,    1.80,   99.99,    0.00,    0.01, 0, 0, 1, 0, 0,      s,    0,   5\r\n"),
       {paramedit::kTxtFileCutShort}, "", "F08", {}, 2, false},
      {"clean.FNC2", sample_, {}, "", "", {}, 2, false},
      {"clean.FNC", testsupport::OldLayoutOf(sample_), {}, "", "", {}, 2, false},
      // An old file written before its definition gained L04: every other
      // code keeps the file's value, L04 takes the definition's and is named.
      {"lacks.FNC", testsupport::OldLayoutOf(Replaced("L04,", "L19,", "")), {paramedit::kTxtFileLacksCodes}, "L04", "",
       {}, 2, false},
  };
  // Each kind at the start, in the middle and in the last code line; the
  // file cut inside the u97 line, whose value it may not reach; the last
  // code line split after its factory setting, before the group block.
  const std::vector<Damage> kinds = {Damage::kNul, Damage::kComma, Damage::kMore, Damage::kFewer, Damage::kSplit,
                                     Damage::kCut};
  const struct {
    const char* code;
    std::vector<Damage> damages;
  } places[] = {{"C21", kinds},
                {"H67", kinds},
                {"u97", {Damage::kCut, Damage::kCutBeforeValue, Damage::kCutAfterName}},
                {"n00", kinds},
                {"n00", {Damage::kSplitAfterFactory}}};
  for (const auto& [code, damages] : places) {
    for (Damage d : damages) {
      const bool cut = testsupport::CutsTheFile(d);
      const int variant = cut && code == std::string("C21") ? 0 : 2;
      const std::string name = std::string(code) + "-" + testsupport::DamageName(d);
      for (const bool old : {false, true}) {
        const std::string text = old ? testsupport::OldLayoutOf(sample_) : sample_;
        cases.push_back({name + (old ? ".FNC" : ".FNC2"), testsupport::WithDamage(text, code, d, old ? 1 : 3),
                         {paramedit::kTxtFileCutShort}, "", code, {}, variant, cut, d == Damage::kCut});
      }
    }
  }
  std::string& limits = cases[4].text;
  limits.replace(limits.find("F42,    0,  42,       0"), 23, "F42,    0,  42,     1.5");
  limits.replace(limits.find("F44,    0,  44,     200"), 23, "F44,    0,  44,    0xC8");
  // F03 not finite, F05 a number of 400 digits.
  std::string& odd = cases[3].text;
  odd.replace(odd.find("    1500,    1500,    3600"), 8, "    -inf");
  odd.replace(odd.find("     400,     400,     500"), 8, " " + std::string(400, '9'));

  // The message says where the file's codes end: after the code before the
  // damaged line (or after the code whose line the file cuts after its
  // value), on its line, or before the first code.
  for (Case& c : cases) {
    if (c.told != std::vector<uint32_t>{paramedit::kTxtFileCutShort}) continue;
    std::string last = c.cutAfterValue ? c.fromDefinition : "";
    for (int i = 0; i < sampleSet_->entryCount && !c.cutAfterValue && c.fromDefinition != sampleSet_->entries[i].name;
         ++i)
      last = sampleSet_->entries[i].name;
    if (last.empty()) {
      c.told = {paramedit::kTxtFileCutShortAtStart};
      c.toldCodes = "breaks off before its first code, after line 2.";
      continue;
    }
    const size_t at = c.text.find("\n" + last + ",") + 1;
    c.toldCodes = "breaks off after " + last + ", on line " +
                  std::to_string(1 + std::count(c.text.begin(), c.text.begin() + at, '\n')) + ".";
  }

  // The user lists a set holds without a file's: the definition's.
  const std::string definitionGroups = "[FNC_END]\r\n[GRP_START]\r\n1,1,Function code lists\r\n[GRP_END]\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages_->Clear();
    const std::string path = files.file(c.name);
    testsupport::WriteFile(path, c.text);
    CPrmEditDoc* doc = OpenThroughTheMenu(path);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(messages_->TextIds(), c.told);
    const int32_t variant = doc->GetPrmDataSet()->Set().u97Value;  // a copy: the field is packed
    EXPECT_EQ(variant, c.variant);
    if (c.name == "H67-comma.FNC") {
      CPrmEditView* view = ViewOf(doc);
      ASSERT_TRUE(shelltest::PumpUntil([&] { return view->IsPlaced(); }));
      CPrmChartEditPage* chart = view->GetChartPage();
      ASSERT_NE(chart, nullptr);
      ASSERT_TRUE(shelltest::PumpUntil([&] { return !chart->ShownRows().empty(); }));
      chart->GetGrid()->SetTopRow(Index(doc, "H30"));
      shelltest::Pump(100);
      EXPECT_TRUE(shelltest::SaveWindowPicture(view->GetFrame(),
                                               testsupport::ArtifactFolder() + "paramedit-damaged-old-file.png"));
    }
    if (!c.toldCodes.empty()) {
      ASSERT_EQ(messages_->Messages().size(), 1u);
      EXPECT_NE(messages_->Messages()[0].request.text.find(c.toldCodes), std::string::npos)
          << messages_->Messages()[0].request.text;
    }
    // The set: the sample's codes and the definition's, none made up.
    stParaSet& set = doc->GetPrmDataSet()->Set();
    ASSERT_EQ(+set.entryCount, +sampleSet_->entryCount);
    for (int i = 0; i < set.entryCount; ++i) EXPECT_STREQ(set.entries[i].name, sampleSet_->entries[i].name);
    for (const std::string& name : c.factory) EXPECT_DOUBLE_EQ(Find(set, name)->value, Find(set, name)->factoryDefault);

    // Save asks for a name where the file is not whole, and writes what the
    // set holds; a whole file is saved under another name with Save As.
    const std::string copy = files.file("saved-" + c.name + (c.name.back() == '2' ? "" : "2"));
    ASSERT_TRUE(SaveThroughTheMenu(doc, copy, c.told.empty() ? kStockSaveAs : kStockSave));
    EXPECT_EQ(testsupport::ReadFile(path), c.text) << "the file itself stays as it was";
    ASSERT_TRUE(shelltest::PumpUntil([&] { return ParaFileComplete(copy.c_str()) == 1; }));
    const std::string saved = testsupport::ReadFile(copy);
    if (c.told.empty()) {
      EXPECT_TRUE(saved == sample_) << "a clean file saves back the sample's bytes";
    } else {
      ExpectSameCodes(saved, ExpectedFile(c.fromDefinition, c.factory, c.variant));
      EXPECT_EQ(AfterCodes(saved), c.cut ? definitionGroups : AfterCodes(sample_));
    }
    Discard(doc);
    ASSERT_TRUE(App().GetDocManager()->CloseDocument(doc, true));
    shelltest::Pump(100);
  }

  // An empty file: one message, and no window (it is refused before one
  // is made).
  messages_->Clear();
  const std::string empty = files.file("empty.FNC2");
  testsupport::WriteFile(empty, "");
  EXPECT_EQ(OpenThroughTheMenu(empty), nullptr);
  ASSERT_EQ(messages_->Messages().size(), 1u);
  EXPECT_EQ(messages_->Messages()[0].request.text, LangText(23005));
}

// Values no code can hold never reach the drive: those of a file are told
// and held at their factory settings, and a write refuses a value outside
// its code's limits, naming the code, before anything is sent.
TEST_F(ParameterFileWindowTest, NoValueOutsideItsLimitsReachesTheDrive) {
  std::string nanvals = Replaced("F07,    0,   7,    2.50", "F09,",
                                 "F07,    0,   7,     nan,    1.80,   99.99,    0.00,    0.01, 0, 0, 1, 0, 0,      s,    0,   5\r\n"
                                 "F08,    0,   8,   1e308,    1.80,   99.99,    0.00,    0.01, 0, 0, 1, 0, 0,      s,    0,   5\r\n");
  nanvals.replace(nanvals.find("    1500,    1500,    3600"), 8, "    -inf");
  // Within limits the file gives itself: 70000 would reach the drive as
  // 4464, 650.00 beyond what F07 takes.
  const std::string limits =
      Replaced("F05,", "F09,",
               "F05,    0,   5,   70000,     400,   99999,     160,       1, 0, 0, 1, 1, 0,      V,    0,   1\r\n"
               "F07,    0,   7,  650.00,    1.80,  999.99,    0.00,    0.01, 0, 0, 1, 0, 0,      s,    0,   5\r\n"
               "F08,    0,   8,    1.80,    1.80,   99.99,    0.00,    0.01, 0, 0, 1, 0, 0,      s,    0,   5\r\n");
  const struct {
    const char* name;
    const std::string& text;
    const char* told;
  } cases[] = {{"nanvals.FNC2", nanvals, "F03, F07, F08"}, {"limits.FNC2", limits, "F05, F07"}};
  hubvox->SetCode(256, "F03", 1600);
  hubvox->SetCode(256, "F05", 380);
  hubvox->SetCode(256, "F07", 300);
  hubvox->SetCode(256, "F08", 310);
  CPrmEditDoc* doc = nullptr;
  CPrmEditView* view = nullptr;
  for (const auto& file : cases) {
    SCOPED_TRACE(file.name);
    if (doc) {
      Discard(doc);
      ASSERT_TRUE(App().GetDocManager()->CloseDocument(doc, true));
      shelltest::Pump(100);
    }
    messages_->Clear();
    const std::string path = files.file(file.name);
    testsupport::WriteFile(path, file.text);
    doc = OpenThroughTheMenu(path);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{paramedit::kTxtFileOddValues});
    ASSERT_EQ(messages_->Messages().size(), 1u);
    EXPECT_NE(messages_->Messages()[0].request.text.find(file.told), std::string::npos)
        << messages_->Messages()[0].request.text;
    view = ViewOf(doc);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return view->IsPlaced(); }));

    // The codes that differ from their factory setting: these do not.
    messages_->Clear();
    messages_->QueueAnswer(IDOK);  // the write's confirmation
    Command(view, kCmdWriteDifferFromFactory);
    ASSERT_TRUE(shelltest::PumpUntil([&] { return !doc->GetPrmDataSet()->IsTransferRunning(); }));
    EXPECT_EQ(hubvox->GetCode(256, "F03"), 1600);
    EXPECT_EQ(hubvox->GetCode(256, "F05"), 380);
    EXPECT_EQ(hubvox->GetCode(256, "F07"), 300);
    EXPECT_EQ(hubvox->GetCode(256, "F08"), 310);
    for (const auto& shown : messages_->Messages())
      EXPECT_EQ(shown.request.text.find(shell::ErrorText(kPrdValueRefused)), std::string::npos) << shown.request.text;
  }

  // A value outside its limits in the set (as no edit or file leaves one)
  // stops the write, which names it; the drive gets nothing.
  stParaEntry& f08 = Entry(doc, "F08");
  f08.value = 150.0;
  messages_->Clear();
  messages_->QueueAnswer(IDOK);
  Command(view, kCmdWriteDifferFromFactory);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return !doc->GetPrmDataSet()->IsTransferRunning(); }));
  std::string told;
  for (const auto& shown : messages_->Messages())
    if (shown.request.text.find("(F08)") != std::string::npos) told = shown.request.text;
  EXPECT_NE(told.find(shell::ErrorText(kPrdValueRefused)), std::string::npos) << "the value's refusal names F08";
  EXPECT_EQ(+f08.status, kPrdValueRefused);
  EXPECT_EQ(hubvox->GetCode(256, "F08"), 310);
}

// A code whose file line the file spoilt is written to the drive, on each
// write that sends it, only as the window shows it: its row shown, the
// drive's word the value in that row. (A decimal comma shifted F08's fields
// so that it was hidden and sent as the word 1; C11's 1450 in a file in
// m/min, within the r/min limits the file gave it, was shown and sent.)
TEST_F(ParameterFileWindowTest, AWriteSendsACodeOnlyAsTheWindowShowsIt) {
  // The sample in m/min as the program saves it, C11 then given 1450.00
  // and the max of r/min.
  OwnedSet inMetres(NewParaSet());
  ASSERT_EQ(srvPrd_Para_Rd(SampleFile().c_str(), 0, inMetres.get(), 0), 0);
  ASSERT_EQ(srvPrd_Para_Dat_Chg(inMetres.get(), srvPrd_Func_Get(inMetres.get(), "C21"), 1.0), 0);
  ASSERT_EQ(srvPrd_Para_Wt(files.file("metres.FNC2").c_str(), inMetres.get()), 0);
  std::string metres = testsupport::ReadFile(files.file("metres.FNC2"));
  const size_t c11 = metres.find("\nC11,") + 1;
  std::vector<std::string> fields = testsupport::CommaFields(metres.substr(c11, metres.find('\n', c11) - c11));
  fields[3] = " 1450.00";
  fields[5] = " 3600.00";
  std::string line;
  for (const std::string& field : fields) line += (line.empty() ? "" : ",") + field;
  metres.replace(c11, metres.find('\n', c11) - c11, line);
  const struct {
    const char* name;
    std::string text;
    const char* code;
    uint32_t told;
  } cases[] = {
      {"comma.FNC2",
       Replaced("F08,", "F09,",
                "F08,    0,   8,    2,20,    1.80,   99.99,    0.00,    0.01, 0, 0, 1, 0, 0,      s,    0,   5\r\n"),
       "F08", paramedit::kTxtFileCutShort},
      {"metres.FNC2", metres, "C11", paramedit::kTxtFileOddValues},
  };
  constexpr int kDriveWord = 310;  // what the drive holds before, shown nowhere
  for (const auto& c : cases) {
    for (const int command : {kCmdWriteAllShown, kCmdWriteDifferFromFactory}) {
      SCOPED_TRACE(std::string(c.name) + (command == kCmdWriteAllShown ? " all shown" : " differ from factory"));
      hubvox->SetCode(256, c.code, kDriveWord);
      messages_->Clear();
      const std::string path = files.file(c.name);
      testsupport::WriteFile(path, c.text);
      CPrmEditDoc* doc = OpenThroughTheMenu(path);
      ASSERT_NE(doc, nullptr);
      EXPECT_EQ(messages_->TextIds(), std::vector<uint32_t>{c.told});
      CPrmEditView* view = ViewOf(doc);
      ASSERT_TRUE(shelltest::PumpUntil([&] { return view->IsPlaced(); }));
      CPrmChartEditPage* chart = view->GetChartPage();
      ASSERT_NE(chart, nullptr);
      ASSERT_TRUE(shelltest::PumpUntil([&] { return !chart->ShownRows().empty(); }));

      messages_->Clear();
      messages_->QueueAnswer(IDOK);  // the write's confirmation
      Command(view, command);
      ASSERT_TRUE(shelltest::PumpUntil([&] { return !doc->GetPrmDataSet()->IsTransferRunning(); }));
      const int row = Index(doc, c.code);
      const stParaEntry e = Entry(doc, c.code);  // a copy: the fields are packed
      const int word = hubvox->GetCode(256, c.code);
      if (command == kCmdWriteAllShown) {
        const std::vector<int> shown = chart->ShownRows();
        EXPECT_NE(std::find(shown.begin(), shown.end(), row), shown.end()) << "sent, but not in the table";
        double sent = 0.0;
        srvPrd_wZokusei_XRd(e.attribute, static_cast<WORD>(word), &sent, 0.0, nullptr, nullptr, nullptr, nullptr,
                            Entry(doc, "F03").value, 0, Entry(doc, "u98").value, e.cancelFlags);
        double inTable = 0.0;
        EXPECT_TRUE(chart->CellText(row, kChartValueColumn).ToCDouble(&inTable))
            << chart->CellText(row, kChartValueColumn);
        EXPECT_NEAR(sent, inTable, 1e-9) << "the drive's word " << word;
      } else {
        EXPECT_EQ(word, kDriveWord) << "at its factory setting, it does not differ";
      }
      Discard(doc);
      ASSERT_TRUE(App().GetDocManager()->CloseDocument(doc, true));
      shelltest::Pump(100);
    }
  }
}

// An old file saved proposes its name as ".FNC2" and opens again; a name
// the user gives that ends in ".FNC" is told and not written; and a file
// that holds the newer layout under a ".FNC" name opens.
TEST_F(ParameterFileWindowTest, AnOldFileIsSavedSoThatItOpensAgain) {
  const std::string old = files.file("old2.FNC");
  testsupport::WriteFile(old, testsupport::OldLayoutOf(sample_));
  CPrmEditDoc* doc = OpenThroughTheMenu(old);
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->ChangeValue(Index(doc, "F07"), 3.0), 0);

  // A ".FNC" name given is refused with a word, and nothing is written.
  const std::string typed = files.file("typed.FNC");
  ASSERT_TRUE(SaveThroughTheMenu(doc, typed));
  EXPECT_EQ(messages_->FileRequests().back().fileName, "old2.FNC2");
  ASSERT_TRUE(shelltest::PumpUntil([&] { return messages_->Saw(paramedit::kTxtOldNameNotSaved); }));
  EXPECT_FALSE(platform::FileExists(typed));
  EXPECT_TRUE(doc->IsModified());

  messages_->Clear();
  const std::string saved = files.file("old2.FNC2");
  ASSERT_TRUE(SaveThroughTheMenu(doc, saved));
  EXPECT_EQ(messages_->FileRequests().back().fileName, "old2.FNC2");
  ASSERT_TRUE(shelltest::PumpUntil([&] { return !doc->IsModified(); }));
  EXPECT_EQ(testsupport::ReadFile(old), testsupport::OldLayoutOf(sample_)) << "the old file stays as it was";
  Discard(doc);
  ASSERT_TRUE(App().GetDocManager()->CloseDocument(doc, false));
  shelltest::Pump(100);

  // The saved file opens again; so does one saved in this layout under a
  // ".FNC" name, as saves used to write them.
  const std::string renamed = files.file("saved-as-old.FNC");
  testsupport::WriteFile(renamed, testsupport::ReadFile(saved));
  for (const std::string& path : {saved, renamed}) {
    SCOPED_TRACE(path);
    messages_->Clear();
    doc = OpenThroughTheMenu(path);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(messages_->Messages().empty());
    EXPECT_DOUBLE_EQ(Entry(doc, "F07").value, 3.0);
    Discard(doc);
    ASSERT_TRUE(App().GetDocManager()->CloseDocument(doc, false));
    shelltest::Pump(100);
  }
}

// A set of a small capacity (u98 13 and below) shows the motor's capacity
// P02 with two decimals and a step of 0.01; saved, it opens through File >
// Open showing the same, and saves back the same bytes.
TEST_F(ParameterFileWindowTest, AFileOpensShowingTheDecimalsItWasSavedWith) {
  CPrmEditDoc* doc = OpenSample();
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->ChangeValue(Index(doc, "u98"), 13), 0);
  ASSERT_EQ(doc->ChangeValue(Index(doc, "P02"), 7.45), 0);
  const std::string saved = files.file("small.FNC2");
  ASSERT_TRUE(SaveThroughTheMenu(doc, saved, kStockSaveAs));
  ASSERT_TRUE(shelltest::PumpUntil([&] { return !doc->IsModified(); }));
  Discard(doc);
  ASSERT_TRUE(App().GetDocManager()->CloseDocument(doc, false));
  shelltest::Pump(100);
  const std::string text = testsupport::ReadFile(saved);
  ASSERT_NE(text.find("\nP02,    3,   2,    7.45,    7.50,   55.00,    0.10,    0.01,"), std::string::npos);

  messages_->Clear();
  doc = OpenThroughTheMenu(saved);
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(messages_->Messages().empty());
  CPrmEditView* view = ViewOf(doc);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return view->IsPlaced(); }));
  CPrmChartEditPage* chart = view->GetChartPage();
  ASSERT_NE(chart, nullptr);
  ASSERT_TRUE(shelltest::PumpUntil([&] { return !chart->ShownRows().empty(); }));
  const int p02 = Index(doc, "P02");
  EXPECT_EQ(chart->CellText(p02, kChartValueColumn).utf8_string(), "7.45");
  EXPECT_EQ(chart->CellText(p02, kChartFactoryColumn).utf8_string(), "7.50");
  EXPECT_EQ(chart->CellText(p02, kStepColumn).utf8_string(), "0.01");
  chart->GetGrid()->SetTopRow(p02);
  shelltest::Pump(100);
  EXPECT_TRUE(shelltest::SaveWindowPicture(view->GetFrame(), testsupport::ArtifactFolder() + "paramedit-small-capacity.png"));
  const std::string again = files.file("again.FNC2");
  ASSERT_TRUE(SaveThroughTheMenu(doc, again, kStockSaveAs));
  ASSERT_TRUE(shelltest::PumpUntil([&] { return ParaFileComplete(again.c_str()) == 1; }));
  EXPECT_TRUE(testsupport::ReadFile(again) == text) << "saved again, it is the same file";
  Discard(doc);
  ASSERT_TRUE(App().GetDocManager()->CloseDocument(doc, false));
  shelltest::Pump(100);
}

// A name of 255 bytes, as long as the file system takes one, saves.
TEST_F(ParameterFileWindowTest, ASaveToTheLongestNameWorks) {
  CPrmEditDoc* doc = OpenSample();
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->ChangeValue(Index(doc, "F07"), 3.0), 0);
  const std::string longest = files.file(std::string(250, 'N') + ".FNC2");
  ASSERT_TRUE(SaveThroughTheMenu(doc, longest, kStockSaveAs));
  ASSERT_TRUE(shelltest::PumpUntil([&] { return !doc->IsModified(); }));
  EXPECT_TRUE(messages_->Messages().empty());
  EXPECT_EQ(ParaFileComplete(longest.c_str()), 1);
  int entries = 0;
  for (const auto& item : std::filesystem::directory_iterator(files.path())) entries += item.is_regular_file() ? 1 : 0;
  EXPECT_EQ(entries, 2) << "the sample and the save, no temporary";
}

// The name offered for an old file: its own with ".FNC2", never longer
// than a file name may be (the stem gives up its end, whole characters).
TEST(SaveNameTest, AnOldNameIsOfferedWithTheNewExtensionWithinTheNameLimit) {
  const std::string e = "\xc3\xa9";  // two bytes, one character
  std::string wide;
  for (int i = 0; i < 125; ++i) wide += e;
  const struct {
    std::string name, offered;
  } kCases[] = {
      {"/d/old2.FNC", "/d/old2.FNC2"},
      {"/d/old2.fnc", "/d/old2.fnc2"},
      {"/d/new.FNC2", "/d/new.FNC2"},
      {"/d/" + std::string(251, 'N') + ".FNC", "/d/" + std::string(250, 'N') + ".FNC2"},
      {"/d/" + std::string(250, 'N') + ".FNC2", "/d/" + std::string(250, 'N') + ".FNC2"},
      {"/d/N" + wide + ".FNC", "/d/N" + wide.substr(0, 248) + ".FNC2"},
      {"/" + std::string(300, 'D') + "/a.FNC", "/" + std::string(300, 'D') + "/a.FNC2"},
  };
  for (const auto& c : kCases) {
    const std::string offered = CPrmEditDoc::SaveName(wxString::FromUTF8(c.name)).utf8_string();
    EXPECT_EQ(offered, c.offered) << c.name.size();
    EXPECT_LE(platform::FileNameOf(offered).size(), 255u);
  }
}

// An old file whose name has all the bytes a name may have is offered the
// shortened name on every route to a save, and saves under it.
TEST_F(ParameterFileWindowTest, AnOldFileOfTheLongestNameIsOfferedANameThatFits) {
  const std::string old = files.file(std::string(251, 'N') + ".FNC");
  const std::string offered = std::string(250, 'N') + ".FNC2";
  testsupport::WriteFile(old, testsupport::OldLayoutOf(sample_));
  enum class Route { kSave, kSaveAs, kClose };
  for (Route route : {Route::kSave, Route::kSaveAs, Route::kClose}) {
    SCOPED_TRACE(static_cast<int>(route));
    std::filesystem::remove(files.file(offered));
    messages_->Clear();
    CPrmEditDoc* doc = OpenThroughTheMenu(old);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->ChangeValue(Index(doc, "F07"), 3.0), 0);
    if (route == Route::kClose) {
      messages_->QueueFile(files.file(offered));
      shelltest::ModalScript script;
      script.Then([](wxDialog* dialog) {
        shelltest::Control<wxCheckBox>(dialog, kIdWriteToDrive)->SetValue(false);
        shelltest::Control<wxCheckBox>(dialog, kIdSaveToFile)->SetValue(true);
        shelltest::ClickButton(dialog, wxID_OK);
      });
      EXPECT_TRUE(App().GetDocManager()->CloseDocument(doc, false));
      shelltest::Pump(100);
    } else {
      ASSERT_TRUE(SaveThroughTheMenu(doc, files.file(offered), route == Route::kSave ? kStockSave : kStockSaveAs));
      ASSERT_TRUE(shelltest::PumpUntil([&] { return !doc->IsModified(); }));
    }
    ASSERT_FALSE(messages_->FileRequests().empty());
    EXPECT_EQ(messages_->FileRequests().back().fileName, offered);
    EXPECT_TRUE(messages_->Messages().empty());
    EXPECT_EQ(ParaFileComplete(files.file(offered).c_str()), 1);
    if (route != Route::kClose) {
      Discard(doc);
      ASSERT_TRUE(App().GetDocManager()->CloseDocument(doc, false));
      shelltest::Pump(100);
    }
  }
}

// A save that cannot create its file names the file, under a chosen name
// and, on the close, the document's own file (whose folder has gone since
// it was opened), and the document keeps its changes.
TEST_F(ParameterFileWindowTest, ASaveThatCannotCreateItsFileNamesIt) {
  const std::string path = files.file("no such folder/F07 changed.FNC2");
  for (bool closing : {false, true}) {
    SCOPED_TRACE(closing ? "close" : "Save As");
    messages_->Clear();
    CPrmEditDoc* doc = nullptr;
    if (closing) {
      std::filesystem::create_directories(files.file("no such folder"));
      testsupport::WriteFile(path, sample_);
      doc = OpenThroughTheMenu(path);
      std::filesystem::remove_all(files.file("no such folder"));
    } else {
      doc = OpenSample();
    }
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->ChangeValue(Index(doc, "F07"), 3.0), 0);
    if (closing) {
      shelltest::ModalScript script;
      script.Then([](wxDialog* dialog) {
        shelltest::Control<wxCheckBox>(dialog, kIdWriteToDrive)->SetValue(false);
        shelltest::Control<wxCheckBox>(dialog, kIdSaveToFile)->SetValue(true);
        shelltest::ClickButton(dialog, wxID_OK);
      });
      EXPECT_FALSE(App().GetDocManager()->CloseDocument(doc, false));
      shelltest::Pump(100);
    } else {
      ASSERT_TRUE(SaveThroughTheMenu(doc, path, kStockSaveAs));
      ASSERT_TRUE(shelltest::PumpUntil([&] { return !messages_->Messages().empty(); }));
    }
    ASSERT_EQ(messages_->Messages().size(), 1u);
    const std::string told = messages_->Messages()[0].request.text;
    EXPECT_NE(told.find(shell::ErrorText(kPrdCreateError)), std::string::npos) << told;
    EXPECT_NE(told.find(path), std::string::npos) << told;
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(App().GetDocManager()->GetDocumentsVector().size(), 1u);
    Discard(doc);
    ASSERT_TRUE(App().GetDocManager()->CloseDocument(doc, false));
    shelltest::Pump(100);
  }
}

}  // namespace
}  // namespace paramtest
