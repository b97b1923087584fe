// Control commands: how tests and tools steer the simulation while hubvox
// runs. They arrive as control messages (type 0x70) on the manager port and
// are answered with one text, "ok ..." or "error ...". hubvox/README.md lists
// them.
#include <cstdlib>
#include <sstream>

#include "server.h"

namespace hubvox {
namespace {

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::string Error(const std::string& why) { return "error " + why; }

// The target of a command that may name one in its second word; all
// channels when it names none, nullopt for a target it cannot read.
std::optional<FaultTarget> OptionalTarget(const std::vector<std::string>& w) {
  if (w.size() < 2) return FaultTarget{};
  return ParseFaultTarget(w[1]);
}

}  // namespace

bool ControlNumber(const std::string& text, long long lo, long long hi, long long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtoll(text.c_str(), &end, 0);
  return *end == '\0' && out >= lo && out <= hi;
}

std::string Server::Control(const std::string& command) {
  std::vector<std::string> w = Words(command);
  if (w.empty()) return Error("empty command");
  const std::string& verb = w[0];
  std::lock_guard lock(mutex_);
  if (verb == "ping") return "ok";
  if (verb == "set") return SetCode(w);
  if (verb == "get") return GetCode(w);
  if (verb == "refuse") return RefuseCode(w);
  if (verb == "initbusy") return InitBusy(w);
  if (verb == "tunefail") return TuneFail(w);
  if (verb == "fault") return Fault(w);
  if (verb == "clear") {
    std::optional<FaultTarget> target;
    if (w.size() > 1 && !(target = ParseFaultTarget(w[1]))) return Error("bad target \"" + w[1] + "\"");
    faults_.Clear(target);
    LetHeldAnswersGo();
    return "ok";
  }
  if (verb == "faults") return "ok " + faults_.Describe();
  if (verb == "stats") return Stats(w);
  if (verb == "history") return History(w);
  if (verb == "lastmsg") {
    static const std::pair<const char*, uint8_t> kTypes[] = {
        {"open", kOpenMessage}, {"close", kCloseMessage}, {"data", kDataMessage}};
    const auto hex = [](const SharedBytes& b) { return b ? Hex(*b) : std::string(); };
    if (w.size() == 2 && w[1] == "reply") return "ok " + hex(lastDataReply_);
    for (const auto& [name, type] : kTypes)
      if (w.size() == 2 && w[1] == name) return "ok " + hex(lastReceived_[type]);
    return Error("usage: lastmsg open|close|data|reply");
  }
  if (verb == "channels") return Channels();
  if (verb == "trace") return Trace(w);
  if (verb == "codes") return DriveCodes(w);
  if (verb == "alarm") return Alarm(w);
  if (verb == "model") return Model(w);
  if (verb == "wire") return Wire();
  if (verb == "timing") {
    if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) return Error("usage: timing on|off");
    lineTiming_ = w[1] == "on";
    return "ok";
  }
  if (verb == "reset") {
    LetHeldAnswersGo();
    faults_.Clear(std::nullopt);
    history_.Clear();
    lastReceived_.clear();
    lastDataReply_.reset();
    wire_ = WireAccount{};
    drives_.clear();
    lineTiming_ = options_.lineTiming;
    return "ok";
  }
  return Error("unknown command \"" + verb + "\"");
}

// set <station> <code> <value>: changes a code of a simulated drive without
// any of the drive's own checks.
std::string Server::SetCode(const std::vector<std::string>& w) {
  long long station = 0, value = 0;
  if (w.size() != 4 || !ControlNumber(w[1], 0, 65535, station) || !ControlNumber(w[3], -32768, 65535, value))
    return Error("usage: set <station> <code> <value>");
  auto address = ParseCodeName(w[2]);
  if (!address) return Error("\"" + w[2] + "\" is not a function-code name");
  if (!DriveFor(static_cast<int>(station)).Store(*address, static_cast<uint16_t>(value)))
    return Error("the drive has no code " + w[2]);
  return "ok";
}

// refuse <station> <code> [read] [off]: the drive refuses writes of the
// code (status class 4) until "off"; with "read" it refuses every read
// request that takes the code in instead.
std::string Server::RefuseCode(const std::vector<std::string>& w) {
  long long station = 0;
  const bool reads = w.size() >= 4 && w[3] == "read";
  const size_t offAt = reads ? 4 : 3;
  const bool off = w.size() == offAt + 1 && w[offAt] == "off";
  if (w.size() < 3 || w.size() > offAt + 1 || !ControlNumber(w[1], 0, 65535, station) || (w.size() == offAt + 1 && !off))
    return Error("usage: refuse <station> <code> [read] [off]");
  auto address = ParseCodeName(w[2]);
  if (!address) return Error("\"" + w[2] + "\" is not a function-code name");
  SimDrive& drive = DriveFor(static_cast<int>(station));
  if (!drive.Exists(*address)) return Error("the drive has no code " + w[2]);
  if (reads) drive.RefuseReads(*address, !off);
  else drive.RefuseWrites(*address, !off);
  return "ok";
}

// initbusy <station> <ms>: how long the drive's data initialization keeps
// it busy.
std::string Server::InitBusy(const std::vector<std::string>& w) {
  long long station = 0, ms = 0;
  if (w.size() != 3 || !ControlNumber(w[1], 0, 65535, station) || !ControlNumber(w[2], 0, 600000, ms))
    return Error("usage: initbusy <station> <ms>");
  DriveFor(static_cast<int>(station)).initMs = static_cast<int>(ms);
  return "ok";
}

// alarm <station> [<number> [<second>]]: raises an alarm on the drive (the
// number 1 to 255, a second alarm 0 to 255); without a number it reports
// the drive's alarm state.
std::string Server::Alarm(const std::vector<std::string>& w) {
  long long station = 0, number = 0, second = 0;
  if (w.size() < 2 || w.size() > 4 || !ControlNumber(w[1], 0, 65535, station) ||
      (w.size() > 2 && !ControlNumber(w[2], 1, 255, number)) || (w.size() > 3 && !ControlNumber(w[3], 0, 255, second)))
    return Error("usage: alarm <station> [<number 1-255> [<second 0-255>]]");
  SimDrive& drive = DriveFor(static_cast<int>(station));
  if (w.size() > 2 && !drive.RaiseAlarm(static_cast<uint8_t>(number), static_cast<uint8_t>(second)))
    return Error("the drive file describes no alarms ([Alarm])");
  return "ok " + drive.DescribeAlarms();
}

// tunefail <station> <alarm>: the drive's next tunings end with the alarm
// (0: they succeed again).
std::string Server::TuneFail(const std::vector<std::string>& w) {
  long long station = 0, alarm = 0;
  if (w.size() != 3 || !ControlNumber(w[1], 0, 65535, station) || !ControlNumber(w[2], 0, 65535, alarm))
    return Error("usage: tunefail <station> <alarm>");
  DriveFor(static_cast<int>(station)).tuningAlarm = static_cast<int>(alarm);
  return "ok";
}

// get <station> <code>: the code's raw word, unsigned.
std::string Server::GetCode(const std::vector<std::string>& w) {
  long long station = 0;
  if (w.size() != 3 || !ControlNumber(w[1], 0, 65535, station)) return Error("usage: get <station> <code>");
  auto address = ParseCodeName(w[2]);
  if (!address) return Error("\"" + w[2] + "\" is not a function-code name");
  uint16_t value = 0;
  SimDrive& drive = DriveFor(static_cast<int>(station));
  drive.run.Advance(drive, RunSimulation::Clock::now());  // the drive as it is now
  if (!drive.Read(*address, value)) return Error("the drive has no code " + w[2]);
  return "ok " + std::to_string(value);
}

// fault <target> <kind>[=N] [times=K]
std::string Server::Fault(const std::vector<std::string>& w) {
  if (w.size() < 3 || w.size() > 4) return Error("usage: fault <target> <kind>[=N] [times=K]");
  auto target = ParseFaultTarget(w[1]);
  if (!target) return Error("bad target \"" + w[1] + "\" (all, station=N, port=NAME, channel=H)");
  std::string why;
  auto rule = ParseFaultRule(*target, w[2], why);
  if (!rule) return Error(why);
  if (w.size() == 4) {
    long long times = 0;
    if (w[3].rfind("times=", 0) != 0 || !ControlNumber(w[3].substr(6), 1, 1000000, times))
      return Error("usage: times=K with K at least 1");
    rule->remaining = static_cast<int>(times);
  }
  faults_.Add(*rule);
  return "ok";
}

// stats [target]: messages received so far, by kind.
std::string Server::Stats(const std::vector<std::string>& w) {
  const std::optional<FaultTarget> target = OptionalTarget(w);
  if (!target) return Error("bad target \"" + w[1] + "\"");
  int opens = 0, closes = 0, data = 0;
  for (const MessageHistory::Event& e : history_.events()) {
    if (!target->Matches(e.handle, e.station, e.portKey)) continue;
    opens += e.type == kOpenMessage;
    closes += e.type == kCloseMessage;
    data += e.type == kDataMessage;
  }
  return "ok open=" + std::to_string(opens) + " close=" + std::to_string(closes) + " data=" + std::to_string(data);
}

// history [target]: the frames of the data messages received, oldest first.
std::string Server::History(const std::vector<std::string>& w) {
  const std::optional<FaultTarget> target = OptionalTarget(w);
  if (!target) return Error("bad target \"" + w[1] + "\"");
  std::string out = "ok";
  for (const MessageHistory::Event& e : history_.events()) {
    if (e.type != kDataMessage || !target->Matches(e.handle, e.station, e.portKey)) continue;
    const size_t skip = kMessageHeaderSize + 4;
    const auto& m = e.message;
    out += " " + (m.size() > skip ? Hex(m.data() + skip, m.size() - skip) : std::string());
  }
  return out;
}

std::string Server::Channels() {
  std::string out = "ok";
  for (const auto& [handle, ch] : channels_) {
    out += "\n" + std::to_string(handle) + " " + ch.portKey + " station=" + std::to_string(ch.station) +
           " baud=" + std::to_string(ch.baud) + " timeout=" + std::to_string(ch.timeoutMs) +
           (ch.serial ? " device=" + ch.serial->device() : std::string(" simulated"));
  }
  return out;
}

}  // namespace hubvox
