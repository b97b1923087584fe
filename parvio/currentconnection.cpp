/*
 * Reports the drive connections kept in the connected-set data, each call reading it afresh:
 * srvPrd_Amp_Rd gives the current connection number, srvPrd_AmpData_Rd one connection's record by
 * 1-based index (optionally polling the drive's state first), and srvPrd_TargetAmpKyoku_Rd chains
 * them into the current connection's station number.
 */
#include "parvio/currentconnection.h"

#include <cstring>

#include "onlineconstants.h"
#include "parvio/connectedset.h"

using namespace parvio;

extern "C" int srvPrd_Amp_Rd(short* connectionNo) {
  CConnectedSetData data;
  if (data.readData() != 0) return kStatusFileOpen;
  if (connectionNo) *connectionNo = static_cast<short>(data.getConnectionNo());
  return kStatusOk;
}

extern "C" int srvPrd_AmpData_Rd(int index, int poll, int* count, int* stationNo, char* name, int* state) {
  CConnectedSetData data;
  if (data.readData() != 0) return kStatusFileOpen;
  // Checked after the read, so an unreadable file reports kStatusFileOpen even for a bad index.
  if (index < 1 || index > kConnectionCount) return kStatusOutOfRange;
  if (poll == 1) data.readStateFromAmp();
  stConnectedSet record{};
  data.getInformation(index, &record);
  if (count) *count = data.getConnectionNum();
  if (stationNo) *stationNo = record.stationNo;
  if (name) {
    std::memcpy(name, record.name, sizeof record.name);
    name[kConnectionNameChars] = '\0';
  }
  if (state) *state = record.nState;
  return kStatusOk;
}

extern "C" int srvPrd_TargetAmpKyoku_Rd(int* stationNo) {
  short current = 0;
  int result = srvPrd_Amp_Rd(&current);
  if (result != 0) return result;
  // No polling; a current number outside 1 to kConnectionCount returns kStatusOutOfRange.
  return srvPrd_AmpData_Rd(current, 0, nullptr, stationNo, nullptr, nullptr);
}
