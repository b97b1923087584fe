// Serialised drive access of the monitor windows. A window's worker reads
// the drive while the window thread may write to the same drive (an alarm
// reset, a trial-run command); CDMInterface puts those calls in order
// behind a gate that a writer closes.
//
// The gate and the busy flag live under one mutex and change together,
// with one condition variable for every wait:
// - a read waits until the gate is open and no other call of this object
//   is in flight, then marks itself busy;
// - Lock(TRUE) closes the gate and waits until the call in flight ended;
//   no read starts again until Lock(FALSE) or CancelAndWait opens it;
// - a write (under Lock(TRUE)) waits only for a call in flight, never for
//   the gate its own caller closed.
// So one object never has two requests in flight to its drive.
//
// Monitor data classes derive from it (alarm, I/O, system and meter data,
// and through the I/O data the trial-run data); the multi-monitor owns a
// bare one.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "parvio/paraset.h"
#include "wintypes.h"

namespace monitor {

// The drive calls the gate guards: the single-code and monitor services of
// Parvio. Tests put a recording or slow drive in their place.
class DriveAccess {
 public:
  virtual ~DriveAccess() = default;
  virtual int ReadOne(int16_t station, BYTE code, BYTE group, int16_t* value, int16_t* status) = 0;
  virtual int ReadMany(int16_t station, BYTE firstCode, BYTE group, BYTE count, int16_t* values,
                       int16_t* status) = 0;
  virtual int ReadMonitor(int16_t station, int count, const BYTE* codes, const BYTE* groups, int* replyCount,
                          int16_t* status, int16_t* values, int16_t* statuses) = 0;
  virtual int WriteOne(int16_t station, const stParaEntry* entry, int16_t* status) = 0;
  virtual int ModelText(int16_t station, char* modelText) = 0;
};

// The Parvio services themselves.
DriveAccess& ParvioDriveAccess();

}  // namespace monitor

class CDMInterface {
 public:
  // access: the drive calls to guard; null for Parvio's.
  explicit CDMInterface(monitor::DriveAccess* access = nullptr);
  virtual ~CDMInterface();
  CDMInterface(const CDMInterface&) = delete;
  CDMInterface& operator=(const CDMInterface&) = delete;

  // TRUE closes the gate and returns once the call in flight has ended;
  // FALSE opens it.
  void Lock(BOOL close);
  // Opens the gate and waits until the call in flight has ended. 0.
  int CancelAndWait();

  // Gated reads; each returns the 16-bit status of the Parvio call.
  int ReadOneFuncCode(short station, BYTE code, BYTE group, short* value, short* status);
  int ReadFuncCodes(short station, BYTE firstCode, BYTE group, BYTE count, void* buffer, short* status);
  int ReadMonFuncCodes(short station, int count, const BYTE* codes, const BYTE* groups, int* replyCount,
                       short* status, short* values, short* statuses);
  // The drive's model text (read under the gate like the others).
  int ReadInverterType(short station, char* modelText);
  // Not gated: the caller holds Lock(TRUE) around it.
  int WriteOneFuncCode(short station, stParaEntry* entry, short* status);

  // The station number of the connection file's current connection; 0, or
  // -1 (station untouched) when the file cannot be read.
  static int GetCurrentStationInfo(short* station);

  bool IsBusy() const;
  bool IsGateOpen() const;
  // The result of the last gated read, to tell a drive that answered with
  // an error from a link that brought nothing back.
  int LastReadResult() const { return m_lastRead.load(); }

 private:
  template <typename Call>
  int Gated(Call call);
  void EndCall();

  monitor::DriveAccess& m_access;
  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_gateOpen = true;
  bool m_busy = false;
  std::atomic<int> m_lastRead{0};
};

// The gate stays closed for a write (and any question before it) and opens
// again on every way out.
class CDMGateClosed {
 public:
  explicit CDMGateClosed(CDMInterface& gate) : m_gate(gate) { m_gate.Lock(TRUE); }
  ~CDMGateClosed() { m_gate.Lock(FALSE); }
  CDMGateClosed(const CDMGateClosed&) = delete;
  CDMGateClosed& operator=(const CDMGateClosed&) = delete;

 private:
  CDMInterface& m_gate;
};
