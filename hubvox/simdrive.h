// One simulated drive: its function codes, a word-addressed memory for the
// physical-address commands, a trace buffer, and the pending replies it
// may hand out. Requests arrive as the bytes inside a device frame (16-byte
// request header, command data) and are answered through the command table
// of drivecommands.cpp.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <vector>

#include "drivetable.h"
#include "runsim.h"
#include "tracesim.h"
#include "wire.h"

namespace hubvox {

// Reply status words. The top four bits are the status class that the drive
// link turns into -71 to -79; 0 is success.
inline constexpr uint16_t kStatusOk = 0x0000;
inline constexpr uint16_t kStatusNoSuchCode = 0x2000;
inline constexpr uint16_t kStatusBadRequest = 0x3000;
inline constexpr uint16_t kStatusRefused = 0x4000;
// While the drive carries out a data initialization it answers reads with
// the busy bit set, and writes with class 6 (busy) and the busy bit.
inline constexpr uint16_t kStatusBusyBit = 0x0004;
inline constexpr uint16_t kStatusBusyRefused = 0x6004;

inline constexpr size_t kRequestHeaderSize = 16;
inline constexpr size_t kMaxDriveReply = 253;  // what fits into one device frame
inline constexpr uint8_t kPendingMark = 0x28;   // '(' in byte 0: not finished yet
inline constexpr uint8_t kExistenceGroup = 247;  // virtual group with the existence bitmaps
inline constexpr uint16_t kStatusAlarmBit = 0x0001;  // low byte of read replies: an alarm is current

// Switches the manager hands to the drive for one request (fault injection).
struct DriveQuirks {
  int pending = 0;        // answer this many times with a pending reply first
  int status = -1;        // status word to report instead of the real one
  int monitorEcho = -1;   // item count to echo in monitor replies
};

class SimDrive {
 public:
  explicit SimDrive(const DriveTable& table) : codes_(table.codes), alarm_(table.alarm), tuning_(table.tuning) {}

  // The reply to one drive request; nullopt when the drive stays silent.
  std::optional<Bytes> Answer(const Bytes& request, const DriveQuirks& quirks);

  // Function codes.
  const CodeRecord* Find(CodeAddress a) const;
  CodeRecord* Find(CodeAddress a);
  bool Exists(CodeAddress a) const { return Find(a) != nullptr; }
  const std::map<CodeAddress, CodeRecord>& Codes() const { return codes_; }
  bool Read(CodeAddress a, uint16_t& value) const;
  // Stores a value as the control path does: no range or protection check.
  // A new capacity code u98 gives the codes that depend on it the words of
  // their limits and factory setting in its step.
  bool Store(CodeAddress a, uint16_t value);
  // The drive's own check of a write from the link.
  bool AcceptsWrite(CodeAddress a, uint16_t value) const;
  bool Running() const;

  // Codes a test makes the drive refuse on write, whatever the value.
  void RefuseWrites(CodeAddress a, bool refuse);
  // Codes a test makes the drive refuse on read: a read request that takes
  // one in is answered with status class 4 and no values.
  void RefuseReads(CodeAddress a, bool refuse);
  bool RefusesReadOf(CodeAddress a) const { return readRefused_.count(a) != 0; }
  void ClearRefusals() {
    refused_.clear();
    readRefused_.clear();
  }
  // The data initialization: a write of a non-zero value to H03 (group 4,
  // code 3) starts it; for initMs the drive is busy, then every code is at
  // its factory setting and H03 reads 0 again.
  void StartInitialization();
  bool Initializing();
  int initMs = 2500;

  // The self-tuning: a link write of a command word to a command code of
  // the [Tuning] table starts it (0 stops it). The status code counts 1 to
  // 3 while it runs, then reads 0. A test may make the next tunings end
  // with an alarm (0: they succeed).
  void AfterLinkWrite(CodeAddress a, uint16_t value);
  void UpdateTuning();
  int tuningAlarm = 0;

  // Memory of the physical-address commands: word i of a request is at
  // address + i; a word never written reads as the low 16 bits of its address.
  uint16_t Memory(uint32_t address) const;
  void SetMemory(uint32_t address, uint16_t value) { memory_[address] = value; }

  // Alarms (alarmsim.cpp). An alarm enters the history (latest first),
  // records the live codes into the latest data block after moving the
  // older blocks down, and becomes the current alarm; the alarm count in
  // the current alarm's high byte counts every alarm (at most 255).
  // False when the drive file describes no alarm keeping.
  bool RaiseAlarm(uint8_t number, uint8_t second);
  // After a write from the link: a reset write clears the current alarm,
  // a clear write empties the history (and the clear code reads 0 again).
  void AfterWrite(CodeAddress written);
  // Bit 0 of read replies' status words while an alarm is current, as the
  // station polling expects.
  uint16_t AlarmStatusBits() const;
  std::string DescribeAlarms() const;

  int existencePage = 3;
  TraceSimulation trace;
  RunSimulation run;

 private:
  struct Pending {
    uint8_t id = 0;
    int remaining = 0;  // follow-ups that still get a pending reply
    Bytes answer;
  };

  std::optional<Bytes> FollowUp(const Bytes& request, bool cancel);

  uint16_t Value(CodeAddress a) const;
  void FollowCapacity(uint16_t from, uint16_t to);
  static constexpr CodeAddress kCapacityCode{250, 98};
  void Shift(const std::vector<CodeAddress>& slots, size_t width);

  std::map<CodeAddress, CodeRecord> codes_;
  std::set<CodeAddress> refused_;
  std::set<CodeAddress> readRefused_;
  std::optional<std::chrono::steady_clock::time_point> initEnd_;
  AlarmSetup alarm_;
  TuningTable tuning_;
  const TuningRule* runningTuning_ = nullptr;
  std::chrono::steady_clock::time_point tuningStart_;
  std::map<uint32_t, uint16_t> memory_;
  std::optional<Pending> pending_;
  uint8_t nextPendingId_ = 1;
};

// Request readers shared by the command handlers: a byte, word or double
// word that the request does not carry reads as 0.
inline uint8_t At(const Bytes& r, size_t i) { return i < r.size() ? r[i] : 0; }
inline uint16_t Word(const Bytes& r, size_t i) { return static_cast<uint16_t>(At(r, i) | (At(r, i + 1) << 8)); }
inline uint32_t DWord(const Bytes& r, size_t i) { return Word(r, i) | (static_cast<uint32_t>(Word(r, i + 2)) << 16); }

// Reply helpers shared by the command handlers.
Bytes ReplyHead(const Bytes& request);        // the request header with byte 0 = 0x00
void EchoRequestBytes(Bytes& reply, const Bytes& request, size_t from, size_t to);
void FinishReply(Bytes& reply);              // length word = bytes after the header
// The status word to report: the forced one when a quirk asks for it.
inline uint16_t ReportedStatus(const DriveQuirks& q, uint16_t real) {
  return q.status >= 0 ? static_cast<uint16_t>(q.status) : real;
}

// The command table: one handler per command and sub-command.
using CommandHandler = Bytes (*)(SimDrive& drive, const Bytes& request, const DriveQuirks& quirks);
struct DriveCommand {
  uint8_t command;
  uint8_t sub;
  const char* name;
  CommandHandler handler;
};
const DriveCommand* FindDriveCommand(uint8_t command, uint8_t sub);
Bytes UnknownCommandReply(const Bytes& request);

}  // namespace hubvox
