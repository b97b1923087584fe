/*
 * Reads fault targets and fault rules from text and keeps the active rules, which it applies one
 * message at a time. The kKinds table ties each kind's name to whether it takes a number and to
 * the stage it acts at, and parsing, Apply and Describe all look kinds up there. Apply folds every
 * matching rule of a stage into a single AppliedFaults, counts down rules with limited uses and
 * drops those that are used up.
 */
#include "faults.h"

#include <strings.h>

#include <cstdlib>

namespace hubvox {
namespace {

struct KindName {
  const char* name;
  FaultKind kind;
  bool takesArg;
  FaultStage stage;
};

// Names are compared exactly, case included. refuseopen acts only at open and closetype only at
// close; every other kind acts on data messages.
constexpr KindName kKinds[] = {
    {"noreply", FaultKind::kNoReply, false, FaultStage::kData},
    {"mute", FaultKind::kMute, false, FaultStage::kData},
    {"delay", FaultKind::kDelay, true, FaultStage::kData},
    {"hold", FaultKind::kHold, false, FaultStage::kData},
    {"badcheck", FaultKind::kBadCheck, false, FaultStage::kData},
    {"firstbyte", FaultKind::kFirstByte, true, FaultStage::kData},
    {"pending", FaultKind::kPending, true, FaultStage::kData},
    {"status", FaultKind::kStatus, true, FaultStage::kData},
    {"truncate", FaultKind::kTruncate, true, FaultStage::kData},
    {"echo", FaultKind::kEcho, true, FaultStage::kData},
    {"refuseopen", FaultKind::kRefuseOpen, false, FaultStage::kOpen},
    {"closetype", FaultKind::kCloseType, true, FaultStage::kClose},
    {"checkmode", FaultKind::kCheckMode, true, FaultStage::kData},
};

const KindName* Lookup(FaultKind kind) {
  for (const KindName& k : kKinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

// Base 0, from 0 to INT_MAX: "0x10" gives 16, while "-1" and "5x" are rejected.
bool Number(const std::string& text, int& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 0);
  if (*end != '\0' || v < 0 || v > 0x7FFFFFFF) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

bool FaultTarget::Matches(int32_t handle, int station, std::string_view portKey) const {
  switch (kind) {
    case kAll: return true;
    case kStation: return station == number;
    // The length is compared first, and then the case-insensitive comparison, so "com1" matches
    // "COM1".
    case kPort: return portKey.size() == port.size() && strncasecmp(portKey.data(), port.c_str(), port.size()) == 0;
    case kChannel: return handle == number;
  }
  return false;
}

std::string FaultTarget::Text() const {
  switch (kind) {
    case kAll: return "all";
    case kStation: return "station=" + std::to_string(number);
    case kPort: return "port=" + port;
    case kChannel: return "channel=" + std::to_string(number);
  }
  return "?";
}

std::optional<FaultTarget> ParseFaultTarget(const std::string& text) {
  FaultTarget t;
  // Only the exact text "all" gives the default all-target.
  if (text == "all") return t;
  size_t eq = text.find('=');
  if (eq == std::string::npos) return std::nullopt;
  std::string key = text.substr(0, eq), value = text.substr(eq + 1);
  if (key == "port" && !value.empty()) {
    t.kind = FaultTarget::kPort;
    t.port = value;
    return t;
  }
  // Keys are case-sensitive. "port=" with no value falls through to here and is rejected.
  if (key == "station") t.kind = FaultTarget::kStation;
  else if (key == "channel") t.kind = FaultTarget::kChannel;
  else return std::nullopt;
  if (!Number(value, t.number)) return std::nullopt;
  return t;
}

// The name is the text before the first '=': "pending=3" gives arg 3, while "pending" and
// "noreply=1" fail. The rule keeps remaining at -1, with no limit on its uses.
std::optional<FaultRule> ParseFaultRule(const FaultTarget& target, const std::string& kindText, std::string& error) {
  size_t eq = kindText.find('=');
  std::string name = kindText.substr(0, eq);
  for (const KindName& k : kKinds) {
    if (name != k.name) continue;
    FaultRule rule;
    rule.target = target;
    rule.kind = k.kind;
    if (k.takesArg && (eq == std::string::npos || !Number(kindText.substr(eq + 1), rule.arg))) {
      error = name + " needs a number: " + name + "=N";
      return std::nullopt;
    }
    if (!k.takesArg && eq != std::string::npos) {
      error = name + " takes no number";
      return std::nullopt;
    }
    return rule;
  }
  error = "unknown fault \"" + name + "\"";
  return std::nullopt;
}

void FaultRules::Clear(const std::optional<FaultTarget>& target) {
  if (!target) {
    rules_.clear();
    return;
  }
  // Targets are compared by their text, so clearing "port=com1" leaves a "port=COM1" rule even
  // though both match the same channels.
  std::erase_if(rules_, [&](const FaultRule& r) { return r.target.Text() == target->Text(); });
}

AppliedFaults FaultRules::Apply(const ChannelInfo& ch, FaultStage stage) {
  AppliedFaults a;
  for (FaultRule& r : rules_) {
    const KindName* k = Lookup(r.kind);
    // Rules of other stages are left as they are. A remaining of -1 never counts down; a rule with
    // remaining 2 applies to two messages and is then dropped.
    if (!k || k->stage != stage || r.remaining == 0 || !r.target.Matches(ch)) continue;
    if (r.remaining > 0) --r.remaining;
    switch (r.kind) {
      case FaultKind::kNoReply: a.noReply = true; break;
      case FaultKind::kMute: a.mute = true; break;
      // When several matching rules set the same field, the last one in the list wins; the flags
      // are only ever set, never cleared.
      case FaultKind::kDelay: a.delayMs = r.arg; break;
      case FaultKind::kHold: a.hold = true; break;
      case FaultKind::kBadCheck: a.badCheck = true; break;
      case FaultKind::kFirstByte: a.firstByte = r.arg & 0xFF; break;
      case FaultKind::kPending: a.quirks.pending = r.arg; break;
      case FaultKind::kStatus: a.quirks.status = r.arg & 0xFFFF; break;
      case FaultKind::kTruncate: a.truncate = r.arg; break;
      case FaultKind::kEcho: a.quirks.monitorEcho = r.arg & 0xFFFF; break;
      case FaultKind::kRefuseOpen: a.refuseOpen = true; break;
      case FaultKind::kCloseType: a.closeType = r.arg & 0xFF; break;
      case FaultKind::kCheckMode: a.checkMode = r.arg; break;
    }
  }
  // Removed after the loop, so a rule that reached 0 during this call still applied to this
  // message.
  std::erase_if(rules_, [](const FaultRule& r) { return r.remaining == 0; });
  return a;
}

// Rules are joined with "; ", for example "station=5 pending=3 times=2". A rule with no limit
// shows no times.
std::string FaultRules::Describe() const {
  std::string out;
  for (const FaultRule& r : rules_) {
    const KindName* k = Lookup(r.kind);
    if (!out.empty()) out += "; ";
    out += r.target.Text() + " " + (k ? k->name : "?");
    if (k && k->takesArg) out += "=" + std::to_string(r.arg);
    if (r.remaining >= 0) out += " times=" + std::to_string(r.remaining);
  }
  return out;
}

}  // namespace hubvox
