/*
 * Reads and writes function codes of a drive station through the online library: one code, a run
 * of codes, or several monitored codes in a single request. Each exported call checks its
 * arguments, opens a TransferLink for the station unless it is given a handle, sends one Onc_
 * request and unpacks the reply, whose first word is a status and whose following words are the
 * values. Values to write are turned into raw words with the scale their format needs.
 */
#include "parvio/singleaccess.h"

#include <vector>

#include "conversion.h"
#include "drivelink.h"
#include "onlineconstants.h"
#include "parvio/attributes.h"
#include "parvio/models.h"

namespace parvio {
namespace {

// The number of codes each item or single access covers.
constexpr unsigned char kOneCode = 1;

// Values of u98 and F03 that give the coarse step of the formats scaled by
// them.
constexpr double kCoarseStep = 0.1;
constexpr double kU98CoarseHint = 14;    // any u98 above 13
constexpr double kF03CoarseHint = 7201;  // any F03 above 7200

int16_t WordAt(const unsigned char* p) { return static_cast<int16_t>(Word(p)); }

unsigned char StationByte(int16_t station) { return static_cast<unsigned char>(station); }

// The raw word of an entry's value. A set's entries of the formats whose
// step follows u98 or F03 carry that step, which tells the coarse from the
// fine scale.
WORD RawOfEntry(const stParaEntry& entry) {
  int format = entry.attribute & 0xFF;
  double step = entry.resolution;
  // A step above half of 0.1 counts as coarse, so 0.1 and 1 are coarse and 0.01 is fine; the hints
  // then make EntryRaw pick the coarse scale.
  bool coarse = step > kCoarseStep * 0.5;
  double u98 = (format == kFormatCapacityU98 && coarse) ? kU98CoarseHint : 0.0;
  double f03 = (format == kFormatFrequencyF03 && coarse) ? kF03CoarseHint : 0.0;
  return EntryRaw(entry, entry.value, f03, u98, entry.cancelFlags);
}

int MonitorRead(int handle, int16_t station, int n, const unsigned char* codes, const unsigned char* groups,
                int* count, int16_t* status, int16_t* values, int16_t* statuses) {
  // The request is an item count byte, a zero byte, then four bytes per item, so two items make 10
  // bytes.
  std::vector<unsigned char> items = {static_cast<unsigned char>(n), 0};
  for (int i = 0; i < n; ++i) items.insert(items.end(), {kCodeAccess, kOneCode, codes[i], groups[i]});
  // The reply holds a count word, then a status word and a value word per item, plus two bytes, so
  // two items make 12 bytes.
  std::vector<unsigned char> reply(2 + 4 * static_cast<size_t>(n) + 2, 0);
  short replyStatus = 0;
  int result = Onc_Mon_Rd(handle, StationByte(station), items.data(), &replyStatus, reply.data());
  // On failure no output is written.
  if (result != 0) return result;
  if (count) *count = static_cast<uint16_t>(WordAt(reply.data()));
  if (status) *status = replyStatus;
  for (int i = 0; i < n; ++i) {
    if (statuses) statuses[i] = WordAt(&reply[2 + 4 * i]);
    if (values) values[i] = WordAt(&reply[4 + 4 * i]);
  }
  return result;
}

}  // namespace
}  // namespace parvio

using namespace parvio;

extern "C" int srvPrd_Onc_STR_ERR_Chk(const unsigned char* replyData) {
  if (!replyData) return 0;
  // The high nibble of the second byte picks the error: 1 to 9 give -71 to -79, so 0x30 gives -73;
  // anything else, or no data, gives 0.
  int n = replyData[1] >> 4;
  return (n >= 1 && n <= 9) ? -(70 + n) : 0;
}

extern "C" int srvPrd_Para_OneFuncComRd(int16_t station, unsigned char code, unsigned char group, int16_t* value,
                                        int16_t* status) {
  unsigned char reply[4] = {};
  int result;
  {
    TransferLink link(station);
    if (!link.open()) return kStatusLinkOpen;
    result = Onc_Primitive_Acs(link.handle(), StationByte(station), kCommandCodes, kSubRead, kCodeAccess, kOneCode,
                               code, group, 0, nullptr, 0, nullptr, sizeof reply, reply);
  }
  if (status) *status = WordAt(reply);
  if (value) *value = WordAt(reply + 2);
  return RequestStatus(result, reply);
}

extern "C" int srvPrd_Para_OneFuncComWt(int16_t station, const stParaEntry* entry, int16_t* status) {
  if (!entry) return kStatusBadArgument;
  TransferLink link(station);
  if (!link.open()) return kStatusLinkOpen;
  WORD raw = RawOfEntry(*entry);
  // The raw word goes low byte first.
  unsigned char word[2] = {static_cast<unsigned char>(raw), static_cast<unsigned char>(raw >> 8)};
  unsigned char reply[2] = {};
  int result = Onc_Primitive_Acs(link.handle(), StationByte(station), kCommandCodes, kSubWrite, kCodeAccess,
                                 kOneCode, static_cast<unsigned char>(entry->codeNo),
                                 static_cast<unsigned char>(entry->groupNo), 0, nullptr, sizeof word, word,
                                 sizeof reply, reply);
  if (status) *status = WordAt(reply);
  return result;
}

extern "C" int srvPrd_Para_FuncComRd(int16_t station, unsigned char code, unsigned char group, unsigned char count,
                                     int16_t* values, int16_t* status) {
  TransferLink link(station);
  if (!link.open()) return kStatusLinkOpen;
  // The reply is one status word plus a word per code; count 0 still asks for the 2-byte status,
  // and 255 codes need 512 bytes, which fits the unsigned short size.
  std::vector<unsigned char> reply(2 * static_cast<size_t>(count) + 2, 0);
  int result = Onc_Primitive_Acs(link.handle(), StationByte(station), kCommandCodes, kSubRead, kCodeAccess, count,
                                 code, group, 0, nullptr, 0, nullptr, static_cast<unsigned short>(reply.size()),
                                 reply.data());
  if (status) *status = WordAt(reply.data());
  for (int i = 0; values && i < count; ++i) values[i] = WordAt(&reply[2 + 2 * i]);
  return result;
}

extern "C" int srvPrd_Para_InverterType(int16_t station, char* modelText) {
  if (!modelText) return kStatusBadArgument;
  // The outer link keeps the channel open for the monitor read's own link.
  TransferLink link(station);
  if (!link.open()) return kStatusLinkOpen;
  const unsigned char codes[] = {kCodeM23, kCodeU98, kCodeK69};
  const unsigned char groups[] = {kGroupM, kGroupU, kGroupK};
  int16_t values[3] = {};
  // The model text is only written when the read succeeds; either way the call returns kStatusOk.
  if (srvPrd_Para_MonFuncComRd(station, 3, codes, groups, nullptr, nullptr, values, nullptr) == 0) {
    srvPrd_Para_CreateInvModel(modelText, static_cast<uint16_t>(values[0]), static_cast<uint16_t>(values[1]),
                               static_cast<uint16_t>(values[2]));
  }
  return kStatusOk;
}

extern "C" int srvPrd_Para_MonFuncComRd(int16_t station, int n, const unsigned char* codes,
                                        const unsigned char* groups, int* count, int16_t* status, int16_t* values,
                                        int16_t* statuses) {
  // n must lie from 0 to kMonitorItemsMax, and codes and groups may be null only when n is 0.
  if (n > kMonitorItemsMax || n < 0 || (n > 0 && (!codes || !groups))) return kStatusBadArgument;
  TransferLink link(station);
  if (!link.open()) return kStatusLinkOpen;
  return MonitorRead(link.handle(), station, n, codes, groups, count, status, values, statuses);
}

extern "C" int srvPrd_Para_MonFuncComRd1(int handle, int16_t station, int n, const unsigned char* codes,
                                         const unsigned char* groups, int* count, int16_t* status, int16_t* values,
                                         int16_t* statuses) {
  if (n > kMonitorItemsMax || n < 0 || (n > 0 && (!codes || !groups))) return kStatusBadArgument;
  // The caller's open handle is used, so no link is opened here.
  return MonitorRead(handle, station, n, codes, groups, count, status, values, statuses);
}
