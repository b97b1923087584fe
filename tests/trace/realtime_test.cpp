// The real-time trace without a window: the poll's decisions, the graph
// window's arithmetic, the trigger source, and traces of the simulated
// drive through hubvox by both methods, started and stopped as the window
// does it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

#include "connectionfile.h"
#include "hubvoxfixture.h"
#include "textfile.h"
#include "trace/core/cursormeasure.h"
#include "trace/core/tracecsv.h"
#include "trace/core/graphwindow.h"
#include "trace/core/livetrace.h"
#include "trace/core/rtmpoll.h"
#include "trace/core/rtmtrace.h"
#include "trace/core/tracefile.h"
#include "trace/core/traceids.h"
#include "trace/core/traceparamblock.h"
#include "trace/core/tracestate.h"
#include "trace/core/tracestore.h"
#include "tracetest.h"
#include "tracvel.h"
#include "tracvel/constants.h"

namespace {

using namespace trace;

PollInput Tick(uint16_t flags, uint16_t status, int32_t count, uint32_t last = 0, bool watch = false) {
  PollInput in;
  in.words.trgFlags = flags;
  in.words.status = status;
  in.words.areaCount = count;
  in.words.errorCode = 6;
  in.lastCount = last;
  in.traceActive = true;
  in.watchTrigger = watch;
  in.preTrigger = 20;
  return in;
}

TEST(RealTimePoll, EachWordDecidesTheTick) {
  struct Case {
    const char* name;
    PollInput in;
    PollAction action;
    uint32_t lastCount;
    int16_t errorCode;
  };
  PollInput idle = Tick(0, 0xC000, 50, 10);
  idle.traceActive = false;
  const Case cases[] = {
      {"ring shift forgets the count", Tick(0x1000, 0xC000, 50, 10), PollAction::Shifting, 0, 0},
      {"drive end wins over the link bits", Tick(0, 0xE000, 50, 10), PollAction::EndDriveEnd, 10, 0},
      {"link failure: the library's code", Tick(0, 0xC000, 50, 10), PollAction::EndLinkError, 10, 6},
      {"result class 2", Tick(0, 0x8000, 50, 10), PollAction::EndLinkError, 10, 2},
      {"result class 3", Tick(0, 0x4000, 50, 10), PollAction::EndLinkError, 10, 3},
      {"failure while idle", idle, PollAction::EndQuietly, 10, 0},
      {"no new samples", Tick(0, 0, 10, 10), PollAction::NoNewSamples, 10, 0},
      {"new samples", Tick(0, 0, 30, 10), PollAction::Refresh, 30, 0},
      {"before the pre-trigger", Tick(0, 0, 15, 10, true), PollAction::WaitPreTrigger, 15, 0},
      {"trigger not come", Tick(0, 0, 30, 10, true), PollAction::WaitTrigger, 30, 0},
      {"trigger found", Tick(0x0001, 0, 30, 10, true), PollAction::Refresh, 30, 0},
      {"re-arranged ring: all samples new", Tick(0x2000, 0, 8, 10), PollAction::Refresh, 8, 0},
  };
  for (const Case& c : cases) {
    const PollStep step = DecidePoll(c.in);
    EXPECT_EQ(step.action, c.action) << c.name;
    EXPECT_EQ(step.lastCount, c.lastCount) << c.name;
    if (c.action == PollAction::EndLinkError) { EXPECT_EQ(step.errorCode, c.errorCode) << c.name; }
  }
  EXPECT_TRUE(DecidePoll(Tick(0x2000, 0, 8, 10)).refill);
  EXPECT_EQ(DecidePoll(Tick(0, 0xC005, 50, 10)).status, 0x0005);
}

TEST(RealTimePoll, TheTriggerIsShownOnceAndADigitalOneSaysSo) {
  PollInput in = Tick(0x8001, 0, 30, 10, true);
  PollStep step = DecidePoll(in);
  EXPECT_TRUE(step.showTrigger);
  EXPECT_TRUE(step.digitalTrigger);
  in.triggerShown = true;
  EXPECT_FALSE(DecidePoll(in).showTrigger);
  // Monitor polling or no trigger condition: every tick with samples refreshes.
  EXPECT_EQ(DecidePoll(Tick(0, 0, 11, 10, false)).action, PollAction::Refresh);
}

TEST(GraphWindow, ScalesFitsAndThePreviewPage) {
  EXPECT_DOUBLE_EQ(ScaleFactor(0), 1.0);
  EXPECT_DOUBLE_EQ(ScaleFactor(500), 0.5);
  EXPECT_DOUBLE_EQ(ScaleFactor(1000), 1.0);
  EXPECT_DOUBLE_EQ(ScaleFactor(-3), 1.0);
  EXPECT_EQ(ReductionOfFit(500, -1000, 1000, -1000), 0);   // not narrower on the negative side
  EXPECT_EQ(ReductionOfFit(500, -250, 1000, -1000), 500);  // the wider side decides
  EXPECT_EQ(ReductionOfFit(2000, -2000, 1000, -1000), 0);
  EXPECT_EQ(PageOfPosition(0, 10, 1000), 1);
  EXPECT_EQ(PageOfPosition(150, 10, 1000), 2);
}

TEST(GraphWindow, WindowAndCursors) {
  EXPECT_EQ(ClampViewStart(5, -10, 100), 0);
  EXPECT_EQ(ClampViewStart(90, 20, 100), 99);
  EXPECT_EQ(ClampViewStart(3, 2, 0), 0);
  int target = -1;
  ASSERT_TRUE(CursorScrollTarget(kScrollPageDown, 0, 95, 100, &target));
  EXPECT_EQ(target, 99);
  ASSERT_TRUE(CursorScrollTarget(kScrollTop, 0, 40, 100, &target));
  EXPECT_EQ(target, 0);
  EXPECT_FALSE(CursorScrollTarget(kScrollThumbTrack, 100, 40, 100, &target));
  EXPECT_FALSE(CursorScrollTarget(kScrollThumbPosition, 3, 40, 100, &target));
  // A pair keeps its distance at both ends.
  CursorPair p = MovePair({100, 300}, -500, 1000);
  EXPECT_EQ(p.a, 0);
  EXPECT_EQ(p.b, 200);
  p = MovePair({100, 300}, 900, 1000);
  EXPECT_EQ(p.a, 800);
  EXPECT_EQ(p.b, 1000);
  // Past the right end the window moves just enough to show the cursor last.
  EXPECT_EQ(FollowCursorStart(50, 61, 10, 60), 12);
  EXPECT_EQ(FollowCursorStart(10, 5, 10, 60), 4);
  EXPECT_EQ(FollowCursorStart(5, 70, 10, 60), -1);  // the old cursor was not shown
  EXPECT_EQ(FollowCursorStart(30, 31, 10, 60), -1);
}

TEST(GraphWindow, PointerHits) {
  TimeHitInput in;
  in.margin = PlotMargin(6);  // 155
  in.plotRight = 655;
  in.first = 0;
  in.last = 100;
  in.count = 1000;
  in.x = 405;
  GraphHit hit = HitTestTime(in);
  EXPECT_TRUE(hit.inPlot);
  EXPECT_EQ(hit.position, 50);
  EXPECT_EQ(hit.edge, 0);
  in.x = 652;
  hit = HitTestTime(in);
  EXPECT_EQ(hit.edge, 2);
  in.x = 100;
  in.lastX = 300;
  hit = HitTestTime(in);
  EXPECT_FALSE(hit.inPlot);
  EXPECT_EQ(hit.edge, 1);
  EXPECT_EQ(hit.position, 0);
  hit = HitTestLevel(250, 500, 100);
  EXPECT_TRUE(hit.inPlot);
  EXPECT_EQ(hit.position, 50);
  EXPECT_EQ(HitTestLevel(499, 500, 100).position, 99);
  EXPECT_EQ(HitTestLevel(600, 500, 100).edge, 2);
}

// ---- through hubvox

class RealTimeTraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hubvox_.started());
    testsupport::WriteConnectionFile(fixture_.registry.settingsFolder(), {{1, 1, kSimulator, "Simulator"}});
    TrgInit();
    ClearTraceInfo(kModeRealTime);
    ReadWaveSetting(kModeRealTime);
    tables_.Load();
    command_.nBufferSize = tables_.setting.GetRealMaxTraceByteSize();
    tables_.setting.ReadMaxFrequencySetting(command_);
    trace_.SetProgramFolder(fixture_.program.path() + "/");
    stWaveSetting& w = *GetWaveSetting(kModeRealTime);
    w.nAnalogCh = 2;
    w.nDigitalCh = 1;
    w.nChKind[0] = w.nChKind[1] = kSlotAnalog;
    w.nChKind[2] = kSlotDigital;
    for (int s = 0; s < kSlotCount; ++s) {
      w.nConnNo[s] = 1;
      w.nInvType[s] = 0;
    }
    w.nSamplingIdx = 5;
    nRealTraceState = kTraceIdle;
  }
  void TearDown() override {
    setTraceStopFlg(1);
    WaitForWorker(kModeRealTime, 3000);
    links_.Release();
    nRealTraceState = kTraceIdle;
  }

  std::map<std::string, std::string> DriveTrace() {
    std::map<std::string, std::string> fields;
    std::istringstream in(hubvox_.Command("trace 256"));
    for (std::string word; in >> word;)
      if (const size_t eq = word.find('='); eq != std::string::npos) fields[word.substr(0, eq)] = word.substr(eq + 1);
    return fields;
  }
  static bool WaitFor(const std::function<bool()>& done, int ms = 8000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

  // What the trace said, for failure messages.
  std::string Said() const {
    std::string said;
    for (uint32_t id : fixture_.services.shown) said += std::to_string(id) + " ";
    for (const std::string& t : fixture_.services.shownTexts) said += "\"" + t + "\" ";
    return said;
  }

  static constexpr int kSimulator = 256;
  static constexpr int kElevatorDrive = 4;  // the inverter type of the sample installation's signal tables
  tracetest::TraceFixture fixture_{tracetest::SampleKemrin()};
  testsupport::HubvoxProcess hubvox_;
  TraceWindowTables tables_{kModeRealTime};
  CTraceSetting setting_;
  stMultiInvTraceCommand command_{};
  TraceLinkHold links_{setting_, command_};
  CRealTimeTrace trace_{tables_, setting_, command_, links_};
};

TEST_F(RealTimeTraceTest, RefusalsShowTheirTextAndOpenNothing) {
  stWaveSetting& w = *GetWaveSetting(kModeRealTime);
  w.nAnalogCh = 0;
  w.nDigitalCh = 0;
  EXPECT_EQ(trace_.Start(true, false), StartOutcome::Refused);
  w.nAnalogCh = 5;
  EXPECT_EQ(trace_.Start(true, false), StartOutcome::Refused);
  w.nAnalogCh = 1;
  w.nConnNo[0] = 0;
  EXPECT_EQ(trace_.Start(true, false), StartOutcome::Refused);
  EXPECT_EQ(fixture_.services.shown, (std::vector<uint32_t>{kTextChannelCounts, kTextChannelCounts, kTextNoConnection}));
  EXPECT_FALSE(trace_.LinkOpen());
  EXPECT_EQ(nRealTraceState.load(), kTraceIdle);
}

TEST_F(RealTimeTraceTest, ATraceBufferTraceWritesTheBlockStartsTheDriveAndStops) {
  stWaveSetting& w = *GetWaveSetting(kModeRealTime);
  w.nTrgOn[0] = 1;
  w.nTrgCond[0] = 1;
  w.nTrgLevel[0] = 10;
  w.fTrgLevelValue[0] = 100.0f;  // the ramp of channel 1 rises through it every 3 s
  w.nPreTrigger = 20;
  w.nRealMethod = 1;
  ASSERT_EQ(trace_.Start(true, false), StartOutcome::Started) << Said();
  EXPECT_TRUE(trace_.LinkOpen());
  EXPECT_EQ(trace_.StartedStatusText(true), kTextStartWaitTrigger);
  auto drive = DriveTrace();
  EXPECT_EQ(drive["param"], "1");
  EXPECT_EQ(drive["rton"], "1");
  EXPECT_EQ(drive["start"], "1");
  EXPECT_EQ(drive["mode"], "realtime");
  // The block the drive got is the one built from the settings.
  char hex[8];
  std::snprintf(hex, sizeof hex, "%02x%02x", GetTraceParamBlock(kModeRealTime)->b[0],
                GetTraceParamBlock(kModeRealTime)->b[1]);
  EXPECT_EQ(drive["block"].substr(0, 4), hex);
  ASSERT_TRUE(WaitFor([] { return ReadLiveTrace(kModeRealTime).areaCount > 40; }));
  ASSERT_TRUE(WaitFor([] { return (ReadLiveTrace(kModeRealTime).trgFlags & tracvel::kTrgFound) != 0; }, 15000));
  // The pre-trigger samples stand before the trigger position.
  EXPECT_EQ(ReadLiveTrace(kModeRealTime).trgPosition, 20);
  // The digital bits as the window's poll separates them.
  ASSERT_TRUE(TrgDigitalMemSeparation(GetModeTraceArea(kModeRealTime), 4, GetDigitalArea1(kModeRealTime),
                                      GetDigitalArea2(kModeRealTime)));
  EXPECT_TRUE(trace_.Stop(true, 3000));
  EXPECT_FALSE(WorkerFillsArea(kModeRealTime));
  EXPECT_FALSE(trace_.LinkOpen());
  EXPECT_EQ(DriveTrace()["running"], "0");
  EXPECT_EQ(GetTraceInfo(kModeRealTime)->nValid, 1);
  EXPECT_GT(GetTraceInfo(kModeRealTime)->nSampleCount, 20u);
  EXPECT_EQ(bRealTraceUnsaved.load(), 1);
}

TEST_F(RealTimeTraceTest, MonitorPollingSendsNothingButMonitorReads) {
  GetWaveSetting(kModeRealTime)->nRealMethod = 0;
  ASSERT_EQ(trace_.Start(false, false), StartOutcome::Started) << Said();
  EXPECT_EQ(trace_.StartedStatusText(false), kTextTracing);
  ASSERT_TRUE(WaitFor([] { return ReadLiveTrace(kModeRealTime).areaCount > 3; }));
  EXPECT_TRUE(trace_.Stop(false, 3000));
  auto drive = DriveTrace();
  EXPECT_EQ(drive["param"], "0");
  EXPECT_EQ(drive["rton"], "0");
  EXPECT_EQ(drive["start"], "0");
  EXPECT_FALSE(trace_.LinkOpen());
}

// What the header said of the earlier trace (a file shown, a trace that
// ended without a stop) is not the new trace's: its count, its trigger.
TEST_F(RealTimeTraceTest, AStartForgetsTheEarlierTraceAndAStopRecordsItsOwn) {
  stTraceInfo& info = *GetTraceInfo(kModeRealTime);
  info.nValid = 1;
  info.nSampleCount = 260;
  info.nTrgFound = 1;
  info.nTrgPos = 20;
  info.nTrgAnCh = 2;
  info.stWave.nRealMethod = 0;
  info.stWave.nDriveMax = 1500;
  hubvox_.SetCode(kSimulator, "F03", 1800);
  ASSERT_EQ(trace_.Start(false, false), StartOutcome::Started) << Said();
  EXPECT_EQ(+info.nValid, 0);
  EXPECT_EQ(+info.nSampleCount, 0u);
  EXPECT_EQ(+info.nTrgFound, 0);
  EXPECT_EQ(+info.nTrgPos, 0u);
  EXPECT_EQ(+info.nTrgAnCh, 0) << "a digital trigger of this trace names no analog channel";
  ASSERT_TRUE(WaitFor([] { return ReadLiveTrace(kModeRealTime).areaCount > 3; }));
  EXPECT_TRUE(trace_.Stop(false, 3000));
  EXPECT_EQ(+info.nValid, 1);
  EXPECT_EQ(info.nSampleCount, GetTraceSampleCount(kModeRealTime));
  for (int k = 0; k < info.stWave.nAnalogCh; ++k) {
    const double maximum = info.dHistMax[k];
    EXPECT_EQ(maximum, 1800.0) << "channel " << k + 1 << ": the drive's maximum its values are shown with";
  }
  EXPECT_EQ(+info.stWave.nDriveMax, 1800);
}

TEST_F(RealTimeTraceTest, AWriteOnlyStartArmsTheDrivesAndClosesTheLink) {
  GetWaveSetting(kModeRealTime)->nRealMethod = 1;
  EXPECT_EQ(trace_.Start(true, true, "2030/01/01 10:00:00"), StartOutcome::Armed) << Said();
  EXPECT_FALSE(trace_.LinkOpen());
  auto drive = DriveTrace();
  EXPECT_EQ(drive["param"], "1");
  EXPECT_EQ(drive["start"], "0");
  EXPECT_EQ(fixture_.services.shown.back(), kTextArmed);
}

TEST_F(RealTimeTraceTest, ALinkFailureEndsTheWorkerAndLeavesNothingLocked) {
  GetWaveSetting(kModeRealTime)->nRealMethod = 1;
  ASSERT_EQ(trace_.Start(true, false), StartOutcome::Started) << Said();
  ASSERT_TRUE(WaitFor([] { return ReadLiveTrace(kModeRealTime).areaCount > 10; }));
  hubvox_.Fault("all", "noreply");
  ASSERT_TRUE(WaitFor([] { return (ReadLiveTrace(kModeRealTime).status & kStatusLinkBits) != 0; }, 20000));
  PollInput in;
  in.words = ReadLiveTrace(kModeRealTime);
  in.traceActive = true;
  EXPECT_EQ(DecidePoll(in).action, PollAction::EndLinkError);
  EXPECT_TRUE(WaitForWorker(kModeRealTime, 5000));
  trace_.CloseLink();
  EXPECT_FALSE(trace_.LinkOpen());
  int owner = 0;
  EXPECT_EQ(TrgTraceLock(&owner), 0);  // nobody holds the trace lock
  TrgTraceUnlock();
}

// An analog trigger fires where the window shows the channel's value reach
// the level, whatever converts the channel's samples: a speed (Nmax/3000,
// "Nmax" the drive's maximum speed F03: two drive steps a r/min at 1500,
// five steps three r/min at 1800), a frequency with two decimals, currents
// with one, signed and not, rising and falling, on the drive's ramp
// (channel 1) and its sine (channel 2). The drive gets the level as the
// word its own scale shows as the level. The trigger sample, behind the
// pre-trigger samples, shows the level reached and the sample before it
// does not. The trace saved and opened again, a search of it for the next
// crossing with the level the window hands the library finds a crossing
// the window shows as well.
TEST_F(RealTimeTraceTest, TheTriggerFiresWhereTheWindowShowsTheLevel) {
  struct Case {
    const char* name;
    int slot;       // 0: the drive's ramp of 0 to 2,999; 1: its sine of +-1,000
    int signal;     // list position
    int condition;  // 1 rising, 2 falling
    float level;    // as the window shows it
    int f03;
  };
  const Case cases[] = {
      {"speed reference rising", 0, 0, 1, 450.0f, 1500},
      {"speed reference rising, maximum speed 1800", 0, 0, 1, 451.0f, 1800},
      {"motor speed falling, maximum speed 1800", 1, 1, 2, 250.0f, 1800},
      {"motor speed falling below zero, maximum speed 1700", 1, 1, 2, -340.0f, 1700},
      {"output frequency rising, maximum speed 1800", 0, 2, 1, 12.34f, 1800},
      {"output current rising", 0, 3, 1, 120.5f, 1500},
      {"torque current falling below zero", 1, 6, 2, -25.5f, 1500},
  };
  constexpr int kPre = 20;
  hubvox_.Must("trace 256 clock=real");
  const stAnalogSignalDef* table = tables_.AnalogTable(kElevatorDrive);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stWaveSetting& w = *GetWaveSetting(kModeRealTime);
    for (int s = 0; s < kSlotCount; ++s) w.nInvType[s] = kElevatorDrive;
    w.bySignalSel[c.slot] = static_cast<uint8_t>(c.signal);
    for (int s = 0; s < kAnalogCount; ++s) w.nTrgOn[s] = s == c.slot ? 1 : 0;
    w.nTrgCond[c.slot] = static_cast<int16_t>(c.condition);
    w.nTrgLevel[c.slot] = 30;
    w.fTrgLevelValue[c.slot] = c.level;
    w.nPreTrigger = kPre;
    w.nSamplingIdx = 3;  // 10 ms
    w.nRealMethod = 1;
    w.nRecMode = 0;  // the whole trace is saved
    hubvox_.SetCode(kSimulator, "F03", c.f03);
    const int signal = setting_.GetSignalByListIndex(table, c.signal, nullptr);
    SignalInfo info;
    ASSERT_TRUE(setting_.GetSignalInfo(table, static_cast<uint16_t>(c.f03), signal, &info));
    const Conversion shown = ParseConversion(info.formula);
    const bool isSigned = info.sign == 1;
    // The window's value of a sample, and whether it has reached the level.
    auto reached = [&](int32_t sample) {
      const double value = std::strtod(ConvertedText(shown, isSigned, sample).c_str(), nullptr);
      return c.condition == 1 ? value >= c.level : value <= c.level;
    };
    ASSERT_EQ(trace_.Start(true, false), StartOutcome::Started) << Said();
    const std::string block = DriveTrace()["block"];
    ASSERT_GE(block.size(), 60u);
    const auto word = static_cast<int16_t>(std::stoi(block.substr(56, 2), nullptr, 16) |
                                           std::stoi(block.substr(58, 2), nullptr, 16) << 8);
    EXPECT_NEAR(shown.Shown(word), c.level, shown.Shown(1) / 2) << "the drive's word " << word << " on its own scale";
    ASSERT_TRUE(WaitFor([] { return (ReadLiveTrace(kModeRealTime).trgFlags & tracvel::kTrgFound) != 0; }, 15000));
    EXPECT_EQ(ReadLiveTrace(kModeRealTime).trgPosition, kPre);
    // Long enough for the next crossing: the ramp rises every 3 s, the sine
    // falls every 1 s.
    const int32_t enough = kPre + (c.slot == 0 ? 330 : 130);
    ASSERT_TRUE(WaitFor([&] { return ReadLiveTrace(kModeRealTime).areaCount > enough; }, 15000));
    ASSERT_TRUE(trace_.Stop(true, 3000));
    const int32_t* samples = GetModeTraceArea(kModeRealTime)->data[c.slot];
    EXPECT_TRUE(reached(samples[kPre])) << ConvertedText(shown, isSigned, samples[kPre]) << " at the trigger";
    EXPECT_FALSE(reached(samples[kPre - 1])) << ConvertedText(shown, isSigned, samples[kPre - 1]) << " before it";

    const std::string file = fixture_.program.file("level.RTM");
    ASSERT_EQ(SaveTraceFile(kModeRealTime, file, nullptr), SaveOutcome::Saved);
    ASSERT_EQ(LoadTraceFile(kModeRealTime, file, command_.nBufferSize), LoadOutcome::Loaded);
    EXPECT_EQ(ChannelScalingMaximum(*GetTraceInfo(kModeRealTime), c.slot), c.f03) << "the file's maximum";
    TriggerSource search;
    search.analogChannel = static_cast<int16_t>(c.slot + 1);
    search.levelValue = c.level;
    SetTriggerLevels(kModeRealTime, search, command_, setting_, table, signal);
    int found = 0;
    short position = 0;
    int value = 0;
    ASSERT_TRUE(TrgAnalogueEdgeDetection(&command_, GetModeTraceArea(kModeRealTime), 0, 0, c.slot + 1, 1, 0, 0,
                                         c.condition == 1 ? 0 : 1, &found, &position, &value, 0, search.searchLevel));
    ASSERT_EQ(found, 1);
    const int32_t* stored = GetModeTraceArea(kModeRealTime)->data[c.slot];
    EXPECT_GT(position, kPre);
    EXPECT_TRUE(reached(stored[position])) << ConvertedText(shown, isSigned, stored[position]) << " at " << position;
    EXPECT_FALSE(reached(stored[position - 1])) << ConvertedText(shown, isSigned, stored[position - 1]) << " before it";
  }
}

// Polled at the line's own timing, one station with six items or two
// stations with four each: the drives cannot be polled every 10 ms, and the
// trace takes the period its link keeps. Without line timing the drive is
// polled every 10 ms, also when two of its answers come 300 ms late: the
// periods they let pass hold gap samples. Each trace's newest sample's time
// agrees with the clock within a poll, and so does the time of the CSV
// export's last row and of the trace saved and opened again.
TEST_F(RealTimeTraceTest, APolledTraceKeepsTheClocksTime) {
  struct Case {
    const char* name;
    bool lineTiming;
    const char* fault;  // after the first sample
    std::vector<testsupport::Connection> connections;
    int analog, digital;
    int connection[kSlotCount];  // of each slot
  };
  const std::vector<testsupport::Connection> simulator = {{1, 1, kSimulator, "Simulator"}};
  const Case cases[] = {
      {"one station, six items", true, nullptr, simulator, 3, 3, {1, 1, 1, 1, 1, 1, 1, 1}},
      {"two stations, four items each", true, nullptr, {{1, 1, 5, "Lift A"}, {2, 1, 7, "Lift B"}}, 4, 4,
       {1, 2, 1, 2, 1, 2, 1, 2}},
      {"two slow answers", false, "delay=300 times=2", simulator, 2, 1, {1, 1, 1, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hubvox_.Must(c.lineTiming ? "timing on" : "timing off");
    testsupport::WriteConnectionFile(fixture_.registry.settingsFolder(), c.connections);
    stWaveSetting& w = *GetWaveSetting(kModeRealTime);
    w.nAnalogCh = static_cast<int16_t>(c.analog);
    w.nDigitalCh = static_cast<int16_t>(c.digital);
    for (int s = 0; s < kSlotCount; ++s) {
      w.nChKind[s] = s < c.analog ? kSlotAnalog : s < c.analog + c.digital ? kSlotDigital : kSlotEmpty;
      w.nConnNo[s] = static_cast<int16_t>(c.connection[s]);
      w.nInvType[s] = kElevatorDrive;
      w.bySignalSel[s] = static_cast<uint8_t>(s < c.analog ? s : 0);
      // A digital slot polls the input terminals (M14 of group 8) for its bit.
      w.byFncKind[s] = 8;
      w.byFncNo[s] = 14;
      w.byBitPos[s] = static_cast<uint8_t>(s);
    }
    w.nRealMethod = 0;
    w.nSamplingIdx = kRealSamplingMonitor;
    w.nRecMode = 0;
    // The first sample was taken after the start began and before it was seen.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point starting = Clock::now();
    ASSERT_EQ(trace_.Start(false, false), StartOutcome::Started) << Said();
    ASSERT_TRUE(WaitFor([] { return ReadLiveTrace(kModeRealTime).areaCount > 0; }));
    const Clock::time_point seen = Clock::now();
    if (c.fault) hubvox_.Fault("all", c.fault);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const Clock::time_point stopping = Clock::now();
    ASSERT_TRUE(trace_.Stop(false, 3000));
    auto ms = [](Clock::duration d) {
      return static_cast<int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
    };
    const uint32_t n = GetTraceSampleCount(kModeRealTime);
    const int period = GetTraceInfo(kModeRealTime)->nSampleMs;
    if (c.lineTiming) EXPECT_GT(period, 10) << "the line's period, not the fastest one";
    else EXPECT_GE(period, 10);
    uint32_t gaps = 0;
    for (uint32_t k = 0; k < n; ++k) gaps += getBankBuff()[k] & tracvel::kBankGap ? 1 : 0;
    // Each slow answer lets about 300 ms pass without a sample.
    if (c.fault) { EXPECT_GE(static_cast<int>(gaps), 2 * (300 / period - 2)) << "the periods of the slow answers"; }
    EXPECT_EQ(period, getPollingPeriod());
    EXPECT_EQ(GetSamplingMs(kModeRealTime), period);
    const int32_t newest = static_cast<int32_t>(n - 1) * period;
    EXPECT_LE(newest, ms(stopping - starting) + 20) << n << " samples " << period << " ms apart";
    EXPECT_GE(newest, ms(stopping - seen) - period - 50) << n << " samples " << period << " ms apart";

    const std::string lastRow = platform::SplitLines(TraceCsvText(kModeRealTime)).back();
    EXPECT_EQ(lastRow.substr(0, lastRow.find(',')), std::to_string(newest)) << "the export's last time";
    const std::string file = fixture_.program.file("polled.RTM");
    ASSERT_EQ(SaveTraceFile(kModeRealTime, file, nullptr), SaveOutcome::Saved);
    ClearTraceInfo(kModeRealTime);
    ASSERT_EQ(LoadTraceFile(kModeRealTime, file, command_.nBufferSize), LoadOutcome::Loaded);
    EXPECT_EQ(GetTraceSampleCount(kModeRealTime), n);
    EXPECT_EQ(GetSamplingMs(kModeRealTime), period) << "the file's period";
    hubvox_.Must("clear");
  }
}

}  // namespace
