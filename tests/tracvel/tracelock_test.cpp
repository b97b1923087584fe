/*
 * Checks the trace lock between processes. While another process holds the lock, TrgTraceLock
 * returns -18 and names the holder's kind. Once the lock is free or already ours, it returns 0.
 * TrgTraceUnlock succeeds only while this process holds the lock.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "parvio/fileservices.h"
#include "parvio/tracelock.h"
#include "testsupport.h"
#include "tracvel.h"

namespace {

std::string LockPath() {
  char path[MAX_PATH];
  srvPrd_FullPath_Get(kPathTraceLock, path);
  return path;
}

TEST(TraceLockTest, AnotherProcessHoldingTheLockIsNamed) {
  const std::string path = LockPath();
  std::remove(path.c_str());
  // The other process takes the lock with kind 2.
  testsupport::HeldByAnotherProcess holder([] { return srvPrd_TraceLock(2) == 0; });
  ASSERT_TRUE(holder.Taken());

  int owner = -1;
  EXPECT_EQ(TrgTraceLock(&owner), -18);
  EXPECT_EQ(owner, 2);
  EXPECT_FALSE(TrgTraceUnlock());

  holder.Release();

  // The holder ended: the lock is free and becomes ours.
  EXPECT_EQ(TrgTraceLock(&owner), 0);
  EXPECT_EQ(testsupport::ReadFile(path).substr(0, 1), "S");
  EXPECT_TRUE(TrgTraceUnlock());
  EXPECT_FALSE(TrgTraceUnlock());
  std::remove(path.c_str());
}

TEST(TraceLockTest, TakenAgainByItsHolderIsSuccessAndStaysTaken) {
  const std::string path = LockPath();
  std::remove(path.c_str());
  int owner = -1;
  ASSERT_EQ(TrgTraceLock(&owner), 0);
  EXPECT_EQ(TrgTraceLock(&owner), 0);
  // Taking the lock again still reports kind 1 for this process.
  EXPECT_EQ(owner, 1);

  const pid_t child = ::fork();
  if (child == 0) {
    int kind = 0;
    ::_exit(srvPrd_TraceLockUnlockCheck(&kind) == -18 && kind == 1 ? 0 : 1);
  }
  int status = -1;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another process still sees the lock taken";

  EXPECT_TRUE(TrgTraceUnlock());
  EXPECT_FALSE(TrgTraceUnlock());
  std::remove(path.c_str());
}

}  // namespace
