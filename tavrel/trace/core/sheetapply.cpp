/*
 * Brackets a settings-sheet session with the wave setting's backup and restore. Begin backs it up.
 * End either backs it up again, discarding the edits, or restores it and writes the settings file.
 */
#include "trace/core/sheetapply.h"

#include "trace/core/traceids.h"
#include "trace/core/traceservices.h"
#include "trace/core/tracestate.h"
#include "trace/core/tracestore.h"

namespace trace {

void BeginSettingsEdit(int mode) { BackupWaveSetting(mode); }

bool SettingsEditAcceptable(int mode, bool stationLink) { return stationLink && !TraceRunning(mode); }

bool EndSettingsEdit(int mode, bool accepted, bool samplesHeld) {
  // An accepted sheet over held samples needs OK to the discard question; any other answer turns
  // it into a rejection.
  if (accepted && samplesHeld &&
      Services().Ask(Services().Text(kTextApplyDiscards), kTextApplyDiscards, Buttons::OkCancel) != kAnswerOk)
    accepted = false;
  if (!accepted) {
    BackupWaveSetting(mode);
    return false;
  }
  RestoreWaveSetting(mode);
  WriteWaveSetting(mode);
  return true;
}

}  // namespace trace
