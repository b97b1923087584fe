// What the program tells the display toolkit before the toolkit starts.
// GTK looks for OpenGL when it opens the display, loading the GL drivers
// (with a software renderer tens of megabytes and a good part of the
// start-up), though nothing here draws with GL. And without a session bus
// its accessibility bridge has one launched, a bus no assistive tool is
// listening on, which costs start-up and leaves a daemon behind.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace shell {

// The variables to set, name and value, given the environment (get returns
// null for an unset name) and whether the user's bus socket
// ($XDG_RUNTIME_DIR/bus) exists. A variable the user has set is left as it
// is.
std::vector<std::pair<std::string, std::string>> DisplayEnvironment(
    const std::function<const char*(const char*)>& get, bool userBusExists);

// Sets them in the process environment; called first thing in main.
void PrepareDisplayEnvironment();

}  // namespace shell
