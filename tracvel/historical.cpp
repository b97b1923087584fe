// Historical traces: one drive's stored trace read block by block on the
// caller's thread.
#include <algorithm>
#include <cstring>

#include "conversion.h"
#include "linklayer.h"
#include "ring.h"
#include "ringmanager.h"
#include "traceaccess.h"
#include "tracvel.h"

namespace tracvel {
namespace {

namespace drive = tracvel::drive;

constexpr int kNotReadyPauseMs = 100;
constexpr uint8_t kStatusErrorBit0 = 0x01;
constexpr uint8_t kStatusErrorBit2 = 0x04;
constexpr uint8_t kFlagPreparing = 0x08;
constexpr uint8_t kFlagReady = 0x04;
constexpr uint8_t kFlagLastBlock = 0x02;
constexpr int16_t kErrStatusBit0 = 1;
constexpr int16_t kErrStatusBit2 = 4;

struct Read {
  stMultiInvTraceCommand* cmd;
  stTraceArea* area;
  int handle;
  int station;
  int32_t total;  // samples the drive recorded
  SampleConverter converter;
  uint8_t reply[drive::kReplyBufferBytes];
  int16_t samples = 0;
};

bool SetUp(stMultiInvTraceCommand* cmd, stTraceArea* area, stDigitalArea* digital1, stDigitalArea* digital2,
           int32_t total) {
  CTraceAccess& t = Trace();
  if (cmd == nullptr || area == nullptr || !t.Connected()) return false;
  int id = 0;
  if (!TraceIdentifier(*area, 'S', id)) return false;
  if (cmd->nCurrent < 0 || cmd->nCurrent >= 8) return false;
  t.digital1 = digital1;
  t.digital2 = digital2;
  return t.SetUpArea(kModeHistorical, id, area, static_cast<unsigned>(total) * 4u, total);
}

bool Stopped(const CTraceAccess& t) {
  return t.AbortRequested() || t.stopState[kHistoricalIndex].load() == kStopRequested;
}

// Reads the block of 10 samples that starts at sample start (1-based).
int ReadBlock(Read& r, int32_t start, uint16_t logLength) {
  r.samples = 0;
  const int result =
      drive::ReadHistorical(r.handle, r.station, static_cast<uint16_t>(start), logLength, r.reply, &r.samples);
  if (result != 0) {
    Trace().errorCode = static_cast<int16_t>(result);
    return result;
  }
  const uint8_t status = r.reply[0];
  if (status & kStatusErrorBit0) Trace().errorCode = kErrStatusBit0;
  else if (status & kStatusErrorBit2) Trace().errorCode = kErrStatusBit2;
  return 0;
}

// Follows the drive's "preparing" flag: the trigger counts as found once
// the drive has finished preparing its block.
void TrackPreparing(uint8_t flags) {
  CTraceAccess& t = Trace();
  if (flags & kFlagPreparing) {
    t.SetFlags(kTrgPreparing);
  } else {
    if (t.trgFlags.load() & kTrgPreparing) t.SetFlags(kTrgFound);
    t.ClearFlags(kTrgPreparing);
  }
}

// Stores up to n samples of the last reply, never more than the reply
// carries or the area still holds.
void StoreBlock(Read& r, int n) {
  const int carried = std::clamp<int>(r.samples, 0, drive::kSamplesPerRead);
  n = std::min({n, carried, r.area->capacity - r.area->count});
  if (n <= 0) return;
  RawSample samples[drive::kSamplesPerRead];
  DecodeSamples(r.reply + 2, n, samples);
  const bool all[4] = {true, true, true, true};
  StoreSamples(*r.area, all, samples, n, false, true, r.converter, false);
}

void EmptyArea(stTraceArea& area) {
  area.count = 0;
  area.first = 0;
  area.last = 0;
}

enum class Outcome { Complete, Stopped, Failed };

// The blocks of whole tens, then the rest; starts over (with an empty
// area) whenever the drive says its trace is not ready.
Outcome ReadAll(Read& r, bool& lastReady) {
  CTraceAccess& t = Trace();
  const int32_t blocks = r.total / drive::kSamplesPerRead;
  const int remainder = static_cast<int>(r.total % drive::kSamplesPerRead);
  for (;;) {
    bool complete = false;
    bool restart = false;
    int32_t k = 0;
    for (; k < blocks; ++k) {
      if (ReadBlock(r, k * drive::kSamplesPerRead + 1, drive::kHistoricalLogLength) != 0) return Outcome::Failed;
      const uint8_t flags = r.reply[1];
      TrackPreparing(flags);
      lastReady = (flags & kFlagReady) != 0;
      if (!lastReady) {
        restart = true;
        break;
      }
      t.SetFlags(kTrgFound);
      if (r.samples <= 0) break;
      StoreBlock(r, drive::kSamplesPerRead);
      if (flags & kFlagLastBlock) complete = true;
      if (Stopped(t)) return Outcome::Stopped;
      if (complete) break;
    }
    if (!restart && !complete) {
      if (ReadBlock(r, k * drive::kSamplesPerRead + 1, drive::kRemainderLogLength) != 0) return Outcome::Failed;
      lastReady = (r.reply[1] & kFlagReady) != 0;
      if (!lastReady) {
        restart = true;
      } else {
        t.SetFlags(kTrgFound);
        StoreBlock(r, remainder);
      }
    }
    if (!restart) return Outcome::Complete;
    if (t.WaitOrStop(kModeHistorical, kNotReadyPauseMs) || Stopped(t)) return Outcome::Stopped;
    EmptyArea(*r.area);
  }
}

void SetTriggerResult(const Read& r) {
  CTraceAccess& t = Trace();
  const int source = t.ParamCopy(kModeHistorical).b[0] & 0x03;
  if (source == 0) return;
  const TriggerSettings trig = t.Trigger();
  int32_t position = trig.preTrigger;
  if (trig.preTrigger < 0) position = r.area->first;
  else if (trig.preTrigger > r.total) position = r.area->last;
  if (source == 1) t.SetTriggerResult(kTrgFound | kTrgFinished, trig.analogChannel, static_cast<int16_t>(position));
  else t.SetTriggerResult(kTrgDigital | kTrgFound | kTrgFinished, 0, static_cast<int16_t>(position));
}

}  // namespace
}  // namespace tracvel

extern "C" {

BOOL TrgHistoricalTrace(stMultiInvTraceCommand* cmd, int kept1, stTraceArea* area, stDigitalArea* digital1,
                        stDigitalArea* digital2, short kept2) {
  using namespace tracvel;
  CTraceAccess& t = Trace();
  const int32_t total = cmd != nullptr ? static_cast<uint16_t>(cmd->nTrgSamples) : 0;
  if (!SetUp(cmd, area, digital1, digital2, total)) return FALSE;
  Read r{cmd, area, cmd->hLink[cmd->nCurrent], cmd->nStationNo[cmd->nCurrent], total, SampleConverter(*cmd), {}, 0};
  // The status word is left alone: it is the real-time trace's, and its end
  // bits are how the real-time caller knows that a worker which ended on a
  // failure no longer fills its area (that area stays running then).
  // Cleared here, they left the real-time trace refused until the program
  // ended.
  t.trgFlags = 0;
  bool lastReady = false;
  const Outcome outcome = ReadAll(r, lastReady);
  if (outcome == Outcome::Stopped) area->state = kAreaStopped;
  t.PublishArea(kModeHistorical, *area);
  switch (outcome) {
    case Outcome::Failed:
      return FALSE;
    case Outcome::Stopped:
      return TRUE;
    case Outcome::Complete:
      break;
  }
  if (lastReady) t.SetFlags(kTrgFinished);
  if (t.trgFlags.load() & kTrgFinished) SetTriggerResult(r);
  return TRUE;
}

}  // extern "C"
