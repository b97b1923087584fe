// The texts of the main window's alarm and station panes.
#pragma once

#include <cstdint>
#include <string>

namespace shell {

// The language text of a polling state (14420 to 14423, 14424 for any
// other value).
uint32_t StateTextId(int state);
// Pane 2: "No.<connection> " and the state's text, for a station index.
std::string StationPaneText(int index, int state);
// Pane 1 while an alarm blinks: "ALARM No.<connection>".
std::string AlarmPaneText(int connection);

}  // namespace shell
