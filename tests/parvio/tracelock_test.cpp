/*
 * Tests the trace lock file, whose first byte is a letter that the lock, unlock and check calls
 * read and write. srvPrd_TraceLock(kind) takes the lock for kinds 0 to 2 and returns -18 when it
 * is already held. srvPrd_TraceUnlock releases it, and srvPrd_TraceLockUnlockCheck reports the
 * holder's kind. OtherProcess forks a child that holds or probes the lock, so tests can see what
 * other processes observe. The fixture deletes the file before and after each test, and teardown
 * unlocks every kind.
 */
#include "parvio/tracelock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "parvio/fileservices.h"
#include "testsupport.h"

namespace {

// Resolves kPathTraceLock to a full path in a MAX_PATH buffer.
std::string LockPath() {
  char path[MAX_PATH];
  srvPrd_FullPath_Get(kPathTraceLock, path);
  return path;
}

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// A second process that runs a step, reports its result through a pipe and
// waits for the parent's word before it runs its second step and ends.
class OtherProcess {
 public:
  // If either pipe fails, pid_ stays -1, so Finish returns -999 without waiting. The child blocks
  // on toChild_ between its two steps, then calls _exit so it runs none of the parent's test code
  // or destructors.
  OtherProcess(std::function<int()> first, std::function<int()> second = [] { return 0; }) {
    if (::pipe(toParent_) != 0 || ::pipe(toChild_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      int result = first();
      (void)!::write(toParent_[1], &result, sizeof result);
      char go = 0;
      (void)!::read(toChild_[0], &go, 1);
      result = second();
      (void)!::write(toParent_[1], &result, sizeof result);
      ::_exit(0);
    }
  }
  // Finish resets pid_, so a second call from the destructor returns -999 without writing or
  // waiting.
  ~OtherProcess() { Finish(); }
  // Both results come down one pipe in order. FirstResult must run before Finish, or Finish
  // returns the first step's result.
  int FirstResult() { return ReadResult(); }
  // Lets the child run its second step and end; its result.
  int Finish() {
    if (pid_ <= 0) return -999;
    char go = 1;
    (void)!::write(toChild_[1], &go, 1);
    int result = ReadResult();
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return result;
  }

 private:
  int ReadResult() {
    int result = -999;
    // A short read, for example when the child ended without writing, becomes -999.
    if (::read(toParent_[0], &result, sizeof result) != sizeof result) return -999;
    return result;
  }
  int toParent_[2] = {-1, -1};
  int toChild_[2] = {-1, -1};
  pid_t pid_ = -1;
};

// kind is preset to -5 so that a check that never sets it is visible.
int CheckKind(int* result) {
  int kind = -5;
  *result = srvPrd_TraceLockUnlockCheck(&kind);
  return kind;
}

class TraceLockTest : public ::testing::Test {
 protected:
  std::string path = LockPath();
  void SetUp() override { std::remove(path.c_str()); }
  void TearDown() override {
    // 0 to 2 are the only kinds the lock accepts; 3 and -1 return -1.
    for (int kind = 0; kind < 3; ++kind) srvPrd_TraceUnlock(kind);
    std::remove(path.c_str());
  }
  int FirstByte() {
    std::string contents = testsupport::ReadFile(path);
    // -1 means the file is missing or empty.
    return contents.empty() ? -1 : contents[0];
  }
};

TEST_F(TraceLockTest, LockOnAMissingFileCreatesItAndOtherProcessesSeeItTaken) {
  ASSERT_EQ(srvPrd_TraceLock(1), 0);
  EXPECT_EQ(FirstByte(), 'S');
  EXPECT_EQ(testsupport::ReadFile(path).size(), 2u);

  OtherProcess other([] {
    int kind = -5;
    int result = srvPrd_TraceLockUnlockCheck(&kind);
    // Packs both values into one int. For example, result -18 and kind 1 give -18*10+1 = -179.
    return result * 10 + kind;
  }, [] { return srvPrd_TraceLock(2); });
  EXPECT_EQ(other.FirstResult(), -18 * 10 + 1);
  EXPECT_EQ(other.Finish(), -18);

  // A second descriptor in this process sees the lock taken as well.
  int result = 0;
  EXPECT_EQ(CheckKind(&result), 1);
  EXPECT_EQ(result, -18);
  EXPECT_EQ(srvPrd_TraceLock(1), -18);
}

TEST_F(TraceLockTest, UnlockWithAnotherKindKeepsTheLock) {
  ASSERT_EQ(srvPrd_TraceLock(1), 0);
  EXPECT_EQ(srvPrd_TraceUnlock(2), -1);
  int result = 0;
  EXPECT_EQ(CheckKind(&result), 1);
  EXPECT_EQ(result, -18);

  EXPECT_EQ(srvPrd_TraceUnlock(1), 0);
  EXPECT_FALSE(Exists(path));
  OtherProcess other([] { return srvPrd_TraceLock(2); });
  EXPECT_EQ(other.FirstResult(), 0);
}

TEST_F(TraceLockTest, CheckOnAMissingFileCreatesAFreeOne) {
  int result = -5;
  EXPECT_EQ(CheckKind(&result), 0);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(FirstByte(), 'F');
  ASSERT_EQ(srvPrd_TraceLock(2), 0);
  EXPECT_EQ(FirstByte(), 'J');
}

TEST_F(TraceLockTest, AHolderThatEndsReleasesTheLockAndLeavesItsLetter) {
  OtherProcess other([] { return srvPrd_TraceLock(2); });
  ASSERT_EQ(other.FirstResult(), 0);
  EXPECT_EQ(srvPrd_TraceLock(1), -18);
  EXPECT_TRUE(Exists(path));  // a refused lock leaves the holder's file alone
  other.Finish();             // ends without unlocking

  int result = -5;
  EXPECT_EQ(CheckKind(&result), 2);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(srvPrd_TraceLock(1), 0);
}

TEST_F(TraceLockTest, UnlockWithoutHoldingLeavesAnotherHoldersFile) {
  OtherProcess other([] { return srvPrd_TraceLock(0); });
  ASSERT_EQ(other.FirstResult(), 0);
  EXPECT_EQ(srvPrd_TraceUnlock(0), 0);
  EXPECT_TRUE(Exists(path));
  int result = 0;
  EXPECT_EQ(CheckKind(&result), 0);
  EXPECT_EQ(result, -18);
}

TEST_F(TraceLockTest, BadKindsAndLetters) {
  EXPECT_EQ(srvPrd_TraceLock(3), -1);
  EXPECT_EQ(srvPrd_TraceLock(-1), -1);
  EXPECT_FALSE(Exists(path));

  // An unknown letter makes the check return -1 and leaves the caller's kind unchanged.
  testsupport::WriteFile(path, std::string("X\0", 2));
  int kind = 7;
  EXPECT_EQ(srvPrd_TraceLockUnlockCheck(&kind), -1);
  EXPECT_EQ(kind, 7);
}

}  // namespace
