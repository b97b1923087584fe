// What each graph shows, conversions, Y ranges, display order, the X axis
// and the guards of the methods.
#include <gtest/gtest.h>

#include "grafeltest.h"
#include "paths.h"
#include "testsupport.h"

namespace {

using grafel::Family;
using grafeltest::Control;
using grafeltest::Host;
using grafeltest::OneChannel;

// "10/4:1" gives multiplier 10, divisor 4, no offset and 1 decimal; physMax is 100 * 10 / 4 = 250.
TEST(GraphContents, ConversionTextsGiveMultiplierDivisorOffsetAndDecimals) {
  OneChannel t({0, 100});
  t.c.p().CH1Conv = "10/4:1";
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  const grafel::stGraphInfo& g = t.c.model.graph(1);
  EXPECT_EQ(std::vector<int32_t>({g.multiplier, g.divisor, g.offset, g.decimals}), std::vector<int32_t>({10, 4, 0, 1}));
  EXPECT_EQ(g.rawMax, 100);
  EXPECT_FLOAT_EQ(g.physMax, 250.0f);

  // The offset is subtracted before scaling: with the raw range 0 to 4096, physMax is (4096 -
  // 2048) * 1 / 1 = 2048 and physMin is (0 - 2048) = -2048.
  OneChannel offset({2048, 4096, 0});
  offset.c.p().CH1Conv = "1/1-2048:0";
  ASSERT_EQ(offset.c.model.FuncGrpDraw(0), 0);
  const grafel::stGraphInfo& o = offset.c.model.graph(1);
  EXPECT_EQ(o.offset, 2048);
  EXPECT_FLOAT_EQ(o.physMax, 2048.0f);
  EXPECT_FLOAT_EQ(o.physMin, -2048.0f);

  // Fields the text does not reach keep what they had.
  offset.c.p().CH1Conv = "3/";
  ASSERT_EQ(offset.c.model.FuncGrpDraw(0), 0);
  // "3/" sets only the multiplier; the divisor 1 is left from the text before.
  EXPECT_EQ(offset.c.model.graph(1).multiplier, 3);
  EXPECT_EQ(offset.c.model.graph(1).divisor, 1);
  EXPECT_EQ(offset.c.model.graph(1).offset, 0);  // no '-': the offset is 0
}

TEST(GraphContents, AutomaticRangesAlwaysHoldZero) {
  // Positive samples 5 to 50 still give rawMin 0, and all-negative samples give rawMax 0.
  OneChannel t({5, 20, 50});
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  const grafel::stGraphInfo& g = t.c.model.graph(1);
  EXPECT_EQ(g.rawMax, 50);
  EXPECT_EQ(g.rawMin, 0);
  EXPECT_EQ(g.physMin, 0.0f);

  OneChannel negative({-5, -50});
  ASSERT_EQ(negative.c.model.FuncGrpDraw(0), 0);
  EXPECT_EQ(negative.c.model.graph(1).rawMax, 0);
  EXPECT_EQ(negative.c.model.graph(1).rawMin, -50);
  EXPECT_EQ(negative.c.model.graph(1).physMax, 0.0f);

  // A conversion divisor of 0 gives no infinite range.
  OneChannel zero({5, 50});
  // With divisor 0 the physical maximum stays 0 instead of coming from a division by zero.
  zero.c.p().CH1Conv = "1/0:0";
  ASSERT_EQ(zero.c.model.FuncGrpDraw(0), 0);
  EXPECT_EQ(zero.c.model.graph(1).physMax, 0.0f);
}

TEST(GraphContents, RealTimeRangesLeaveOutSamplesWithStatus) {
  // The status 1 on the sample 1000 keeps it out of the range, so rawMax is 20; with BnCkFnc at 0
  // the status is ignored and 1000 counts.
  OneChannel t({10, 1000, 20}, true);
  std::vector<uint16_t> status{0, 1, 0};
  t.host.SetStatus(status);
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  EXPECT_EQ(t.c.model.graph(1).rawMax, 20);
  t.c.p().BnCkFnc = 0;
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  EXPECT_EQ(t.c.model.graph(1).rawMax, 1000);
}

TEST(GraphContents, FixedRangesComeFromTheScaleProperties) {
  OneChannel t({0, 1});
  t.c.p().ScaleY = 1;
  t.c.p().AxisY1PScale = 150.0f;
  t.c.p().AxisY1NScale = -50.0f;
  t.c.p().CH1Conv = "10/4-100:1";
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  const grafel::stGraphInfo& g = t.c.model.graph(1);
  EXPECT_EQ(g.rawMax, 160);   // trunc(4 * 150 / 10) + 100
  EXPECT_EQ(g.rawMin, 80);    // trunc(4 * -50 / 10) + 100
  // Multiplier 0 cannot scale, so both raw bounds fall back to the offset 100.
  t.c.p().CH1Conv = "0/4-100:1";
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  EXPECT_EQ(t.c.model.graph(1).rawMax, 100);
  EXPECT_EQ(t.c.model.graph(1).rawMin, 100);
}

// With ShowCh1 and ShowCh2 both 2, graph 1 is empty and graph 2 takes channel 1, the first match.
// Two digital enables at 3 give graph 3 two digital traces of channel 4, marked in the first two
// of eight digitalMarks.
TEST(GraphContents, FirstMatchingRuleGivesAGraphItsContent) {
  Control c;
  c.p().ShowCh1 = 2;
  c.p().ShowCh2 = 2;
  c.p().Ch4Dch1Enable = 3;
  c.p().Ch4Dch2Enable = 3;
  c.p().Ch4Dch3Enable = c.p().Ch4Dch4Enable = 0;
  c.p().AxisY3Enable = 1;
  c.model.BuildLayout();
  EXPECT_FALSE(c.model.graph(1).hasContent);
  EXPECT_TRUE(c.model.graph(2).hasContent);
  EXPECT_EQ(c.model.graph(2).channel, 1);
  const grafel::stGraphInfo& g3 = c.model.graph(3);
  EXPECT_TRUE(g3.hasContent && g3.digital);
  EXPECT_EQ(g3.channel, 4);
  EXPECT_EQ(g3.traceCount, 2);
  EXPECT_EQ(std::vector<int32_t>(g3.digitalMarks.begin(), g3.digitalMarks.end()),
            std::vector<int32_t>({1, 1, 0, 0, 0, 0, 0, 0}));
  // A graph that may not show anything stays empty.
  c.p().AxisY3Enable = 0;
  c.model.BuildLayout();
  EXPECT_FALSE(c.model.graph(3).hasContent);
}

// Graphs are ordered by ascending index key, so IndexY2 = 1 puts graph 2 first and selects it.
// Each fresh space press moves the selection along the order and repaints once, a held key does
// neither, and with DispForm 1 the press changes nothing.
TEST(GraphContents, DisplayOrderFollowsTheKeysAndTheSpaceKeyWalksIt) {
  Control c;
  c.p().IndexY1 = 5;
  c.p().IndexY2 = 1;
  c.model.BuildLayout();
  EXPECT_EQ(c.model.displayOrder(), std::vector<int32_t>({2, 1}));
  EXPECT_TRUE(c.model.graph(2).selected);
  EXPECT_FALSE(c.model.graph(1).selected);
  c.model.OnSpaceKey(false);
  EXPECT_TRUE(c.model.graph(1).selected);
  EXPECT_FALSE(c.model.graph(2).selected);
  c.model.OnSpaceKey(true);  // held down: nothing
  EXPECT_TRUE(c.model.graph(1).selected);
  c.model.OnSpaceKey(false);
  EXPECT_TRUE(c.model.graph(2).selected);
  EXPECT_EQ(c.site.repaints, 2);
  c.p().DispForm = 1;
  c.model.OnSpaceKey(false);
  EXPECT_TRUE(c.model.graph(2).selected);
}

// Each field is written to one property below: span to AxisXScale under a fixed ScaleX, then
// SubXAxisWd, AxKankaku, AxisXOffset and GrpDim.
struct AxisCase {
  int32_t span, division, every, offset, dim;
  std::vector<std::string> labels;
};

TEST(XAxis, LabelTextsFollowTheSpan) {
  // With span 400 and division 40 there are 10 divisions, and a label every 2 gives 6 labels 80ms
  // apart. An offset of 1000 shifts them, and every 4 steps them by 160. Spans of 4999 stay in ms
  // and 60000 in s, while 600000 switches to min.
  const AxisCase cases[] = {
      {400, 40, 2, 0, 1, {"0ms", "80ms", "160ms", "240ms", "320ms", "400ms"}},
      {20000, 2000, 1, 0, 1,
       {"0.00s", "2.00s", "4.00s", "6.00s", "8.00s", "10.00s", "12.00s", "14.00s", "16.00s", "18.00s", "20.00s"}},
      {600000, 60000, 5, 0, 1, {"0.00min", "5.00min", "10.00min"}},
      {400, 40, 4, 1000, 1, {"1000ms", "1160ms", "1320ms"}},
      {4999, 500, 10, 0, 1, {"0ms", "5000ms"}},
      {60000, 6000, 10, 0, 1, {"0.00s", "60.00s"}},
  };
  for (const AxisCase& a : cases) {
    Control c;
    c.p().ScaleX = 1;
    c.p().AxisXScale = a.span;
    c.p().SubXAxisWd = a.division;
    c.p().AxKankaku = a.every;
    c.p().AxisXOffset = a.offset;
    c.p().GrpDim = a.dim;
    c.model.BuildLayout();
    const grafel::XAxis& axis = c.model.xAxis();
    std::vector<std::string> labels;
    // Divisions without a label have empty text and are skipped.
    for (const std::string& t : axis.labelText)
      if (!t.empty()) labels.push_back(t);
    EXPECT_EQ(labels, a.labels) << a.span;
  }
}

TEST(XAxis, SpanFollowsTheDataUnlessFixed) {
  std::vector<int16_t> samples(1001, 3);
  OneChannel t(samples);
  t.c.p().SampleTime = 2;
  // 1001 samples are 1000 intervals of SampleTime 2, so the span is 2000.
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  EXPECT_EQ(t.c.p().AxisXScale, 2000);

  OneChannel single({7});
  ASSERT_EQ(single.c.model.FuncGrpDraw(0), 0);
  EXPECT_EQ(single.c.p().AxisXScale, 0);  // one sample spans no time
  EXPECT_EQ(single.c.model.xAxis().gridCount, 0);
  EXPECT_EQ(single.c.model.xAxis().labelText[0], "0ms");
}

TEST(XAxis, AdvancingTheWindowKeepsTheNewestSampleInView) {
  struct Case {
    int32_t start, window, count, expected;
  };
  // The window moves in whole window steps to the last start below count. For count 250 and window
  // 101 the starts are 0, 101 and 202, and 202 still holds sample 249. For count 802 and window
  // 401, 802 is past the last sample 801, so the start is 401.
  const Case cases[] = {
      {0, 101, 250, 202},
      {0, 101, 90, 0},
      {0, 401, 1000, 802},
      {0, 401, 802, 401},  // a count that is a whole number of windows
      {401, 401, 1203, 802},
  };
  for (const Case& k : cases) {
    std::vector<int16_t> samples(static_cast<size_t>(k.count), 1);
    OneChannel t(samples);
    t.c.p().SampleTime = 3;
    ASSERT_EQ(t.c.model.LoadTraceData(), 0);
    t.c.model.SetVisibleWindow(k.start, k.window);
    t.c.model.AdvanceWindow();
    EXPECT_EQ(t.c.model.visStart(), k.expected) << k.count;
    EXPECT_LT(t.c.model.visStart(), k.count);
    if (k.expected != k.start) {
      // The X offset follows the new start in time units, for example 202 * 3 = 606.
      EXPECT_EQ(t.c.p().AxisXOffset, k.expected * 3);
    }
  }
}

TEST(XAxis, TimeUnitsConvertWithIntegerDivision) {
  Control c;
  // GrpDim 2 truncates 1500 to 1, 3 multiplies by 1000, 4 truncates to 0, and 7 passes the value
  // through unchanged.
  const std::pair<int32_t, int32_t> cases[] = {{1, 1500}, {2, 1}, {3, 1500000}, {4, 0}, {7, 1500}};
  for (auto [dim, expected] : cases) {
    c.p().GrpDim = dim;
    EXPECT_EQ(c.model.ConvertTimeUnit(1500), expected) << dim;
  }
}

TEST(UnitNames, ComeFromTheTableBesideTheControl) {
  testsupport::TempDir dir;
  platform::MakeFolders(dir.file("IniFile"));
  // ItemCount gives three items; Item0 is empty.
  testsupport::WriteFile(dir.file("IniFile/BasicInfoTable.ini"),
                         "[UNIT]\r\nItemCount=3\r\n[UnitName]\r\nItem0=\r\nItem1=rpm\r\nItem2=A\r\n");
  grafeltest::RecordingSite site;
  grafel::GrafelModel model(&site, dir.path());
  // Each name is wrapped as "[name/div]", and the empty one becomes a space.
  EXPECT_EQ(model.unitNames(), std::vector<std::string>({"[ /div]", "[rpm/div]", "[A/div]"}));
  model.props().Y1Dim = 1;
  EXPECT_EQ(model.UnitText(1), "[rpm/div]");
  // Graph 2 keeps its own unit setting, which picks item 0. Y1Dim 7 lies past the three items and
  // gives empty text.
  EXPECT_EQ(model.UnitText(2), "[ /div]");
  model.props().Y1Dim = 7;
  EXPECT_EQ(model.UnitText(1), "");

  // A folder without the table gives an empty list, not a failure.
  grafel::GrafelModel none(&site, dir.file("nowhere"));
  EXPECT_TRUE(none.unitNames().empty());
}

TEST(Guards, PropertiesThatDivideAreCheckedBeforeAnythingChanges) {
  struct Case {
    const char* what;
    void (*set)(grafel::GrafelProperties&);
  };
  // Each case puts one property at a zero or negative value that the entry points divide by or
  // depend on.
  const Case cases[] = {
      {"SampleTime 0", [](grafel::GrafelProperties& p) { p.SampleTime = 0; }},
      {"SampleTime -1", [](grafel::GrafelProperties& p) { p.SampleTime = -1; }},
      {"Haba 0", [](grafel::GrafelProperties& p) { p.Haba = 0; }},
      {"Takasa 0", [](grafel::GrafelProperties& p) { p.Takasa = 0; }},
      {"AxKankaku 0", [](grafel::GrafelProperties& p) { p.AxKankaku = 0; }},
      {"BnCkSet -1", [](grafel::GrafelProperties& p) { p.BnCkSet = -1; }},
      {"fixed span 0", [](grafel::GrafelProperties& p) { p.ScaleX = 1, p.AxisXScale = 0; }},
      {"span below 0", [](grafel::GrafelProperties& p) { p.AxisXScale = -5; }},
  };
  for (const Case& k : cases) {
    OneChannel t({1, 2, 3, 4}, true);
    ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
    // After this a reload would show a count of 2, so a count still at 4 proves no reload
    // happened.
    t.host.SetCount(2, true);  // the host's count moves on
    t.c.site.repaints = 0;
    // A marker value that any write to TraceDatOut would change.
    t.c.p().TraceDatOut = 77;
    k.set(t.c.p());
    const int32_t offset = t.c.p().AxisXOffset;
    EXPECT_EQ(t.c.model.FuncGrpDraw(0), 1) << k.what;
    EXPECT_EQ(t.c.model.FuncGrpRealRflash(), 1) << k.what;
    EXPECT_EQ(t.c.model.FuncGrpXMove(1, 1), 1) << k.what;
    EXPECT_EQ(t.c.model.traceData().count, 4) << k.what;  // nothing was reloaded
    EXPECT_EQ(t.c.p().TraceDatOut, 77) << k.what;
    EXPECT_EQ(t.c.p().AxisXOffset, offset) << k.what;
    EXPECT_EQ(t.c.site.repaints, 0) << k.what;
    EXPECT_TRUE(t.c.site.invalidated.empty()) << k.what;
  }
}

}  // namespace
