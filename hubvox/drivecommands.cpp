// The simulated drive's commands, one function each. A request is the
// 16-byte request header (command at offset 10, sub-command at 11) followed
// by its data; requests are read by their real length, never by the header's
// length word, because some commands announce less than they send. Adding a
// command is adding a function and a line in kCommands.
#include <algorithm>
#include <array>
#include <cmath>

#include "simdrive.h"
#include "tracecommands.h"

namespace hubvox {
namespace {

constexpr size_t kParamOffset = 16;  // p16..p19 of the single-code and table commands
constexpr size_t kDataOffset = 22;   // status word or first data byte of most replies
constexpr size_t kRecordSize = 14;   // one function-table record
constexpr uint16_t kItemValid = 0x0080;        // a monitor item's status word: its value is valid
constexpr uint16_t kStatusClassMask = 0xF000;  // the status class of a reply's status word

// Room for n data bytes after the given reply prefix inside one frame.
size_t Fit(size_t prefix, size_t n) { return prefix + n > kMaxDriveReply ? 0 : n; }

// ---- existence bitmaps (group 247) ------------------------------------------------

// Word w of the bitmap of a group index: bit k set when code 16 w + k exists.
uint16_t ExistenceWord(const SimDrive& d, int groupIndex, int w) {
  uint16_t bits = 0;
  for (int k = 0; k < 16; ++k) {
    int code = 16 * w + k;
    if (code < kCodesPerGroup && d.Exists(CodeAddress{GroupNumberOfIndex(groupIndex), static_cast<uint8_t>(code)}))
      bits = static_cast<uint16_t>(bits | (1u << k));
  }
  return bits;
}

// Page 3 carries groups 0-4 from code 1, 5-9 from 36 and 10-13 from 71; page 4
// groups 16-19 from code 15, 20-23 from 43 and 24-26 from 71; 7 words each.
uint16_t ExistencePageWord(const SimDrive& d, int code) {
  struct Block { int firstCode, firstGroup, groups; };
  static constexpr Block kPage3[] = {{1, 0, 5}, {36, 5, 5}, {71, 10, 4}};
  static constexpr Block kPage4[] = {{15, 16, 4}, {43, 20, 4}, {71, 24, 3}};
  const auto& blocks = d.existencePage == 4 ? kPage4 : kPage3;
  for (const Block& b : blocks) {
    int offset = code - b.firstCode;
    if (offset >= 0 && offset < b.groups * 7) return ExistenceWord(d, b.firstGroup + offset / 7, offset % 7);
  }
  return 0;
}

// ---- function codes (99/x) -------------------------------------------------------

// 99/0: p17 codes from code p18 of group p19. Reply: p16-p19 echoed, the
// byte count that follows, the status word, the values.
Bytes ReadCodes(SimDrive& d, const Bytes& rq, const DriveQuirks& q) {
  const uint8_t count = At(rq, 17), first = At(rq, 18), group = At(rq, 19);
  Bytes reply = ReplyHead(rq);
  EchoRequestBytes(reply, rq, kParamOffset, kParamOffset + 4);
  uint16_t status = kStatusOk;
  Bytes words;
  bool any = false;
  bool refused = false;
  if (rq.size() < 20 || Fit(24, count * 2u) != count * 2u) {
    status = kStatusBadRequest;
  } else {
    for (int i = 0; i < count; ++i) {
      int code = first + i;
      uint16_t v = 0;
      if (group == kExistenceGroup) {
        v = code == 0 ? static_cast<uint16_t>(d.existencePage) : ExistencePageWord(d, code);
        any = true;
      } else if (code < 256 && d.Read(CodeAddress{group, static_cast<uint8_t>(code)}, v)) {
        any = true;
        refused = refused || d.RefusesReadOf(CodeAddress{group, static_cast<uint8_t>(code)});
      }
      Append16(words, v);
    }
    if (count > 0 && !any) status = kStatusNoSuchCode;
    if (refused) {
      status = kStatusRefused;
      words.clear();
    }
  }
  if (status == kStatusOk && d.Initializing()) status = kStatusBusyBit;
  // The alarm bit goes with a good or busy answer alike.
  if ((status & kStatusClassMask) == 0) status = static_cast<uint16_t>(status | d.AlarmStatusBits());
  Append16(reply, static_cast<uint16_t>(words.size() + 2));
  Append16(reply, ReportedStatus(q, status));
  reply.insert(reply.end(), words.begin(), words.end());
  FinishReply(reply);
  return reply;
}

// A write of a non-zero value to H03 (group 4, code 3) starts the drive's
// data initialization.
bool StartsInitialization(uint8_t group, uint8_t first, uint8_t count, const Bytes& rq) {
  constexpr uint8_t kGroupH = 4, kCodeH03 = 3;
  if (group != kGroupH || first > kCodeH03 || first + count <= kCodeH03) return false;
  return Word(rq, kDataOffset + 2u * (kCodeH03 - first)) != 0;
}

// 99/17: p17 words from offset 22 to the codes from p18 of group p19. The
// drive takes all of them or none.
Bytes WriteCodes(SimDrive& d, const Bytes& rq, const DriveQuirks& q) {
  const uint8_t count = At(rq, 17), first = At(rq, 18), group = At(rq, 19);
  uint16_t status = kStatusOk;
  if (rq.size() < kDataOffset + count * 2u) {
    status = kStatusBadRequest;
  } else if (d.Initializing()) {
    status = kStatusBusyRefused;
  } else if (group == kExistenceGroup) {
    uint16_t page = Word(rq, kDataOffset);
    if (first == 0 && count == 1 && (page == 3 || page == 4)) d.existencePage = page;
    else status = kStatusRefused;
  } else {
    for (int i = 0; i < count && status == kStatusOk; ++i) {
      CodeAddress a{group, static_cast<uint8_t>(first + i)};
      if (first + i > 255 || !d.Exists(a)) status = kStatusNoSuchCode;
      else if (!d.AcceptsWrite(a, Word(rq, kDataOffset + 2u * i))) status = kStatusRefused;
    }
    if (status == kStatusOk) {
      for (int i = 0; i < count; ++i) {
        CodeAddress a{group, static_cast<uint8_t>(first + i)};
        d.Store(a, Word(rq, kDataOffset + 2u * i));
        d.AfterWrite(a);
        d.AfterLinkWrite(a, Word(rq, kDataOffset + 2u * i));
      }
      if (StartsInitialization(group, first, count, rq)) {
        d.StartInitialization();
        status = kStatusBusyRefused;
      }
    }
  }
  Bytes reply = ReplyHead(rq);
  EchoRequestBytes(reply, rq, kParamOffset, kParamOffset + 4);
  Append16(reply, 2);
  Append16(reply, ReportedStatus(q, status));
  FinishReply(reply);
  return reply;
}

// Monitor replies: status word at 16, the item count at 18, then a status and
// a value word per item.
Bytes MonitorReply(const Bytes& rq, const DriveQuirks& q, uint16_t status, const Bytes& items, size_t count) {
  Bytes reply = ReplyHead(rq);
  Append16(reply, ReportedStatus(q, status));
  Append16(reply, static_cast<uint16_t>(q.monitorEcho >= 0 ? q.monitorEcho : static_cast<int>(count)));
  reply.insert(reply.end(), items.begin(), items.end());
  FinishReply(reply);
  return reply;
}

// Items that the request really carries: the announced count, cut to the bytes present.
size_t ItemCount(const Bytes& rq, size_t itemSize) {
  size_t announced = Word(rq, 16);
  size_t present = rq.size() > 18 ? (rq.size() - 18) / itemSize : 0;
  size_t fits = (kMaxDriveReply - 20) / 4;  // items that fit into one reply
  return std::min({announced, present, fits});
}

// 99/33: items of 4 bytes (3, 1, code, group) from offset 18.
Bytes ReadMonitor(SimDrive& d, const Bytes& rq, const DriveQuirks& q) {
  size_t n = ItemCount(rq, 4);
  Bytes items;
  for (size_t i = 0; i < n; ++i) {
    const size_t at = 18 + 4 * i;
    uint16_t v = 0;
    bool ok = d.Read(CodeAddress{At(rq, at + 3), At(rq, at + 2)}, v);
    Append16(items, ok ? kItemValid : kStatusNoSuchCode);
    Append16(items, v);
  }
  return MonitorReply(rq, q, static_cast<uint16_t>(kStatusOk | d.run.LinkStatusBits(d)), items, n);
}

// 99/32: items of 6 bytes (3, 1, code, group, value word) from offset 18.
// Monitor writes are commands to the drive and skip the range check.
Bytes WriteMonitor(SimDrive& d, const Bytes& rq, const DriveQuirks& q) {
  size_t n = ItemCount(rq, 6);
  Bytes items;
  for (size_t i = 0; i < n; ++i) {
    const size_t at = 18 + 6 * i;
    uint16_t v = Word(rq, at + 4);
    CodeAddress a{At(rq, at + 3), At(rq, at + 2)};
    bool ok = d.Store(a, v);
    if (ok) d.AfterWrite(a);
    Append16(items, ok ? kItemValid : kStatusNoSuchCode);
    Append16(items, v);
  }
  return MonitorReply(rq, q, kStatusOk, items, n);
}

// 99/64: function-table records of p17 codes from p18 of group p19.
// Record: flags, 0, unit, 0, 0, format, 0, factory, upper, lower.
Bytes ReadFunctionTable(SimDrive& d, const Bytes& rq, const DriveQuirks& q) {
  const uint8_t count = At(rq, 17), first = At(rq, 18), group = At(rq, 19);
  Bytes records;
  uint16_t status = kStatusOk;
  if (Fit(24, count * kRecordSize) != count * kRecordSize) {
    status = kStatusBadRequest;
  } else {
    for (int i = 0; i < count; ++i) {
      Bytes rec(kRecordSize, 0);
      if (first + i < 256) {
        if (const CodeRecord* r = d.Find(CodeAddress{group, static_cast<uint8_t>(first + i)})) {
          Set16(&rec[0], r->flags);
          rec[3] = r->unit;
          rec[6] = r->format;
          Set16(&rec[8], r->factory);
          Set16(&rec[10], r->upper);
          Set16(&rec[12], r->lower);
        }
      }
      records.insert(records.end(), rec.begin(), rec.end());
    }
  }
  Bytes reply = ReplyHead(rq);
  EchoRequestBytes(reply, rq, kParamOffset, kParamOffset + 4);
  Append16(reply, static_cast<uint16_t>(records.size() + 2));
  Append16(reply, ReportedStatus(q, status));
  reply.insert(reply.end(), records.begin(), records.end());
  FinishReply(reply);
  return reply;
}

// ---- physical addresses (0/1, 1/1) ---------------------------------------------

// 0/1: w20 words from the address d16; the words follow the echoed address
// and count directly.
Bytes ReadMemory(SimDrive& d, const Bytes& rq, const DriveQuirks&) {
  const uint32_t address = DWord(rq, 16);
  const size_t count = Fit(kDataOffset, Word(rq, 20) * 2u) / 2;
  Bytes reply = ReplyHead(rq);
  EchoRequestBytes(reply, rq, 16, 22);
  for (size_t i = 0; i < count; ++i) Append16(reply, d.Memory(address + static_cast<uint32_t>(i)));
  FinishReply(reply);
  return reply;
}

// 1/1: w20 words from offset 22 to the address d16.
Bytes WriteMemory(SimDrive& d, const Bytes& rq, const DriveQuirks& q) {
  const uint32_t address = DWord(rq, 16);
  const size_t count = Word(rq, 20);
  uint16_t status = kStatusOk;
  if (rq.size() < kDataOffset + 2 * count) status = kStatusBadRequest;
  else
    for (size_t i = 0; i < count; ++i) d.SetMemory(address + static_cast<uint32_t>(i), Word(rq, kDataOffset + 2 * i));
  Bytes reply = ReplyHead(rq);
  EchoRequestBytes(reply, rq, 16, 22);
  Append16(reply, ReportedStatus(q, status));
  FinishReply(reply);
  return reply;
}

constexpr std::array kCommands = {
    DriveCommand{99, 0, "read codes", ReadCodes},
    DriveCommand{99, 17, "write codes", WriteCodes},
    DriveCommand{99, 33, "read monitor", ReadMonitor},
    DriveCommand{99, 32, "write monitor", WriteMonitor},
    DriveCommand{99, 64, "read function table", ReadFunctionTable},
    DriveCommand{0, 1, "read memory", ReadMemory},
    DriveCommand{1, 1, "write memory", WriteMemory},
    DriveCommand{100, 65, "write trace parameters", WriteTraceParameters},
    DriveCommand{100, 0, "read real-time trace", ReadRealTimeTrace},
    DriveCommand{100, 16, "read historical trace", ReadHistoricalTrace},
    DriveCommand{100, 32, "stop trace", TraceControl},
    DriveCommand{100, 33, "start trace", TraceControl},
    DriveCommand{100, 48, "real-time trace mode", TraceControl},
    DriveCommand{100, 49, "historical trace mode", TraceControl},
};

}  // namespace

const DriveCommand* FindDriveCommand(uint8_t command, uint8_t sub) {
  for (const DriveCommand& c : kCommands)
    if (c.command == command && c.sub == sub) return &c;
  return nullptr;
}

// Unknown commands: the single-code reply shape with a bad-request status.
Bytes UnknownCommandReply(const Bytes& request) {
  Bytes reply = ReplyHead(request);
  EchoRequestBytes(reply, request, kParamOffset, kParamOffset + 4);
  Append16(reply, 2);
  Append16(reply, kStatusBadRequest);
  FinishReply(reply);
  return reply;
}

}  // namespace hubvox
