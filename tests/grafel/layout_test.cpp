// Worked layouts in design units: a column layout and a framed layout.
#include <gtest/gtest.h>

#include "grafeltest.h"

namespace {

using grafel::DPoint;
using grafeltest::Control;
using grafeltest::Host;
using grafeltest::TwoAnalog;

std::vector<int32_t> Box(const grafel::stGraphInfo& g) { return {g.left, g.top, g.right, g.bottom}; }

TEST(ColumnLayout, TwoAnalogGraphsStackInEqualHeights) {
  TwoAnalog t;
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  const auto& L = t.c.model.layout();
  // Graph height (290 - 10 - 12 - 10) / 2 = 129.
  const grafel::stGraphInfo& g1 = t.c.model.graph(1);
  const grafel::stGraphInfo& g2 = t.c.model.graph(2);
  // The label column fits "Ch1 0"; the right edge leaves room for "[ms]".
  EXPECT_EQ(L.labelEdge, 5 + 6 * 5 + 6);
  EXPECT_EQ(L.dataLeft, 46);
  EXPECT_EQ(L.rightEdge, 300 - 10 - 6 * 4);
  EXPECT_EQ(L.dataRight, 254);
  EXPECT_EQ(L.dataWidth, 208);
  EXPECT_EQ(Box(g1), std::vector<int32_t>({46, 5, 254, 134}));
  EXPECT_EQ(Box(g2), std::vector<int32_t>({46, 149, 254, 278}));

  // Graph 1 never goes negative: zero line on the bottom, the lower blank
  // label at the middle.
  EXPECT_EQ(g1.zeroY, 134);
  EXPECT_EQ(g1.referenceY, 134);
  EXPECT_EQ(g1.bandY, 139);
  EXPECT_EQ(g1.labelTopY, 5);
  EXPECT_EQ(g1.labelBottomY, 69);
  EXPECT_EQ(g1.labelCount, 3);
  EXPECT_EQ(g1.labels[2], "Ch1 0");
  EXPECT_EQ(g1.labelPos[0], (DPoint{29, -1}));
  EXPECT_EQ(g1.labelPos[1], (DPoint{29, 63}));
  EXPECT_EQ(g1.labelPos[2], (DPoint{29, 128}));

  // Graph 2 spans both signs: the zero line a quarter up from the bottom.
  EXPECT_EQ(g2.zeroY, 149 + 96);
  EXPECT_EQ(g2.referenceY, 245);
  EXPECT_EQ(g2.labelTopY, 149);
  EXPECT_EQ(g2.labelBottomY, 278);
  EXPECT_EQ(g2.labelPos[2], (DPoint{29, 239}));

  // Only the last graph carries the X labels.
  EXPECT_EQ(g1.xLabelFlag, 0);
  EXPECT_EQ(g2.xLabelFlag, 1);

  // 100 ms over 208 units: a division of 10 ms is 20.8 units.
  const grafel::XAxis& axis = t.c.model.xAxis();
  EXPECT_EQ(t.c.p().AxisXScale, 100);
  EXPECT_EQ(std::vector<int32_t>(axis.gridX.begin(), axis.gridX.end()),
            std::vector<int32_t>({66, 87, 108, 129, 150, 170, 191, 212, 233, 254}));
  EXPECT_EQ(axis.labelText[0], "0ms");
  EXPECT_EQ(axis.labelX[0], 46 + 3);
  EXPECT_EQ(axis.labelText[1], "10ms");
  EXPECT_EQ(axis.labelX[1], 66 - 12);
  EXPECT_EQ(axis.labelText[10], "100ms");
  EXPECT_EQ(axis.labelX[10], 254 - 15);
  EXPECT_FLOAT_EQ(axis.xPerSample, 2.08f);
  EXPECT_EQ(t.c.model.refreshRect().left, 46);
}

TEST(ColumnLayout, HeadingSideTextsAndLabelsUnderEveryGraph) {
  TwoAnalog t;
  t.c.p().TitleText = "Speed";
  t.c.p().TitleFontSize = 120;  // 16 units high
  t.c.p().SubXAxisMode = 0;
  t.c.p().XText = "time";
  t.c.p().Y1Text = "rpm";
  t.c.p().Y2Dim = 1;
  ASSERT_EQ(t.c.model.FuncGrpDraw(0), 0);
  const auto& L = t.c.model.layout();
  // 290 - 16 - 10 - 24 (X labels under both) - 12 (X text) - 30 (gaps) = 198.
  const grafel::stGraphInfo& g1 = t.c.model.graph(1);
  const grafel::stGraphInfo& g2 = t.c.model.graph(2);
  EXPECT_EQ(g1.top, 5 + 16 + 10);
  EXPECT_EQ(g1.bottom - g1.top, 99);
  EXPECT_EQ(g2.top, g1.top + 99 + 5 + 10 + 12);
  EXPECT_EQ(g1.xLabelFlag + g2.xLabelFlag, 2);
  // Room for the packed texts of four digital signals (columns 6, analog 2)
  // comes first, then the side text, then the unit.
  EXPECT_EQ(L.columnText, 5 + 12 * 3);
  EXPECT_EQ(L.columnUnit, 41 + 12 + 6);
  EXPECT_EQ(L.columnLabel, 59 + 12 + 6);
  EXPECT_EQ(L.xTextPos, (DPoint{L.dataRight - 6 * 4, 300 - 5 - 12}));
  // The unit text rides as a fourth label beside the scale labels.
  EXPECT_EQ(g2.labels[3], t.c.model.UnitText(2));
  EXPECT_EQ(g2.labelCount, 3);
}

TEST(ColumnLayout, DigitalGraphPacksItsSignalTexts) {
  Control c;
  Host host(c.model);
  host.SetCount(0);
  std::vector<int16_t> none;
  host.SetChannel(1, none, grafel::kInt16);
  host.SetAllLanes(0);
  c.p().Ch2Enable = 0;
  c.p().Ch4Dch1Enable = 2;
  c.p().Ch4Dch3Enable = 2;
  c.p().Ch4Dch2Enable = c.p().Ch4Dch4Enable = 0;
  c.p().Y2Text = "brake\nopen";
  ASSERT_EQ(c.model.FuncGrpDraw(0), 0);
  const grafel::stGraphInfo& g = c.model.graph(2);
  ASSERT_TRUE(g.digital);
  EXPECT_EQ(g.packCount, 2);
  EXPECT_EQ(g.packTexts[0], "brake");
  EXPECT_EQ(g.packTexts[1], "open");
  EXPECT_EQ(g.packPos[1], (DPoint{5 + 12 * 2, g.bottom}));
  EXPECT_EQ(g.referenceY, g.bottom);
  // The "Ch" labels sit on their lanes: signal 3 at the bottom lane.
  EXPECT_EQ(g.labelCount, 2);
  EXPECT_EQ(g.labels[0], "Ch1");
  EXPECT_EQ(g.labels[1], "Ch3");
  EXPECT_EQ(g.labelPos[1].y, -6 + g.bottom);

  c.p().Y2Text = "";
  ASSERT_EQ(c.model.FuncGrpDraw(0), 0);
  EXPECT_EQ(c.model.graph(2).packTexts[0], "");
  EXPECT_EQ(c.model.graph(2).packTexts[1], "Ch3:");
}

TEST(FramedLayout, GraphsSitOnTheirReferenceLines) {
  struct Case {
    std::vector<int16_t> samples;
    int32_t thrx, bias, amplitude;
    std::vector<int32_t> box;  // top, bottom, zero
  };
  const Case cases[] = {
      {{0, 100}, 1, 200, 2, {80, 200, 200}},
      {{-50, 150}, 1, 200, 1, {155, 215, 200}},
      {{-50, 150}, 0, 200, 1, {170, 230, 215}},
      {{-100, 100}, 1, 200, 2, {110, 290, 200}},
      {{-100, -20}, 1, 200, 1, {200, 260, 200}},
  };
  for (const Case& k : cases) {
    Control c;
    Host host(c.model);
    c.p().DispForm = 1;
    c.p().Ch2Enable = 0;
    c.p().DChCh4Enable = 0;
    c.p().ScaleThrx = k.thrx;
    c.p().Y1Bias = k.bias;
    c.p().Y1Amplitude = k.amplitude;
    host.SetCount(static_cast<int32_t>(k.samples.size()));
    host.SetChannel(1, k.samples, grafel::kInt16);
    ASSERT_EQ(c.model.FuncGrpDraw(0), 0);
    const grafel::stGraphInfo& g = c.model.graph(1);
    EXPECT_EQ(std::vector<int32_t>({g.top, g.bottom, g.zeroY}), k.box) << k.samples[0] << " " << k.thrx;
  }
}

TEST(FramedLayout, LabelsAndPerDivisionValueOfAWorkedGraph) {
  Control c;
  Host host(c.model);
  std::vector<int16_t> samples{0, 100};
  c.p().DispForm = 1;
  c.p().Takasa = 312;
  c.p().Ch2Enable = 0;
  c.p().DChCh4Enable = 0;
  c.p().Y1Bias = 200;
  c.p().Y1Amplitude = 2;
  host.SetCount(2);
  host.SetChannel(1, samples, grafel::kInt16);
  ASSERT_EQ(c.model.FuncGrpDraw(0), 0);
  const auto& L = c.model.layout();
  EXPECT_EQ(L.graphAreaHeight, 300);
  EXPECT_EQ(L.dataLeft, 25 * 6 + 5);
  EXPECT_EQ(L.dataWidth, 300 - 155);
  const grafel::stGraphInfo& g = c.model.graph(1);
  ASSERT_EQ(g.labelCount, 3);
  EXPECT_EQ(g.labels[0], " ");
  EXPECT_EQ(g.labelPos[0], (DPoint{155 - 6 - 5, 80 - 6}));
  EXPECT_EQ(g.labels[1], "Ch1 0");
  EXPECT_EQ(g.labelPos[1], (DPoint{155 - 30 - 5, 200 - 6}));
  // 100 over 120 units is 50 per 60-unit division.
  EXPECT_EQ(g.labels[2], "50[ /div]");
  EXPECT_EQ(g.labelPos[2], (DPoint{155 - 6 * 9 - 5, 200 + 12}));
  EXPECT_FLOAT_EQ(L.divisionValues[0], 50.0f);
  EXPECT_EQ(c.model.refreshRect(), (grafel::DRect{155, 0, 300, 220}));
  // The X labels are centred on their grid lines, the first one too.
  EXPECT_EQ(c.model.xAxis().labelX[0], 155 - (6 * 3) / 2);
}

TEST(FramedLayout, EveryAnalogGraphHasItsPerDivisionValue) {
  Control c;
  Host host(c.model);
  std::vector<int16_t> samples{0, 300};
  c.p().DispForm = 1;
  c.p().Ch2Enable = 0;
  c.p().DChCh4Enable = 0;
  c.p().ShowCh1 = 7;
  c.p().AxisY7Enable = 1;
  c.p().Y7Bias = 150;
  host.SetCount(2);
  host.SetChannel(1, samples, grafel::kInt16);
  ASSERT_EQ(c.model.FuncGrpDraw(0), 0);
  EXPECT_FLOAT_EQ(c.model.layout().divisionValues[6], 300.0f);
  EXPECT_EQ(c.model.graph(7).labels[2], "300[ /div]");
}

TEST(FramedLayout, DigitalGraphTakesElevenths) {
  Control c;
  Host host(c.model);
  host.SetCount(0);
  host.SetAllLanes(0);
  std::vector<int16_t> none;
  host.SetChannel(1, none, grafel::kInt16);
  host.SetChannel(2, none, grafel::kInt16);
  c.p().DispForm = 1;
  c.p().Takasa = 400;
  c.p().AxisY3Enable = 1;
  c.p().Y3Bias = 380;
  c.p().Y3Amplitude = 2;
  ASSERT_EQ(c.model.FuncGrpDraw(0), 0);
  const grafel::stGraphInfo& g = c.model.graph(3);
  ASSERT_TRUE(g.digital);
  // (400 - 23 x 12) / 11 = 11 units per division.
  EXPECT_EQ(g.bottom, 380);
  EXPECT_EQ(g.top, 380 - 22);
  EXPECT_EQ(g.labelCount, 2);
  EXPECT_EQ(g.labels[1], "Ch3 0");
}

}  // namespace
