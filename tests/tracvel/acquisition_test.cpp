#include <gtest/gtest.h>

#include "parvio/funcnames.h"
#include "tracelink.h"

namespace {

// Fields of the packed records are compared as copies (+field): the
// comparisons take references, and one to a misaligned field is undefined.

using tracvel_test::AnalogTrigger;
using tracvel_test::Block;
using tracvel_test::kSimulator;
using tracvel_test::NoTrigger;
using tracvel_test::TraceLinkTest;
using tracvel_test::WaitFor;

constexpr int kSampling1ms = 0;
constexpr int kSampling10ms = 3;

class AcquisitionTest : public TraceLinkTest {
 protected:
  stMultiInvTraceCommand cmd{};
  stTraceParam block{};
  stTraceArea area{};
  std::string folder = testsupport::InstalledProgramFolder();

  ~AcquisitionTest() override {
    DeleteIDTraceArea(1, 1);
    DeleteIDTraceArea(1, 0);
  }

  // One simulated drive serving every channel of the request.
  void OneDrive(int entries, int kind, const stTraceParam& b) {
    const int h = Open(kSimulator);
    block = b;
    for (int e = 0; e < entries; ++e) {
      cmd.hLink[e] = h;
      cmd.nStationNo[e] = kSimulator;
    }
    cmd.nAnalogCount = entries;
    cmd.nKind = kind;
    cmd.pszFolder = folder.c_str();
    cmd.pParam = &block;
    for (int k = 0; k < 4; ++k) cmd.nChDataFormat[k] = 1;  // the drive's raw numbers
    std::snprintf(area.tag, sizeof area.tag, kind == 1 ? "R1" : "S1");
    Command(tracvel::kCmdWriteParameters);
    Command(tracvel::kCmdStart);
  }

  void Command(int32_t command) {
    cmd.nCommand = command;
    ASSERT_TRUE(MultiInvTraceCommand(&cmd)) << command;
  }

  int32_t Sample(int channel, int32_t pos) const { return area.data[channel - 1][pos]; }

  // A real-time trace of one drive without trigger in a ring too large to
  // fill soon, running once it has published samples samples.
  void StartFreeRunningTrace(int samples) {
    OneDrive(4, 1, Block(kSampling1ms, 0, 0, 0));
    DriveTrace(kSimulator, "clock=free");
    NoTrigger();
    cmd.nBufferSize = 400000;
    ASSERT_TRUE(TrgRealTimeTrace(&cmd, -1, 0, &area, nullptr, nullptr, nullptr, 100, 0, 0, nullptr, 0, 1, 0));
    ASSERT_TRUE(WaitFor([&] { return PublishedCount() >= samples; }));
  }

  // The words of the real-time area as the trace published them: the worker
  // writes the record itself while it runs.
  static int32_t PublishedState() { return getAreaStatus(1, nullptr, nullptr, nullptr); }
  static int32_t PublishedCount() {
    int count = 0;
    getAreaStatus(1, &count, nullptr, nullptr);
    return count;
  }

  // Runs a real-time trace without trigger until the area holds `samples`,
  // then stops it.
  void RunRealTimeUntil(int32_t samples) {
    NoTrigger();
    cmd.nBufferSize = 40000;
    ASSERT_TRUE(TrgRealTimeTrace(&cmd, -1, 0, &area, nullptr, nullptr, nullptr, 100, 0, 0, nullptr, 0, 1, 0));
    ASSERT_TRUE(WaitFor([&] { return PublishedCount() >= samples; }));
    Command(tracvel::kCmdStopControl);
    ASSERT_TRUE(WaitFor([&] { return PublishedState() == tracvel::kAreaStopped; }));
  }

  // The ramp of channel 1 goes up by one a millisecond and starts over at
  // 3,000.
  void ExpectRampRunsOn(int32_t from, int32_t to, int step) {
    for (int32_t k = from; k < to; ++k)
      ASSERT_EQ(Sample(1, k + 1), (Sample(1, k) + step) % 3000) << "position " << k;
  }
};

TEST_F(AcquisitionTest, RealTimeTriggerOnARisingRampShiftsThePreTriggerSamplesToTheFront) {
  OneDrive(4, 1, Block(kSampling1ms, 0, 0, 100));
  DriveTrace(kSimulator, "clock=free");
  AnalogTrigger(500.0f, 100);
  cmd.nBufferSize = 4000;  // 1,000 samples
  cmd.bStopWhenFull = 1;   // keep the trigger: end when full
  ASSERT_TRUE(TrgRealTimeTrace(&cmd, -1, 0, &area, nullptr, nullptr, nullptr, 100, 0, 0, nullptr, 0, 1, 0));
  ASSERT_TRUE(WaitFor([&] { return PublishedState() != tracvel::kAreaRunning; }));
  short channel = 0, position = 0;
  const unsigned short flags = getTrgStatus(&channel, &position);
  EXPECT_EQ(flags & (tracvel::kTrgFound | tracvel::kTrgFinished | tracvel::kTrgShifted),
            tracvel::kTrgFound | tracvel::kTrgFinished | tracvel::kTrgShifted);
  EXPECT_EQ(channel, 1);
  EXPECT_EQ(position, 100);
  EXPECT_EQ(area.state, tracvel::kAreaEnded);
  EXPECT_EQ(cmd.bFull, 1);
  EXPECT_EQ(+area.capacity, 1000);
  EXPECT_EQ(+area.first, 0);
  EXPECT_EQ(+area.count, area.last + 1);
  EXPECT_GE(+area.last, 989);
  // The trigger sample sits at the pre-trigger position, the samples before
  // it in front.
  EXPECT_EQ(Sample(1, 100), 500);
  EXPECT_EQ(Sample(1, 0), 400);
  ExpectRampRunsOn(0, area.last, 1);
  for (int32_t k = 0; k <= area.last; ++k) ASSERT_EQ(getBankBuff()[k], 0);
  EXPECT_EQ(cmd.nDistinct, 1);
}

struct RingCase {
  int32_t capacity;  // samples; the drive ends after as many
  int32_t shift;     // where the newer half starts: last 10 below the end, less half the capacity, plus 1
};

void PrintTo(const RingCase& c, std::ostream* os) { *os << c.capacity << " samples"; }

class RingTest : public AcquisitionTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(RingTest, ALongTraceWithoutTriggerKeepsTheNewerHalfOfItsRing) {
  const RingCase c = GetParam();
  OneDrive(4, 1, Block(kSampling1ms, 0, 0, 0));
  DriveTrace(kSimulator, "clock=free limit=" + std::to_string(c.capacity));
  NoTrigger();
  cmd.nBufferSize = 4 * c.capacity;
  ASSERT_TRUE(TrgRealTimeTrace(&cmd, -1, 0, &area, nullptr, nullptr, nullptr, 100, 0, 0, nullptr, 0, 1, 0));
  ASSERT_TRUE(WaitFor([&] { return getStatus() & tracvel::kStatusDriveEnd; }, 60000));
  // Once last reached capacity - 11 only ten samples fitted: the newest
  // half moved to the front, and the last ten samples followed them.
  const int32_t last = c.capacity / 2 + 9;
  EXPECT_EQ(+area.first, 0);
  EXPECT_EQ(+area.last, last);
  EXPECT_EQ(+area.count, last + 1);
  EXPECT_EQ(Sample(1, 0), c.shift % 3000);
  EXPECT_EQ(Sample(1, last), (c.capacity - 1) % 3000);
  ExpectRampRunsOn(0, last, 1);
  EXPECT_TRUE(getTrgStatus(nullptr, nullptr) & tracvel::kTrgShifted);
  EXPECT_FALSE(ResetOffRingBuffSts() & tracvel::kTrgShifted);
  EXPECT_EQ(area.state, tracvel::kAreaRunning);  // the drive ended it, not a stop
}

// The second ring moves its samples further than a 16-bit position reaches.
INSTANTIATE_TEST_SUITE_P(Capacities, RingTest, ::testing::Values(RingCase{1000, 490}, RingCase{80000, 39990}));

TEST_F(AcquisitionTest, TwoStationsFillTheSamePositionsAndMoveTheRingOncePerPass) {
  const int h5 = Open(5);
  const int h7 = Open(7);
  block = Block(kSampling1ms, 0, 0, 0);
  cmd.hLink[0] = h5;
  cmd.nStationNo[0] = 5;
  cmd.hLink[1] = h7;
  cmd.nStationNo[1] = 7;
  cmd.nAnalogCount = 2;
  cmd.nKind = 1;
  cmd.pszFolder = folder.c_str();
  cmd.pParam = &block;
  cmd.nChDataFormat[0] = 1;
  cmd.nChDataFormat[1] = 2;  // the sine is signed
  cmd.nBufferSize = 4000;
  std::snprintf(area.tag, sizeof area.tag, "R2");
  Command(tracvel::kCmdWriteParameters);
  Command(tracvel::kCmdStart);
  DriveTrace(5, "clock=free limit=100");
  DriveTrace(7, "clock=free limit=100");
  NoTrigger();
  ASSERT_TRUE(TrgRealTimeTrace(&cmd, -1, 0, &area, nullptr, nullptr, nullptr, 100, 0, 0, nullptr, 0, 1, 0));
  ASSERT_TRUE(WaitFor([&] { return getStatus() & tracvel::kStatusDriveEnd; }));
  EXPECT_EQ(cmd.nDistinct, 2);
  EXPECT_EQ(+area.count, 100);
  EXPECT_EQ(Received(5, "rtread"), 11);  // ten passes, and the one that found the drive's end
  for (int32_t k = 0; k < 100; ++k) {
    ASSERT_EQ(Sample(1, k), k);
    ASSERT_EQ(Sample(2, k), static_cast<int16_t>(tracvel_test::Sine(k)));
  }
  DeleteIDTraceArea(2, 1);
}

TEST_F(AcquisitionTest, RealTimeDigitalTriggerOnTheBitsOfChannelFour) {
  OneDrive(4, 1, Block(kSampling1ms, 0, 0, 20, false));
  cmd.nAnalogCount = 3;  // channel 4 carries the bits, kept raw
  cmd.nDigitalCount = 1;
  DriveTrace(kSimulator, "clock=free limit=400");
  const short enables[8] = {1};
  const short codes[8] = {10, 2, 10, 10, 10, 10, 10, 10};  // signal 2 rising: first at 100 ms
  WriteSourceInf(0, 0, 0, 0, 0.0f, 1, 20, 4, enables, codes);
  cmd.nBufferSize = 4000;
  ASSERT_TRUE(TrgRealTimeTrace(&cmd, -1, 0, &area, nullptr, nullptr, nullptr, 100, 0, 0, nullptr, 0, 1, 0));
  ASSERT_TRUE(WaitFor([&] { return getStatus() & tracvel::kStatusDriveEnd; }));
  short channel = 0, position = 0;
  EXPECT_EQ(getTrgStatus(&channel, &position) & (tracvel::kTrgDigital | tracvel::kTrgFound),
            tracvel::kTrgDigital | tracvel::kTrgFound);
  EXPECT_EQ(channel, 2);
  EXPECT_EQ(position, 20);
  // Sample 100 (bit 1 up, its companion bit 9 with it) moved to position 20.
  EXPECT_EQ(Sample(1, 20), 100);
  EXPECT_EQ(Sample(4, 20) & 0x0202, 0x0202);
  EXPECT_EQ(Sample(4, 19) & 0x0002, 0);
  EXPECT_EQ(+area.count, 400 - 80);
}

TEST_F(AcquisitionTest, ASampleGapOfTheDriveIsMarked) {
  OneDrive(4, 1, Block(kSampling1ms, 0, 0, 0));
  DriveTrace(kSimulator, "clock=free limit=40 gap");
  NoTrigger();
  cmd.nBufferSize = 4000;
  ASSERT_TRUE(TrgRealTimeTrace(&cmd, -1, 0, &area, nullptr, nullptr, nullptr, 100, 0, 0, nullptr, 0, 1, 0));
  ASSERT_TRUE(WaitFor([&] { return getStatus() & tracvel::kStatusDriveEnd; }));
  // The first read brings samples 10 to 19 after ten lost ones.
  ASSERT_EQ(+area.count, 40);
  for (int32_t k = 0; k < 10; ++k) {
    EXPECT_EQ(Sample(1, k), -1);
    EXPECT_EQ(getBankBuff()[k], 1);
  }
  EXPECT_EQ(Sample(1, 10), 10);
  EXPECT_EQ(getBankBuff()[10], 0);
  EXPECT_EQ(Sample(1, 39), 39);
}

TEST_F(AcquisitionTest, AStopRequestEndsTheWorker) {
  OneDrive(2, 1, Block(kSampling10ms, 0, 0, 0));
  ASSERT_NO_FATAL_FAILURE(RunRealTimeUntil(30));
  // Real-time pace: ten samples 10 ms apart, the ramp steps by ten.
  ExpectRampRunsOn(0, area.last, 10);
  EXPECT_EQ(Sample(3, 0), 0);  // channel 3 does not belong to the request
}

TEST_F(AcquisitionTest, AtTheDrivesOwnPaceTheWorkerWaitsBetweenEmptyReads) {
  OneDrive(1, 1, Block(kSampling1ms, 0, 0, 0));
  DriveTrace(kSimulator, "clock=real");
  ASSERT_NO_FATAL_FAILURE(RunRealTimeUntil(300));
  // Every sample, in order and without a gap ...
  ExpectRampRunsOn(0, area.last, 1);
  for (int32_t k = 0; k <= area.last; ++k) ASSERT_EQ(getBankBuff()[k], 0) << k;
  // ... fetched by reads that mostly bring samples, where asking again at
  // once made hundreds of empty reads for every one that did.
  const int reads = Received(kSimulator, "rtread");
  const int full = std::stoi(DriveTrace(kSimulator)["handed"]) / 10;
  EXPECT_LE(reads, 2 * full + 10) << full << " reads brought samples";
}

TEST_F(AcquisitionTest, AnEndOrAFailureOfTheDriveEndsTheWorker) {
  OneDrive(1, 1, Block(kSampling1ms, 0, 0, 0));
  NoTrigger();
  cmd.nBufferSize = 4000;
  Command(tracvel::kCmdStop);  // a drive without a running trace reports its end
  ASSERT_TRUE(TrgRealTimeTrace(&cmd, -1, 0, &area, nullptr, nullptr, nullptr, 100, 0, 0, nullptr, 0, 1, 0));
  ASSERT_TRUE(WaitFor([&] { return getStatus() & tracvel::kStatusDriveEnd; }));
  EXPECT_EQ(getStatus() & 0xFF, 0x80);

  Command(tracvel::kCmdStart);
  hubvox.Fault("all", "noreply");
  ASSERT_TRUE(TrgRealTimeTrace(&cmd, -1, 0, &area, nullptr, nullptr, nullptr, 100, 0, 0, nullptr, 0, 1, 0));
  ASSERT_TRUE(WaitFor([&] { return (getStatus() & tracvel::kStatusLinkFailure) == tracvel::kStatusLinkFailure; }));
  EXPECT_NE(getErrStatus(), 0);
  hubvox.ClearFaults();
}

TEST_F(AcquisitionTest, DeletingTheAreaStopsAndJoinsItsWorker) {
  ASSERT_NO_FATAL_FAILURE(StartFreeRunningTrace(100));
  EXPECT_TRUE(DeleteIDTraceArea(1, 1));
  // The worker is gone before the arrays: it ended on the stop, and the
  // record is the caller's again.
  EXPECT_EQ(PublishedState(), tracvel::kAreaStopped);
  EXPECT_EQ(area.state, tracvel::kAreaStopped);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(area.data[k], nullptr);
  const int reads = hubvox.DataMessages();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(hubvox.DataMessages(), reads);
}

TEST_F(AcquisitionTest, SetUpRefusals) {
  cmd.nBufferSize = 4000;
  std::snprintf(area.tag, sizeof area.tag, "R1");
  EXPECT_FALSE(TrgRealTimeTrace(&cmd, -1, 0, &area, nullptr, nullptr, nullptr, 100, 0, 0, nullptr, 0, 1, 0));
  Open(kSimulator);
  for (const char* tag : {"S1", "R0", "R101", "Rx"}) {
    std::snprintf(area.tag, sizeof area.tag, "%s", tag);
    EXPECT_FALSE(TrgRealTimeTrace(&cmd, -1, 0, &area, nullptr, nullptr, nullptr, 100, 0, 0, nullptr, 0, 1, 0)) << tag;
  }
  for (const char* tag : {"R1", "S0", "S101"}) {
    std::snprintf(area.tag, sizeof area.tag, "%s", tag);
    EXPECT_FALSE(TrgHistoricalTrace(&cmd, 0, &area, nullptr, nullptr, 0)) << tag;
  }
  std::snprintf(area.tag, sizeof area.tag, "R1");
  cmd.nBufferSize = 2;  // not one whole sample
  EXPECT_FALSE(TrgRealTimeTrace(&cmd, -1, 0, &area, nullptr, nullptr, nullptr, 100, 0, 0, nullptr, 0, 1, 0));
}

struct HistoricalCase {
  int total;
  int reads;  // block reads with the trace ready at once
};

void PrintTo(const HistoricalCase& c, std::ostream* os) { *os << c.total << " samples"; }

class HistoricalTest : public AcquisitionTest, public ::testing::WithParamInterface<HistoricalCase> {};

TEST_P(HistoricalTest, ReadsTheStoredTraceBlockByBlock) {
  const HistoricalCase c = GetParam();
  OneDrive(4, 0, Block(kSampling1ms, 1, 700, 50));
  DriveTrace(kSimulator, "prepare=0 length=" + std::to_string(c.total));
  AnalogTrigger(700.0f, 50);
  cmd.nTrgSamples = c.total;
  cmd.nChDataFormat[0] = 5;  // two decimal places: raw 29 must stay 29
  ASSERT_TRUE(TrgHistoricalTrace(&cmd, 0, &area, nullptr, nullptr, 0));
  EXPECT_EQ(Received(kSimulator, "histread"), c.reads);
  EXPECT_EQ(+area.capacity, c.total);
  EXPECT_EQ(+area.count, c.total);
  EXPECT_EQ(+area.first, 0);
  EXPECT_EQ(+area.last, c.total - 1);
  EXPECT_EQ(area.state, tracvel::kAreaRunning);
  // The drive's trigger (the ramp reaching 700) is its sample 50.
  if (c.total > 50) {
    EXPECT_EQ(Sample(1, 50), 700);
  }
  EXPECT_EQ(Sample(1, 0), 650);
  ExpectRampRunsOn(0, c.total - 1, 1);
  short channel = 0, position = 0;
  EXPECT_EQ(getTrgStatus(&channel, &position), tracvel::kTrgFound | tracvel::kTrgFinished);
  EXPECT_EQ(channel, 1);
  EXPECT_EQ(position, c.total >= 50 ? 50 : c.total - 1);
}

INSTANTIATE_TEST_SUITE_P(Lengths, HistoricalTest, ::testing::Values(HistoricalCase{25, 3}, HistoricalCase{1000, 100}));

TEST_F(AcquisitionTest, HistoricalReadWaitsForThePreparedTraceAndStartsOverEmpty) {
  OneDrive(4, 0, Block(kSampling1ms, 2, 0, 30));
  DriveTrace(kSimulator, "prepare=300 length=100");
  const short enables[8] = {1};
  const short codes[8] = {1, 10, 10, 10, 10, 10, 10, 10};
  WriteSourceInf(0, 0, 0, 0, 0.0f, 1, 30, 4, enables, codes);
  cmd.nTrgSamples = 100;
  ASSERT_TRUE(TrgHistoricalTrace(&cmd, 0, &area, nullptr, nullptr, 0));
  EXPECT_GT(Received(kSimulator, "histread"), 10);
  EXPECT_EQ(+area.count, 100);
  short channel = -1, position = 0;
  EXPECT_EQ(getTrgStatus(&channel, &position), tracvel::kTrgDigital | tracvel::kTrgFound | tracvel::kTrgFinished);
  EXPECT_EQ(channel, 0);
  EXPECT_EQ(position, 30);
}

TEST_F(AcquisitionTest, AHistoricalReadThatStartsOverDropsWhatItHadStored) {
  OneDrive(4, 0, Block(kSampling1ms, 1, 700, 50));
  DriveTrace(kSimulator, "prepare=0 length=100 rearm=6");  // the sixth block read finds the drive preparing
  AnalogTrigger(700.0f, 50);
  cmd.nTrgSamples = 100;
  ASSERT_TRUE(TrgHistoricalTrace(&cmd, 0, &area, nullptr, nullptr, 0));
  EXPECT_EQ(Received(kSimulator, "histread"), 16);
  EXPECT_EQ(+area.count, 100);
  EXPECT_EQ(Sample(1, 0), 650);
  ExpectRampRunsOn(0, 99, 1);
}

TEST_F(AcquisitionTest, ADriveErrorBitSetsTheErrorCodeAndTheReadGoesOn) {
  OneDrive(4, 0, Block(kSampling1ms, 1, 700, 50));
  DriveTrace(kSimulator, "prepare=0 length=30");
  AnalogTrigger(700.0f, 50);
  cmd.nTrgSamples = 30;
  hubvox.Fault("all", "status=0x0100");  // status byte bit 0 in every reply
  EXPECT_TRUE(TrgHistoricalTrace(&cmd, 0, &area, nullptr, nullptr, 0));
  hubvox.ClearFaults();
  EXPECT_EQ(getErrStatus(), 1);
  EXPECT_EQ(+area.count, 30);
}

TEST_F(AcquisitionTest, HistoricalReadEndsOnAStopWhileTheDriveIsNotReady) {
  OneDrive(4, 0, Block(kSampling1ms, 1, 700, 50));
  Command(tracvel::kCmdStop);  // never ready
  cmd.nTrgSamples = 100;
  std::thread stopper([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    setTraceStopFlg(0);
  });
  EXPECT_TRUE(TrgHistoricalTrace(&cmd, 0, &area, nullptr, nullptr, 0));
  stopper.join();
  EXPECT_EQ(area.state, tracvel::kAreaStopped);
  EXPECT_EQ(+area.count, 0);
}

TEST_F(AcquisitionTest, MonitorPollingBuildsOneSampleAPeriod) {
  const int h = Open(kSimulator);
  hubvox.SetCode(kSimulator, "F03", 1200);
  hubvox.SetCode(kSimulator, "F07", 250);
  hubvox.SetCode(kSimulator, "E01", 5);  // bits 0 and 2
  // Two analog entries (F03, F07) and three digital ones: E01 bit 0, bit 1
  // and bit 2, which land in bits 0 to 2 of channel 4.
  uint8_t groupF = 0, groupE = 0;
  ASSERT_EQ(srvPrd_getAdrH('F', &groupF), 0);
  ASSERT_EQ(srvPrd_getAdrH('E', &groupE), 0);
  for (int e = 0; e < 5; ++e) {
    cmd.hLink[e] = h;
    cmd.nStationNo[e] = kSimulator;
  }
  cmd.nAnalogCount = 2;
  cmd.nDigitalCount = 3;
  cmd.nKind = 1;
  cmd.nSlotKind[0] = cmd.nSlotKind[1] = 1;
  cmd.bySlotFncKind[0] = cmd.bySlotFncKind[1] = groupF;
  cmd.bySlotFncNo[0] = 3;
  cmd.bySlotFncNo[1] = 7;
  for (int e = 2; e < 5; ++e) {
    cmd.nSlotKind[e] = 2;
    cmd.bySlotFncKind[e] = groupE;
    cmd.bySlotFncNo[e] = 1;
    cmd.bySlotBitPos[e] = static_cast<uint8_t>(e - 2);
  }
  for (int k = 0; k < 4; ++k) cmd.nChDataFormat[k] = 1;
  cmd.nBufferSize = 4000;
  std::snprintf(area.tag, sizeof area.tag, "R1");
  const int before = hubvox.DataMessages();
  ASSERT_TRUE(TrgRealTimeTrace1(&cmd, -1, 0, &area, nullptr, nullptr, nullptr, 50, 0, 0, nullptr, 0, 1, 0));
  ASSERT_TRUE(WaitFor([&] { return PublishedCount() >= 6; }));
  setTraceStopFlg(1);
  ASSERT_TRUE(WaitFor([&] { return PublishedState() == tracvel::kAreaStopped; }));
  const int reads = hubvox.DataMessages() - before;
  // One monitor request per sample, at most one more for the stop.
  EXPECT_GE(reads, +area.count);
  EXPECT_LE(reads, area.count + 1);
  EXPECT_EQ(Sample(1, 0), 1200);
  EXPECT_EQ(Sample(2, 0), 250);
  EXPECT_EQ(Sample(4, area.last), 5);
  EXPECT_EQ(Sample(3, 0), 0);
}

}  // namespace

namespace {

// A manager that freezes in the middle of a real-time trace: the worker
// reports the failed link within one call's bound, and stopping the trace
// and closing its link each take no longer than one call either.
class FrozenManagerTest : public AcquisitionTest,
                          public ::testing::WithParamInterface<testsupport::FrozenManagerCase> {
 protected:
  // The worker's report of the failed link, then the stop (the drive
  // cannot be told) and the close of the links: each within bound.
  void FailureStopAndCloseWithin(std::chrono::milliseconds bound) {
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitFor([&] { return (getStatus() & tracvel::kStatusLinkFailure) == tracvel::kStatusLinkFailure; }));
    EXPECT_LE(std::chrono::steady_clock::now() - start, bound);

    start = std::chrono::steady_clock::now();
    cmd.nCommand = tracvel::kCmdStop;
    EXPECT_FALSE(MultiInvTraceCommand(&cmd));
    EXPECT_LE(std::chrono::steady_clock::now() - start, bound);
    start = std::chrono::steady_clock::now();
    for (int handle : links) TrgNetClose(handle);
    links.clear();
    EXPECT_LE(std::chrono::steady_clock::now() - start, bound);
  }
};

TEST_P(FrozenManagerTest, TheTraceAndItsStopEndWithinTheBound) {
  const testsupport::FrozenManagerCase c = GetParam();
  testsupport::WriteSerialSettings(registry.settingsFolder(), c.settings);
  ASSERT_NO_FATAL_FAILURE(StartFreeRunningTrace(50));
  testsupport::FrozenHubvox frozen(hubvox);
  FailureStopAndCloseWithin(c.Bound());
}

INSTANTIATE_TEST_SUITE_P(SerialSettings, FrozenManagerTest, ::testing::ValuesIn(testsupport::FrozenManagerCases()));

// A manager killed in the middle of a real-time trace: the worker reports
// the failed link, and the stop and the close of its links fail, each at
// once, whatever the retries and time-out would cost.
class KilledManagerTest : public FrozenManagerTest {};

TEST_P(KilledManagerTest, TheTraceAndItsStopEndAtOnce) {
  testsupport::WriteSerialSettings(registry.settingsFolder(), GetParam().settings);
  ASSERT_NO_FATAL_FAILURE(StartFreeRunningTrace(50));
  hubvox.Kill();
  FailureStopAndCloseWithin(testsupport::kEndedManagerBound);
}

INSTANTIATE_TEST_SUITE_P(SerialSettings, KilledManagerTest, ::testing::ValuesIn(testsupport::KilledManagerCases()));

}  // namespace
