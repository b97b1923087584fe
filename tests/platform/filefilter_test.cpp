// Filters written the platform's way, their case-blind form for a toolkit
// that matches with regard to case, and the entry of a window's own kind.
#include <gtest/gtest.h>

#include "filefilter.h"

namespace {

using platform::CaseBlindFilter;
using platform::FilterIndexOfExtension;

TEST(FileFilter, EveryPatternGetsItsCaseBlindFormAfterItself) {
  struct Case {
    const char* filter;
    const char* blind;
  };
  const Case cases[] = {
      {"Real-time trace files (*.rtm)|*.rtm|CSV files (*.csv)|*.csv||",
       "Real-time trace files (*.rtm)|*.rtm;*.[rR][tT][mM]|CSV files (*.csv)|*.csv;*.[cC][sS][vV]"},
      // An entry's first pattern stays first; written cases that the blind
      // form already covers are kept as they were.
      {"Function-code files (*.fnc2)|*.FNC2;*.fnc2", "Function-code files (*.fnc2)|*.FNC2;*.fnc2;*.[fF][nN][cC]2"},
      {"Definitions|fnc_*.csv", "Definitions|fnc_*.csv;[fF][nN][cC]_*.[cC][sS][vV]"},
      // Patterns without letters, or with a bracket already, stay alone.
      {"All files (*)|*||", "All files (*)|*"},
      {"Odd|*.[rR]tm", "Odd|*.[rR]tm"},
      // Labels are never touched, nor is a label without patterns lost.
      {"Label only", "Label only|"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CaseBlindFilter(c.filter), c.blind) << c.filter;
}

TEST(FileFilter, TheEntryOfAnExtensionIsFoundWhateverItsCase) {
  const std::string open = "Function-code files (*.fnc2;*.fnc)|*.fnc2;*.fnc|Real-time trace files (*.rtm)|*.rtm|"
                           "Historical trace files (*.him)|*.him|All files (*)|*";
  EXPECT_EQ(FilterIndexOfExtension(open, ".FNC2"), 0);
  EXPECT_EQ(FilterIndexOfExtension(open, ".fnc"), 0);
  EXPECT_EQ(FilterIndexOfExtension(open, ".RTM"), 1);
  EXPECT_EQ(FilterIndexOfExtension(open, ".HIM"), 2);
  EXPECT_EQ(FilterIndexOfExtension(open, ".MN2"), 0) << "a kind without an entry starts on the first";
  EXPECT_EQ(FilterIndexOfExtension(open, ""), 0);
  EXPECT_EQ(FilterIndexOfExtension("CSV|*.csv|Trace|*.HIM", ".him"), 1);
}

}  // namespace
