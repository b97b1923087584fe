// The drive side of a real-time trace, without a window: the checks before
// a start, the trigger source, the request record, the link, the commands
// to the drives and the library's acquisition start, the stop, and what a
// stopped trace records. The real-time window owns one and maps its
// outcomes to buttons, status texts and the graph. Every message goes
// through the trace services; every failure closes the links it opened.
#pragma once

#include <cstdint>
#include <string>

#include "trace/core/tracesetting.h"
#include "trace/core/tracesheetowner.h"
#include "trace/core/triggersource.h"
#include "tracvel.h"

namespace trace {

// The trigger source of the real-time settings (the trigger slot's table
// looked up), its search level for the request's conversion of the trigger
// channel; stores the trigger level in the drives' steps in the real-time
// parameter block.
TriggerSource BuildRealTimeTriggerSource(const stWaveSetting& setting, CTraceSetting& traceSetting,
                                         const TraceSheetOwner& tables, const stMultiInvTraceCommand& request);

// 0, or text 14920 when the channel counts cannot be traced.
uint32_t ChannelCountRefusal(const stWaveSetting& setting);
// The first used slot without a connection, or -1.
int FirstSlotWithoutConnection(const stWaveSetting& setting);
// The request's kind, folder, block, counts and slot copies.
void FillRequestChannels(stMultiInvTraceCommand& command, const stWaveSetting& setting, const char* folder,
                         stTraceParam* block);
// The text of a trace error code: the drive link's text below 100, texts
// 46028..46032 for the library's codes 100..104; other codes the link's text.
std::string TraceErrorText(int code);

enum class StartOutcome {
  Refused,          // a check or the link failed; the message was shown
  Armed,            // write-only: the drives have their parameters (text 14394 shown)
  DriveNotStarted,  // the drives refused the start (text 14145); the link stays open
  Started,          // the worker runs
};

class CRealTimeTrace {
 public:
  // tables: the window's signal tables; links: the window document's hold
  // on the request's links.
  CRealTimeTrace(TraceSheetOwner& tables, CTraceSetting& traceSetting, stMultiInvTraceCommand& command,
                 TraceLinkHold& links);

  void SetProgramFolder(const std::string& folder) { folder_ = folder; }
  int16_t* InverterTypes() { return types_; }

  // Steps after the window's own preparations: checks, parameter block,
  // link, drive maxima, commands and the worker. bufferMethod: the drives'
  // trace buffer (else monitor polling); writeOnly arms an automatic trace.
  StartOutcome Start(bool bufferMethod, bool writeOnly, const std::string& armedTime = {});
  // The library side of a stop: the stop to the drives or the worker, the
  // wait for the worker (at most limitMs; false when it still runs), the
  // link closed, the trace marked recorded (RecordTrace) and its print
  // information.
  bool Stop(bool bufferMethod, int limitMs);
  // Marks what the area holds as the recorded trace, with its true count
  // and its print information: after a stop, and after a trace that an error ended, whose
  // samples up to the failure are kept to be saved.
  void RecordTrace();
  // Closes the link after the poll ended a trace.
  void CloseLink();
  // A polled trace's samples lie the period apart that the library polls
  // the drives at, which it chooses for the link after its first pass: the
  // trace information takes it (nSampleMs), before the samples are shown.
  // True when that changed the trace's period.
  bool TakePollingPeriod();
  bool LinkOpen() const { return links_.LinksOpen(); }
  // The status text of a started trace: waiting for the trigger or tracing.
  uint32_t StartedStatusText(bool bufferMethod) const;
  int SpanMs() const { return span_; }
  // The request's stop-when-full words, which the worker reads and sets
  // under the library's area lock while it runs.
  void SetStopWhenFull(bool on);
  bool StoppingWhenFull() const;
  bool FullAndStopping() const;

 private:
  bool CheckSettings(bool bufferMethod);
  bool OpenLink(bool bufferMethod);
  bool SendToDrives(bool writeOnly, const std::string& armedTime, StartOutcome* outcome);
  bool StartWorker(bool bufferMethod);

  TraceSheetOwner& tables_;
  CTraceSetting& setting_;
  stMultiInvTraceCommand& command_;
  TraceLinkHold& links_;
  std::string folder_;
  int16_t types_[kConnectionSlots] = {};
  int span_ = 0;
};

}  // namespace trace
