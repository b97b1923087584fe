#include "paramedit/core/editundo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "paramedit/core/prmdataset.h"
#include "paramtesthost.h"
#include "parvio.h"

namespace paramedit {
namespace {

class EditUndoTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(data.ReadFile(paramtest::SampleFile()), 0); }
  int Index(const char* name) { return srvPrd_Func_Get(&data.Set(), name); }
  stParaEntry& Entry(const char* name) { return *data.GetEntry(Index(name)); }
  // An edit as the table makes it: the value through the set's one path,
  // then the codes that follow F03, u97 and u98 take their forms.
  void Edit(const char* code, double value) {
    undo.Begin(data.Set(), code);
    ASSERT_EQ(data.ChangeValue(Index(code), value), 0);
    data.FollowModelCodes();
    undo.End(data.Set());
  }
  // A view shows other rows: it marks the entries it shows.
  void ShowOnly(char letter) {
    for (int i = 1; i <= data.Set().entryCount; ++i) data.GetEntry(i)->defined = data.GetEntry(i)->name[0] == letter;
  }
  std::string Saved(const char* name) {
    const std::string path = dir.file(name);
    EXPECT_EQ(data.WriteFile(path), 0);
    return testsupport::ReadFile(path);
  }

  paramtest::ScopedHost host;
  testsupport::TestRegistry registry;
  testsupport::TempDir dir;
  CPrmDataSet data{kParaSetTypeRavo};
  EditUndo undo;
};

// Whatever the edit changed with the code edited (a capacity's settings,
// limits and steps, a variant's factory settings and shown flags, the
// speed codes' form) and whatever view marks the rows meanwhile, the undo
// gives back the set that was: saved, the same bytes.
TEST_F(EditUndoTest, AnUndoFromAnyViewGivesBackEveryFieldOfEveryCodeTheEditChanged) {
  struct Case {
    const char* code;
    double value;
    std::vector<const char*> named;  // codes the record must name, among others
  };
  const std::vector<Case> cases = {
      {"F07", 3.5, {"F07"}},
      {"F03", 1800, {"F03"}},
      {"u98", 13, {"u98", "P02", "P03"}},
      {"u97", 0, {"u97", "y21", "y33"}},  // variant 2 shows y21 to y24 and y33; 0 hides them
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ASSERT_EQ(data.ReadFile(paramtest::SampleFile()), 0);
    const std::string before = Saved("before.FNC2");
    const stParaSet header = data.Set();
    ASSERT_NO_FATAL_FAILURE(Edit(c.code, c.value));
    ASSERT_TRUE(Saved("edited.FNC2") != before);
    const std::vector<std::string> codes = undo.Codes();
    for (const char* code : c.named) EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
    for (char view : {'P', 'y', 'F'}) {
      ShowOnly(view);
      EXPECT_TRUE(undo.CanUndo(data.Set())) << view;
    }
    EXPECT_EQ(undo.Undo(data.Set()), Index(c.code));
    EXPECT_EQ(Entry("P02").defined, 0) << "the view's marks stay the view's";
    EXPECT_EQ(Entry("F07").defined, 1);
    EXPECT_TRUE(Saved("undone.FNC2") == before) << "saved after the undo, the file as it was";
    EXPECT_EQ(+data.Set().capacityCode, +header.capacityCode) << "capacityCode";
    EXPECT_EQ(+data.Set().u98Value, +header.u98Value) << "u98Value";
    EXPECT_EQ(+data.Set().u97Value, +header.u97Value) << "u97Value";
    EXPECT_EQ(+data.Set().f03Value, +header.f03Value) << "f03Value";
    EXPECT_FALSE(undo.CanUndo(data.Set())) << "one level";
  }
}

// An undo that something has overtaken is not offered and changes
// nothing; a change of a code the edit left alone does not stand in its
// way.
TEST_F(EditUndoTest, OnlyAnUndoThatCanBeDoneExactlyIsOffered) {
  ASSERT_NO_FATAL_FAILURE(Edit("u98", 13));
  ASSERT_EQ(data.ChangeValue(Index("F07"), 3.5), 0);
  EXPECT_TRUE(undo.CanUndo(data.Set())) << "F07 is no code of the edit";
  const double p02 = Entry("P02").value;
  ASSERT_EQ(data.ChangeValue(Index("P02"), p02 + 1.0), 0);
  EXPECT_FALSE(undo.CanUndo(data.Set())) << "P02, which the edit changed, changed since";
  EXPECT_EQ(undo.Undo(data.Set()), 0);
  EXPECT_DOUBLE_EQ(Entry("u98").value, 13);
  EXPECT_DOUBLE_EQ(Entry("P02").value, p02 + 1.0);

  // The set replaced (a read, a rebuild): the record names codes of another set.
  ASSERT_NO_FATAL_FAILURE(Edit("F07", 4.0));
  ASSERT_TRUE(undo.CanUndo(data.Set()));
  ASSERT_EQ(data.ReadFile(paramtest::SampleFile()), 0);
  EXPECT_FALSE(undo.CanUndo(data.Set()));

  // An edit that changed nothing, and one still going on, leave nothing to undo.
  ASSERT_NO_FATAL_FAILURE(Edit("F07", Entry("F07").value));
  EXPECT_FALSE(undo.CanUndo(data.Set()));
  undo.Begin(data.Set(), "F07");
  ASSERT_EQ(data.ChangeValue(Index("F07"), 4.0), 0);
  EXPECT_FALSE(undo.CanUndo(data.Set()));
}

}  // namespace
}  // namespace paramedit
