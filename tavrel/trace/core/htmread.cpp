/*
 * Runs a read of the trace a drive stored after its trigger. Start checks the settings, reads the
 * drive maxima, stores the data formats, sends the trigger source and parameter block, and then
 * either closes the link (write only) or switches the drive's trace on and resets the historical
 * header and areas. The worker reads with a copy from WorkerRequest through the static
 * ReadStoredTrace. The window thread then calls Evaluate, StoreReadResult and FinishRead, or
 * RequestStop and then EndStop. OpenDriveLink takes the trace lock and the link together and
 * CloseDriveLink releases both; linkOpen_ tracks them and the destructor releases a pair still
 * held.
 */
#include "trace/core/htmread.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>

#include "parvio/errors.h"
#include "paths.h"
#include "textformat.h"
#include "trace/core/traceids.h"
#include "trace/core/tracefile.h"
#include "trace/core/traceparamblock.h"
#include "trace/core/traceservices.h"
#include "trace/core/tracestate.h"
#include "trace/core/tracestore.h"

namespace trace {

namespace {

// Characters the library may write; the buffer adds one for the terminator.
constexpr int kErrorTextChars = 400;
constexpr int kTraceOn = 1;
constexpr int kTraceOff = 0;

void TellStatus(int status) {
  char text[kErrorTextChars + 1] = "";
  srvPrd_ErrString_Get_Trc(status, kErrorTextChars, text);
  Services().Info(text);
}

void TellFormatted(uint32_t id, const char* fallback, const char* spec, const std::string& arg) {
  Tell(id, platform::CheckedFormat(Services().Text(id), fallback, spec, arg.c_str()));
}

void TellNumber(uint32_t id, int number) {
  Tell(id, platform::CheckedFormat(Services().Text(id), "%d", "d", number));
}

// Slots of the trace: a digital area's tag and nothing else.
void ClearDigitalArea(stDigitalArea* area) {
  // The whole area is zeroed so no count or data of an earlier trace survives; only the tag is
  // then set.
  std::memset(area, 0, sizeof *area);
  std::snprintf(area->tag, sizeof area->tag, "S1");
}

std::string NowText(const std::string& format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64] = "";
  // An empty format, or one whose result is empty or does not fit in 63 characters, falls back to
  // kAutoTimeFormat.
  if (format.empty() || std::strftime(text, sizeof text, format.c_str(), &local) == 0)
    std::strftime(text, sizeof text, kAutoTimeFormat, &local);
  return text;
}

}  // namespace

// ---------------------------------------------------------------- trigger source

// ---------------------------------------------------------------- the read

CHtmRead::CHtmRead(TraceSheetOwner& owner, CTraceSetting& setting) : owner_(owner), setting_(setting) {
  // Read here and again in Start, which refuses when it is empty.
  folder_ = platform::ProgramFolder();
}

CHtmRead::~CHtmRead() {
  if (linkOpen_) CloseDriveLink();
}

// Clears only validity, sample count and the trigger fields; every other header field keeps its
// value.
void ClearHistoricalHeader() {
  stTraceInfo& info = *GetTraceInfo(kModeHistorical);
  info.nValid = 0;
  info.nSampleCount = 0;
  info.nTrgFound = 0;
  info.nTrgPos = 0;
  info.nTrgAnCh = 0;
}

// Slots outside 0..kSlotCount-1 give 0; a negative inverter type uses table 0.
int CHtmRead::SignalOfSlot(int slot) const {
  const stWaveSetting& s = *GetWaveSetting(kModeHistorical);
  if (slot < 0 || slot >= kSlotCount) return 0;
  return setting_.GetSignalByListIndex(owner_.AnalogTable(std::max<int>(s.nInvType[slot], 0)), s.bySignalSel[slot],
                                       nullptr);
}

// Every call also resets the request's current index to 0 before returning the first station.
int CHtmRead::TraceStation() {
  request_.nCurrent = 0;
  return request_.nStationNo[0];
}

// The lock is taken before the link opens; a failed open releases the lock, so a false return
// holds neither. Both failure paths show the library's status text.
bool CHtmRead::OpenDriveLink() {
  int owner = 0;
  short status = TrgTraceLock(&owner);
  if (status == 0) {
    int handle = 0;
    status = TrgNetOpen(static_cast<short>(TraceStation()), &handle);
    if (status == 0) {
      linkHandle_ = handle;
      request_.hLink[0] = handle;
      linkOpen_ = true;
      return true;
    }
    TrgTraceUnlock();
  }
  TellStatus(status);
  return false;
}

void CHtmRead::CloseDriveLink() {
  // Closes the handle in the request; OpenDriveLink stores the same handle there and in
  // linkHandle_.
  TrgNetClose(request_.hLink[0]);
  TrgTraceUnlock();
  linkOpen_ = false;
}

bool CHtmRead::CheckDriveMaximums() {
  const stWaveSetting& s = *GetWaveSetting(kModeHistorical);
  // When the trace link cannot be opened, the check passes without reading any maxima.
  if (!setting_.OpenTraceLink(request_, s, false)) return true;
  const int read = setting_.ReadDriveMaximums(request_, s, false);
  setting_.CloseTraceLink(request_, true);
  // One drive records every channel of the trace: each converts with its
  // maximum (the trigger level's channel, the file's channels).
  for (int k = 1; k < kAnalogCount; ++k) request_.dDriveMax[k] = request_.dDriveMax[0];
  return read == 0;
}

// Steps that refuse before anything is sent: the text id, 0 to go on.
uint32_t CHtmRead::StartRefusal() {
  stWaveSetting& s = *GetWaveSetting(kModeHistorical);
  // Refused when there are no channels at all or either count is negative or over its limit, e.g.
  // 0 analog and 0 digital.
  if (s.nAnalogCh + s.nDigitalCh <= 0 || s.nAnalogCh < 0 || s.nAnalogCh > kAnalogCount || s.nDigitalCh < 0 ||
      s.nDigitalCh > kSlotCount)
    return kTextChannelCounts;
  return 0;
}

// Every refusal after OpenDriveLink closes the link again, so Refused never leaves the lock or
// link held.
ReadStart CHtmRead::Start(bool writeOnly, const std::function<void()>& prepareGraph) {
  folder_ = platform::ProgramFolder();
  if (folder_.empty()) {
    Services().InfoId(kTextNoFolder);
    return ReadStart::Refused;
  }
  if (const uint32_t refusal = StartRefusal()) {
    Services().InfoId(refusal);
    return ReadStart::Refused;
  }
  stWaveSetting& s = *GetWaveSetting(kModeHistorical);
  int failing = 0;
  if (setting_.CheckSignals(s, typesByConnection_, &failing, false) < 0) {
    // The failing slot is clamped before it indexes the connection numbers.
    TellNumber(kTextDriveMaxRead, s.nConnNo[std::clamp(failing, 0, kSlotCount - 1)]);
    return ReadStart::Refused;
  }
  // CheckTriggerSetting gives -2 for a mixed trigger and -1 for none; any other value goes on.
  switch (CheckTriggerSetting(kModeHistorical)) {
    case -2: Services().InfoId(kTextTriggerMixed); return ReadStart::Refused;
    case -1: Services().InfoId(kTextHtmNoTrigger); return ReadStart::Refused;
    default: break;
  }
  FillMissingSignalCodes(s, owner_);
  BuildTraceParamBlock(kModeHistorical);
  lastSampleCount_ = 0;
  // prepareGraph runs only after the settings passed; a link left open by an earlier read is
  // closed before the maxima are read.
  if (prepareGraph) prepareGraph();
  if (linkOpen_) CloseDriveLink();
  request_.nAnalogCount = s.nAnalogCh;
  request_.nDigitalCount = s.nDigitalCh;
  if (!CheckDriveMaximums()) return ReadStart::Refused;
  // The formats of the signals the settings now name: the trigger level is
  // put into the drive's steps by them, and the read converts by them.
  for (int slot = 0; slot < kAnalogCount; ++slot)
    setting_.StoreChannelDataFormat(slot, owner_.AnalogTable(std::max<int>(s.nInvType[slot], 0)), SignalOfSlot(slot),
                                    request_, s);
  // Refused when slot 0's inverter type keeps no historical trace, except on the simulator
  // station.
  if (setting_.IsHistEnabled(s.nInvType[0]) == 0 && TraceStation() != kHtmSimulatorStation) {
    TellFormatted(kTextHtmNotKept, "%s", "s", folder_);
    return ReadStart::Refused;
  }
  if (!OpenDriveLink()) return ReadStart::Refused;
  // Without an analog trigger slot (negative result), slot 0's type and signal are used.
  const int triggerSlot = std::max(AnalogTriggerSlot(s), 0);
  const int type = std::max<int>(s.nInvType[triggerSlot], 0);
  TriggerSource source =
      BuildTriggerSource(s, owner_.AnalogTable(type), setting_.GetAnalogSignalCount(type), SignalOfSlot(triggerSlot));
  // analogChannel counts from 1, so channel k uses slot k - 1's signal; 0 sets no levels.
  if (source.analogChannel > 0)
    SetTriggerLevels(kModeHistorical, source, request_, setting_, owner_.AnalogTable(type),
                     SignalOfSlot(source.analogChannel - 1));
  WriteTriggerSource(source);
  // The low two bits of the block's trigger byte, with the channel and pre-trigger, are kept for
  // PlaceTriggerOfCutRead.
  sentTriggerKind_ = GetTraceParamBlock(kModeHistorical)->b[kParamTrigger] & 0x03;
  sentTriggerChannel_ = source.analogChannel;
  sentPreTrigger_ = source.preTrigger;
  const int station = TraceStation();
  // The drive's trace is stopped before the new parameters are written.
  TraceStop(linkHandle_, station);
  if (!WriteTraceParameter(linkHandle_, station, kModeHistorical, folder_.c_str(),
                           GetTraceParamBlock(kModeHistorical))) {
    Services().InfoId(kTextParamWriteFailed);
    CloseDriveLink();
    return ReadStart::Refused;
  }
  // Write only leaves the parameters on the drive without switching its trace on.
  if (writeOnly) {
    CloseDriveLink();
    TellFormatted(kTextArmed, "%s", "s", armedTime_);
    return ReadStart::Armed;
  }
  short status = 0;
  if (TrgTraceCtrl(linkHandle_, station, kTraceOn, kModeHistorical, &status) != 0) {
    Services().InfoId(kTextDriveStartFailed);
    CloseDriveLink();
    return ReadStart::Refused;
  }
  PrintAsUnsaved(kModeHistorical);
  // The library fills the area afresh: what the header said of the earlier
  // trace (a file's, or the last read's) no longer holds. Its channels show
  // their "Nmax" values with the drive's maximum.
  ClearHistoricalHeader();
  // The maxima are kept after the header is cleared, so the new trace's channels convert with
  // them.
  KeepDriveMaxima(*GetTraceInfo(kModeHistorical), request_);
  nHistReadState = kTraceRunning;
  // Both digital areas are zeroed and tagged; the analog area only gets its tag.
  std::snprintf(GetModeTraceArea(kModeHistorical)->tag, sizeof GetModeTraceArea(kModeHistorical)->tag, "S1");
  ClearDigitalArea(GetDigitalArea1(kModeHistorical));
  ClearDigitalArea(GetDigitalArea2(kModeHistorical));
  bHistTraceUnsaved = 1;
  return ReadStart::Started;
}

std::shared_ptr<stMultiInvTraceCommand> CHtmRead::WorkerRequest() {
  // The worker gets its own copy of the request, kept alive by the shared pointer while it reads.
  return std::make_shared<stMultiInvTraceCommand>(request_);
}

ReadOutcome CHtmRead::ReadStoredTrace(const std::shared_ptr<stMultiInvTraceCommand>& request, int16_t span,
                                      bool digital) {
  ReadOutcome out;
  stTraceArea* area = GetModeTraceArea(kModeHistorical);
  // The digital areas are passed only when digital is true; the error status is fetched only after
  // a failed read.
  out.read = TrgHistoricalTrace(request.get(), 0, area, digital ? GetDigitalArea1(kModeHistorical) : nullptr,
                                digital ? GetDigitalArea2(kModeHistorical) : nullptr, span) != 0;
  if (!out.read) out.errStatus = getErrStatus();
  return out;
}

void CHtmRead::TellReadFailure(int16_t errStatus) {
  // Status 6 is told as the drive's end alone; 0 tells nothing; any other code shows the library's
  // text and then the broken-trace text.
  if (errStatus == 6) {
    Services().InfoId(kTextDriveEnded);
  } else if (errStatus != 0) {
    TellStatus(errStatus);
    Services().InfoId(kTextTraceBroken);
  }
}

void CHtmRead::RequestStop() {
  // Only the state and the library's stop flag change here; EndStop switches the drive off once
  // the worker is done.
  nHistReadState = kTraceStopRequested;
  // The library's stop state alone: the drive hears of the stop once the
  // worker has left the link.
  setTraceStopFlg(kModeHistorical);
}

void CHtmRead::EndStop() {
  if (linkOpen_) {
    short status = 0;
    if (TrgTraceCtrl(linkHandle_, TraceStation(), kTraceOff, kModeHistorical, &status) != 0)
      Services().InfoId(kTextHtmStopFailed);
    CloseDriveLink();
  }
  nHistReadState = kTraceIdle;
}

ReadEvaluation CHtmRead::Evaluate() {
  ReadEvaluation e;
  if (!linkOpen_) return e;
  const stWaveSetting& s = *GetWaveSetting(kModeHistorical);
  stTraceArea* area = GetModeTraceArea(kModeHistorical);
  // With channels set and no samples added since the last call, it sleeps kHtmEmptyReadWaitMs and
  // returns unevaluated, pacing the caller's polling.
  if (s.nAnalogCh + s.nDigitalCh > 0 && area->count <= lastSampleCount_) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kHtmEmptyReadWaitMs));
    return e;
  }
  lastSampleCount_ = area->count;
  // Digital lanes are split from the carrier into the two digital areas only when digital channels
  // exist; a failure ends the evaluation.
  if (s.nDigitalCh > 0 &&
      !TrgDigitalMemSeparation(area, kDigitalCarrier, GetDigitalArea1(kModeHistorical),
                               GetDigitalArea2(kModeHistorical))) {
    e.separationFailed = true;
    Services().InfoId(kTextSeparationFailed);
    return e;
  }
  e.evaluated = true;
  e.trgFlags = getTrgStatus(&e.trgChannel, &e.trgPosition);
  // Found but not finished means a read cut short: the trigger comes from what Start sent.
  if ((e.trgFlags & tracvel::kTrgFound) && !(e.trgFlags & tracvel::kTrgFinished)) PlaceTriggerOfCutRead(e, area->count);
  stTraceInfo& info = *GetTraceInfo(kModeHistorical);
  if (e.trgFlags & tracvel::kTrgFound) {
    e.triggerFound = true;
    // Analog only when the digital bit is clear and the channel is above 0.
    e.analogTrigger = (e.trgFlags & tracvel::kTrgDigital) == 0 && e.trgChannel > 0;
    if (e.analogTrigger) info.nTrgAnCh = e.trgChannel;
    info.nTrgFound = 1;
    // Cast through uint16 so a negative position becomes 0..65535, e.g. -1 gives 65535.
    info.nTrgPos = static_cast<uint32_t>(static_cast<uint16_t>(e.trgPosition));
  }
  return e;
}

// The library counts the drive's trace as found as soon as its blocks are
// ready, but names the trigger's place only once the whole trace arrived.
// The drive stores its trace with the trigger after the pre-trigger
// samples, as a whole read reports it: the samples of a read cut short
// hold the trigger only when they reach that far.
void CHtmRead::PlaceTriggerOfCutRead(ReadEvaluation& e, int32_t held) const {
  const bool analog = sentTriggerKind_ == 1;
  // Kind 0 (no trigger sent), or a pre-trigger outside the samples held, drops the found flag;
  // e.g. pre-trigger 500 with 400 held is not found, with 600 held the position is 500.
  if (sentTriggerKind_ == 0 || sentPreTrigger_ < 0 || sentPreTrigger_ >= held) {
    e.trgFlags = static_cast<uint16_t>(e.trgFlags & ~tracvel::kTrgFound);
    e.trgChannel = 0;
    e.trgPosition = 0;
    return;
  }
  // Kind 1 clears the digital bit; kinds 2 and 3 set it; only an analog trigger names a channel.
  e.trgFlags = static_cast<uint16_t>(analog ? e.trgFlags & ~tracvel::kTrgDigital : e.trgFlags | tracvel::kTrgDigital);
  e.trgChannel = analog ? sentTriggerChannel_ : 0;
  e.trgPosition = static_cast<int16_t>(sentPreTrigger_);
}

void CHtmRead::StoreReadResult() {
  stTraceInfo& info = *GetTraceInfo(kModeHistorical);
  // Marks the header valid with the library's sample count, and each analog channel's data format
  // and drive maximum from the request.
  info.nValid = 1;
  info.nTraceKind = 0;
  info.nReserved4 = 0;
  info.nSampleCount = GetTraceSampleCount(kModeHistorical);
  for (int k = 0; k < kAnalogCount; ++k) {
    info.nHistAux[k] = request_.nChDataFormat[k];
    info.dHistMax[k] = request_.dDriveMax[k];
  }
}

bool CHtmRead::FinishRead(bool autoSave, const TriggerSignalLookup& triggerSignals) {
  // Print name, time stamp and graph info are set only when samples arrived.
  if (GetModeTraceArea(kModeHistorical)->count > 0) {
    setWaveInfForPrintFileName(kModeHistorical, Services().Text(kTextPrintNoFile).c_str());
    setWaveInfForPrintTimeStamp(kModeHistorical, NowText(Services().Text(kTextHistTimeStamp)).c_str());
    SetPrintGraphInfo(kModeHistorical, triggerSignals);
  }
  if (linkOpen_) {
    short status = 0;
    if (TrgTraceCtrl(linkHandle_, TraceStation(), kTraceOff, kModeHistorical, &status) != 0)
      Services().InfoId(kTextDriveStopFailed);
    CloseDriveLink();
  }
  nHistReadState = kTraceIdle;
  // autoSave is passed back unchanged; saving is left to the caller.
  return autoSave;
}

}  // namespace trace
