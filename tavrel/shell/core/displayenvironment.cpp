/*
 * Works out the toolkit variables from a lookup function rather than the real environment, so the
 * choice can be checked with a made-up environment; PrepareDisplayEnvironment then feeds it getenv
 * and a probe of the user's bus socket.
 */
#include "displayenvironment.h"

#include <cstdlib>

#include "paths.h"

namespace shell {

std::vector<std::pair<std::string, std::string>> DisplayEnvironment(
    const std::function<const char*(const char*)>& get, bool userBusExists) {
  std::vector<std::pair<std::string, std::string>> settings;
  if (!get("GDK_GL")) settings.emplace_back("GDK_GL", "disable");
  const bool sessionBus = get("DBUS_SESSION_BUS_ADDRESS") != nullptr || userBusExists;
  if (!sessionBus && !get("NO_AT_BRIDGE")) settings.emplace_back("NO_AT_BRIDGE", "1");
  return settings;
}

void PrepareDisplayEnvironment() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // An unset or empty XDG_RUNTIME_DIR counts as no user bus, so no bus path is ever joined onto an
  // empty directory.
  const bool userBus = runtime != nullptr && *runtime != '\0' && platform::FileExists(platform::JoinPath(runtime, "bus"));
  for (const auto& [name, value] : DisplayEnvironment([](const char* n) { return std::getenv(n); }, userBus))
    setenv(name.c_str(), value.c_str(), 0);
}

}  // namespace shell
