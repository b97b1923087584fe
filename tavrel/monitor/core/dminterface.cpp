/*
 * Puts every drive call of one object through a gate. The calls can be replaced, and the Parvio
 * services are the default. Gated waits under the mutex for an open gate and an idle object, marks
 * the object busy, makes the call with the lock released, records the 16-bit result and clears
 * busy. Writes skip only the gate test. Every change to the flags happens under the one mutex and
 * wakes all waiters.
 */
#include "monitor/core/dminterface.h"

#include "parvio/connectedset.h"
#include "parvio/singleaccess.h"

namespace monitor {
namespace {

class ParvioAccess : public DriveAccess {
 public:
  int ReadOne(int16_t station, BYTE code, BYTE group, int16_t* value, int16_t* status) override {
    return srvPrd_Para_OneFuncComRd(station, code, group, value, status);
  }
  int ReadMany(int16_t station, BYTE firstCode, BYTE group, BYTE count, int16_t* values, int16_t* status) override {
    return srvPrd_Para_FuncComRd(station, firstCode, group, count, values, status);
  }
  int ReadMonitor(int16_t station, int count, const BYTE* codes, const BYTE* groups, int* replyCount,
                  int16_t* status, int16_t* values, int16_t* statuses) override {
    return srvPrd_Para_MonFuncComRd(station, count, codes, groups, replyCount, status, values, statuses);
  }
  int WriteOne(int16_t station, const stParaEntry* entry, int16_t* status) override {
    return srvPrd_Para_OneFuncComWt(station, entry, status);
  }
  int ModelText(int16_t station, char* modelText) override { return srvPrd_Para_InverterType(station, modelText); }
};

}  // namespace

DriveAccess& ParvioDriveAccess() {
  static ParvioAccess access;
  return access;
}

}  // namespace monitor

namespace {
// Results are the low 16 bits of the Parvio call, sign kept.
int Status16(int result) { return static_cast<int16_t>(result); }
}  // namespace

CDMInterface::CDMInterface(monitor::DriveAccess* access)
    : m_access(access ? *access : monitor::ParvioDriveAccess()) {}

CDMInterface::~CDMInterface() = default;

void CDMInterface::Lock(BOOL close) {
  std::unique_lock<std::mutex> lock(m_mutex);
  if (close) {
    m_gateOpen = false;
    // Closing waits only for busy to clear. A read already waiting in Gated cannot start
    // afterwards, because it also needs the gate open.
    m_changed.wait(lock, [this] { return !m_busy; });
  } else {
    m_gateOpen = true;
    m_changed.notify_all();
  }
}

int CDMInterface::CancelAndWait() {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_gateOpen = true;
  m_changed.notify_all();
  // The gate is opened first so that waiting reads may go. The wait returns once no call is in
  // flight, though a woken read may start right after.
  m_changed.wait(lock, [this] { return !m_busy; });
  return 0;
}

bool CDMInterface::IsBusy() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_busy;
}

bool CDMInterface::IsGateOpen() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_gateOpen;
}

void CDMInterface::EndCall() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_busy = false;
  m_changed.notify_all();
}

template <typename Call>
int CDMInterface::Gated(Call call) {
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_gateOpen && !m_busy; });
    m_busy = true;
  }
  // The call runs outside the mutex, so IsBusy and IsGateOpen can answer while it lasts. Its
  // result is cut to 16 bits with the sign kept, so 0x1FFFF becomes -1.
  int result = Status16(call());
  // m_lastRead is atomic so that LastReadResult can read it without the mutex. Only gated calls
  // set it.
  m_lastRead = result;
  EndCall();
  return result;
}

int CDMInterface::ReadOneFuncCode(short station, BYTE code, BYTE group, short* value, short* status) {
  return Gated([&] { return m_access.ReadOne(station, code, group, value, status); });
}

int CDMInterface::ReadFuncCodes(short station, BYTE firstCode, BYTE group, BYTE count, void* buffer, short* status) {
  return Gated(
      [&] { return m_access.ReadMany(station, firstCode, group, count, static_cast<int16_t*>(buffer), status); });
}

int CDMInterface::ReadMonFuncCodes(short station, int count, const BYTE* codes, const BYTE* groups, int* replyCount,
                                   short* status, short* values, short* statuses) {
  return Gated(
      [&] { return m_access.ReadMonitor(station, count, codes, groups, replyCount, status, values, statuses); });
}

int CDMInterface::ReadInverterType(short station, char* modelText) {
  return Gated([&] { return m_access.ModelText(station, modelText); });
}

int CDMInterface::WriteOneFuncCode(short station, stParaEntry* entry, short* status) {
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    // There is no gate test here: the writer closed the gate itself with Lock(TRUE), and waiting
    // for it to open would block that same caller.
    m_changed.wait(lock, [this] { return !m_busy; });
    m_busy = true;
  }
  int result = Status16(m_access.WriteOne(station, entry, status));
  EndCall();
  return result;
}

int CDMInterface::GetCurrentStationInfo(short* station) {
  CConnectedSetData connections;
  stConnectedSet record{};
  // Any nonzero result, from reading the file or from finding the current connection, returns -1
  // and leaves station unchanged.
  if (connections.readData() != 0 || connections.getInformation(connections.getConnectionNo(), &record) != 0)
    return -1;
  *station = static_cast<short>(record.stationNo & 0xFFFF);
  return 0;
}
