#include "paramedit/core/chartmodel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <limits>

#include "paramedit/core/prmdataset.h"
#include "paramtesthost.h"
#include "parvio.h"

namespace paramedit {
namespace {

const UserListNames kLists{"List 1", "List 2", "List 3"};

class ChartModelTest : public ::testing::Test {
 protected:
  paramtest::ScopedHost host;
  testsupport::TestRegistry registry;
  CPrmDataSet data{kParaSetTypeRavo};

  void SetUp() override { ASSERT_EQ(data.ReadFile(paramtest::SampleFile()), 0); }
  stParaSet& Set() { return data.Set(); }
  int Index(const char* name) { return srvPrd_Func_Get(&Set(), name); }
  stParaEntry& Entry(const char* name) { return *data.GetEntry(Index(name)); }
  // The names of the codes a view shows, in table order.
  std::vector<std::string> Shown(ChartView view, const Concealment& conceal = {}, const std::string& search = "") {
    std::vector<std::string> names;
    for (int i = 1; i <= Set().entryCount; ++i)
      if (IsShownInView(Set(), i, view, conceal, search, kLists)) names.push_back(data.GetEntry(i)->name);
    return names;
  }
  // The first entry that has the property, or null.
  stParaEntry* Find(const std::function<bool(const stParaEntry&)>& has) {
    for (int i = 1; i <= Set().entryCount; ++i)
      if (has(*data.GetEntry(i))) return data.GetEntry(i);
    return nullptr;
  }
};

bool AllStartWith(const std::vector<std::string>& names, const std::string& letters) {
  for (const std::string& n : names)
    if (letters.find(n[0]) == std::string::npos) return false;
  return !names.empty();
}

TEST_F(ChartModelTest, TheViewsNarrowTheTableToTheirCodes) {
  const std::vector<std::string> all = Shown({kViewAll});
  EXPECT_GT(all.size(), 50u);
  const uint8_t groupF = static_cast<uint8_t>(Entry("F07").groupNo);
  EXPECT_TRUE(AllStartWith(Shown({kViewGroup, groupF}), "F"));
  // The sample's S, M, W, X and Z codes are all hidden, so their views are
  // empty until one is shown.
  EXPECT_TRUE(Shown({kViewSpecial, 0}).empty());
  Entry("S01").shown = 1;
  Entry("M09").shown = 1;
  EXPECT_EQ(Shown({kViewSpecial, 0}), (std::vector<std::string>{"S01", "M09"}));
  EXPECT_EQ(Shown({kViewSpecial, 4}), std::vector<std::string>{"S01"});
  EXPECT_EQ(Shown({kViewSpecial, 5}), std::vector<std::string>{"M09"});
  for (const std::string& n : Shown({kViewNoSpecial})) EXPECT_FALSE(IsSpecialLetter(n[0])) << n;
  // F07 differs from its factory setting in the sample (2.50 against 1.80).
  const std::vector<std::string> differs = Shown({kViewDiffers});
  EXPECT_NE(std::find(differs.begin(), differs.end(), "F07"), differs.end());
  for (const std::string& n : differs) EXPECT_TRUE(DiffersFromFactory(Entry(n.c_str()), BasisOf(Set()))) << n;
  // Changed: only the code whose flag is set.
  Entry("F44").changed = 1;
  EXPECT_EQ(Shown({kViewChanged}), std::vector<std::string>{"F44"});
  // Search: titles containing the text, case-sensitive.
  const std::string title = Entry("F07").title;
  const std::vector<std::string> found = Shown({kViewSearch}, {}, title);
  EXPECT_NE(std::find(found.begin(), found.end(), "F07"), found.end());
  EXPECT_TRUE(Shown({kViewSearch}, {}, "").empty());
}

TEST_F(ChartModelTest, ConcealedCodesShowOnlyAtTheirLevel) {
  stParaEntry& e = Entry("F44");
  e.shown = 0;
  e.writeClass = 2;
  const int i = Index("F44");
  EXPECT_FALSE(IsShownInView(Set(), i, {kViewAll}, {true, false}, "", kLists));
  EXPECT_TRUE(IsShownInView(Set(), i, {kViewAll}, {false, true}, "", kLists));
  e.writeClass = 1;
  EXPECT_TRUE(IsShownInView(Set(), i, {kViewAll}, {true, false}, "", kLists));
}

TEST_F(ChartModelTest, GroupRecordsFollowTheLettersInTheirOrder) {
  const std::vector<ChartGroupRecord> records = BuildGroupRecords(Set());
  ASSERT_FALSE(records.empty());
  std::string letters;
  for (const ChartGroupRecord& r : records) {
    if (r.leadingBlock) continue;
    EXPECT_EQ(letters.find(r.letter), std::string::npos) << "one record per letter: " << r.letter;
    letters += r.letter;
  }
  EXPECT_NE(letters.find('F'), std::string::npos);
  EXPECT_NE(letters.find('S'), std::string::npos);
}

TEST_F(ChartModelTest, UserListsLiveInTheGroupTable) {
  // The sample file keeps C11 in list 1.
  EXPECT_EQ(UserListOf(Set(), Entry("C11"), kLists), 1);
  stParaEntry& f07 = Entry("F07");
  stParaEntry& f44 = Entry("F44");
  EXPECT_EQ(UserListOf(Set(), f07, kLists), 0);
  ASSERT_TRUE(AddToUserList(Set(), f07, 2, kLists));
  EXPECT_FALSE(AddToUserList(Set(), f07, 1, kLists)) << "a code is in one list at most";
  ASSERT_TRUE(AddToUserList(Set(), f44, 3, kLists));
  EXPECT_EQ(UserListOf(Set(), f07, kLists), 2);
  EXPECT_EQ(UserListOf(Set(), f44, kLists), 3);
  EXPECT_EQ(Shown({kViewUserLists, -1}), (std::vector<std::string>{"F07", "F44", "C11"}));
  EXPECT_EQ(Shown({kViewUserLists, 0}), std::vector<std::string>{"C11"});
  EXPECT_EQ(Shown({kViewUserLists, 1}), std::vector<std::string>{"F07"});
  EXPECT_TRUE(RemoveFromUserList(Set(), f07));
  EXPECT_FALSE(RemoveFromUserList(Set(), f07));
  EXPECT_EQ(Shown({kViewUserLists, -1}), (std::vector<std::string>{"F44", "C11"}));
}

TEST_F(ChartModelTest, TypedValuesAreCheckedAgainstTheCodesRules) {
  stParaEntry& f07 = Entry("F07");  // 0.00 to 99.99, two places
  const ScaleBasis basis = BasisOf(Set());
  struct Case {
    const char* text;
    bool accepted;
    double value;
  };
  const Case cases[] = {
      {"3.5", true, 3.5}, {" 3.456 ", true, 3.46}, {"99.99", true, 99.99}, {"100", false, 0},
      {"abc", false, 0},  {"3.5x", false, 0},      {"", false, 0},         {"999", false, 0},
      // The decimal form alone, as a file holds its values: no exponent
      // (1e1 would be 10), no hexadecimal number (0x1A would be 26).
      {"1e1", false, 0},  {"2.5e0", false, 0},     {"0x1A", false, 0},     {"inf", false, 0},
      {"+2.5", true, 2.5}, {".5", true, 0.5},      {"2,5", false, 0},
  };
  for (const Case& c : cases) {
    const EnteredValue v = ParseEnteredValue(f07, c.text, basis);
    EXPECT_EQ(v.accepted, c.accepted) << c.text;
    if (c.accepted) { EXPECT_NEAR(v.value, c.value, 1e-9) << c.text; }
  }
  EXPECT_TRUE(ParseEnteredValue(f07, "-", basis).dashTyped);
  // "999" only where the code allows the not-set value; 0 only where allowed.
  f07.cancelFlags = kCancelNotSet;
  EXPECT_EQ(ParseEnteredValue(f07, "999", basis).value, kNotSetValue);
  EXPECT_EQ(DisplayText(f07, kNotSetValue, basis), "999");
  f07.minValue = 1.0;
  EXPECT_FALSE(ParseEnteredValue(f07, "0", basis).accepted);
  f07.cancelFlags = kCancelZeroAllowed;
  EXPECT_TRUE(ParseEnteredValue(f07, "0", basis).accepted);
}

// A hexadecimal code's value from a drive or a computation may be no
// number or beyond any word: its text is still defined, the not-set marker
// is only the marker's own word, and values a word holds show as before.
// One rule for a typed number, in the cell, the dialog's OK and its spin:
// the whole text in the code's form, or refused. A word (H42, 0 to 65535)
// takes hexadecimal digits with or without "0x" and nothing else, within
// 16 bits; a decimal code (F07) the decimal form alone. "-0" is 0.
TEST_F(ChartModelTest, ATypedNumberIsTheWholeTextInTheCodesFormOrRefused) {
  const ScaleBasis basis = BasisOf(Set());
  const struct {
    const char* code;
    const char* text;
    std::optional<double> value;
  } kCases[] = {
      {"H42", "1A", 0x1A},          {"H42", "0x1a", 0x1A},        {"H42", " FFFF ", 0xFFFF}, {"H42", "", 0},
      {"H42", "1Azz", std::nullopt}, {"H42", "3Czz", std::nullopt}, {"H42", "-1", std::nullopt},
      {"H42", "FFFFFFFF", std::nullopt}, {"H42", "10000", std::nullopt}, {"H42", "0x", std::nullopt},
      {"H42", "1.5", std::nullopt}, {"H42", "1 A", std::nullopt},
      {"F07", "12.5", 12.5},        {"F07", "-0", 0.0},           {"F07", "12abc", std::nullopt},
      {"F07", "0x10", std::nullopt}, {"F07", "nan", std::nullopt}, {"F07", "1e999", std::nullopt},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.code) + " \"" + c.text + "\"");
    const stParaEntry& e = Entry(c.code);
    for (const EnteredValue& v : {ParseEnteredValue(e, c.text, basis), DialogValue(e, c.text, basis)}) {
      ASSERT_EQ(v.accepted, c.value.has_value());
      if (v.accepted) {
        EXPECT_EQ(v.value, *c.value);
        EXPECT_FALSE(std::signbit(v.value));
      }
    }
    // The spin steps from the typed number only; one that is none beeps.
    const SpinStep step = StepValue(e, e.value, c.text, true, basis);
    EXPECT_EQ(step.beep && !step.changed, !c.value.has_value() && *c.text != '\0');
  }
}

TEST_F(ChartModelTest, HexadecimalValuesOfAnySizeShowAsAWord) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const ScaleBasis basis = BasisOf(Set());
  stParaEntry& h42 = Entry("H42");
  ASSERT_TRUE(IsHexEntry(h42));
  const struct {
    double value;
    const char* text;
    double rounded;
  } kCases[] = {
      {nan, "0x0", 0.0},           {inf, "0xFFFFFFFF", 4294967295.0},  {-inf, "0x0", 0.0},
      {1e308, "0xFFFFFFFF", 4294967295.0}, {-1e308, "0x0", 0.0},       {-1.0, "0xFFFFFFFF", 4294967295.0},
      {0x1A2B, "0x1A2B", 0x1A2B},  {0x7FFF, "0x7FFF", 0x7FFF},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value);
    h42.value = c.value;
    h42.cancelFlags = 0;
    EXPECT_EQ(FormatField(h42, EntryField::kValue, basis), c.text);
    EXPECT_EQ(DisplayText(h42, c.value, basis), c.text);
    EXPECT_EQ(RoundToDisplay(h42, c.value, basis), c.rounded);
    h42.cancelFlags = kCancelNotSet;
    EXPECT_EQ(DisplayText(h42, c.value, basis), c.value == 0x7FFF ? "999" : c.text);
  }
}

TEST_F(ChartModelTest, ListCodesOfferTheLinesAfterTheFirst) {
  // C21's long text ends with a line that is no choice: listB cuts it off.
  stParaEntry& c21 = Entry("C21");
  ASSERT_EQ(+c21.listA, 1);
  EXPECT_EQ(ListItems(c21), (std::vector<std::string>{"0: r/min", "1: m/min", "2: Hz"}));
  EXPECT_EQ(ListItemDigits(ListItems(c21)[2]), "2");
  EXPECT_EQ(Find([](const stParaEntry& e) { return e.listA == 1; }), &c21);
  EXPECT_EQ(ListItemDigits("  12 Speed"), "12");
  EXPECT_EQ(ListItemDigits("3: Word"), "3");
  // The drop-down opens on the entry of the present value; the not-set
  // value stands for the choice appended after the entries.
  EXPECT_EQ(ListItemOfValue(c21, 0, false), 0);
  EXPECT_EQ(ListItemOfValue(c21, 2, false), 2);
  EXPECT_EQ(ListItemOfValue(c21, 5, false), -1);
  EXPECT_EQ(ListItemOfValue(c21, kNotSetValue, false), -1);
  EXPECT_EQ(ListItemOfValue(c21, kNotSetValue, true), 3);
}

TEST_F(ChartModelTest, TheDialogsSpinStepsByTheCodesScaleWithinItsLimits) {
  stParaEntry& f07 = Entry("F07");  // 0.00 to 99.99 by 0.01
  const ScaleBasis basis = BasisOf(Set());
  SpinStep s = StepValue(f07, 2.5, "2.50", true, basis);
  EXPECT_TRUE(s.changed);
  EXPECT_FALSE(s.beep);
  EXPECT_NEAR(s.value, 2.51, 1e-9);
  EXPECT_EQ(s.text, "2.51");
  s = StepValue(f07, 2.5, "7.00", false, basis);  // the field counts, not the last value
  EXPECT_EQ(s.text, "6.99");
  s = StepValue(f07, 99.99, "99.99", true, basis);
  EXPECT_TRUE(s.beep) << "clamped at the upper limit";
  EXPECT_EQ(s.text, "99.99");
  EXPECT_TRUE(StepValue(f07, 2.5, "-", true, basis).beep);
  EXPECT_TRUE(StepValue(f07, 2.5, "abc", true, basis).beep);
  EXPECT_FALSE(StepValue(f07, 2.5, "abc", true, basis).changed);
  // A code with a not-set value steps from its upper limit to "999" and back.
  f07.cancelFlags = kCancelNotSet;
  s = StepValue(f07, 99.99, "99.99", true, basis);
  EXPECT_EQ(s.text, "999");
  EXPECT_EQ(s.value, kNotSetValue);
  EXPECT_FALSE(StepValue(f07, kNotSetValue, "999", true, basis).changed);
  s = StepValue(f07, kNotSetValue, "999", false, basis);
  EXPECT_EQ(s.text, "99.99");
  // A code that allows 0 steps from its lower limit to 0 and back.
  f07.cancelFlags = kCancelZeroAllowed;
  f07.minValue = 1.0;
  EXPECT_EQ(StepValue(f07, 1.0, "1.00", false, basis).text, "0.00");
  EXPECT_FALSE(StepValue(f07, 0.0, "0.00", false, basis).changed);
  EXPECT_EQ(StepValue(f07, 0.0, "0.00", true, basis).text, "1.00");
  // A code without a display word does not step.
  f07.displayWord = 0;
  EXPECT_TRUE(StepValue(f07, 2.5, "2.50", true, basis).beep);
}

TEST_F(ChartModelTest, TheDialogsOkTakesALoneDashAsZero) {
  stParaEntry& f07 = Entry("F07");
  const ScaleBasis basis = BasisOf(Set());
  f07.minValue = 1.0;
  EXPECT_FALSE(DialogValue(f07, "-", basis).accepted);
  EXPECT_FALSE(DialogValue(f07, "0.5", basis).accepted);
  f07.cancelFlags = kCancelZeroAllowed;
  EXPECT_TRUE(DialogValue(f07, "-", basis).accepted);
  EXPECT_EQ(DialogValue(f07, "-", basis).value, 0.0);
  EXPECT_NEAR(DialogValue(f07, " 4.2 ", basis).value, 4.2, 1e-9);
}

TEST(ChartColumnMaskTest, TheShownColumnsRoundTripAsHexText) {
  EXPECT_EQ(ParseColumnMask(""), ~0u) << "missing: all columns";
  EXPECT_EQ(ParseColumnMask("zz"), ~0u) << "unreadable: all columns";
  EXPECT_EQ(ParseColumnMask("5"), 5u);
  for (uint32_t mask : {0u, 1u, 0xA5Fu, 0x3FFFFFu}) EXPECT_EQ(ParseColumnMask(FormatColumnMask(mask)), mask);
  EXPECT_EQ(FormatColumnMask(0xA5F), "a5f");
  // Bit 0 is column 5; columns before 5 and beyond the items always show.
  EXPECT_FALSE(IsColumnShown(5, 0x2, 12));
  EXPECT_TRUE(IsColumnShown(6, 0x2, 12));
  EXPECT_TRUE(IsColumnShown(4, 0, 12));
  EXPECT_TRUE(IsColumnShown(17, 0, 12));
  EXPECT_FALSE(IsColumnShown(17, 0, 13));
}

}  // namespace
}  // namespace paramedit
