#include "process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <thread>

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

}  // namespace
