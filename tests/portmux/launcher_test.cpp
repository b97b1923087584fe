// Starting the message manager when the library is loaded. Each case loads
// the library in a probe process under a registry of its own; the program
// found there is a stub script in a temporary folder.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "hubvoxfixture.h"
#include "paths.h"
#include "registry.h"
#include "testsupport.h"

extern char** environ;

namespace {

int FreePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

class LauncherTest : public ::testing::Test {
 protected:
  // A stub that records its command line ("$0 $#") and then runs what follows.
  void WriteStub(const std::string& name, const std::string& then) {
    const std::string path = stubs.file(name);
    testsupport::WriteFile(path, "#!/bin/sh\necho \"$0 $#\" > '" + record + "'\n" + then + "\n");
    chmod(path.c_str(), 0755);
  }

  // Runs the probe; its stdout.
  std::string LoadLibrary() {
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char probe[] = PORTMUX_PROBE;
    char library[] = PORTMUX_LIBRARY;
    char* argv[] = {probe, library, nullptr};
    pid_t pid = -1;
    int rc = posix_spawn(&pid, probe, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    char buf[256];
    ssize_t n;
    while (rc == 0 && (n = ::read(out[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    ::close(out[0]);
    if (rc == 0) {
      EXPECT_EQ(testsupport::WaitForExit(pid, 30000), 0);
    }
    return text;
  }

  void SetPath(const std::string& folder) {
    platform::Registry::WriteString(platform::kHubvoxKey, "Path", folder);
  }
  std::string StubFolder() {  // as an installation writes it: no trailing separator
    std::string f = stubs.path();
    f.pop_back();
    return f;
  }

  testsupport::TempDir stubs;
  testsupport::TempDir scratch;
  std::string record = scratch.file("started.txt");
  testsupport::TestRegistry registry;
  testsupport::ScopedEnv port{"TAVREL_HUBVOX_PORT", std::to_string(FreePort())};
};

TEST_F(LauncherTest, StartsTheManagerAndWaitsUntilItAccepts) {
  // The stub hands over to the real manager. The manager outlives the probe,
  // as it does for the program, so the test stops it by its process id.
  const std::string pidFile = scratch.file("manager.pid");
  WriteStub("Hubvox.EXE", "echo $$ > '" + pidFile + "'\nexec '" + testsupport::InstalledProgramFolder() +
                              "hubvox' --no-line-timing");
  SetPath(StubFolder());
  EXPECT_EQ(LoadLibrary(), "loaded open=0\n");
  const pid_t manager = static_cast<pid_t>(std::atoi(testsupport::ReadFile(pidFile).c_str()));
  ASSERT_GT(manager, 0);
  EXPECT_EQ(::kill(manager, SIGTERM), 0);
  // The command line is the program file and nothing else.
  EXPECT_EQ(testsupport::ReadFile(record), stubs.file("Hubvox.EXE") + " 0\n");
}

TEST_F(LauncherTest, WindowsProgramNameMapsToOurs) {
  WriteStub("hubvox", "exit 0");
  SetPath(StubFolder());
  EXPECT_EQ(LoadLibrary(), "loaded open=1\n");  // it ended without serving
  EXPECT_EQ(testsupport::ReadFile(record), stubs.file("hubvox") + " 0\n");
}

TEST_F(LauncherTest, NothingStartsWithoutAPath) {
  WriteStub("Hubvox.EXE", "exit 0");
  EXPECT_EQ(LoadLibrary(), "loaded open=1\n");  // no key at all
  SetPath("");
  EXPECT_EQ(LoadLibrary(), "loaded open=1\n");
  SetPath(scratch.path() + "elsewhere");  // a folder without the program
  EXPECT_EQ(LoadLibrary(), "loaded open=1\n");
  EXPECT_FALSE(platform::FileExists(record));
}

}  // namespace
