// The option programs' list and how a line becomes a program and the words
// it receives.
#include <gtest/gtest.h>

#include <set>

#include "shell/core/appsettings.h"
#include "shell/core/optionprograms.h"
#include "testsupport.h"

using shell::OptionProgram;

// A single blank joins path and arguments, so empty arguments leave a trailing blank, an empty
// path leaves the arguments alone, and two empty parts give an empty line.
TEST(OptionProgramsTest, LinesOfEntries) {
  EXPECT_EQ(shell::OptionLine({"C:\\Tools\\view.exe", "-f a.txt"}), "C:\\Tools\\view.exe -f a.txt");
  EXPECT_EQ(shell::OptionLine({"C:\\Tools\\view.exe", ""}), "C:\\Tools\\view.exe ");
  EXPECT_EQ(shell::OptionLine({"", "-f"}), "-f");
  EXPECT_EQ(shell::OptionLine({"", ""}), "");
}

// The path ends at the first blank or tab after the first dot, so blanks in folder names before it
// stay in the path; blanks around the arguments are trimmed, and a line with no dot is all path
// with its trailing blank removed.
TEST(OptionProgramsTest, LineSplitsAfterTheFirstDot) {
  struct Case {
    const char* line;
    OptionProgram split;
  } cases[] = {
      {"C:\\Tools\\view.exe -f a.txt", {"C:\\Tools\\view.exe", "-f a.txt"}},
      {"C:\\My Tools\\x.exe  -v  ", {"C:\\My Tools\\x.exe", "-v"}},  // not split at the blank before the dot
      {"C:\\Tools\\view.exe\t-f", {"C:\\Tools\\view.exe", "-f"}},
      {"C:\\Tools\\view.exe", {"C:\\Tools\\view.exe", ""}},
      {"/usr/bin/xterm -e top ", {"/usr/bin/xterm -e top", ""}},  // no dot: all of it
  };
  for (const Case& c : cases) EXPECT_EQ(shell::SplitOptionLine(c.line), c.split) << c.line;
}

// When the part of the line before some blank names a file that exists, that part is the path even
// without a dot, as with the blank in My Tools, and the rest becomes the arguments.
TEST(OptionProgramsTest, ProgramsWithoutADotAreFoundByTheFilesThatExist) {
  const std::set<std::string> files = {"/usr/bin/gedit", "/opt/My Tools/probe", "C:\\Tools\\view.exe"};
  auto exists = [&](const std::string& path) { return files.count(path) != 0; };
  EXPECT_EQ(shell::ChooseOptionProgram("C:\\Tools\\view.exe -f a.txt", exists),
            (OptionProgram{"C:\\Tools\\view.exe", "-f a.txt"}));
  EXPECT_EQ(shell::ChooseOptionProgram("/usr/bin/gedit notes.txt", exists), (OptionProgram{"/usr/bin/gedit", "notes.txt"}));
  EXPECT_EQ(shell::ChooseOptionProgram("/opt/My Tools/probe --port 3", exists),
            (OptionProgram{"/opt/My Tools/probe", "--port 3"}));
  EXPECT_EQ(shell::ChooseOptionProgram("/usr/bin/gedit", exists), (OptionProgram{"/usr/bin/gedit", ""}));
  // Nothing exists: the plain split stands and is reported as missing.
  EXPECT_EQ(shell::ChooseOptionProgram("/no/such.tool -x", exists), (OptionProgram{"/no/such.tool", "-x"}));
}

// Blanks and tabs separate words; double quotes group and vanish, so an empty pair gives an empty
// word, a doubled quote inside quotes gives one quote, a backslash before a quote gives the quote,
// other backslashes stay, and single quotes, $ and * are plain characters.
TEST(OptionProgramsTest, ArgumentsSplitAsTheProgramsOwnCommandLine) {
  struct Case {
    const char* args;
    std::vector<std::string> words;
  } cases[] = {
      {"", {}},
      {"  -f   a.txt ", {"-f", "a.txt"}},
      {"-f \"my file.txt\"", {"-f", "my file.txt"}},
      {"say \"he said \"\"hi\"\"\"", {"say", "he said \"hi\""}},
      {"\"\" x", {"", "x"}},
      {"a\\\"b", {"a\"b"}},
      {"C:\\path\\ \"C:\\dir\\\\\"", {"C:\\path\\", "C:\\dir\\"}},
      {"'single quoted' $HOME *", {"'single", "quoted'", "$HOME", "*"}},
      {"x\ty", {"x", "y"}},
      {"pre\"fix with\"post", {"prefix withpost"}},
  };
  for (const Case& c : cases) EXPECT_EQ(shell::SplitArguments(c.args), c.words) << c.args;
}

TEST(OptionProgramsTest, ListKeepsItsLengthAndOrder) {
  testsupport::TestRegistry registry;
  EXPECT_TRUE(shell::ReadOptionPrograms().empty());
  // Each round reads the stored list first, since RememberOptionProgram works on the entries it is
  // given, and the new program goes after them.
  for (int n = 0; n < 10; ++n) {
    const std::string path = "/opt/tool" + std::to_string(n);
    auto entries = shell::ReadOptionPrograms();
    shell::RememberOptionProgram(entries, path + " -n", {path, "-n"});
  }
  auto ten = shell::ReadOptionPrograms();
  ASSERT_EQ(ten.size(), 10u);
  EXPECT_EQ(ten[0], (OptionProgram{"/opt/tool0", "-n"}));
  EXPECT_EQ(ten[9], (OptionProgram{"/opt/tool9", "-n"}));

  // Listed already, in another letter case and with blanks around: no entry.
  shell::RememberOptionProgram(ten, "  /OPT/TOOL3 -N ", {"/OPT/TOOL3", "-N"});
  EXPECT_EQ(shell::ReadOptionPrograms(), ten);

  // An eleventh program replaces entry 0; the count stays 10.
  shell::RememberOptionProgram(ten, "/opt/eleven", {"/opt/eleven", ""});
  auto after = shell::ReadOptionPrograms();
  ASSERT_EQ(after.size(), 10u);
  EXPECT_EQ(after[0], (OptionProgram{"/opt/eleven", ""}));
  EXPECT_EQ(after[1], ten[1]);
  // The stored count is checked as well: replacing entry 0 leaves NumOfList at 10.
  EXPECT_EQ(ReadSettingInt("OptionFolder", "NumOfList", 0), 10);
}

TEST(OptionProgramsTest, HandEditedListsAreReadSafely) {
  testsupport::TestRegistry registry;
  // A count far beyond the entries present reads as 10 entries, and a negative count reads as an
  // empty list.
  WriteSettingInt("OptionFolder", "NumOfList", 4000000);
  WriteSettingString("OptionFolder", "Path0", "/opt/a");
  EXPECT_EQ(shell::ReadOptionPrograms().size(), 10u);
  WriteSettingInt("OptionFolder", "NumOfList", -3);
  EXPECT_TRUE(shell::ReadOptionPrograms().empty());
  // An entry with neither path nor arguments shows no line and matches no line.
  EXPECT_EQ(shell::FindOptionLine({{"", ""}, {"/opt/a", ""}}, "/opt/a"), 1);
}
