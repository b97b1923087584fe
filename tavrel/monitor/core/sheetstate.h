// What the drive-monitor sheet decides without a window: which stations
// its list offers, what a page's update result shows and whether the
// cycle goes on, and what a reading page does with a station's state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CConnectedSetData;

namespace monitor {

// One line of the station list.
struct StationLine {
  int connection = 0;  // 1 to 32
  std::string text;    // "No.%2d[%3s] %s"
};

// The lines of the connections in use with a station, in connection order.
std::vector<StationLine> ListStations(CConnectedSetData& connections);
// stationText: the station number, or "SIM" for the simulator.
std::string StationLineText(int connection, const char* stationText, const char* name);
// The connection number a line names (the number after "No."), 0 for none.
int ConnectionOfLine(const std::string& text);

// A station as a worker reads it: taken on the window thread from the
// sheet's connection object when the worker starts, so the worker never
// reads the object the window thread reloads.
struct StationRequest {
  int connection = 0;
  int16_t station = 0;  // 0 when the connection has no record
  int state = 0;        // 0 when the connection has no record
};
StationRequest RequestOf(CConnectedSetData& connections, int connection);

// What a reading page does for a station's state.
enum class StationAction { Read, AnswerFailed, AnswerOther };
StationAction ActionFor(int state);

// The status text of an update result and whether the cycle goes on.
struct SheetStatus {
  uint32_t textId = 0;  // 0: an empty text
  bool goOn = false;    // arm the timer for the next update
};
SheetStatus StatusOfResult(int result);

}  // namespace monitor
