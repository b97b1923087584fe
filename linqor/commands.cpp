// The drive commands. Each builds its request on the skeleton of
// oncprotocol.h, exchanges it once, copies what the caller asked for out of
// the reply (never beyond the bytes received, never beyond what the caller
// asked for) and writes its log entry.
#include <algorithm>
#include <cstring>

#include "linqor.h"
#include "linqorconst.h"
#include "oncprotocol.h"
#include "protocollog.h"

using namespace linqor;

namespace {

// Reads a little-endian 16-bit word, low byte first: the bytes 0x34, 0x12 give 0x1234.
uint16_t LeWord(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// A null out is skipped. The word is reinterpreted as signed, so 0xFFFF is stored as -1.
void StoreShort(short* out, uint16_t v) {
  if (out) *out = static_cast<short>(v);
}

// The four trace mode commands: w16 0, two status bytes back from 18.
int TraceControl(const char* name, uint8_t sub, int handle, unsigned char station, unsigned char* status) {
  // The request carries only the zero word at 16 and announces 2 bytes. The status pair is
  // gathered into a local array first, so the log entry gets the two bytes whether or not the
  // caller passed status.
  Request rq(handle, kCmdTrace, sub);
  rq.Word(16, 0);
  rq.Length(2);
  // 16 header bytes come before the first field at offset 16, plus the 2-byte word written there.
  const size_t total = 18;
  Reply reply = Exchange(handle, station, rq, total);
  uint8_t copied[2];
  reply.CopyOut(18, copied, 2);
  if (status) std::memcpy(status, copied, 2);
  LogCall(name, reply.result, nullptr, 0, copied, 2);
  return reply.result;
}

// The two monitor commands: an item record of count items of itemSize
// bytes; the drive must answer for as many items as asked before anything
// is copied.
int Monitor(const char* name, uint8_t sub, int maxItems, size_t itemSize, int handle, unsigned char station,
            const unsigned char* items, short* status, unsigned char* replyData) {
  // A null record fails before anything is sent.
  if (!items) return 1;
  // The item count is the record's first little-endian word. A count of 0 passes and sends just
  // that word.
  const int count = LeWord(items);
  if (count > maxItems) return 1;
  // The record is the 2-byte count plus the items. For a read of 3 items of 4 bytes this is 3 * 4
  // + 2 = 14 bytes, so the request is 30 bytes.
  const size_t record = static_cast<size_t>(count) * itemSize + 2;
  Request rq(handle, kCmdFunction, sub);
  rq.Data(16, items, record);
  rq.Length(static_cast<uint16_t>(record));
  const size_t total = record + 16;
  Reply reply = Exchange(handle, station, rq, total);
  int result = reply.result;
  if (result == 0) {
    // The drive must answer with the same count at offset 18, and both bytes of it must have been
    // received. Otherwise the result becomes 1, and neither status nor replyData is written.
    const bool echoed = reply.Available(18, 2) == 2 && reply.Word(18) == count;
    if (!echoed) {
      result = 1;
    } else {
      StoreShort(status, reply.Word(16));
      // The length word minus 2 is the data the drive announces. The copy is capped by room: the
      // count word plus 4 bytes per item, for reads and writes alike. With 3 items, room is 14, so
      // a length word of 16 copies 14 bytes. An announcement of 0 or less copies nothing.
      const int announced = static_cast<int>(reply.Word(kLengthOffset)) - 2;
      const size_t room = 2 + static_cast<size_t>(count) * 4;
      if (replyData && announced > 0) reply.CopyOut(18, replyData, std::min(static_cast<size_t>(announced), room));
    }
  }
  // The log entry is written on failure too. The logged reply runs from offset 16 for the
  // announced length, capped so it stays inside the buffer.
  LogCall(name, result, rq.bytes(), record, reply.bytes + 16,
          std::min<size_t>(reply.Word(kLengthOffset), kBufferSize - 16));
  return result;
}

}  // namespace

extern "C" {

// Layout: the four parameter bytes sit at 16, the first part at 20, then a length word. When there
// is a second part, the word gives its length and the part follows. When there is none, the word
// announces the reply length instead. With first 4 and second 10, the total is 36 and the length
// field is 20, i.e. the total minus 16.
TAVREL_EXPORT int Onc_Primitive_Acs(int handle, unsigned char station, unsigned char command, unsigned char sub,
                                    unsigned char p16, unsigned char p17, unsigned char p18, unsigned char p19,
                                    unsigned short firstLength, const unsigned char* first,
                                    unsigned short secondLength, const unsigned char* second,
                                    unsigned short replyLength, unsigned char* reply) {
  const size_t total = static_cast<size_t>(firstLength) + secondLength + 22;
  // The request is rejected when it would outgrow kBufferSize. A null pointer is rejected only
  // when its length is non-zero.
  if (total > kBufferSize || (firstLength && !first) || (secondLength && !second) || (replyLength && !reply))
    return 1;
  Request rq(handle, command, sub);
  const uint8_t params[4] = {p16, p17, p18, p19};
  rq.Data(16, params, 4);
  rq.Data(20, first, firstLength);
  size_t at = 20 + firstLength;
  if (secondLength != 0) {
    rq.Word(at, secondLength);
    rq.Data(at + 2, second, secondLength);
  } else {
    rq.Word(at, replyLength);
  }
  rq.Length(static_cast<uint16_t>(firstLength + secondLength + 6));
  Reply answer = Exchange(handle, station, rq, total);
  // Reply bytes from offset 22 are copied only on success and only when a reply length was asked
  // for.
  if (answer.result == 0 && replyLength) answer.CopyOut(22, reply, replyLength);
  LogCall("Onc_Primitive_Acs", answer.result, rq.bytes(), total, answer.bytes,
          std::min<size_t>(static_cast<size_t>(replyLength) + 22, kBufferSize));
  return answer.result;
}

// The data follow the word at 20, from offset 22. The length field, dataLength + 6, is again the
// total minus 16.
TAVREL_EXPORT int Onc_General_Acs(int handle, unsigned char station, unsigned char command, unsigned char sub,
                                  unsigned char p16, unsigned char p17, unsigned char p18, unsigned char p19,
                                  unsigned short dataLength, const unsigned char* data, unsigned short replyLength,
                                  unsigned char* reply) {
  const size_t total = static_cast<size_t>(dataLength) + 22;
  if (total > kBufferSize || (dataLength && !data) || !reply) return 1;
  Request rq(handle, command, sub);
  const uint8_t params[4] = {p16, p17, p18, p19};
  rq.Data(16, params, 4);
  // Word 20 announces the reply length when more than a status word comes
  // back, else the data length.
  rq.Word(20, replyLength > 2 ? replyLength : dataLength);
  rq.Data(22, data, dataLength);
  rq.Length(static_cast<uint16_t>(dataLength + 6));
  Reply answer = Exchange(handle, station, rq, total);
  // At least the status word is copied, and this happens whatever the result. That is why reply
  // must be non-null even when replyLength is 0.
  answer.CopyOut(22, reply, replyLength != 0 ? replyLength : 2);
  // With no reply length the log shows 24 bytes: the 22-byte request part plus the two copied
  // status bytes.
  LogCall("Onc_General_Acs", answer.result, rq.bytes(), total, answer.bytes,
          replyLength != 0 ? std::min<size_t>(static_cast<size_t>(replyLength) + 22, kBufferSize) : 24);
  return answer.result;
}

// The block goes as the second part, with fixed parameter bytes and no first part. Because a
// second part is present, the reply length is not announced; the one reply byte asked for lands in
// ignored and is dropped. Onc_Primitive_Acs has already logged the exchange, so this adds a second
// entry holding only the block.
TAVREL_EXPORT int Onc_TracePara_Wt(int handle, unsigned char station, unsigned short length,
                                   const unsigned char* data) {
  uint8_t ignored = 0;
  int result = Onc_Primitive_Acs(handle, station, kCmdTrace, kSubTraceParameters, kTraceParameterBytes[0],
                                 kTraceParameterBytes[1], kTraceParameterBytes[2], kTraceParameterBytes[3], 0,
                                 nullptr, length, data, 1, &ignored);
  LogCall("Onc_TracePara_Wt", result, data, data ? length : 0, nullptr, 0);
  return result;
}

// The unnamed int is not used. On failure this returns kOncTraceReadFailed rather than 1 and
// writes no log entry.
TAVREL_EXPORT int Onc_RealTraceDat_Rd(int handle, unsigned char station, int, unsigned short start,
                                      unsigned short count, unsigned char* out) {
  if (count && !out) return 1;
  Request rq(handle, kCmdTrace, kSubTraceData);
  rq.Word(16, start);
  rq.Word(18, count);
  rq.Length(4);
  Reply reply = Exchange(handle, station, rq, 20);
  if (reply.result != 0) return kOncTraceReadFailed;
  reply.CopyOut(20, out, count);
  LogCall("Onc_RealTraceDat_Rd", 0, nullptr, 0, out, count);
  return 0;
}

// Four fixed bytes go at 16 and the count at 20. The data are taken from reply offset 17, not from
// after the request's fields.
TAVREL_EXPORT int Onc_RealTraceDat_Rd2(int handle, unsigned char station, unsigned short count, unsigned char* out) {
  if (count && !out) return 1;
  Request rq(handle, kCmdTrace, kSubTraceData);
  rq.Data(16, kTraceData2Bytes, 4);
  rq.Word(20, count);
  rq.Length(6);
  Reply reply = Exchange(handle, station, rq, 22);
  if (reply.result != 0) return kOncTraceReadFailed;
  reply.CopyOut(17, out, count);
  LogCall("Onc_RealTraceDat_Rd2", 0, nullptr, 0, out, count);
  return 0;
}

// Each block is 8 bytes, and a 2-byte word leads the reply data. For 3 blocks, asked is 26.
TAVREL_EXPORT int Onc_HisTraceDat_Rd(int handle, unsigned char station, unsigned char blocks, unsigned short start,
                                     unsigned short logLength, unsigned char* out, short* sampleCount) {
  if (blocks < 1 || blocks > kMaxHistoricalBlocks || !out) return 1;
  const uint16_t asked = static_cast<uint16_t>(blocks * 8 + 2);
  Request rq(handle, kCmdTrace, kSubHistoricalData);
  rq.Byte(16, kHistoricalSelector);
  rq.Byte(17, blocks);
  rq.Word(18, start);
  rq.Word(20, asked);
  rq.Length(6);
  Reply reply = Exchange(handle, station, rq, 22);
  if (reply.result != 0) return kOncTraceReadFailed;
  const int announced = reply.bytes[kLengthOffset];  // its low byte
  // Data start at offset 22, which is the length field plus 16, minus 6. An announcement below 8
  // leaves out and sampleCount untouched but still returns 0. With a length of 32, the copy is
  // min(26, asked) = 26 bytes, giving (26 - 2) / 8 = 3 samples.
  if (announced >= 8) {
    const size_t copied = reply.Available(22, std::min<size_t>(static_cast<size_t>(announced - 6), asked));
    reply.CopyOut(22, out, copied);
    if (sampleCount) *sampleCount = static_cast<short>(copied >= 2 ? (copied - 2) / 8 : 0);
  }
  // The logged length is the caller's logLength, whatever was copied.
  LogCall("Onc_HisTraceDat_Rd", 0, nullptr, 0, out, logLength);
  return 0;
}

// The four trace mode commands differ only in the sub-command byte passed to TraceControl.
TAVREL_EXPORT int Onc_Trace_Stop(int handle, unsigned char station, unsigned char* status) {
  return TraceControl("Onc_Trace_Stop", kSubTraceStop, handle, station, status);
}
TAVREL_EXPORT int Onc_Trace_Start(int handle, unsigned char station, unsigned char* status) {
  return TraceControl("Onc_Trace_Start", kSubTraceStart, handle, station, status);
}
TAVREL_EXPORT int Onc_RealTrace_On(int handle, unsigned char station, unsigned char* status) {
  return TraceControl("Onc_RealTrace_On", kSubRealTraceOn, handle, station, status);
}
TAVREL_EXPORT int Onc_HistTrace_On(int handle, unsigned char station, unsigned char* status) {
  return TraceControl("Onc_HistTrace_On", kSubHistTraceOn, handle, station, status);
}

// count is in 16-bit words, so out needs twice as many bytes. The copy is not gated on the result.
TAVREL_EXPORT int Onc_PhysicalAdrs_Rd(int handle, unsigned char station, uint32_t address, unsigned short count,
                                      unsigned char* out) {
  const size_t bytes = static_cast<size_t>(count) * 2;
  if (bytes && !out) return 1;
  Request rq(handle, kCmdMemoryRead, kSubMemory);
  rq.DWord(16, address);
  rq.Word(20, count);
  rq.Length(6);
  Reply reply = Exchange(handle, station, rq, 22);
  reply.CopyOut(22, out, bytes);
  LogCall("Onc_PhysicalAdrs_Rd", reply.result, nullptr, 0, out, bytes);
  return reply.result;
}

TAVREL_EXPORT int Onc_PhysicalAdrs_Wt(int handle, unsigned char station, uint32_t address, unsigned short count,
                                      const unsigned char* source) {
  const size_t bytes = static_cast<size_t>(count) * 2;
  const size_t total = 22 + bytes;
  // For example, count 100 gives 200 bytes and a 222-byte request, which must fit kBufferSize.
  if (total > kBufferSize || (bytes && !source)) return 1;
  Request rq(handle, kCmdMemoryWrite, kSubMemory);
  rq.DWord(16, address);
  rq.Word(20, count);
  rq.Data(22, source, bytes);
  rq.Length(6);  // the words are not counted
  Reply reply = Exchange(handle, station, rq, total);
  LogCall("Onc_PhysicalAdrs_Wt", reply.result, source, bytes, nullptr, 0);
  return reply.result;
}

// Read items are 4 bytes each.
TAVREL_EXPORT int Onc_Mon_Rd(int handle, unsigned char station, const unsigned char* items, short* status,
                             unsigned char* replyData) {
  return Monitor("Onc_Mon_Rd", kSubMonitorRead, kOncMaxMonitorReadItems, 4, handle, station, items, status,
                 replyData);
}

// Write items are 6 bytes each, but the reply room per item stays 4 bytes.
TAVREL_EXPORT int Onc_Mon_Wt(int handle, unsigned char station, const unsigned char* items, short* status,
                             unsigned char* replyData) {
  return Monitor("Onc_Mon_Wt", kSubMonitorWrite, kOncMaxMonitorWriteItems, 6, handle, station, items, status,
                 replyData);
}

// request[1] is the block count, and it plus request[2] may not pass kMaxTableEnd. output needs 2
// bytes plus kTableRecordSize per block.
TAVREL_EXPORT int Onc_FuncTable_Rd(int handle, unsigned char station, const unsigned char* request, short* status,
                                   unsigned char* output) {
  if (!request || !output) return 1;
  const int blocks = request[1];
  if (blocks > kOncMaxTableBlocks || blocks + request[2] > kMaxTableEnd) return 1;
  Request rq(handle, kCmdFunction, kSubFunctionTable);
  rq.Data(16, request, 6);
  rq.Length(6);
  Reply reply = Exchange(handle, station, rq, 22);
  if (reply.result == 0) {
    StoreShort(status, reply.Word(22));
    // The reply's length word sits at 20, the status at 22 and the records from 24. The records
    // copied are bounded by the announcement, by the blocks asked for and by what arrived. output
    // starts with their count as a little-endian word, then the whole records' bytes.
    const int announced = static_cast<int>(reply.Word(20)) - 2;
    const size_t n = announced > 0 ? reply.Available(24, std::min<size_t>(static_cast<size_t>(announced),
                                                                           blocks * kTableRecordSize))
                                   : 0;
    const uint16_t records = static_cast<uint16_t>(n / kTableRecordSize);
    output[0] = static_cast<uint8_t>(records);
    output[1] = static_cast<uint8_t>(records >> 8);
    reply.CopyOut(24, output + 2, n);
  }
  LogCall("Onc_FuncTable_Rd", reply.result, rq.bytes(), 22, reply.bytes + 16, 6);
  return reply.result;
}

}  // extern "C"
