// Marker files are looked up on every drive exchange from what is known of
// the folder: creating, renaming or removing one must still count within
// the recheck time.
#include "markerfile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "testsupport.h"

namespace {

// Long enough for the next question to look at the folder again.
void PastTheRecheckTime() {
  std::this_thread::sleep_for(std::chrono::milliseconds(platform::kMarkerRecheckMs + 20));
}

TEST(MarkerFileTest, CreatingRenamingAndRemovingCountWithinTheRecheckTime) {
  testsupport::TempDir dir;
  for (int turn = 0; turn < 2; ++turn) {
    SCOPED_TRACE(turn);
    EXPECT_FALSE(platform::MarkerPresent(dir.path(), "PELVOK.ONC"));
    testsupport::WriteFile(dir.file("pelvok.onc"), "");
    PastTheRecheckTime();
    EXPECT_TRUE(platform::MarkerPresent(dir.path(), "PELVOK.ONC"));
    EXPECT_FALSE(platform::MarkerPresent(dir.path(), "KEMRIN.ONC"));
    std::filesystem::rename(dir.file("pelvok.onc"), dir.file("Kemrin.Onc"));
    PastTheRecheckTime();
    EXPECT_FALSE(platform::MarkerPresent(dir.path(), "PELVOK.ONC"));
    EXPECT_TRUE(platform::MarkerPresent(dir.path(), "KEMRIN.ONC"));
    std::filesystem::remove(dir.file("Kemrin.Onc"));
    PastTheRecheckTime();
  }
}

TEST(MarkerFileTest, AFolderSeenForTheFirstTimeIsLookedAtAtOnce) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir.file("Pelvok.Tim"), "");
  EXPECT_TRUE(platform::MarkerPresent(dir.path(), "pelvok.tim"));
  EXPECT_FALSE(platform::MarkerPresent(dir.path() + "absent/", "pelvok.tim"));
}

TEST(MarkerFileTest, AFolderReplacedUnderTheSameNameAndTimeIsReadAnew) {
  testsupport::TempDir dir;
  const std::string folder = dir.file("prog/");
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  std::filesystem::create_directories(folder);
  std::filesystem::last_write_time(folder, old);
  EXPECT_FALSE(platform::MarkerPresent(folder, "KEMRIN.ONC"));
  std::filesystem::rename(folder, dir.file("prog-old"));
  std::filesystem::create_directories(folder);
  testsupport::WriteFile(folder + "kemrin.onc", "");
  std::filesystem::last_write_time(folder, old);
  PastTheRecheckTime();
  EXPECT_TRUE(platform::MarkerPresent(folder, "KEMRIN.ONC"));
}

}  // namespace
