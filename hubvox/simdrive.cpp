/*
 * Answers a simulated drive's requests and keeps its state. Answer advances the run simulation,
 * sends follow-up asks and cancels to the single pending slot, brings any running self-tuning up
 * to date, then dispatches through the command table and, when the quirks ask for it, parks the
 * real answer behind pending replies. Store is the write path that tuning and initialization
 * share, and a changed capacity code rescales the limits and factory settings of every code.
 * Initialization and tuning finish lazily, in the first call after their deadline.
 */
#include "simdrive.h"

#include <algorithm>
#include <cmath>

#include "definitioncodes.h"

namespace hubvox {

namespace {
// Command 5 with sub-command 2 (ask) or 3 (cancel) is answered from the pending slot before the
// command table is consulted.
constexpr uint8_t kFollowUpCommand = 5;
constexpr uint8_t kFollowUpAsk = 2;
constexpr uint8_t kFollowUpCancel = 3;

// Words of these formats are read as int16 for range checks and capacity rescaling.
bool IsSignedFormat(uint8_t format) {
  switch (format) {
    case 2: case 4: case 6: case 8: case 12: case 19: case 23: case 29: return true;
    default: return false;
  }
}
}  // namespace

Bytes ReplyHead(const Bytes& request) {
  // A request shorter than the header is zero-padded by the resize, so every reply starts with a
  // full 16-byte header; byte 0 = 0 marks a finished reply rather than a pending one.
  Bytes reply(request.begin(), request.begin() + static_cast<long>(std::min(request.size(), kRequestHeaderSize)));
  reply.resize(kRequestHeaderSize, 0);
  reply[0] = 0x00;
  return reply;
}

void EchoRequestBytes(Bytes& reply, const Bytes& request, size_t from, size_t to) {
  // Positions past the request's end echo as 0, so the reply always grows by to - from bytes.
  for (size_t i = from; i < to; ++i) reply.push_back(i < request.size() ? request[i] : 0);
}

void FinishReply(Bytes& reply) {
  // Needs the 16-byte header from ReplyHead; a 40-byte reply gets length 24, an oversized one is
  // cut to 253 first.
  if (reply.size() > kMaxDriveReply) reply.resize(kMaxDriveReply);
  Set16(&reply[14], static_cast<uint16_t>(reply.size() - kRequestHeaderSize));
}

const CodeRecord* SimDrive::Find(CodeAddress a) const {
  auto it = codes_.find(a);
  return it == codes_.end() ? nullptr : &it->second;
}

CodeRecord* SimDrive::Find(CodeAddress a) {
  auto it = codes_.find(a);
  return it == codes_.end() ? nullptr : &it->second;
}

bool SimDrive::Read(CodeAddress a, uint16_t& value) const {
  const CodeRecord* r = Find(a);
  if (!r) return false;
  value = r->value;
  return true;
}

bool SimDrive::Store(CodeAddress a, uint16_t value) {
  CodeRecord* r = Find(a);
  if (!r) return false;
  const uint16_t before = r->value;
  r->value = value;
  // Only a real change rescales; storing the same capacity again leaves the limits alone.
  if (a == kCapacityCode && before != value) FollowCapacity(before, value);
  return true;
}

void SimDrive::FollowCapacity(uint16_t from, uint16_t to) {
  // The limits and factory setting of a code that depends on the capacity
  // stand for the same kW at any capacity code, as on a real drive; their
  // words take the step of the new code. The value keeps its word: whoever
  // set the capacity sets the value in its step.
  for (auto& [address, code] : codes_) {
    // Codes whose format scales the same at both capacities give ratio 1 and are skipped. With
    // ratio 2, an upper word of 100 becomes 200; clamping keeps a word from wrapping.
    const double ratio = Scale(code.format, 0, from) / Scale(code.format, 0, to);
    if (ratio == 1) continue;
    const bool sign = IsSignedFormat(code.format);
    for (uint16_t* word : {&code.upper, &code.lower, &code.factory}) {
      const long scaled = std::lround((sign ? static_cast<int16_t>(*word) : *word) * ratio);
      *word = static_cast<uint16_t>(sign ? std::clamp(scaled, -32768L, 32767L) : std::clamp(scaled, 0L, 0xFFFFL));
    }
  }
}

bool SimDrive::Running() const {
  uint16_t m14 = 0;
  // A drive without code (8, 14) never counts as running, so running-locked writes stay allowed.
  return Read(CodeAddress{8, 14}, m14) && (m14 & 0x3) != 0;
}

void SimDrive::RefuseWrites(CodeAddress a, bool refuse) {
  if (refuse) refused_.insert(a);
  else refused_.erase(a);
}

void SimDrive::RefuseReads(CodeAddress a, bool refuse) {
  if (refuse) readRefused_.insert(a);
  else readRefused_.erase(a);
}

// A new start moves the deadline, so the busy time counts from the latest start.
void SimDrive::StartInitialization() { initEnd_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(initMs); }

bool SimDrive::Initializing() {
  if (!initEnd_) return false;
  if (std::chrono::steady_clock::now() < *initEnd_) return true;
  initEnd_.reset();
  // The capacity first: the factory settings that follow it take its step.
  if (const CodeRecord* capacity = Find(kCapacityCode); capacity && (capacity->flags & 0x0004))
    Store(kCapacityCode, capacity->factory);
  // Direct assignment, not Store, so the capacity already at its factory setting is not rescaled a
  // second time.
  for (auto& [address, record] : codes_)
    if (record.flags & 0x0004) record.value = record.factory;
  Store(CodeAddress{4, 3}, 0);
  return false;
}

void SimDrive::AfterLinkWrite(CodeAddress a, uint16_t value) {
  const TuningRule* rule = tuning_.RuleFor(a);
  if (!rule || !tuning_.status) return;
  // A write of 0 aborts: no tuned words are stored and the status returns to 0.
  if (value == 0) {
    runningTuning_ = nullptr;
    Store(*tuning_.status, 0);
    return;
  }
  runningTuning_ = rule;
  tuningStart_ = std::chrono::steady_clock::now();
  if (tuning_.alarm) Store(*tuning_.alarm, 0);
  Store(*tuning_.status, 1);
}

void SimDrive::UpdateTuning() {
  if (!runningTuning_ || !tuning_.status) return;
  constexpr int kPhases = 3;
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - tuningStart_).count();
  if (elapsed < tuning_.ms) {
    // With ms 3000, elapsed 1500 gives 1 + 4500 / 3000 = 2; elapsed 0 gives 1 and just under 3000
    // gives 3.
    Store(*tuning_.status, static_cast<uint16_t>(1 + elapsed * kPhases / std::max(tuning_.ms, 1)));
    return;
  }
  // A failing tuning stores none of its tuned words; the command and status codes return to 0
  // either way.
  if (tuningAlarm != 0) {
    // A drive that keeps an alarm history records the tuning's alarm there.
    if (!RaiseAlarm(static_cast<uint8_t>(tuningAlarm), 0) && tuning_.alarm)
      Store(*tuning_.alarm, static_cast<uint16_t>(tuningAlarm));
  } else {
    for (const auto& [address, word] : runningTuning_->tuned) Store(address, word);
  }
  Store(runningTuning_->command, 0);
  Store(*tuning_.status, 0);
  runningTuning_ = nullptr;
}

// Checks in order: unknown code, test refusal, protection flag 0x0004, running lock unless 0x0100,
// the 0 and 0x7FFF exceptions, then the range. Signed limits -100 to 100 accept 0xFFCE (-50),
// which an unsigned compare would reject.
bool SimDrive::AcceptsWrite(CodeAddress a, uint16_t value) const {
  const CodeRecord* r = Find(a);
  if (!r) return false;
  if (refused_.count(a)) return false;
  if ((r->flags & 0x0004) == 0) return false;                 // protected
  if ((r->flags & 0x0100) == 0 && Running()) return false;    // locked while running
  if ((r->flags & 0x0800) && value == 0) return true;         // 0 accepted outside the range
  if ((r->flags & 0x0400) && value == 0x7FFF) return true;    // the "not set" marker
  if (IsSignedFormat(r->format))
    return static_cast<int16_t>(value) >= static_cast<int16_t>(r->lower) &&
           static_cast<int16_t>(value) <= static_cast<int16_t>(r->upper);
  return value >= r->lower && value <= r->upper;
}

uint16_t SimDrive::Memory(uint32_t address) const {
  auto it = memory_.find(address);
  // Address 0x12345 never written reads 0x2345.
  return it == memory_.end() ? static_cast<uint16_t>(address) : it->second;
}

std::optional<Bytes> SimDrive::FollowUp(const Bytes& request, bool cancel) {
  const uint8_t id = request.size() > 5 ? request[5] : 0;
  Bytes reply = ReplyHead(request);
  // A wrong identifier leaves the pending answer in place.
  if (!pending_ || pending_->id != id) {
    Append16(reply, kStatusBadRequest);  // nothing is pending under that identifier
    FinishReply(reply);
    return reply;
  }
  if (cancel) {
    pending_.reset();
    Append16(reply, kStatusOk);
    FinishReply(reply);
    return reply;
  }
  // With quirks.pending 3, Answer gives one pending reply, the next two asks get pending replies,
  // and the third ask gets the answer and frees the slot.
  if (pending_->remaining > 0) {
    --pending_->remaining;
    reply[0] = kPendingMark;
    reply[5] = id;
    FinishReply(reply);
    return reply;
  }
  Bytes answer = std::move(pending_->answer);
  pending_.reset();
  return answer;
}

std::optional<Bytes> SimDrive::Answer(const Bytes& request, const DriveQuirks& quirks) {
  // Time moves on even for follow-up asks, since the run advances before they are routed.
  if (request.size() < kRequestHeaderSize) return std::nullopt;  // not a drive request: silence
  run.Advance(*this, RunSimulation::Clock::now());
  const uint8_t command = request[10], sub = request[11];
  if (command == kFollowUpCommand && (sub == kFollowUpAsk || sub == kFollowUpCancel))
    return FollowUp(request, sub == kFollowUpCancel);

  UpdateTuning();
  const DriveCommand* entry = FindDriveCommand(command, sub);
  Bytes answer = entry ? entry->handler(*this, request, quirks) : UnknownCommandReply(request);
  if (quirks.pending <= 0) return answer;

  // A drive that needs time answers with '(' and an identifier; the link asks
  // again with that identifier until the real answer is there.
  uint8_t id = nextPendingId_++;
  if (nextPendingId_ == 0) nextPendingId_ = 1;
  // Only one slot: a new pending request replaces an earlier one never collected; identifiers wrap
  // from 255 to 1, skipping 0.
  pending_ = Pending{id, quirks.pending - 1, std::move(answer)};
  Bytes reply = ReplyHead(request);
  reply[0] = kPendingMark;
  reply[5] = id;
  FinishReply(reply);
  return reply;
}

}  // namespace hubvox
