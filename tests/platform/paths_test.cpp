#include "paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "lockfile.h"
#include "testsupport.h"
#include "textfile.h"

namespace {

TEST(PathsTest, NativePathResolvesCaseAndBackslashes) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.file("IniFile"));
  testsupport::WriteFile(dir.file("IniFile/BasicInfoTable.ini"), "x");
  testsupport::WriteFile(dir.file("Kemrin.INI"), "x");
  EXPECT_EQ(platform::NativePath(dir.path() + "\\inifile\\BASICINFOTABLE.INI"), dir.file("IniFile/BasicInfoTable.ini"));
  EXPECT_EQ(platform::NativePath(dir.path() + "KEMRIN.ini"), dir.file("Kemrin.INI"));
  // A file still to be created keeps its spelling, below a resolved folder.
  EXPECT_EQ(platform::NativePath(dir.path() + "INIFILE\\New.txt"), dir.file("IniFile/New.txt"));
  EXPECT_EQ(platform::FindNoCase(dir.path(), "kemrin.ini"), dir.file("Kemrin.INI"));
  EXPECT_EQ(platform::FindNoCase(dir.path(), "absent"), "");
}

// A path spelled as on disk comes back tidied exactly as the walk through
// its components would give it: single separators, a trailing one kept.
TEST(PathsTest, NativePathOfAPathAsOnDiskIsItsTidiedSpelling) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.file("IniFile"));
  testsupport::WriteFile(dir.file("IniFile/Function.ini"), "x");
  const std::string file = dir.file("IniFile/Function.ini");
  EXPECT_EQ(platform::NativePath(file), file);
  EXPECT_EQ(platform::NativePath(dir.path() + "IniFile\\\\Function.ini"), file);
  EXPECT_EQ(platform::NativePath(dir.path() + "IniFile\\"), dir.file("IniFile") + "/");
  EXPECT_EQ(platform::NativePath(dir.path() + "IniFile/./Function.ini"), dir.file("IniFile/./Function.ini"));
  EXPECT_EQ(platform::NativePath("/"), "/");
}

TEST(PathsTest, FoldersEndWithSeparator) {
  EXPECT_EQ(platform::ProgramFolder(), testsupport::InstalledProgramFolder());
  std::string own = platform::ModuleFolder(reinterpret_cast<const void*>(&platform::NativePath));
  EXPECT_EQ(own.back(), '/');
  EXPECT_EQ(platform::JoinPath("a/", "\\b"), "a/b");
  EXPECT_EQ(platform::FolderOf("a\\b\\c.txt"), "a\\b\\");
  EXPECT_EQ(platform::FileNameOf("a/b/c.txt"), "c.txt");
}

TEST(TextFileTest, AtomicWriteAndLineSplitting) {
  testsupport::TempDir dir;
  ASSERT_TRUE(platform::WriteFileAtomic(dir.file("f.txt"), "a\r\nb\nc"));
  auto text = platform::ReadWholeFile(dir.file("f.txt"));
  ASSERT_TRUE(text);
  EXPECT_EQ(platform::SplitLines(*text), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(platform::JoinLinesCrlf({"x", "y"}), "x\r\ny\r\n");
  EXPECT_FALSE(platform::ReadWholeFile(dir.file("missing")));
  EXPECT_FALSE(platform::WriteFileAtomic(dir.file("no/such/folder/f.txt"), "x"));
  // Only the file itself is left behind, no temporary files.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// A save killed before its rename leaves its temporary (".tmp<pid>_<n>"
// beside the target); the next save of the same target removes it, but not
// the temporaries of running processes or of other targets.
TEST(TextFileTest, ASaveRemovesTheTemporariesKilledSavesLeftBehind) {
  testsupport::TempDir dir;
  const std::string target = dir.file("QINV.CON");
  const std::string dead = std::to_string(testsupport::EndedProcessId());
  const std::string killed = target + ".tmp" + dead + "_0";
  const std::string running = platform::TemporaryBeside(target);  // a save of this process under way
  const std::string otherTarget = dir.file("INV.SET.tmp" + dead + "_3");
  const std::string notOurs = target + ".tmp" + dead + "_x";
  for (const std::string& file : {killed, running, otherTarget, notOurs}) testsupport::WriteFile(file, "half");
  ASSERT_TRUE(platform::WriteFileAtomic(target, "whole"));
  EXPECT_EQ(testsupport::ReadFile(target), "whole");
  EXPECT_FALSE(std::filesystem::exists(killed));
  for (const std::string& file : {running, otherTarget, notOurs}) EXPECT_TRUE(std::filesystem::exists(file)) << file;
}

// A target whose name has all the 255 bytes a name may have saves: its
// temporary's name is cut to fit, and a killed save's one is still found.
TEST(TextFileTest, ASaveToTheLongestNameWorks) {
  testsupport::TempDir dir;
  const std::string target = dir.file(std::string(250, 'N') + ".FNC2");
  const std::string running = platform::TemporaryBeside(target);
  EXPECT_LE(platform::FileNameOf(running).size(), 255u);
  const std::string killed =
      running.substr(0, running.rfind(".tmp") + 4) + std::to_string(testsupport::EndedProcessId()) + "_0";
  testsupport::WriteFile(killed, "half");
  ASSERT_TRUE(platform::WriteFileAtomic(target, "whole"));
  EXPECT_EQ(testsupport::ReadFile(target), "whole");
  EXPECT_FALSE(std::filesystem::exists(killed));
}

// A save replaces the file it names, keeping what makes it that file: its
// permission bits, and the symbolic links that lead to it.
TEST(TextFileTest, ASaveKeepsTheFilesModeAndLinks) {
  namespace fs = std::filesystem;
  testsupport::TempDir dir;
  fs::create_directories(dir.file("real"));
  const std::string target = dir.file("real/QINV.CON");
  struct Case {
    const char* what;
    std::string saved;      // the name the save is given
    std::string linkTo;     // "": saved is the file itself
    fs::perms mode;
  } cases[] = {
      {"private file", target, "", fs::perms::owner_read | fs::perms::owner_write},
      {"group-readable file", target, "", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read},
      {"absolute link", dir.file("abs.CON"), target, fs::perms::owner_read | fs::perms::owner_write},
      {"relative link", dir.file("rel.CON"), "real/QINV.CON", fs::perms::owner_all},
      {"link to a link", dir.file("twice.CON"), "rel.CON", fs::perms::owner_read | fs::perms::owner_write},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::WriteFile(target, "old");
    fs::permissions(target, c.mode);
    if (!c.linkTo.empty()) {
      fs::remove(c.saved);
      fs::create_symlink(c.linkTo, c.saved);
    }
    ASSERT_TRUE(platform::WriteFileAtomic(c.saved, "new"));
    EXPECT_EQ(testsupport::ReadFile(target), "new");
    EXPECT_EQ(fs::status(target).permissions(), c.mode);
    if (!c.linkTo.empty()) { EXPECT_TRUE(fs::is_symlink(c.saved)); }
  }
  // A link to a file still to come creates it.
  fs::create_symlink("real/NEW.CON", dir.file("ahead.CON"));
  ASSERT_TRUE(platform::WriteFileAtomic(dir.file("ahead.CON"), "first"));
  EXPECT_EQ(testsupport::ReadFile(dir.file("real/NEW.CON")), "first");
  EXPECT_TRUE(fs::is_symlink(dir.file("ahead.CON")));
  // A hard link is parted: the other name keeps the old contents.
  fs::create_hard_link(target, dir.file("hard.CON"));
  ASSERT_TRUE(platform::WriteFileAtomic(target, "newer"));
  EXPECT_EQ(testsupport::ReadFile(dir.file("hard.CON")), "new");
  EXPECT_EQ(testsupport::ReadFile(target), "newer");
}

TEST(TextFileTest, CutsNeverSplitACharacter) {
  const std::string text = "ab\xC3\xA9\xE2\x82\xAC";  // "ab", then a 2-byte and a 3-byte character
  const struct {
    size_t maxBytes;
    std::string expected;
  } cases[] = {{0, ""}, {2, "ab"}, {3, "ab"}, {4, "ab\xC3\xA9"}, {6, "ab\xC3\xA9"}, {7, text}, {50, text}};
  for (const auto& c : cases) EXPECT_EQ(platform::CutUtf8(text, c.maxBytes), c.expected) << c.maxBytes;
}

TEST(LockFileTest, SecondHolderIsRefusedEvenInTheSameProcess) {
  testsupport::TempDir dir;
  platform::LockFile first(dir.file("WENDX_TR.IL"));
  platform::LockFile second(dir.file("WENDX_TR.IL"));
  EXPECT_TRUE(first.TryLock());
  EXPECT_TRUE(first.TryLock());  // already ours
  EXPECT_FALSE(second.TryLock());
  first.Unlock();
  EXPECT_TRUE(second.TryLock());
}

TEST(LockFileTest, NamedMutexIsExclusive) {
  platform::NamedMutex a("TavrelTestMutex");
  platform::NamedMutex b("TavrelTestMutex");
  ASSERT_TRUE(a.TryAcquire());
  EXPECT_FALSE(b.TryAcquire());
  a.Release();
  EXPECT_TRUE(b.TryAcquire());
}

}  // namespace
