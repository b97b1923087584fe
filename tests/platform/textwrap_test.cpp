// Word wrapping by measure.
#include "textwrap.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Six pixels a character, however many bytes it takes.
int Measure(const std::string& text) {
  int chars = 0;
  for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
  return 6 * chars;
}

TEST(TextWrapTest, TextIsWrappedAtBlanksAndKeepsItsLineBreaks) {
  const auto lines = WrapText("Maximum speed of the motor\n0: r/min", 60, 48, Measure);
  EXPECT_EQ(lines, (std::vector<std::string>{"Maximum ", "speed of ", "the motor", "0: r/min"}));
  // A tab moves to the next stop.
  EXPECT_EQ(WrapText("F03:\tMaximum", 200, 48, Measure), (std::vector<std::string>{"F03:\tMaximum"}));
  EXPECT_EQ(WrapText("F03:\tMaximum", 60, 48, Measure), (std::vector<std::string>{"F03:\t", "Maximum"}));
}

TEST(TextWrapTest, ALongWordIsBrokenBetweenCharactersNeverInsideOne) {
  const std::string word = "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4\xC3\xB6";  // five two-byte characters
  const auto lines = WrapText(word, 18, 48, Measure);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "\xC3\xA4\xC3\xB6\xC3\xBC");
  EXPECT_EQ(lines[1], "\xC3\xA4\xC3\xB6");
  // A byte that starts no character (a name in another code page) is one
  // of its own: the text is wrapped, not looped over.
  const std::string latin1 = "Ger\xE4t\xFF\x80X";
  const auto damaged = WrapText(latin1, 18, 0, Measure);
  std::string joined;
  for (const std::string& line : damaged) joined += line;
  EXPECT_EQ(joined, latin1);
}

}  // namespace
}  // namespace platform
