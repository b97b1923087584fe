// The gate of CDMInterface: a writer waits for the read in flight, reads
// wait while the gate is closed, and one object never has two requests in
// flight. First against a drive stand-in whose calls are held open until
// the test lets them go, then against hubvox's simulated drive answering
// slowly over real TCP.
#include "monitor/core/dminterface.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "connectionfile.h"
#include "recordingaccess.h"
#include "hubvoxfixture.h"
#include "monitor/core/driveanswers.h"
#include "monitor/core/monitortables.h"
#include "parvio/funcnames.h"
#include "testsupport.h"

namespace {

using namespace std::chrono_literals;
using monitortest::RecordingAccess;

// A drive whose calls stay open until the test releases them.
class HeldDrive : public monitor::DriveAccess {
 public:
  int ReadOne(int16_t, BYTE, BYTE, int16_t* value, int16_t* status) override {
    Hold();
    *value = 1234;
    *status = 0;
    return 0;
  }
  int ReadMany(int16_t, BYTE, BYTE, BYTE, int16_t*, int16_t*) override { return Hold(), 0; }
  int ReadMonitor(int16_t, int, const BYTE*, const BYTE*, int*, int16_t*, int16_t*, int16_t*) override {
    return Hold(), 0;
  }
  int WriteOne(int16_t, const stParaEntry*, int16_t*) override { return Hold(), 0; }
  int ModelText(int16_t, char*) override { return Hold(), 0; }

  void Release(int calls) {
    std::lock_guard<std::mutex> lock(mutex_);
    released_ += calls;
    changed_.notify_all();
  }

 private:
  void Hold() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return released_ > 0; });
    --released_;
  }
  std::mutex mutex_;
  std::condition_variable changed_;
  int released_ = 0;
};

// Long enough for a thread that is free to go on to have gone on.
constexpr auto kSettle = 150ms;

std::future<int> ReadAsync(CDMInterface& gate, short station) {
  return std::async(std::launch::async, [&gate, station] {
    short value = 0, status = 0;
    return gate.ReadOneFuncCode(station, 96, 250, &value, &status);
  });
}

TEST(DMInterfaceGate, WriterWaitsForTheReadInFlightAndLaterReadsWaitForTheOpenGate) {
  HeldDrive drive;
  RecordingAccess access(drive);
  CDMInterface gate(&access);
  EXPECT_TRUE(gate.IsGateOpen());

  std::future<int> first = ReadAsync(gate, 1);
  ASSERT_TRUE(access.WaitBegun("read"));

  std::atomic<bool> closed{false};
  std::thread writer([&] {
    gate.Lock(TRUE);
    closed = true;
  });
  std::this_thread::sleep_for(kSettle);
  EXPECT_FALSE(closed) << "Lock(TRUE) returned with a read in flight";
  EXPECT_FALSE(gate.IsGateOpen());

  std::future<int> second = ReadAsync(gate, 1);  // asked while the gate is closed
  drive.Release(1);
  writer.join();
  EXPECT_TRUE(closed);
  EXPECT_EQ(first.get(), 0);
  EXPECT_FALSE(gate.IsBusy());

  std::this_thread::sleep_for(kSettle);
  EXPECT_EQ(second.wait_for(0s), std::future_status::timeout) << "a read passed the closed gate";

  stParaEntry entry{};
  short status = 0;
  drive.Release(1);
  EXPECT_EQ(gate.WriteOneFuncCode(1, &entry, &status), 0);
  gate.Lock(FALSE);
  drive.Release(1);
  EXPECT_EQ(second.get(), 0);

  EXPECT_EQ(access.Log(), (std::vector<std::string>{"begin read", "end read", "begin write", "end write",
                                                     "begin read", "end read"}));
  EXPECT_EQ(access.MostInFlight(), 1);
}

TEST(DMInterfaceGate, CancelAndWaitLetsAWaitingReadGoAndWaitsForOneInFlight) {
  HeldDrive drive;
  RecordingAccess access(drive);
  CDMInterface gate(&access);
  gate.Lock(TRUE);
  std::future<int> read = ReadAsync(gate, 1);
  std::this_thread::sleep_for(kSettle);
  EXPECT_TRUE(access.Log().empty());

  EXPECT_EQ(gate.CancelAndWait(), 0);  // nothing in flight yet: returns at once
  EXPECT_TRUE(gate.IsGateOpen());
  ASSERT_TRUE(access.WaitBegun("read")) << "the waiting read did not go on";

  std::atomic<bool> cancelled{false};
  std::thread canceller([&] {
    gate.CancelAndWait();
    cancelled = true;
  });
  std::this_thread::sleep_for(kSettle);
  EXPECT_FALSE(cancelled) << "CancelAndWait returned before the read ended";
  drive.Release(1);
  canceller.join();
  EXPECT_EQ(read.get(), 0);
  EXPECT_FALSE(gate.IsBusy());
}

TEST(DMInterfaceGate, ReadsOfSeveralThreadsNeverOverlap) {
  HeldDrive drive;
  RecordingAccess access(drive);
  CDMInterface gate(&access);
  std::vector<std::future<int>> reads;
  for (int i = 0; i < 4; ++i) reads.push_back(ReadAsync(gate, 1));
  ASSERT_TRUE(access.WaitBegun("read"));
  std::this_thread::sleep_for(kSettle);
  EXPECT_EQ(access.Log().size(), 1u) << "a second read began while one was in flight";
  drive.Release(4);
  for (auto& r : reads) EXPECT_EQ(r.get(), 0);
  EXPECT_EQ(access.MostInFlight(), 1);
  EXPECT_EQ(access.Log().size(), 8u);
}

// The simulated drive answers every message 300 ms late; a reader thread
// reads u96 in a loop while the window thread writes F07 twice under the
// gate. On the wire and in the calls, nothing overlaps and each write
// lands between two reads.
TEST(DMInterfaceGate, SlowDriveOverTcpNeverSeesTwoRequestsOfOneObject) {
  testsupport::TestRegistry registry;
  testsupport::HubvoxProcess hubvox;
  ASSERT_TRUE(hubvox.started());
  hubvox.Fault("all", "delay=300");

  RecordingAccess access(monitor::ParvioDriveAccess());
  CDMInterface gate(&access);
  std::atomic<bool> stop{false};
  std::atomic<int> reads{0};
  std::thread reader([&] {
    while (!stop) {
      short value = 0, status = 0;
      if (gate.ReadOneFuncCode(256, 96, 250, &value, &status) == 0 && (value & 0xF000) == 0xE000) ++reads;
    }
  });

  ASSERT_TRUE(access.WaitBegun("read"));
  for (int value : {250, 300}) {
    gate.Lock(TRUE);
    EXPECT_FALSE(gate.IsBusy());
    stParaEntry entry{};
    entry.groupNo = 0;
    entry.codeNo = 7;
    entry.attribute = 1;
    entry.value = value;
    short status = -1;
    EXPECT_EQ(gate.WriteOneFuncCode(256, &entry, &status), 0);
    EXPECT_EQ(status, 0);
    gate.Lock(FALSE);
    EXPECT_EQ(hubvox.GetCode(256, "F07"), value);
  }
  stop = true;
  gate.CancelAndWait();
  reader.join();

  EXPECT_GE(reads.load(), 1);
  EXPECT_EQ(access.MostInFlight(), 1);
  std::vector<std::string> log = access.Log();
  for (size_t i = 0; i + 1 < log.size(); i += 2) {
    EXPECT_EQ(log[i].substr(0, 6), "begin ") << i;
    EXPECT_EQ(log[i + 1], "end " + log[i].substr(6)) << i;
  }
}

TEST(DMInterfaceStation, CurrentStationComesFromTheConnectionFile) {
  testsupport::TestRegistry registry;
  short station = 77;
  EXPECT_EQ(CDMInterface::GetCurrentStationInfo(&station), -1) << "no connection file";
  EXPECT_EQ(station, 77);

  testsupport::WriteConnectionFile(registry.settingsFolder(), {{1, 1, 256, "sim"}, {3, 1, 12, "lift"}}, 3);
  EXPECT_EQ(CDMInterface::GetCurrentStationInfo(&station), 0);
  EXPECT_EQ(station, 12);
}

// A read of several requests whose drive answered the first and then met
// something else: its manager stopped (SIGSTOP) or its link muted half-way
// through the read is a drive that does not answer, as a person sees it,
// whatever the first request got; a drive that answers the later request
// with a reply the link cannot use (its item count echoed wrong) is one
// that answers.
TEST(DMInterfaceFailure, ADriveThatFellSilentHalfWayThroughARead) {
  enum class After { kStop, kMute, kWrongCount };
  const struct {
    const char* name;
    After after;
    monitor::ReadFailure failure;
  } cases[] = {
      {"stopped", After::kStop, monitor::ReadFailure::kNoAnswer},
      {"muted", After::kMute, monitor::ReadFailure::kNoAnswer},
      {"wrong count", After::kWrongCount, monitor::ReadFailure::kOtherReply},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TestRegistry registry;
    // Short time-outs: silence is told within a second or two.
    testsupport::WriteSerialSettings(registry.settingsFolder(), testsupport::FrozenManagerCases()[0].settings);
    testsupport::HubvoxProcess hubvox;
    ASSERT_TRUE(hubvox.started());
    CDMInterface gate;
    short value = 0, status = 0;
    ASSERT_EQ(gate.ReadOneFuncCode(256, monitor::kCodeM23.code, monitor::kCodeM23.group, &value, &status), 0);

    std::unique_ptr<testsupport::FrozenHubvox> stopped;
    if (c.after == After::kStop) stopped = std::make_unique<testsupport::FrozenHubvox>(hubvox);
    if (c.after == After::kMute) hubvox.Fault("station=256", "mute");
    if (c.after == After::kWrongCount) hubvox.Fault("station=256", "echo=3");
    const BYTE codes[] = {9, 23}, groups[] = {8, 8};
    int replyCount = 0;
    short values[2] = {}, statuses[2] = {};
    EXPECT_NE(gate.ReadMonFuncCodes(256, 2, codes, groups, &replyCount, &status, values, statuses), 0);
    EXPECT_EQ(monitor::FailureAfterRead(gate, 256, false), c.failure);
  }
}

}  // namespace
