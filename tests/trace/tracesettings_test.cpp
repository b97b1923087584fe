// The window-free decisions of the trace settings: the line attribute
// dialog's widths, the channel composition, the summary texts and the
// others pages' checks.
#include <gtest/gtest.h>

#include <cstring>

#include "trace/core/chcomposition.h"
#include "trace/core/chsummary.h"
#include "trace/core/linestyleedit.h"
#include "trace/core/otherspage.h"
#include "trace/core/tracestore.h"
#include "tracetest.h"

using namespace trace;

namespace {

TEST(LineStyleEdit, WidthOnlyForSolidLines) {
  struct Case {
    stLineStyle entry;
    int styleItem, widthItem;
    bool widthEnabled;
  };
  const Case cases[] = {{{0x123456, 0, 9}, 0, 5, true},   // width 9 opens as 6
                        {{0x123456, 0, 0}, 0, 0, true},   // width 0 opens as 1
                        {{0x123456, 2, 4}, 2, 0, false},  // dotted: width 1, list locked
                        {{0x123456, 7, 3}, 0, 2, true}};  // unknown kind: solid
  for (const Case& c : cases) {
    LineStyleEdit edit(&c.entry);
    EXPECT_EQ(edit.StyleItem(), c.styleItem);
    EXPECT_EQ(edit.WidthItem(), c.widthItem);
    EXPECT_EQ(edit.WidthEnabled(), c.widthEnabled);
  }
  stLineStyle entry{0x00FF00, 0, 4};
  LineStyleEdit edit(&entry);
  edit.ChooseStyle(1);  // dash: width back to 1 and locked
  edit.ChooseWidth(3);
  EXPECT_EQ(edit.WidthItem(), 0);
  edit.ChooseStyle(0);
  EXPECT_TRUE(edit.WidthEnabled());
  EXPECT_EQ(edit.WidthItem(), 0);
  edit.ChooseWidth(2);
  edit.SetColor(0x0000FF);
  edit.Commit(entry);
  EXPECT_EQ(entry.color, 0x0000FF);
  EXPECT_EQ(entry.penKind, 0);
  EXPECT_EQ(entry.thickness, 3);
}

class CompositionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.Load();
    SetDefaultWaveSetting(&work_);  // 3 analog, 0 digital on connection 1
  }
  tracetest::TraceFixture fixture_{tracetest::SampleKemrin()};
  TraceWindowTables window_{kModeRealTime};
  stWaveSetting work_{};
  CTraceSetting setting_;
};

TEST_F(CompositionTest, ButtonsOfEachCount) {
  EXPECT_EQ(AnalogButton(4), 16100);
  EXPECT_EQ(AnalogButton(0), 16104);
  EXPECT_EQ(DigitalButton(4, 0), 0);  // no digital choice with 4 analog channels
  EXPECT_EQ(DigitalButton(3, 5), 16110);
  EXPECT_EQ(DigitalButton(3, 6), 0);
  EXPECT_EQ(DigitalButton(2, 3), 16123);
  EXPECT_EQ(DigitalButton(0, 8), 16143);
}

TEST_F(CompositionTest, ChangingTheDigitalCountResetsFromTheAnalogCount) {
  ApplyComposition(work_, {2, 2}, window_, setting_);
  work_.nTrgOn[2] = 1;
  work_.nTrgCond[2] = 3;
  work_.nChFunc[1] = 2;
  ApplyComposition(work_, {2, 4}, window_, setting_);
  EXPECT_EQ(work_.nTrgOn[2], 0);  // reset from slot 2, digital channels that stay too
  EXPECT_EQ(work_.nTrgCond[2], 0);
  EXPECT_EQ(work_.nChFunc[1], 2);  // analog slots below kept
  const int16_t kinds[8] = {1, 1, 2, 2, 2, 2, 0, 0};
  for (int s = 0; s < 8; ++s) EXPECT_EQ(work_.nChKind[s], kinds[s]);
  EXPECT_EQ(work_.byFncNo[3], 14);  // the first digital signal of the drive type (FWD)
  const stWaveSetting kept = work_;
  ApplyComposition(work_, {2, 4}, window_, setting_);
  EXPECT_EQ(std::memcmp(&kept, &work_, sizeof kept), 0);
}

// A channel that the count adds shows the first signal of its list, in
// either window: it goes out with that signal's codes (speed reference,
// group 8 number 1), not with those of the channel that stood there before.
TEST_F(CompositionTest, AnAddedChannelTakesTheCodesOfTheSignalItShows) {
  for (int mode : {kModeHistorical, kModeRealTime}) {
    SCOPED_TRACE(IsRealTime(mode) ? "real-time" : "historical");
    TraceWindowTables window(mode);
    window.Load();
    SetDefaultWaveSetting(&work_);
    work_.bySignalSel[2] = 8;
    work_.byFncKind[2] = 3;  // a channel of earlier settings
    work_.byFncNo[2] = 5;
    ApplyComposition(work_, {2, 0}, window, setting_);
    ApplyComposition(work_, {3, 0}, window, setting_);
    EXPECT_EQ(+work_.bySignalSel[2], 0);
    EXPECT_EQ(+work_.byFncKind[2], 8);
    EXPECT_EQ(+work_.byFncNo[2], 1);
  }
}

TEST_F(CompositionTest, SummaryLines) {
  work_.nChFunc[0] = 1;
  work_.nFilter[0] = 5;
  work_.nTrgCond[0] = 1;
  SlotSummary line = SummarizeSlot(work_, 0, window_, setting_);
  EXPECT_EQ(line.connection, "1");
  EXPECT_EQ(line.kind, "Analog");
  EXPECT_EQ(line.signal, "Speed reference");
  EXPECT_EQ(line.function, "Sampling-50ms");
  EXPECT_EQ(line.trigger, "Rising edge");
  line = SummarizeSlot(work_, 5, window_, setting_);  // empty: nothing but its kind
  EXPECT_EQ(line.kind, "Not used");
  EXPECT_EQ(line.connection, "");
  EXPECT_EQ(line.signal + line.function + line.trigger, "");
  EXPECT_EQ(FunctionText(kModeRealTime, 1, 9), "Sampling-50ms");
  EXPECT_EQ(FunctionText(kModeHistorical, 1, 9), "Sampling-5ms");
  EXPECT_EQ(FunctionText(kModeHistorical, 4, 0), "");
}

TEST(OthersPage, SaveNameChecks) {
  OthersPageModel hist(kModeHistorical, 511);
  OthersValues v;
  v.autoTrace = true;
  v.autoSave = true;
  for (const char* name : {"run.HIM", "run.csv", "noextension", "/data.d/run"}) {
    v.saveFile = name;
    EXPECT_EQ(hist.CheckSaveName(v), SaveNameCheck::Keep) << name;
  }
  v.saveFile = "run.dat";
  EXPECT_EQ(hist.CheckSaveName(v), SaveNameCheck::Refuse);
  v.autoSave = false;
  EXPECT_EQ(hist.CheckSaveName(v), SaveNameCheck::Restore);
  OthersPageModel real(kModeRealTime, 127);
  v.saveFile = "run.him";
  v.realMethod = 1;
  EXPECT_EQ(real.CheckSaveName(v), SaveNameCheck::Refuse);
  v.realMethod = 0;
  EXPECT_EQ(real.CheckSaveName(v), SaveNameCheck::Restore);
  EXPECT_TRUE(real.BrowsedNameAllowed("/t/a.RTM"));
  EXPECT_FALSE(real.BrowsedNameAllowed("/t/a.him"));
}

TEST(OthersPage, StartDatesThatSecondsSince1970Hold) {
  EXPECT_TRUE(StartDateAllowed({1970, 1, 1}));
  EXPECT_TRUE(StartDateAllowed({2038, 1, 18}));
  EXPECT_FALSE(StartDateAllowed({2038, 1, 19}));
  EXPECT_FALSE(StartDateAllowed({2039, 1, 1}));
  EXPECT_FALSE(StartDateAllowed({1969, 12, 31}));
  const LocalDateTime local{2024, 5, 6, 7, 8, 9};
  const LocalDateTime back = SecondsToLocal(LocalToSeconds(local));
  EXPECT_EQ(back.day, 6);
  EXPECT_EQ(back.second, 9);
}

TEST(OthersPage, RealTimePollingForcesSamplingIndexThree) {
  tracetest::TraceFixture fixture(tracetest::SampleKemrin());
  CTraceSetting setting;
  stWaveSetting work{};
  work.nSamplingIdx = 6;
  work.nRealMethod = 0;
  OthersPageModel real(kModeRealTime, OthersPageModel::MaxPreTrigger(kModeRealTime, setting, 0));
  EXPECT_EQ(real.Max(), 127);
  const OthersValues v = real.Open(setting, work, 1000);
  EXPECT_EQ(v.sampling, 3);
  EXPECT_EQ(work.nSamplingIdx, 3);
  EXPECT_EQ(v.start, 1000);  // "AutoTime" 0: now
}

}  // namespace
