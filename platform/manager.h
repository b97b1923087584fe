// Where the message manager (hubvox) listens. The production port is fixed;
// tests and side-by-side installations move it with TAVREL_HUBVOX_PORT so
// that several managers never collide.
#pragma once

namespace platform {

inline constexpr int kDefaultManagerPort = 20550;

// TAVREL_HUBVOX_PORT when it holds a port number (1 to 65535), else 20550.
int ManagerPort();

}  // namespace platform
