/*
 * Builds the status pane texts from language templates given to CheckedFormat together with a
 * built-in pattern, and maps each polling state to its text id.
 */
#include "shell/core/statuspanes.h"

#include "parvio.h"
#include "shell/core/messages.h"
#include "shell/core/shellids.h"
#include "textformat.h"

namespace shell {

namespace {
std::string StationPrefix(int connection) {
  return platform::CheckedFormat(LangText(kTxtStationPrefix), "No.%d ", "d", connection);
}
}  // namespace

uint32_t StateTextId(int state) {
  switch (state) {
    case kPollNotProbed: return kTxtStateNotProbed;
    case kPollFailed: return kTxtStateFailed;
    case kPollConnected: return kTxtStateConnected;
    case kPollBusy: return kTxtStateBusy;
    default: return kTxtStateOther;
  }
}

// Index 0 shows as connection 1, e.g. index 4 in the busy state gives the prefix for 5 followed by
// the busy text.
std::string StationPaneText(int index, int state) { return StationPrefix(index + 1) + LangText(StateTextId(state)); }

std::string AlarmPaneText(int connection) {
  return platform::CheckedFormat(LangText(kTxtAlarmPane), "ALARM No.%d", "d", connection);
}

}  // namespace shell
