#include "manager.h"

#include <cerrno>
#include <cstdlib>

namespace platform {

int ManagerPort() {
  const char* text = std::getenv("TAVREL_HUBVOX_PORT");
  if (!text || !*text) return kDefaultManagerPort;
  char* end = nullptr;
  errno = 0;
  long port = std::strtol(text, &end, 10);
  // Trailing text, errors and values outside 1 to 65535 fall back, so "8080x" or "70000" give the
  // default.
  if (errno != 0 || *end != '\0' || port < 1 || port > 65535) return kDefaultManagerPort;
  return static_cast<int>(port);
}

}  // namespace platform
