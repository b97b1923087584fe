// The settings sheet as one step on the mode's settings: the pages edit
// the working copy, and only an accepted sheet makes it the settings (and
// writes the settings file); anything else throws the edits away.
#pragma once

namespace trace {

// Before the sheet is shown: the working copy becomes the settings.
void BeginSettingsEdit(int mode);
// Whether the sheet may be accepted: no trace of the mode running and a
// window with its station link.
bool SettingsEditAcceptable(int mode, bool stationLink);
// After the sheet: accepted and confirmed (text 14202 when the trace holds
// samples) the working copy becomes the settings and is written; true then.
// Otherwise the working copy is the settings again.
bool EndSettingsEdit(int mode, bool accepted, bool samplesHeld);

}  // namespace trace
