/*
 * Checks how single fields of parameter entries are turned into text. The fixture reads a sample
 * file into a data set before each test. Entry looks an entry up by its code and returns it by
 * reference, so a test can change its value, display word or cancel flags in place. Field then
 * formats one field of that entry against the scale basis taken from the whole set. Each test
 * changes an entry first and formats afterwards, so the text reflects the changed entry.
 */
#include "paramedit/core/valuetext.h"

#include <gtest/gtest.h>

#include "paramedit/core/prmdataset.h"
#include "paramtesthost.h"
#include "parvio.h"

namespace paramedit {
namespace {

class ValueTextTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so host and registry exist before data is constructed
  // and before SetUp reads the sample file.
  paramtest::ScopedHost host;
  testsupport::TestRegistry registry;
  CPrmDataSet data{kParaSetTypeRavo};

  // An ASSERT in SetUp stops the test, so no case runs against a set that failed to load.
  void SetUp() override { ASSERT_EQ(data.ReadFile(paramtest::SampleFile()), 0); }
  stParaEntry& Entry(const char* name) {
    // Index 0 counts as a failed lookup here; the name is streamed so the failing code shows in
    // the message.
    int index = srvPrd_Func_Get(&data.Set(), name);
    EXPECT_GT(index, 0) << name;
    return *data.GetEntry(index);
  }
  std::string Field(const char* name, EntryField field) {
    // The basis is computed from the set on every call, not cached in the fixture.
    return FormatField(Entry(name), field, BasisOf(data.Set()));
  }
};

TEST_F(ValueTextTest, FieldsOfTheSampleDrivesCodes) {
  struct Case {
    const char* code;
    EntryField field;
    const char* text;
  };
  // An empty expected text means the field gives no text for that entry; several codes appear more
  // than once to cover different fields.
  const Case cases[] = {
      {"F07", EntryField::kValue, "2.50"},       // two decimal places by its display word
      {"F07", EntryField::kMax, "99.99"},
      {"F07", EntryField::kMin, "0.00"},
      {"F07", EntryField::kResolution, "0.01"},
      {"F07", EntryField::kFactoryDefault, "1.80"},
      {"F07", EntryField::kCancelable, ""},
      {"F05", EntryField::kVoltageClass, "1"},
      {"F07", EntryField::kAttribute, "5"},
      {"F03", EntryField::kValue, "1500"},
      {"H06", EntryField::kValue, "999"},         // not set
      {"H06", EntryField::kMax, "600"},           // limits without the not-set marker
      {"H06", EntryField::kCancelable, "<14814>"},
      {"H42", EntryField::kValue, "0x0"},         // a hexadecimal code
      {"H42", EntryField::kHexType, "<14814>"},
      {"F44", EntryField::kHexType, ""},
  };
  // Streaming the code and the field number identifies the failing row, since the loop runs every
  // case in one test.
  for (const Case& c : cases) EXPECT_EQ(Field(c.code, c.field), c.text) << c.code << " " << int(c.field);
}

TEST_F(ValueTextTest, HexadecimalEntriesAndTheNotSetValue) {
  stParaEntry& h42 = Entry("H42");
  // 0x1A2B (6699 decimal) should come back as upper-case hexadecimal with a 0x prefix.
  h42.value = 0x1A2B;
  EXPECT_EQ(Field("H42", EntryField::kValue), "0x1A2B");
  EXPECT_TRUE(IsHexEntry(h42));

  // A hexadecimal entry with the not-set marker shows "999" in every
  // numeric field, its limits too.
  h42.cancelFlags = kCancelNotSet;
  EXPECT_EQ(Field("H42", EntryField::kMax), "999");

  // A decimal entry shown hexadecimal by its display word.
  stParaEntry& f01 = Entry("F01");
  f01.displayWord |= kDisplayHex;
  // 255.7 must show as 0xFF: the fraction is dropped, since rounding would give 0x100.
  f01.value = 255.7;
  EXPECT_EQ(Field("F01", EntryField::kValue), "0xFF");
}

TEST_F(ValueTextTest, ValueFormatsFollowTheDisplayWordsDecimals) {
  const ScaleBasis basis = BasisOf(data.Set());
  // F07 has two decimals in its display word, so its format is "%.2lf"; F03 has none, so it gets
  // "%.0lf".
  EXPECT_EQ(GetValueFormat(Entry("F07"), 1.8, basis), "%.2lf");
  EXPECT_EQ(GetValueFormat(Entry("F03"), 1500, basis), "%.0lf");
  EXPECT_EQ(GetValueFormat(Entry("H42"), 0, basis), "0x%X");
  // Decimal counts above 5 are capped: 7 and 5 both give five places.
  EXPECT_STREQ(DecimalFormat(7), "%.5lf");
  EXPECT_STREQ(DecimalFormat(5), "%.5lf");
  EXPECT_STREQ(DecimalFormat(3), "%.3lf");

  stParaEntry& f07 = Entry("F07");
  // Clears the decimal bits, places 7 in them and casts back, because the expression is promoted
  // to int.
  f07.displayWord = static_cast<WORD>((f07.displayWord & ~kDisplayDecimalMask) | (7 << kDisplayDecimalShift));
  f07.resolution = 0.125;
  // 0.125 with seven decimals in the display word shows five places, the cap that DecimalFormat
  // applies.
  EXPECT_EQ(Field("F07", EntryField::kResolution), "0.12500");
}

}  // namespace
}  // namespace paramedit
