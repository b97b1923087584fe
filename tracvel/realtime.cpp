// Real-time traces: the set-up both methods share, the worker that reads
// the drives' trace buffers and the worker that polls monitor codes.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "conversion.h"
#include "detection.h"
#include "linklayer.h"
#include "requestentries.h"
#include "ring.h"
#include "ringmanager.h"
#include "traceaccess.h"
#include "tracvel.h"

namespace tracvel {
namespace {

namespace drive = tracvel::drive;

constexpr int kStartPauseMs = 100;
constexpr int kLinkFailurePauseMs = 1000;
constexpr uint8_t kDriveEndBits = 0x40 | 0x80;
constexpr uint8_t kFlagGapBefore = 0x01;
constexpr uint8_t kFlagNoSamples = 0x02;
// After a read that found fewer than a read's samples in the drive, the
// worker waits the period its caller gives (the trace view gives 100 ms)
// before it asks the drive again, within these bounds. Asking again at once
// only found the buffer empty again and kept a core busy; the samples and
// their order do not depend on when they are fetched, what gathers meanwhile
// (100 samples at the fastest sampling) is read back to back afterwards, and
// a stop takes effect within the pause.
constexpr int kMinEmptyReadPauseMs = 10;
constexpr int kMaxEmptyReadPauseMs = 100;

struct RealTimeJob {
  stMultiInvTraceCommand* cmd = nullptr;
  stTraceArea* area = nullptr;
  int period = 0;
};

using AreaLock = std::lock_guard<std::recursive_mutex>;

void SetAreaState(stTraceArea& area, int32_t state) {
  AreaLock lock(Trace().AreaMutex());
  area.state = state;
}

bool StopRequested(const CTraceAccess& t) { return t.stopState[kRealTimeIndex].load() == kStopRequested; }

// The caller changes the word under the area lock while the worker runs.
bool StopsWhenFull(const stMultiInvTraceCommand& cmd) {
  AreaLock lock(Trace().AreaMutex());
  return cmd.bStopWhenFull != 0;
}

// --------------------------------------------------------------- set-up

bool SetUp(stMultiInvTraceCommand* cmd, stTraceArea* area, stDigitalArea* digital1, stDigitalArea* digital2,
           int period) {
  CTraceAccess& t = Trace();
  if (cmd == nullptr || area == nullptr || !t.Connected()) return false;
  int id = 0;
  if (!TraceIdentifier(*area, 'R', id)) return false;
  const int32_t size = cmd->nBufferSize;
  if (size < static_cast<int32_t>(sizeof(int32_t))) return false;
  // A worker of an earlier trace must be gone before its areas are reused.
  if (!t.RetireWorker()) return false;
  t.digital1 = digital1;
  t.digital2 = digital2;
  t.period = period;
  if (!t.AllocBank(static_cast<unsigned>(size))) {
    t.errorCode = kErrAllocation;
    return false;
  }
  if (!t.SetUpArea(kModeRealTime, id, area, static_cast<unsigned>(size), size / 4)) return false;
  t.status = 0;
  return true;
}

// ------------------------------------------------------- trigger search

enum class Detection { NotFound, Found, Failed };

Detection DetectTrigger(stTraceArea& area, const stMultiInvTraceCommand& cmd, int32_t& triggerSample) {
  CTraceAccess& t = Trace();
  const TriggerSettings trig = t.Trigger();
  if (area.count < trig.preTrigger) return Detection::NotFound;
  SearchResult r;
  if (trig.analogChannel > 0) {
    if (trig.analogChannel > 4) return Detection::Failed;
    AnalogQuery q;
    q.channel = trig.analogChannel;
    q.fromFirst = true;
    q.edge = trig.edge == 1 ? 0 : 1;
    q.level = trig.level;
    q.decimals = ChannelDecimals(cmd, trig.analogChannel);
    q.preTrigger = trig.preTrigger;
    if (!AnalogSearch(area, kRealTimeIndex, q, r)) return Detection::Failed;
    if (!r.found) return Detection::NotFound;
    t.SetTriggerResult(kTrgFound, trig.analogChannel, trig.preTrigger);
  } else if (trig.AnyDigitalEnabled()) {
    int codes[8];
    for (int n = 0; n < 8; ++n) codes[n] = trig.codes[n];
    if (!CombinedSearch(area, kRealTimeIndex, trig.digitalChannel, codes, false, trig.preTrigger, r))
      return Detection::Failed;
    if (!r.found) return Detection::NotFound;
    t.SetTriggerResult(kTrgDigital | kTrgFound, static_cast<int16_t>(r.condition), trig.preTrigger);
  } else {
    return Detection::NotFound;
  }
  triggerSample = r.position;
  return Detection::Found;
}

// Puts the pre-trigger samples before the trigger at the front.
void ShiftForTrigger(stTraceArea& area, int32_t triggerSample) {
  CTraceAccess& t = Trace();
  const int32_t pre = t.Trigger().preTrigger;
  t.SetFlags(kTrgShifting);
  ShiftToFront(area, triggerSample >= pre ? triggerSample - pre : 0);
  t.SetFlags(kTrgShifted);
  t.ClearFlags(kTrgShifting);
}

// ------------------------------------------------ trace-buffer worker

// The distinct stations a worker visits, their number written to the
// request; without any the area ends at once.
std::vector<StationEntry> WorkerStations(stMultiInvTraceCommand& cmd, stTraceArea& area) {
  std::vector<StationEntry> stations = DistinctStations(cmd);
  cmd.nDistinct = static_cast<int32_t>(stations.size());
  if (stations.empty()) SetAreaState(area, kAreaEnded);
  return stations;
}

void BufferWorker(RealTimeJob job) {
  CTraceAccess& t = Trace();
  stMultiInvTraceCommand& cmd = *job.cmd;
  stTraceArea& area = *job.area;
  const std::vector<StationEntry> stations = WorkerStations(cmd, area);
  if (stations.empty()) return;
  const SampleConverter converter(cmd);
  const bool single = stations.size() == 1;
  const int emptyReadPauseMs = std::clamp(job.period, kMinEmptyReadPauseMs, kMaxEmptyReadPauseMs);
  uint8_t reply[drive::kReplyBufferBytes];
  RawSample samples[drive::kSamplesPerRead];
  for (;;) {
    for (size_t idx = 0; idx < stations.size();) {
      const StationEntry& s = stations[idx];
      const bool lastOfPass = idx + 1 == stations.size();
      cmd.nServing = static_cast<int32_t>(idx);
      if (t.AbortRequested() || (StopRequested(t) && !StopsWhenFull(cmd))) {
        SetAreaState(area, kAreaStopped);
        return;
      }
      const int r = drive::ReadRealTime(s.handle, s.station, reply);
      if (r != 0) {
        t.OrStatus(kStatusLinkFailure);
        t.errorCode = static_cast<int16_t>(r);
        t.WaitOrStop(kModeRealTime, kLinkFailurePauseMs);
        return;
      }
      t.status = static_cast<uint16_t>(reply[0] | (reply[1] << 8));
      if (reply[0] & kDriveEndBits) {
        t.OrStatus(kStatusDriveEnd);
        return;
      }
      if (reply[1] & kFlagNoSamples) {
        // One sleep rather than a look for a stop every few milliseconds:
        // each wake costs, and the loop looks for a stop right after it.
        std::this_thread::sleep_for(std::chrono::milliseconds(emptyReadPauseMs));
        continue;  // the same station again
      }
      DecodeSamples(reply + 2, drive::kSamplesPerRead, samples);
      AreaLock lock(t.AreaMutex());
      if (single && (reply[1] & kFlagGapBefore)) {
        StoreSamples(area, s.channels, samples, drive::kSamplesPerRead, true, lastOfPass, converter, true);
        // The gap block may leave too little room for the samples after it.
        ManageRing(area, cmd);
      }
      StoreSamples(area, s.channels, samples, drive::kSamplesPerRead, false, lastOfPass, converter, true);
      if (!(t.trgFlags.load() & kTrgFound)) {
        int32_t triggerSample = 0;
        switch (DetectTrigger(area, cmd, triggerSample)) {
          case Detection::Failed:
            SetAreaState(area, kAreaEnded);
            return;
          case Detection::Found:
            ShiftForTrigger(area, triggerSample);
            break;
          case Detection::NotFound:
            break;
        }
      }
      ManageRing(area, cmd);
      t.PublishArea(kModeRealTime, area);
      if (cmd.bFull != 0) {
        t.SetFlags(kTrgFinished);
        SetAreaState(area, kAreaEnded);
        return;
      }
      if (StopRequested(t)) {
        SetAreaState(area, kAreaStopped);
        return;
      }
      ++idx;
    }
  }
}

// ---------------------------------------------------- polling worker

struct PolledItem {
  uint8_t code = 0;
  uint8_t group = 0;
  int entry = 0;
};

// The period the polling worker keeps when its first pass over the
// stations took longer than the period it was given: that pass's time and
// a quarter more, so that the passes after it fit in it as well.
constexpr int kPassHeadroomPercent = 25;
// The longest period: the samples' times are kept in 16-bit milliseconds.
constexpr int64_t kLongestPollingPeriodMs = 32767;

std::chrono::milliseconds PollingPeriod(int given, std::chrono::steady_clock::duration firstPass) {
  const int64_t givenMs = std::max(given, 1);
  const int64_t passUs = std::chrono::duration_cast<std::chrono::microseconds>(firstPass).count();
  if (passUs <= givenMs * 1000) return std::chrono::milliseconds(givenMs);
  const int64_t spareUs = passUs * (100 + kPassHeadroomPercent) / 100;
  return std::chrono::milliseconds(std::min((spareUs + 999) / 1000, kLongestPollingPeriodMs));
}

// Sample k of a polled trace is the pass that starts in the k-th period
// after the first pass: the samples are labelled with the period, so the
// passes keep to it. A link slower than the period given is met with a
// longer period, chosen after the first pass; a pass that starts whole
// periods late (a slow answer) leaves gap samples for the periods it missed.
void PollingWorker(RealTimeJob job) {
  CTraceAccess& t = Trace();
  stMultiInvTraceCommand& cmd = *job.cmd;
  stTraceArea& area = *job.area;
  const std::vector<StationEntry> stations = WorkerStations(cmd, area);
  if (stations.empty()) return;
  const SampleConverter converter(cmd);
  const int main = MainEntryCount(cmd);
  bool channels[4] = {};
  for (const StationEntry& s : stations)
    for (int k = 0; k < 4; ++k) channels[k] = channels[k] || s.channels[k];
  RawSample sample;  // channel values persist from pass to pass
  using Clock = std::chrono::steady_clock;
  const Clock::time_point firstPass = Clock::now();
  std::chrono::milliseconds period{0};  // chosen after the first pass
  int64_t slot = 0;                     // the period of the next sample
  auto store = [&](bool gap) {
    AreaLock lock(t.AreaMutex());
    StoreSamples(area, channels, &sample, 1, gap, true, converter, true);
    ManageRing(area, cmd);
    t.PublishArea(kModeRealTime, area);
  };
  for (;;) {
    const Clock::time_point passStart = Clock::now();
    if (period.count() > 0) {
      for (const int64_t due = (passStart - firstPass) / period; slot < due; ++slot) {
        if (t.AbortRequested() || StopRequested(t)) {
          SetAreaState(area, kAreaStopped);
          return;
        }
        store(true);
      }
    }
    for (size_t idx = 0; idx < stations.size(); ++idx) {
      const StationEntry& s = stations[idx];
      cmd.nServing = static_cast<int32_t>(idx);
      if (t.AbortRequested() || StopRequested(t)) {
        SetAreaState(area, kAreaStopped);
        return;
      }
      uint8_t codes[drive::kMonitorItems] = {};
      uint8_t groups[drive::kMonitorItems] = {};
      int16_t values[drive::kMonitorItems] = {};
      int n = 0;
      for (int e : s.entries) {
        if (n == drive::kMonitorItems) break;
        codes[n] = cmd.bySlotFncNo[e];
        groups[n] = cmd.bySlotFncKind[e];
        ++n;
      }
      if (drive::ReadMonitor(s.handle, s.station, n, codes, groups, values) != 0) {
        t.OrStatus(kStatusMonitorFailure);
        return;
      }
      for (int i = 0; i < n; ++i) {
        const int e = s.entries[static_cast<size_t>(i)];
        const uint16_t value = static_cast<uint16_t>(values[i]);
        if (cmd.nSlotKind[e] == 1) {
          if (e < 4) sample.channel[e] = value;
          continue;
        }
        const int bit = e - main;
        if (bit < 0 || bit > 7) continue;
        const int source = cmd.bySlotBitPos[e];
        const bool on = source < 16 && (value & (1u << source)) != 0;
        const uint16_t mask = static_cast<uint16_t>(1u << bit);
        sample.channel[3] = static_cast<uint16_t>(on ? (sample.channel[3] | mask) : (sample.channel[3] & ~mask));
      }
    }
    // The period is known before the first sample is: a caller that sees
    // samples reads it.
    if (period.count() == 0) {
      period = PollingPeriod(job.period, Clock::now() - passStart);
      t.period = static_cast<int32_t>(period.count());
    }
    store(false);
    ++slot;
    if (StopRequested(t)) {
      SetAreaState(area, kAreaStopped);
      return;
    }
    const Clock::duration rest = firstPass + slot * period - Clock::now();
    if (rest > Clock::duration::zero())
      t.WaitOrStop(kModeRealTime,
                   static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(rest).count()));
  }
}

template <class Worker>
BOOL Start(Worker worker, stMultiInvTraceCommand* cmd, int kept1, int kept2, stTraceArea* area,
           stDigitalArea* digital1, stDigitalArea* digital2, int period, int kept4, int kept5, const int* kept6,
           int kept7, int kept8, short kept9) {
  CTraceAccess& t = Trace();
  if (!SetUp(cmd, area, digital1, digital2, period)) return FALSE;
  t.kept = KeptStartArguments{{kept1, kept2, 0, kept4, kept5, kept7, kept8, 0}, kept6 != nullptr ? *kept6 : 0, kept9};
  RealTimeJob job{cmd, area, period};
  // The worker's last word publishes its area: a caller that sees the area
  // ended may read all the worker wrote.
  if (!t.StartWorker([worker, job] {
        worker(job);
        AreaLock lock(Trace().AreaMutex());
        Trace().PublishArea(kModeRealTime, *job.area);
      })) {
    area->state = kAreaEnded;
    t.PublishArea(kModeRealTime, *area);
    return FALSE;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(kStartPauseMs));
  return TRUE;
}

}  // namespace
}  // namespace tracvel

extern "C" {

BOOL TrgRealTimeTrace(stMultiInvTraceCommand* cmd, int kept1, int kept2, stTraceArea* area, stDigitalArea* digital1,
                      stDigitalArea* digital2, const void* kept3, int period, int kept4, int kept5, const int* kept6,
                      int kept7, int kept8, short kept9) {
  return tracvel::Start(tracvel::BufferWorker, cmd, kept1, kept2, area, digital1, digital2, period, kept4, kept5,
                        kept6, kept7, kept8, kept9);
}

BOOL TrgRealTimeTrace1(stMultiInvTraceCommand* cmd, int kept1, int kept2, stTraceArea* area, stDigitalArea* digital1,
                       stDigitalArea* digital2, const void* kept3, int period, int kept4, int kept5, const int* kept6,
                       int kept7, int kept8, short kept9) {
  return tracvel::Start(tracvel::PollingWorker, cmd, kept1, kept2, area, digital1, digital2, period, kept4, kept5,
                        kept6, kept7, kept8, kept9);
}

}  // extern "C"
