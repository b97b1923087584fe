// Starting the window system in a test program. An X server under load now
// and then refuses a new connection for a moment; a test program then
// starts itself again after a short pause instead of failing its tests.
#pragma once

#include <functional>

namespace testsupport {

// Keeps the command line as the program was started, before test flags are
// taken out of it. Call first in main().
void KeepCommandLine(int argc, char** argv);

// Runs start (which connects to the display). When it fails, the program
// is started again with its kept command line after a short pause, up to a
// bounded number of attempts in all; the call then does not return. False
// only when the last attempt failed too.
bool StartWithDisplayRetry(const std::function<bool()>& start);

}  // namespace testsupport
