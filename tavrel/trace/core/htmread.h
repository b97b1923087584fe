// Reading the trace a drive stored by itself after its trigger: the start
// with its checks, the trace lock and drive link held only while the drive
// is read, the trigger source, the blocking read on a worker, the
// evaluation of what arrived, the end of a read and the stop. Window-free:
// the historical view (trace/htmview.h) runs the worker, applies what the
// steps report to its controls and graph, and does every step but the
// blocking read on the window thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "trace/core/tracesetting.h"
#include "trace/core/tracesheetowner.h"
#include "trace/core/triggersource.h"
#include "tracvel.h"

namespace trace {

// What a start did.
enum class ReadStart {
  Refused,  // its text was shown; nothing is held on the drive
  Armed,    // write only: the drive holds the parameters, the link is closed
  Started,  // the drive's trace runs; the worker may read it
};

// What the worker hands back.
struct ReadOutcome {
  bool read = false;      // the whole trace arrived or a stop ended it
  int16_t errStatus = 0;  // getErrStatus after a failed read
};

// What the evaluation of a read found.
struct ReadEvaluation {
  bool evaluated = false;     // false: the link was closed by a stop, or nothing new arrived
  bool separationFailed = false;
  uint16_t trgFlags = 0;
  int16_t trgChannel = 0;
  int16_t trgPosition = 0;
  bool triggerFound = false;
  bool analogTrigger = false;  // trgChannel names an analog channel
};

// The request record and the link state of one historical window.
// The historical trace header as it is before any trace: no samples, no
// trigger. A read start and a window that drops its trace both begin here.
void ClearHistoricalHeader();

class CHtmRead {
 public:
  // owner: the window's signal tables; setting: its definitions.
  CHtmRead(TraceSheetOwner& owner, CTraceSetting& setting);
  ~CHtmRead();
  CHtmRead(const CHtmRead&) = delete;
  CHtmRead& operator=(const CHtmRead&) = delete;

  stMultiInvTraceCommand& Request() { return request_; }
  int16_t* TypesByConnection() { return typesByConnection_; }
  const std::string& ProgramFolder() const { return folder_; }
  // The text of the armed time, given to text 14394.
  void SetArmedTimeText(const std::string& text) { armedTime_ = text; }

  // The checks and the drive's start. prepareGraph runs where the graph is
  // cleared for the new trace (after the settings passed their checks).
  ReadStart Start(bool writeOnly, const std::function<void()>& prepareGraph);
  // The request the worker reads with (its data formats those Start stored).
  std::shared_ptr<stMultiInvTraceCommand> WorkerRequest();
  // The blocking read; worker thread, touches only the job and the library.
  static ReadOutcome ReadStoredTrace(const std::shared_ptr<stMultiInvTraceCommand>& request, int16_t span,
                                     bool digital);
  // Tells a failed read (texts 46042 or the code's text and 14148).
  static void TellReadFailure(int16_t errStatus);

  // The stop: the library's stop set (the worker's read ends at its next
  // block). The caller waits for the worker and then calls EndStop.
  void RequestStop();
  // After the worker ended: the drive's trace off, the link closed, idle.
  void EndStop();

  ReadEvaluation Evaluate();
  void StoreReadResult();
  // The end of every read; true when the trace is to be saved now.
  bool FinishRead(bool autoSave, const TriggerSignalLookup& triggerSignals = {});

  bool OpenDriveLink();
  void CloseDriveLink();
  bool LinkOpen() const { return linkOpen_; }
  int TraceStation();
  bool CheckDriveMaximums();

  // The inverter types of the stored signal formats, slot 0..3.
  int SignalOfSlot(int slot) const;

 private:
  uint32_t StartRefusal();
  void PlaceTriggerOfCutRead(ReadEvaluation& e, int32_t held) const;

  TraceSheetOwner& owner_;
  CTraceSetting& setting_;
  stMultiInvTraceCommand request_{};
  int16_t typesByConnection_[kConnectionSlots] = {};
  std::string folder_;
  std::string armedTime_;
  int32_t linkHandle_ = 0;
  bool linkOpen_ = false;
  int32_t lastSampleCount_ = 0;
  // What the drive was told of the trigger, for a read cut short.
  uint8_t sentTriggerKind_ = 0;  // the block's trigger source: 1 analog, 2 digital, 3 both
  int16_t sentTriggerChannel_ = 0;
  int32_t sentPreTrigger_ = 0;
};

}  // namespace trace
