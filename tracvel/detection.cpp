/*
 * Searches a trace area's ring for analog or digital trigger conditions. Walk steps from a start
 * position for at most count positions while InWindow accepts them, and hands each position to a
 * visitor. SignalExaminer keeps the arming state that an edge or a repeated match needs across
 * samples. Each search writes Trace().searchStart for its mode, so a later call with fromFirst
 * false carries on where this one stopped. CombinedSearch tests every enabled signal on the pair
 * of samples i - 1 and i, each with a fresh examiner, so no arming carries from one position to
 * the next.
 */
#include "detection.h"

#include <cmath>

#include "ring.h"
#include "traceaccess.h"

namespace tracvel {
namespace {

// Feeds the samples of one digital signal through one condition type.
class SignalExaminer {
 public:
  // kEndUnmet ends the search with the condition failed; only the level types 4 and 5 return it.
  enum Outcome { kGoOn, kTriggered, kEndUnmet };

  SignalExaminer(int type, int signal) : type_(type), signal_(signal) {}

  bool IsLevelType() const { return type_ == 4 || type_ == 5; }

  // Signal 1-8 reads bit signal-1 as the state and bit signal+7 as its companion; for signal 1 and
  // sample 0x0101 both are 1. Types 0-3 are edges, 4 and 5 are levels that hold until the opposite
  // state appears, 6 waits for the companion bit, and 7 and 8 need two matching samples in a row.
  Outcome Feed(uint32_t sample) {
    const int s = static_cast<int>((sample >> (signal_ - 1)) & 1u);
    const int c = static_cast<int>((sample >> (signal_ + 7)) & 1u);
    lastState_ = s;
    switch (type_) {
      case 0: return Edge(s == 0, s == 1, s == 0 && c == 1);
      case 1: return Edge(s == 1, s == 0, s == 1 && c == 1);
      case 2: return Edge(s == 0, s == 1, false);
      case 3: return Edge(s == 1, s == 0, false);
      case 4: return s == 1 ? kEndUnmet : kGoOn;
      case 5: return s == 0 ? kEndUnmet : kGoOn;
      case 6: return c == 1 ? kTriggered : kGoOn;
      case 7: return Twice(s == 0 && c == 0);
      case 8: return Twice(s == 1 && c == 0);
      default: return kGoOn;
    }
  }

  int LastState() const { return lastState_; }

 private:
  // armed_ stays set across samples, so a firing state counts only after an arming one; for type 2
  // the states 1, 0, 1 trigger on the third sample, not the first.
  Outcome Edge(bool arms, bool fires, bool atOnce) {
    if (atOnce) return kTriggered;
    if (arms) {
      armed_ = true;
      return kGoOn;
    }
    return fires && armed_ ? kTriggered : kGoOn;
  }

  // Any sample that does not match disarms, so only two adjacent matching samples trigger.
  Outcome Twice(bool matches) {
    if (!matches) {
      armed_ = false;
      return kGoOn;
    }
    if (armed_) return kTriggered;
    armed_ = true;
    return kGoOn;
  }

  int type_;
  int signal_;
  bool armed_ = false;
  int lastState_ = 0;
};

// Gap marks belong to the positions of the real-time trace only.
bool IsGap(int modeIndex, int32_t pos) {
  if (modeIndex != kRealTimeIndex) return false;
  const uint16_t* bank = Trace().Bank();
  return bank != nullptr && pos >= 0 && static_cast<size_t>(pos) < Trace().BankEntries() && (bank[pos] & kBankGap);
}

int32_t StartPosition(const stTraceArea& area, int modeIndex, bool fromFirst) {
  return fromFirst ? area.first : Trace().searchStart[modeIndex].load();
}

// Walks the window from start, at most count positions, calling visit(pos)
// until it returns true. Returns where the walk stopped: the position that
// ended it, or the first position not visited.
template <class Visit>
int32_t Walk(const stTraceArea& area, int32_t start, Visit visit) {
  // The counter caps the walk at count positions, so a window that covers the whole ring is not
  // walked a second time.
  int32_t pos = start;
  for (int32_t examined = 0; examined < area.count; ++examined) {
    if (!InWindow(area, pos)) break;
    if (visit(pos)) return pos;
    pos = WrapPosition(static_cast<int64_t>(pos) + 1, area.capacity);
  }
  return pos;
}

struct PairTest {
  bool met = false;
  int32_t reported = 0;
  int32_t stop = 0;
};

// The samples at i - 1 and i through one condition type with a fresh
// examiner.
PairTest TestPair(const stTraceArea& area, const int32_t* samples, int32_t i, int signal, int type) {
  // Position 0 has no predecessor and is never met. A level type that reaches the end of both
  // samples without kEndUnmet counts as met and reports area.last rather than i.
  PairTest t;
  if (i <= 0) return t;
  SignalExaminer examiner(type, signal);
  const int32_t positions[2] = {i - 1, i};
  for (int32_t p : positions) {
    switch (examiner.Feed(static_cast<uint32_t>(samples[p]))) {
      case SignalExaminer::kTriggered:
        t.met = true;
        t.reported = p;
        return t;
      case SignalExaminer::kEndUnmet:
        t.stop = p + 1;
        return t;
      case SignalExaminer::kGoOn:
        break;
    }
  }
  t.stop = i + 1;
  if (examiner.IsLevelType()) {
    t.met = true;
    t.reported = area.last;
  }
  return t;
}

// Code 6 is in neither group, so CombinedSearch ignores a signal set to 6.
bool IsEdgeCode(int code) { return code >= 0 && code <= 3; }
bool IsLevelCode(int code) { return code == 4 || code == 5 || code == 7 || code == 8; }

}  // namespace

int SearchableMode(const stTraceArea& area) {
  int id = -1;
  const int mode = TagModeIndex(area.tag);
  if (mode < 0 || !TagIdentifier(area, id) || id < 0 || id > kLastAreaId) return -1;
  return mode;
}

// Gap positions and positions below preTrigger still update result.value but never arm or fire.
// The raw value is divided by 10^decimals: with decimals 1 and level 70.0, raw 695 (69.5) arms a
// rising search and a following 700 (70.0) fires it. An edge value other than 0 or 1 never fires.
bool AnalogSearch(const stTraceArea& area, int modeIndex, const AnalogQuery& query, SearchResult& result) {
  if (query.channel < 1 || query.channel > 4) return false;
  const int32_t* samples = area.data[query.channel - 1];
  if (samples == nullptr && area.count > 0) return false;
  result = SearchResult{};
  const double divisor = std::pow(10.0, query.decimals);
  bool armed = false;
  const int32_t stop = Walk(area, StartPosition(area, modeIndex, query.fromFirst), [&](int32_t pos) {
    const int32_t raw = samples[pos];
    result.value = raw;
    if (IsGap(modeIndex, pos) || pos < query.preTrigger) return false;
    const float x = static_cast<float>(raw / divisor);
    bool fires = false;
    if (query.edge == 0) {
      if (x < query.level) armed = true;
      else fires = armed;
    } else if (query.edge == 1) {
      if (x > query.level) armed = true;
      else fires = armed;
    }
    if (fires) {
      result.found = true;
      result.position = pos;
    }
    return fires;
  });
  // After a hit the next search starts one past it; otherwise it starts at the first position not
  // visited.
  Trace().searchStart[modeIndex] =
      result.found ? WrapPosition(static_cast<int64_t>(result.position) + 1, area.capacity) : stop;
  return true;
}

bool SignalSearch(const stTraceArea& area, int modeIndex, int channel, int signal, bool fromFirst, int type,
                  SearchResult& result) {
  if (channel < 1 || channel > 4 || signal < 1 || signal > 8) return false;
  const int32_t* samples = area.data[channel - 1];
  if (samples == nullptr && area.count > 0) return false;
  result = SearchResult{};
  SignalExaminer examiner(type, signal);
  bool ended = false;
  int32_t examined = 0;
  const int32_t stop = Walk(area, StartPosition(area, modeIndex, fromFirst), [&](int32_t pos) {
    ++examined;
    const SignalExaminer::Outcome out = examiner.Feed(static_cast<uint32_t>(samples[pos]));
    result.state = examiner.LastState();
    if (out == SignalExaminer::kTriggered) {
      result.found = true;
      result.position = pos;
      return true;
    }
    if (out == SignalExaminer::kEndUnmet) {
      ended = true;
      return true;
    }
    return false;
  });
  if (result.found) {
    Trace().searchStart[modeIndex] = WrapPosition(static_cast<int64_t>(result.position) + 1, area.capacity);
    return true;
  }
  // A level condition that was never broken is reported as met at area.last, but only if at least
  // one sample was examined.
  if (examiner.IsLevelType() && !ended && examined > 0) {
    result.found = true;
    result.position = area.last;
  }
  Trace().searchStart[modeIndex] = stop;
  return true;
}

// With no edge or level code, this returns true with nothing found and leaves searchStart
// untouched.
bool CombinedSearch(const stTraceArea& area, int modeIndex, int channel, const int codes[8], bool fromFirst,
                    int32_t preTrigger, SearchResult& result) {
  if (channel < 1 || channel > 4) return false;
  const int32_t* samples = area.data[channel - 1];
  if (samples == nullptr && area.count > 0) return false;
  result = SearchResult{};
  bool anyEdge = false;
  bool anyLevel = false;
  for (int n = 0; n < 8; ++n) {
    anyEdge = anyEdge || IsEdgeCode(codes[n]);
    anyLevel = anyLevel || IsLevelCode(codes[n]);
  }
  if (!anyEdge && !anyLevel) return true;

  std::atomic<int32_t>& searchStart = Trace().searchStart[modeIndex];
  Walk(area, StartPosition(area, modeIndex, fromFirst), [&](int32_t i) {
    if (i <= 0 || i < preTrigger || IsGap(modeIndex, i)) return false;
    // searchStart follows the position under test, so after a hit it holds that position itself,
    // not the one after it.
    searchStart = i;
    int32_t levelPos = -1;
    int levelSignal = 0;
    if (anyLevel) {
      // Every level signal must hold on the pair. The first failure moves searchStart to that
      // pair's stop and goes on to the next position. Otherwise the signal with the latest
      // reported position is kept.
      for (int n = 1; n <= 8; ++n) {
        if (!IsLevelCode(codes[n - 1])) continue;
        const PairTest t = TestPair(area, samples, i, n, codes[n - 1]);
        if (!t.met) {
          searchStart = t.stop;
          return false;
        }
        if (t.reported > levelPos) {
          levelPos = t.reported;
          levelSignal = n;
        }
      }
      if (!anyEdge) {
        result = {true, levelPos, 0, 0, levelSignal};
        return true;
      }
    }
    // The first edge signal met on this pair decides. A failed edge signal only moves searchStart
    // and lets the next signal be tried.
    for (int n = 1; n <= 8; ++n) {
      if (!IsEdgeCode(codes[n - 1])) continue;
      const PairTest t = TestPair(area, samples, i, n, codes[n - 1]);
      if (!t.met) {
        searchStart = t.stop;
        continue;
      }
      // When the edge is reported no later than the level position, the level result is given,
      // with the level's signal as the condition.
      if (anyLevel && t.reported <= levelPos) result = {true, levelPos, 0, 0, levelSignal};
      else result = {true, t.reported, 0, 0, n};
      return true;
    }
    return false;
  });
  return true;
}

}  // namespace tracvel
