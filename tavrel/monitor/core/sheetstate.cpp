/*
 * Builds the station list lines for the connections in use, turns a list line back into its
 * connection number, and copies a connection's station and state into a request a worker can use.
 * It also maps a connection state to what a reading page does and an update result to a status
 * text and whether the cycle goes on.
 */
#include "monitor/core/sheetstate.h"

#include <cstdlib>
#include <cstring>

#include "monitor/core/monitorids.h"
#include "parvio/connectedset.h"
#include "textformat.h"

namespace monitor {

std::string StationLineText(int connection, const char* stationText, const char* name) {
  // Null texts print as empty; connection 3, station "5" and name "Pump" give "No. 3[  5] Pump".
  return platform::Format("No.%2d[%3s] %s", connection, stationText ? stationText : "", name ? name : "");
}

std::vector<StationLine> ListStations(CConnectedSetData& connections) {
  std::vector<StationLine> lines;
  for (int n = 1; n <= kConnectionCount; ++n) {
    stConnectedSet record{};
    // A record that cannot be read, a disabled connection or station number 0 gets no line.
    if (connections.getInformation(n, &record) != 0 || !record.enabled || record.stationNo == 0) continue;
    // The name is always ended at kConnectionNameChars, so a full name field still prints as a
    // terminated text.
    record.name[kConnectionNameChars] = '\0';
    char stationText[8] = "";
    connections.getStringOfIDNumber(record.stationNo, stationText);
    lines.push_back({n, StationLineText(n, stationText, record.name)});
  }
  return lines;
}

int ConnectionOfLine(const std::string& text) {
  if (text.compare(0, 3, "No.") != 0) return 0;
  // atoi skips the padding space and stops at "[", so "No. 3[  5] Pump" gives 3.
  return std::atoi(text.c_str() + 3);
}

StationRequest RequestOf(CConnectedSetData& connections, int connection) {
  StationRequest request;
  request.connection = connection;
  stConnectedSet record{};
  // When the record cannot be read, station and state stay 0.
  if (connections.getInformation(connection, &record) == 0) {
    request.station = static_cast<int16_t>(record.stationNo);
    request.state = record.nState;
  }
  return request;
}

StationAction ActionFor(int state) {
  if (state == kConnectionConnected) return StationAction::Read;
  if (state == kConnectionNotConnected) return StationAction::AnswerFailed;
  return StationAction::AnswerOther;
}

SheetStatus StatusOfResult(int result) {
  switch (result) {
    case kUpdateRead: return {kTxtStatusRead, true};
    case kUpdateFailed: return {kTxtStatusFailed, true};
    case kUpdateOtherState: return {kTxtStatusOtherState, true};
    // An unknown result shows no text and stops the cycle.
    default: return {0, false};
  }
}

}  // namespace monitor
