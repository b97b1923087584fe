// Exports of the trigger searches.
#include "conversion.h"
#include "detection.h"
#include "traceaccess.h"
#include "tracvel.h"

using tracvel::SearchResult;

extern "C" {

// mustBeZero must be 0 and the area must be searchable. Decimal places come from the command's
// channel format, and preTrigger comes from the shared trigger settings. value is written even
// when nothing is found, but position is written only on a hit and is narrowed to short.
BOOL TrgAnalogueEdgeDetection(const stMultiInvTraceCommand* cmd, const stTraceArea* area, int mustBeZero, int kept1,
                              int channel, int fromFirst, short kept2, short kept3, int edge, int* found,
                              short* position, int* value, int kept4, float level) {
  if (cmd == nullptr || area == nullptr || mustBeZero != 0 || channel < 1 || channel > 4) return FALSE;
  const int mode = tracvel::SearchableMode(*area);
  if (mode < 0) return FALSE;
  tracvel::AnalogQuery query;
  query.channel = channel;
  query.fromFirst = fromFirst != 0;
  query.edge = edge;
  query.level = level;
  query.decimals = tracvel::ChannelDecimals(*cmd, channel);
  query.preTrigger = tracvel::Trace().Trigger().preTrigger;
  SearchResult r;
  if (!tracvel::AnalogSearch(*area, mode, query, r)) return FALSE;
  if (found != nullptr) *found = r.found ? 1 : 0;
  if (r.found && position != nullptr) *position = static_cast<short>(r.position);
  if (value != nullptr) *value = r.value;
  return TRUE;
}

// Channel and signal ranges are checked inside SignalSearch, which then returns FALSE for bad
// values. state is written whether or not the condition was found.
BOOL TrgDigitalEdgeDetection(const stTraceArea* area, int mustBeZero, int kept, int channel, int signal,
                             int fromFirst, int type, int* found, short* position, char* state) {
  if (area == nullptr || mustBeZero != 0) return FALSE;
  const int mode = tracvel::SearchableMode(*area);
  if (mode < 0) return FALSE;
  SearchResult r;
  if (!tracvel::SignalSearch(*area, mode, channel, signal, fromFirst != 0, type, r)) return FALSE;
  if (found != nullptr) *found = r.found ? 1 : 0;
  if (r.found && position != nullptr) *position = static_cast<short>(r.position);
  if (state != nullptr) *state = static_cast<char>(r.state);
  return TRUE;
}

// code1..code8 belong to signals 1..8. On a miss position is set to 0, while condition is written
// only on a hit.
BOOL TrgDigitalDetection(const stTraceArea* area, int mustBeZero, int kept, int channel, int code1, int code2,
                         int code3, int code4, int code5, int code6, int code7, int code8, int fromFirst,
                         char* found, unsigned* position, short* condition) {
  if (area == nullptr || mustBeZero != 0) return FALSE;
  const int mode = tracvel::SearchableMode(*area);
  if (mode < 0) return FALSE;
  const int codes[8] = {code1, code2, code3, code4, code5, code6, code7, code8};
  SearchResult r;
  const int32_t preTrigger = tracvel::Trace().Trigger().preTrigger;
  if (!tracvel::CombinedSearch(*area, mode, channel, codes, fromFirst != 0, preTrigger, r)) return FALSE;
  if (found != nullptr) *found = r.found ? 1 : 0;
  if (position != nullptr) *position = r.found ? static_cast<unsigned>(r.position) : 0u;
  if (r.found && condition != nullptr) *condition = static_cast<short>(r.condition);
  return TRUE;
}

}  // extern "C"
