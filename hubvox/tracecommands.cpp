#include "tracecommands.h"

#include <algorithm>

namespace hubvox {
namespace {

constexpr size_t kParamOffset = 16;
constexpr size_t kBlockOffset = 22;
constexpr uint8_t kShortFormMark = 15;  // 100/0 with 15, 0, 0, 5 and a count at 20
constexpr size_t kHistoricalDataOffset = 24;
constexpr size_t kSampleBytes = 8;

void Append(Bytes& reply, const Bytes& data, size_t count) {
  for (size_t i = 0; i < count; ++i) reply.push_back(i < data.size() ? data[i] : 0);
}

}  // namespace

// 100/65, sent like a single-code request: 3, 15, 81, 253, the block's
// length at 20 and the block from 22; one status byte back.
Bytes WriteTraceParameters(SimDrive& d, const Bytes& rq, const DriveQuirks& q) {
  d.trace.Count(65);
  const size_t n = std::min<size_t>(Word(rq, 20), rq.size() > kBlockOffset ? rq.size() - kBlockOffset : 0);
  d.trace.SetParameterBlock(rq.data() + std::min(rq.size(), kBlockOffset), n);
  Bytes reply = ReplyHead(rq);
  EchoRequestBytes(reply, rq, kParamOffset, kParamOffset + 4);
  Append16(reply, 1);
  reply.push_back(static_cast<uint8_t>(ReportedStatus(q, kStatusOk) >> 8));
  FinishReply(reply);
  return reply;
}

// 100/0: the count asked for (82: status, flags, ten samples) after the
// echoed start and count; the short form answers with one status byte at 16
// and the data from 17.
Bytes ReadRealTimeTrace(SimDrive& d, const Bytes& rq, const DriveQuirks& q) {
  d.trace.Count(0);
  Bytes data = d.trace.ReadRealTime(TraceSimulation::Clock::now());
  if (q.status >= 0) data[0] = static_cast<uint8_t>(q.status >> 8);
  Bytes reply = ReplyHead(rq);
  if (At(rq, 16) == kShortFormMark) {
    reply.push_back(0);
    Append(reply, data, std::min<size_t>(Word(rq, 20), kMaxDriveReply - 17));
  } else {
    EchoRequestBytes(reply, rq, 16, 20);
    Append(reply, data, std::min<size_t>(Word(rq, 18), kMaxDriveReply - 20));
  }
  FinishReply(reply);
  return reply;
}

// 100/16: b17 samples from the 1-based sample w18 of the historical trace,
// after the echoed request bytes 16 to 21: status, flags, samples.
Bytes ReadHistoricalTrace(SimDrive& d, const Bytes& rq, const DriveQuirks& q) {
  d.trace.Count(16);
  const size_t room = (kMaxDriveReply - kHistoricalDataOffset) / kSampleBytes;
  Bytes data = d.trace.ReadHistorical(TraceSimulation::Clock::now(), Word(rq, 18),
                                      static_cast<uint32_t>(std::min<size_t>(At(rq, 17), room)));
  if (q.status >= 0) data[0] = static_cast<uint8_t>(q.status >> 8);
  Bytes reply = ReplyHead(rq);
  EchoRequestBytes(reply, rq, 16, 22);
  reply.insert(reply.end(), data.begin(), data.end());
  FinishReply(reply);
  return reply;
}

// 100/32, 33, 48, 49: stop, start, real-time mode, historical mode; the
// word at 16 is echoed and the status word follows.
Bytes TraceControl(SimDrive& d, const Bytes& rq, const DriveQuirks& q) {
  const uint8_t sub = rq[11];
  d.trace.Count(sub);
  switch (sub) {
    case 32: d.trace.Stop(); break;
    case 33: d.trace.Start(TraceSimulation::Clock::now()); break;
    case 48: d.trace.RealTimeMode(); break;
    case 49: d.trace.HistoricalMode(); break;
  }
  Bytes reply = ReplyHead(rq);
  EchoRequestBytes(reply, rq, 16, 18);
  Append16(reply, ReportedStatus(q, kStatusOk));
  FinishReply(reply);
  return reply;
}

}  // namespace hubvox
