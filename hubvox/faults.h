// Fault injection for tests: rules that make the manager or the simulated
// drive misbehave for one channel, one port, one station or all of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "channels.h"
#include "simdrive.h"

namespace hubvox {

struct FaultTarget {
  enum Kind { kAll, kStation, kPort, kChannel } kind = kAll;
  int number = 0;    // station or channel handle
  std::string port;  // port key, compared without regard to case
  bool Matches(const ChannelInfo& ch) const { return Matches(ch.handle, ch.station, ch.portKey); }
  bool Matches(int32_t handle, int station, std::string_view portKey) const;
  std::string Text() const;
};

// "all", "station=5", "port=COM1", "channel=3".
std::optional<FaultTarget> ParseFaultTarget(const std::string& text);

enum class FaultKind {
  kNoReply,     // the drive stays silent: an empty data reply after the time-out
  kMute,        // the manager does not answer the data message at all
  kDelay,       // the manager answers arg ms late
  kHold,        // the manager answers once the next clear or reset lets it go
  kBadCheck,    // the reply frame's check byte is wrong
  kFirstByte,   // the reply's first byte becomes arg
  kPending,     // the drive answers arg times with a pending reply first
  kStatus,      // the reply's status word becomes arg
  kTruncate,    // the drive reply is cut to arg bytes
  kEcho,        // monitor replies echo arg as their item count
  kRefuseOpen,  // the open is refused (handle -1)
  kCloseType,   // the close reply carries type code arg
  kCheckMode,   // frames are read with check mode arg (0 sum, 1 CRC, 2 none)
};

struct FaultRule {
  FaultTarget target;
  FaultKind kind = FaultKind::kNoReply;
  int arg = 0;
  int remaining = -1;  // uses left; -1 for no limit
};

// "noreply", "pending=3", "firstbyte=0x01", ... (see hubvox/README.md).
std::optional<FaultRule> ParseFaultRule(const FaultTarget& target, const std::string& kindText, std::string& error);

// What applies to one message on one channel.
struct AppliedFaults {
  bool noReply = false;
  bool mute = false;
  int delayMs = 0;
  bool hold = false;
  bool badCheck = false;
  int firstByte = -1;
  int truncate = -1;
  bool refuseOpen = false;
  int closeType = -1;
  int checkMode = -1;
  DriveQuirks quirks;
};

enum class FaultStage { kOpen, kClose, kData };

class FaultRules {
 public:
  void Add(const FaultRule& rule) { rules_.push_back(rule); }
  // Removes the rules of a target, or all rules when none is given.
  void Clear(const std::optional<FaultTarget>& target);
  // Collects the rules for a message of the given stage and uses them up.
  AppliedFaults Apply(const ChannelInfo& ch, FaultStage stage);
  std::string Describe() const;

 private:
  std::vector<FaultRule> rules_;
};

}  // namespace hubvox
