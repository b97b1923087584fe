// The response time-outs the communication settings offer.
#include <gtest/gtest.h>

#include "parvio/invset.h"
#include "shell/core/timeouts.h"

namespace {

// The 27 entries are 100, 300 and 500 ms, then 1.0 to 2.0 s in steps of 0.1 (11 entries), 3 to 10
// s in steps of 1 (8 entries), and 20 to 60 s in steps of 10 (5 entries).
TEST(TimeoutListTest, EntriesAndTheirValues) {
  std::vector<std::string> entries = shell::TimeoutEntries();
  ASSERT_EQ(entries.size(), 27u);
  EXPECT_EQ(entries[0], "100 [ms]");
  EXPECT_EQ(entries[3], "1.0 [s]");
  EXPECT_EQ(entries[12], "1.9 [s]");
  EXPECT_EQ(entries[13], "2.0 [s]");
  EXPECT_EQ(entries[20], "9.0 [s]");
  EXPECT_EQ(entries[21], "10.0 [s]");
  EXPECT_EQ(entries[26], "60.0 [s]");
  std::vector<int> values;
  for (const std::string& e : entries) values.push_back(shell::TimeoutEntryValue(e));
  EXPECT_EQ(values, (std::vector<int>{100, 300, 500, 1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900, 2000,
                                      3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 20000, 30000, 40000, 50000,
                                      60000}));
  // The serial settings keep a file's time-out to what the list offers.
  EXPECT_EQ(values.front(), kInvSetTimeoutMinMs);
  EXPECT_EQ(values.back(), kInvSetTimeoutMaxMs);
  struct Case {
    int ms, index;
  } cases[] = {{1500, 8}, {300, 1}, {2500, 0}, {2, 0}, {60000, 26}};
  for (Case c : cases) EXPECT_EQ(shell::TimeoutEntryIndex(entries, c.ms), c.index) << c.ms;
}

}  // namespace
