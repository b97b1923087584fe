// Dense lines reduced per column by the fast pass: the same points as the
// plain walk over every point, for sorted and unsorted columns, ties and
// moved origins.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <span>
#include <vector>

#include "core/columns.h"

namespace {

using grafel::DPoint;

// The plain walk: each run of points in one column as its first point, the
// first lowest and first highest in the order they come (left out when the
// first or the last point is that one) and its last point.
std::vector<DPoint> Walk(const std::vector<DPoint>& in, int32_t dx, int32_t dy, int32_t& lowest) {
  std::vector<DPoint> out;
  size_t i = 0;
  while (i < in.size()) {
    size_t j = i + 1, loAt = i, hiAt = i;
    for (; j < in.size() && in[j].x == in[i].x; ++j) {
      if (in[j].y < in[loAt].y) loAt = j;
      if (in[j].y > in[hiAt].y) hiAt = j;
    }
    lowest = std::max(lowest, in[hiAt].y + dy);
    std::vector<size_t> picks = {i};
    if (j - i == 2) picks.push_back(j - 1);
    if (j - i > 2) {
      if (loAt < hiAt) {
        if (loAt != i) picks.push_back(loAt);
        if (hiAt != j - 1) picks.push_back(hiAt);
      } else {
        if (hiAt != i) picks.push_back(hiAt);
        if (loAt != j - 1) picks.push_back(loAt);
      }
      picks.push_back(j - 1);
    }
    for (size_t k : picks) out.push_back({in[k].x + dx, in[k].y + dy});
    i = j;
  }
  return out;
}

TEST(ColumnReduction, MatchesThePlainWalk) {
  std::mt19937 random(11);
  for (int trial = 0; trial < 3000; ++trial) {
    std::vector<DPoint> line;
    int32_t x = static_cast<int32_t>(random() % 50);
    const int perColumn = 1 + trial % 40;
    const bool unsorted = trial % 7 == 0;
    const int32_t range = trial % 3 == 0 ? 3 : 400;  // few values: many ties
    for (int k = 0; k < 600; ++k) {
      if (random() % perColumn == 0) x += 1;
      if (unsorted && random() % 50 == 0) x -= 2;
      line.push_back({x, static_cast<int32_t>(random() % range) - range / 2});
    }
    const int32_t dx = trial % 5 - 2, dy = trial % 11 - 5;
    int32_t lowWant = INT32_MIN, lowGot = INT32_MIN;
    const std::vector<DPoint> want = Walk(line, dx, dy, lowWant);
    std::vector<DPoint> got = {{-1, -1}};  // appended to, not replaced
    ASSERT_TRUE(grafel::ReduceColumns(line, dx, dy, got, lowGot));
    got.erase(got.begin());
    ASSERT_EQ(got, want) << "trial " << trial;
    EXPECT_EQ(lowGot, lowWant);
  }
}

TEST(ColumnReduction, RefusesYsThatLeaveTheRange) {
  const std::vector<DPoint> line = {{0, 5}, {0, INT32_MAX - 2}, {0, 7}, {1, 0}};
  std::vector<DPoint> out = {{9, 9}};
  int32_t lowest = INT32_MIN;
  EXPECT_FALSE(grafel::ReduceColumns(line, 0, 3, out, lowest));
  EXPECT_EQ(out, (std::vector<DPoint>{{9, 9}}));
  EXPECT_EQ(lowest, INT32_MIN);
  EXPECT_TRUE(grafel::ReduceColumns(line, 0, 2, out, lowest));
  EXPECT_EQ(lowest, INT32_MAX);
}

// A line reduced as its points come, in parts of any size, gives what the
// whole line gives at once, also where a column runs across parts or fills
// a whole part.
TEST(ColumnReduction, PartsGiveTheWholeLine) {
  std::mt19937 random(5);
  for (int trial = 0; trial < 400; ++trial) {
    std::vector<DPoint> line;
    int32_t x = 0;
    const int perColumn = 1 + trial % 60;
    for (int k = 0; k < 700; ++k) {
      if (random() % perColumn == 0) x += 1;
      line.push_back({x, static_cast<int32_t>(random() % 9)});
    }
    std::vector<DPoint> whole;
    int32_t lowWhole = INT32_MIN;
    ASSERT_TRUE(grafel::ReduceColumns(line, 0, 0, whole, lowWhole));
    const size_t part = 1 + static_cast<size_t>(trial) % 97;
    std::vector<DPoint> parts;
    int32_t lowParts = INT32_MIN;
    size_t done = 0;
    for (size_t to = std::min(part, line.size());; to = std::min(to + part, line.size())) {
      const std::span<const DPoint> soFar(line.data(), to);
      done = grafel::ReduceColumnsSoFar(soFar, done, to == line.size(), parts, lowParts);
      if (to == line.size()) break;
    }
    EXPECT_EQ(done, line.size());
    ASSERT_EQ(parts, whole) << "trial " << trial << ", parts of " << part;
    EXPECT_EQ(lowParts, lowWhole);
  }
}

}  // namespace
