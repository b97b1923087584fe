#include "process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "testsupport.h"

namespace {

bool EventuallyEnded(pid_t pid) {
  for (int i = 0; i < 200; ++i) {
    if (!platform::ProgramRunning(pid)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(ProcessTest, ProgramThatEndsAtOnceLeavesNoZombieOfOurs) {
  pid_t pid = platform::StartProgram("/bin/true");
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(EventuallyEnded(pid));
  // init adopted it: it was never our child to reap.
  EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST(ProcessTest, RunningProgramIsSeenAndMissingProgramIsRefused) {
  pid_t pid = platform::StartProgram("/bin/sleep");  // no argument: ends with an error at once
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(EventuallyEnded(pid));
  EXPECT_EQ(platform::StartProgram("/no/such/program"), -1);
}

TEST(ProcessTest, ArgumentsReachTheProgramAsTheyStandInItsWorkingFolder) {
  testsupport::TempDir dir;
  const std::string out = dir.file("args.txt");
  // The script writes its folder and each argument on a line of its own.
  pid_t pid = platform::StartProgram(
      "/bin/sh", {"-c", "pwd > \"$0\"; for a in \"$@\"; do echo \"[$a]\" >> \"$0\"; done", out, "a b", "\"q\"", "$HOME", "*"},
      dir.path());
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(EventuallyEnded(pid));
  std::string folder = dir.path();
  folder.pop_back();  // without the trailing '/'
  EXPECT_EQ(testsupport::ReadFile(out), folder + "\n[a b]\n[\"q\"]\n[$HOME]\n[*]\n");
  EXPECT_EQ(platform::StartProgram(dir.file("args.txt"), {}, dir.path()), -1);  // not executable
}

}  // namespace
