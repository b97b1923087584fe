// Exports that open and close trace links and send the trace commands to
// one drive or to every drive of a request.
#include <set>

#include "linklayer.h"
#include "requestentries.h"
#include "traceaccess.h"
#include "traceparam.h"
#include "tracvel.h"

using tracvel::CTraceAccess;
using tracvel::Trace;
namespace drive = tracvel::drive;

namespace {

bool ResolveStation(int& station) {
  if (station >= 0) return true;
  return drive::CurrentStation(&station);
}

// Sends the block of a mode after remembering its settings file; the
// library copy is the caller's business.
bool SendParameterBlock(int handle, int station, short mode, const char* folder, const stTraceParam* block) {
  Trace().SetSettingsPath(tracvel::SettingsFilePath(mode, folder));
  if (block == nullptr || !Trace().Connected()) return false;
  if (!ResolveStation(station)) return false;
  return drive::WriteParameters(handle, station, *block) == 0;
}

int ModeOf(const stMultiInvTraceCommand& cmd) { return static_cast<int16_t>(cmd.nKind); }

}  // namespace

extern "C" {

short TrgNetOpen(short station, int* handle) {
  int opened = 0;
  const int result = drive::Open(station, &opened);
  if (result == 0) {
    Trace().LinkOpened(opened);
    if (handle != nullptr) *handle = opened;
  }
  return static_cast<short>(result);
}

// Every link opened here is remembered by its handle, so that closing one
// of several links still lets the others be closed.
BOOL TrgNetClose(int handle) {
  if (!Trace().LinkClosing(handle)) return FALSE;
  drive::Close(handle);
  return TRUE;
}

BOOL WriteTraceParameter(int handle, int station, short mode, const char* folder, const stTraceParam* block) {
  if (block != nullptr) Trace().SetParamCopy(mode, *block);
  return SendParameterBlock(handle, station, mode, folder, block) ? TRUE : FALSE;
}

BOOL TraceStop(int handle, int station) {
  if (!ResolveStation(station)) return FALSE;
  return drive::SendControl(handle, station, drive::Control::Stop, nullptr) == 0 ? TRUE : FALSE;
}

int TrgTraceCtrl(int handle, int station, int on, short mode, short* status) {
  CTraceAccess& t = Trace();
  int16_t reply = 0;
  auto send = [&](drive::Control which) {
    const int r = drive::SendControl(handle, station, which, &reply);
    if (status != nullptr) *status = reply;
    return r;
  };
  if (on != 0) {
    const bool realTime = mode == tracvel::kModeRealTime;
    int r = send(realTime ? drive::Control::RealTimeOn : drive::Control::HistoricalOn);
    if (r != 0) return r;  // a drive that refuses the mode is not started
    r = send(drive::Control::Start);
    if (r == 0) t.stopState[tracvel::ModeIndex(mode)] = tracvel::kStopStarted;
    return r;
  }
  if (mode == tracvel::kModeRealTime) t.stopState[tracvel::kRealTimeIndex] = tracvel::kStopRequested;
  else if (mode == tracvel::kModeHistorical) t.stopState[tracvel::kHistoricalIndex] = tracvel::kStopRequested;
  else return 0;
  return send(drive::Control::Stop);
}

BOOL MultiInvTraceCommand(stMultiInvTraceCommand* cmd) {
  if (cmd == nullptr) return FALSE;
  const short mode = static_cast<short>(ModeOf(*cmd));
  Trace().SetSettingsPath(tracvel::SettingsFilePath(mode, cmd->pszFolder));
  if (cmd->pParam != nullptr) Trace().SetParamCopy(mode, *cmd->pParam);
  for (const tracvel::StationEntry& s : tracvel::DistinctStations(*cmd)) {
    bool ok = true;
    short status = 0;
    switch (cmd->nCommand) {
      case tracvel::kCmdStop:
        ok = TraceStop(s.handle, s.station) != FALSE;
        break;
      case tracvel::kCmdWriteParameters:
        ok = SendParameterBlock(s.handle, s.station, mode, cmd->pszFolder, cmd->pParam);
        break;
      case tracvel::kCmdStart:
      case tracvel::kCmdStopControl:
        ok = TrgTraceCtrl(s.handle, s.station, cmd->nCommand == tracvel::kCmdStart ? 1 : 0, mode, &status) == 0;
        cmd->nStatus = status;
        break;
      default:
        break;
    }
    if (!ok) return FALSE;
  }
  return TRUE;
}

}  // extern "C"
