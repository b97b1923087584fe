// hubvox: the message manager. It owns the serial ports, forwards the drive
// link's frames to them, and answers as a simulated drive on every port that
// is not mapped to a device and always for the simulator station 256.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "drivetable.h"
#include "options.h"
#include "server.h"

namespace {

int g_stopPipe[2] = {-1, -1};

void OnStopSignal(int) {
  const char c = 1;
  ssize_t ignored = ::write(g_stopPipe[1], &c, 1);
  (void)ignored;
}

void InstallSignalHandlers() {
  if (::pipe2(g_stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  signal(SIGPIPE, SIG_IGN);
}

}  // namespace

int main(int argc, char** argv) {
  hubvox::Options options;
  std::string error;
  if (!hubvox::LoadOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "hubvox: %s\n%s", error.c_str(), hubvox::UsageText());
    return 64;
  }
  if (options.help) {
    std::fputs(hubvox::UsageText(), stdout);
    return 0;
  }
  hubvox::DriveTable table;
  if (!hubvox::LoadDriveTable(options.dataFile, table, error)) {
    std::fprintf(stderr, "hubvox: %s\n", error.c_str());
    return 3;
  }
  InstallSignalHandlers();
  if (options.exitWithParent) {
    // A test that crashes must not leave its manager behind.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() == 1) return 0;
  }
  hubvox::Server server(options, std::move(table));
  if (!server.Listen(error)) {
    std::fprintf(stderr, "hubvox: %s\n", error.c_str());
    return 2;
  }
  // Tools wait for this line before they connect; it is the only output on stdout.
  std::printf("hubvox listening on 127.0.0.1:%d\n", server.port());
  std::fflush(stdout);
  server.Run(g_stopPipe[0]);
  return 0;
}
