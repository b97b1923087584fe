// What the program sets for the display toolkit before it starts.
#include <gtest/gtest.h>

#include <map>

#include "shell/core/displayenvironment.h"

namespace {

using Settings = std::vector<std::pair<std::string, std::string>>;

Settings For(const std::map<std::string, std::string>& environment, bool userBus) {
  return shell::DisplayEnvironment(
      [&](const char* name) {
        auto it = environment.find(name);
        return it == environment.end() ? nullptr : it->second.c_str();
      },
      userBus);
}

TEST(DisplayEnvironmentTest, NoGlAndNoAccessibilityBusLaunchedWithoutASessionBus) {
  EXPECT_EQ(For({}, false), (Settings{{"GDK_GL", "disable"}, {"NO_AT_BRIDGE", "1"}}));
  // With a session bus, by address or the user's socket, assistive tools
  // may listen: the bridge stays.
  EXPECT_EQ(For({{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1/bus"}}, false), (Settings{{"GDK_GL", "disable"}}));
  EXPECT_EQ(For({}, true), (Settings{{"GDK_GL", "disable"}}));
  // What the user has set is kept.
  EXPECT_EQ(For({{"GDK_GL", "always"}, {"NO_AT_BRIDGE", "0"}}, false), Settings{});
}

}  // namespace
