// The services windows get from the main window: the kind checks built on
// them, and the polling pause that resumes on every way out of its scope.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "fakeshellservices.h"
#include "shell/core/shellids.h"
#include "shell/core/shellservices.h"

namespace {

using testsupport::FakeShellServices;

TEST(ShellServicesTest, KindChecksFollowTheOpenKinds) {
  FakeShellServices services;
  EXPECT_FALSE(services.IsAnyToolWindowOpen());
  services.openKinds = {".MEN"};
  EXPECT_FALSE(services.IsAnyToolWindowOpen()) << "the launcher uses no drive link";
  services.openKinds = {".HIM"};
  EXPECT_TRUE(services.IsTraceWindowOpen());
  EXPECT_TRUE(services.IsAnyToolWindowOpen());
  EXPECT_FALSE(services.IsTrialOpen());
  services.openKinds = {".TRI", ".MN2"};
  EXPECT_TRUE(services.IsTrialOpen());
  EXPECT_TRUE(services.IsMonitorOpen());
  EXPECT_FALSE(services.IsTraceWindowOpen());
}

// A drive write as a window does it: pause, write, leave the scope.
void WriteToDrive(shell::ShellServices& services, int how) {
  shell::PollingPause pause(services);
  if (how == 1) return;  // an error: early return
  if (how == 2) throw std::runtime_error("the link broke");
}

TEST(PollingPauseTest, PollingResumesOnEveryWayOut) {
  struct Case {
    const char* way;
    int how;
  };
  for (Case c : {Case{"normal end", 0}, Case{"error", 1}, Case{"exception", 2}}) {
    FakeShellServices services;
    try {
      WriteToDrive(services, c.how);
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(services.suspensions, (std::vector<bool>{true, false})) << c.way;
    EXPECT_TRUE(services.pollingOn) << c.way;
  }
}

TEST(PollingPauseTest, NestedPausesResumeWithTheLast) {
  FakeShellServices services;
  {
    shell::PollingPause outer(services);
    {
      shell::PollingPause inner(services);
      EXPECT_FALSE(services.pollingOn);
    }
    EXPECT_FALSE(services.pollingOn) << "the outer pause still holds";
  }
  EXPECT_TRUE(services.pollingOn);
  EXPECT_EQ(services.suspensions, (std::vector<bool>{true, false}));
}

}  // namespace
