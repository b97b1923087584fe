/*
 * Carries a real-time trace from its settings to a running worker and back. Start runs the checks
 * and fills missing signal codes. It builds the parameter block, opens the links and reads the
 * drive maxima. It then writes the trigger source and the request. For the buffer method, the
 * drives are then stopped, parameterised and started. StartWorker then tags and clears the areas
 * and calls the library. Stop asks the drives and the worker to end, waits, releases the links and
 * records the trace. The stop-when-full words are touched only under the area lock, since the
 * worker shares them.
 */
#include "trace/core/rtmtrace.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "parvio/errors.h"
#include "textformat.h"
#include "trace/core/livetrace.h"
#include "trace/core/traceids.h"
#include "trace/core/tracefile.h"
#include "trace/core/traceparamblock.h"
#include "trace/core/traceservices.h"
#include "trace/core/tracestate.h"
#include "trace/core/tracestore.h"
#include "tracvel/constants.h"

namespace trace {
namespace {

constexpr int kErrorTextChars = 400;
constexpr int kFirstLibraryCode = 100;
constexpr int kLastLibraryCode = 104;
constexpr int kTimeStampChars = 22;

// Clamped so a loop over the slot arrays stays within 0..kSlotCount-1 whatever counts are stored.
int UsedSlots(const stWaveSetting& s) { return std::clamp(s.nAnalogCh + s.nDigitalCh, 0, kSlotCount); }

void TagArea(char* tag) {
  // The whole tag is zeroed before the copy, so the bytes after the name are defined.
  std::memset(tag, 0, sizeof(stTraceArea::tag));
  std::strcpy(tag, kRealAreaTag);
}

std::string FormattedText(uint32_t id, const char* fallback, const char* spec, auto... args) {
  return platform::CheckedFormat(Services().Text(id), fallback, spec, args...);
}

}  // namespace

TriggerSource BuildRealTimeTriggerSource(const stWaveSetting& w, CTraceSetting& traceSetting,
                                         const TraceSheetOwner& tables, const stMultiInvTraceCommand& request) {
  const int slot = AnalogTriggerSlot(w);
  // Without an analog trigger slot, the source is built from no table.
  if (slot < 0) return BuildTriggerSource(w, nullptr, 0, 0);
  const stAnalogSignalDef* table = tables.AnalogTable(SlotTableType(w, slot));
  const int signal = traceSetting.GetSignalByListIndex(table, w.bySignalSel[slot], nullptr);
  TriggerSource src = BuildTriggerSource(w, table, kAnalogSignals, signal);
  // The drives get the level as it was typed, in their own steps, not the
  // rounded percent of the table's maximum (which for a speed is not the
  // drive's maximum speed).
  SetTriggerLevels(kModeRealTime, src, request, traceSetting, table, signal);
  return src;
}

uint32_t ChannelCountRefusal(const stWaveSetting& w) {
  // Both counts must be non-negative and at least one channel must be used. Analog must be within
  // kAnalogCount and the sum within kSlotCount, so 0 and 0 is refused.
  const bool ok = w.nAnalogCh + w.nDigitalCh > 0 && w.nAnalogCh >= 0 && w.nAnalogCh <= kAnalogCount &&
                  w.nDigitalCh >= 0 && w.nDigitalCh <= kSlotCount && w.nAnalogCh + w.nDigitalCh <= kSlotCount;
  return ok ? 0 : kTextChannelCounts;
}

int FirstSlotWithoutConnection(const stWaveSetting& w) {
  for (int s = 0; s < UsedSlots(w); ++s)
    if (w.nConnNo[s] < 1) return s;
  return -1;
}

void FillRequestChannels(stMultiInvTraceCommand& c, const stWaveSetting& w, const char* folder, stTraceParam* block) {
  c.nKind = kModeRealTime;
  c.pszFolder = folder;
  c.pParam = block;
  c.nAnalogCount = w.nAnalogCh;
  c.nDigitalCount = w.nDigitalCh;
  // Each request starts with bFull at 0, which FullAndStopping later reads.
  c.bFull = 0;
  // All slots are copied, used or not.
  for (int s = 0; s < kSlotCount; ++s) {
    c.nSlotKind[s] = w.nChKind[s];
    c.bySlotFncKind[s] = w.byFncKind[s];
    c.bySlotFncNo[s] = w.byFncNo[s];
    c.bySlotBitPos[s] = w.byBitPos[s];
  }
}

std::string TraceErrorText(int code) {
  // Example: code 102 maps to kTextTraceError0 + 2. Any other code, negative ones included, goes
  // to the link's error string.
  if (code >= kFirstLibraryCode && code <= kLastLibraryCode)
    return Services().Text(kTextTraceError0 + static_cast<uint32_t>(code - kFirstLibraryCode));
  // The buffer holds the 400 characters passed to the call plus the terminator.
  char text[kErrorTextChars + 1] = "";
  srvPrd_ErrString_Get_Trc(code, kErrorTextChars, text);
  return text;
}

// ------------------------------------------------------------- CRealTimeTrace

CRealTimeTrace::CRealTimeTrace(TraceSheetOwner& tables, CTraceSetting& traceSetting, stMultiInvTraceCommand& command,
                               TraceLinkHold& links)
    : tables_(tables), setting_(traceSetting), command_(command), links_(links) {}

uint32_t CRealTimeTrace::StartedStatusText(bool bufferMethod) const {
  // Any CheckTriggerSetting result except -1 shows the trigger wait; monitor polling always shows
  // tracing.
  return bufferMethod && CheckTriggerSetting(kModeRealTime) != -1 ? kTextStartWaitTrigger : kTextTracing;
}

bool CRealTimeTrace::CheckSettings(bool bufferMethod) {
  stWaveSetting& w = *GetWaveSetting(kModeRealTime);
  // A nonzero refusal is the id of the text to show.
  if (const uint32_t refusal = ChannelCountRefusal(w)) {
    Services().InfoId(refusal);
    return false;
  }
  if (bufferMethod) {
    // Connections are checked only for the buffer method. The prefix counts slots from 1, so slot
    // 0 reads "Ch 1 : ".
    if (const int slot = FirstSlotWithoutConnection(w); slot >= 0) {
      char prefix[32];
      std::snprintf(prefix, sizeof prefix, "Ch %d : ", slot + 1);
      Tell(kTextNoConnection, prefix + Services().Text(kTextNoConnection));
      return false;
    }
  }
  int failing = 0;
  if (setting_.CheckSignals(w, types_, &failing, true) < 0) {
    // failing is used as a slot index only when in range; otherwise connection 0 is named.
    const int conn = failing >= 0 && failing < kSlotCount ? w.nConnNo[failing] : 0;
    Tell(kTextDriveMaxRead, FormattedText(kTextDriveMaxRead, "Connection %d: the drive cannot be reached.", "d", conn));
    return false;
  }
  // A result of -2 refuses the start; monitor polling skips this check.
  if (bufferMethod && CheckTriggerSetting(kModeRealTime) == -2) {
    Services().InfoId(kTextTriggerMixed);
    return false;
  }
  return true;
}

bool CRealTimeTrace::OpenLink(bool bufferMethod) {
  stWaveSetting& w = *GetWaveSetting(kModeRealTime);
  // Links left open by an earlier start are released before new ones are opened.
  if (links_.LinksOpen()) links_.Release();
  // The counts first: closing the links after a failure walks the
  // request's entries by them.
  command_.nAnalogCount = w.nAnalogCh;
  command_.nDigitalCount = w.nDigitalCh;
  if (!links_.Open(w, true)) {
    // Only monitor polling shows a message for a failed open.
    if (!bufferMethod) Services().InfoId(kTextParamWriteFailed);
    return false;
  }
  if (setting_.ReadDriveMaximums(command_, w, true) != 0) {
    links_.Release();
    return false;
  }
  // Every analog slot, used or not, gets its data format from its table and selected signal.
  for (int slot = 0; slot < kAnalogCount; ++slot) {
    const stAnalogSignalDef* table = tables_.AnalogTable(SlotTableType(w, slot));
    const int signal = setting_.GetSignalByListIndex(table, w.bySignalSel[slot], nullptr);
    setting_.StoreChannelDataFormat(slot, table, signal, command_, w);
  }
  return true;
}

bool CRealTimeTrace::SendToDrives(bool writeOnly, const std::string& armedTime, StartOutcome* outcome) {
  // A stop precedes the parameter write and its result is not checked, so a failed stop never
  // blocks the write.
  command_.nCommand = tracvel::kCmdStop;
  MultiInvTraceCommand(&command_);
  command_.nCommand = tracvel::kCmdWriteParameters;
  if (!MultiInvTraceCommand(&command_)) {
    Services().InfoId(kTextParamWriteFailed);
    *outcome = StartOutcome::Refused;
    return false;
  }
  // Write-only ends after the parameters: the links are released, the outcome is Armed, and false
  // makes Start return without the worker.
  if (writeOnly) {
    links_.Release();
    Tell(kTextArmed, FormattedText(kTextArmed, "The automatic trace starts at %s.", "s", armedTime.c_str()));
    *outcome = StartOutcome::Armed;
    return false;
  }
  command_.nCommand = tracvel::kCmdStart;
  // A refused start leaves the links open.
  if (!MultiInvTraceCommand(&command_)) {
    Services().InfoId(kTextDriveStartFailed);
    *outcome = StartOutcome::DriveNotStarted;
    return false;
  }
  return true;
}

bool CRealTimeTrace::StartWorker(bool bufferMethod) {
  const stWaveSetting& w = *GetWaveSetting(kModeRealTime);
  stTraceArea* area = GetModeTraceArea(kModeRealTime);
  stDigitalArea* d1 = GetDigitalArea1(kModeRealTime);
  stDigitalArea* d2 = GetDigitalArea2(kModeRealTime);
  // The digital areas are cleared whole before their tags are written, since the clearing would
  // wipe them.
  TagArea(area->tag);
  *d1 = stDigitalArea{};
  *d2 = stDigitalArea{};
  TagArea(d1->tag);
  TagArea(d2->tag);
  const int channelKind = w.nAnalogCh + w.nDigitalCh == 0 ? 0 : 2;
  span_ = GetTraceSpanMs(kModeRealTime);
  // The digital areas are passed to the library only when digital channels are used.
  stDigitalArea* digital1 = w.nDigitalCh > 0 ? d1 : nullptr;
  stDigitalArea* digital2 = w.nDigitalCh > 0 ? d2 : nullptr;
  // The library starts the areas afresh: what the header said of the
  // earlier trace (a file's, or the last recording's) no longer holds, its
  // polling period neither: the drives are polled as fast as the settings
  // ask until the link says otherwise. Its channels show their "Nmax"
  // values with their drives' maxima.
  stTraceInfo& info = *GetTraceInfo(kModeRealTime);
  info.nSampleMs = 0;
  KeepDriveMaxima(info, command_);
  // Buffer method: TrgRealTimeTrace at kBufferPeriod. Monitor polling: TrgRealTimeTrace1 at the
  // sampling period.
  const int period = bufferMethod ? kBufferPeriod : GetSamplingMs(kModeRealTime);
  auto start = bufferMethod ? TrgRealTimeTrace : TrgRealTimeTrace1;
  info.nValid = 0;
  info.nSampleCount = 0;
  info.nTrgFound = 0;
  info.nTrgPos = 0;
  // A digital trigger names no channel: an earlier trace's would put the
  // saved trace's mark on an analog channel.
  info.nTrgAnCh = 0;
  // The state is running before the library call and goes back to idle if the call fails.
  nRealTraceState = kTraceRunning;
  if (start(&command_, -1, 0, area, digital1, digital2, nullptr, period, 0, 0, nullptr, 0, channelKind,
            static_cast<short>(span_)))
    return true;
  Services().Info(TraceErrorText(getErrStatus()));
  links_.Release();
  nRealTraceState = kTraceIdle;
  return false;
}

StartOutcome CRealTimeTrace::Start(bool bufferMethod, bool writeOnly, const std::string& armedTime) {
  // A missing program folder refuses before any check or link.
  if (folder_.empty()) {
    Services().InfoId(kTextNoFolder);
    return StartOutcome::Refused;
  }
  if (!CheckSettings(bufferMethod)) return StartOutcome::Refused;
  FillMissingSignalCodes(*GetWaveSetting(kModeRealTime), tables_);
  if (bufferMethod) BuildTraceParamBlock(kModeRealTime);
  if (!OpenLink(bufferMethod)) return StartOutcome::Refused;
  stWaveSetting& w = *GetWaveSetting(kModeRealTime);
  PrintAsUnsaved(kModeRealTime);
  if (bufferMethod) WriteTriggerSource(BuildRealTimeTriggerSource(w, setting_, tables_, command_));
  FillRequestChannels(command_, w, folder_.c_str(), GetTraceParamBlock(kModeRealTime));
  if (bufferMethod) {
    StartOutcome outcome = StartOutcome::Refused;
    // outcome is read only when SendToDrives returns false, and each of its false paths sets it.
    if (!SendToDrives(writeOnly, armedTime, &outcome)) return outcome;
  }
  if (!StartWorker(bufferMethod)) return StartOutcome::Refused;
  // The trace counts as unsaved only once the worker has started.
  bRealTraceUnsaved = 1;
  return StartOutcome::Started;
}

bool CRealTimeTrace::Stop(bool bufferMethod, int limitMs) {
  // The state stays stop-requested through the commands and the wait, and turns idle afterwards
  // even when the worker still runs.
  nRealTraceState = kTraceStopRequested;
  if (bufferMethod) {
    command_.nCommand = tracvel::kCmdStopControl;
    if (!MultiInvTraceCommand(&command_)) Services().InfoId(kTextStopFailed);
  }
  // Whatever the drives answered, the worker is asked to end, and the areas
  // are not handed on while it still writes them.
  SetStopWhenFull(false);
  setTraceStopFlg(1);
  const bool ended = WaitForWorker(kModeRealTime, limitMs);
  // A timed-out wait is reported, yet the links are still released and the trace recorded.
  if (!ended) Services().InfoId(kTextWorkerBusy);
  links_.Release();
  nRealTraceState = kTraceIdle;
  RecordTrace();
  return ended;
}

void CRealTimeTrace::CloseLink() { links_.Release(); }

void CRealTimeTrace::SetStopWhenFull(bool on) {
  // The lock keeps the worker from reading the word while it changes.
  AreaReadLock lock;
  command_.bStopWhenFull = on ? 1 : 0;
}

bool CRealTimeTrace::StoppingWhenFull() const {
  AreaReadLock lock;
  return command_.bStopWhenFull != 0;
}

bool CRealTimeTrace::FullAndStopping() const {
  AreaReadLock lock;
  return command_.bStopWhenFull != 0 && command_.bFull != 0;
}

bool CRealTimeTrace::TakePollingPeriod() {
  stTraceInfo& info = *GetTraceInfo(kModeRealTime);
  const int period = getPollingPeriod();
  // Only monitor polling (nRealMethod 0) takes the period, and only a positive one that differs.
  // Example: 40000 is stored as 32767.
  if (info.stWave.nRealMethod != 0 || period <= 0 || period == info.nSampleMs) return false;
  info.nSampleMs = static_cast<int16_t>(std::min(period, 32767));
  return true;
}

void CRealTimeTrace::RecordTrace() {
  stTraceInfo& info = *GetTraceInfo(kModeRealTime);
  // Whether the period changed does not matter here.
  TakePollingPeriod();
  // The digital lanes (and their count, the trace's) take the samples the
  // worker stored after the window's last separation.
  if (info.stWave.nDigitalCh > 0)
    TrgDigitalMemSeparation(GetModeTraceArea(kModeRealTime), kDigitalCarrier, GetDigitalArea1(kModeRealTime),
                            GetDigitalArea2(kModeRealTime));
  info.nValid = 1;
  info.nTraceKind = 1;
  info.nSampleCount = GetTraceSampleCount(kModeRealTime);
  const std::time_t now = std::time(nullptr);
  char stamp[64] = "";
  std::tm local{};
  localtime_r(&now, &local);
  std::string format = Services().Text(kTextRealTimeStamp);
  // An empty text falls back to kAutoTimeFormat.
  if (format.empty()) format = kAutoTimeFormat;
  std::strftime(stamp, sizeof stamp, format.c_str(), &local);
  // The stamp is cut at 22 characters, whatever the format produced.
  stamp[kTimeStampChars] = '\0';
  setWaveInfForPrintTimeStamp(kModeRealTime, stamp);
  char span[24];
  char sampling[24];
  std::snprintf(span, sizeof span, "%d[ms]", GetTraceSpanMs(kModeRealTime));
  std::snprintf(sampling, sizeof sampling, "%d[ms]", GetSamplingMs(kModeRealTime));
  // The print record takes 16 bytes from the conditions and 16 from the
  // channel functions on (functions and filters).
  int conditions[4];
  int functions[4];
  const char* wave = reinterpret_cast<const char*>(&info.stWave);
  // Each copy takes 16 raw bytes from the field's offset, whatever the field's own type.
  std::memcpy(conditions, wave + offsetof(stWaveSetting, nTrgCond), sizeof conditions);
  std::memcpy(functions, wave + offsetof(stWaveSetting, nChFunc), sizeof functions);
  setWaveInfForPrintGraph(kModeRealTime, span, sampling, conditions, functions);
}

}  // namespace trace
