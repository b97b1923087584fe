/*
 * Tests HandleRegistry, a table reached only through static calls that maps 32-bit handles to lent
 * byte spans, and LentMemory, which holds one such handle for its lifetime. A span is lent,
 * resolved back to pointer and length, repointed with Update and revoked; after that, Resolve,
 * Revoke and Update on the handle all fail. The tests also fix which numbers are never issued and
 * that lending from several threads gives distinct handles.
 */
#include "dispatch/handles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace pd = platform::dispatch;

namespace {

TEST(HandleRegistry, LendsResolvesAndRevokes) {
  int32_t samples[4] = {1, 2, 3, 4};
  const uint32_t h = pd::HandleRegistry::Lend(samples, sizeof samples);
  // 0 is the failure value, so a good lend never returns it.
  ASSERT_NE(h, 0u);
  pd::LentSpan span = pd::HandleRegistry::Resolve(h);
  EXPECT_EQ(span.data, samples);
  EXPECT_EQ(span.bytes, sizeof samples);

  int32_t bigger[8] = {};
  // Update repoints an existing handle to a new span and keeps its number.
  EXPECT_TRUE(pd::HandleRegistry::Update(h, bigger, sizeof bigger));
  EXPECT_EQ(pd::HandleRegistry::Resolve(h).data, bigger);

  EXPECT_TRUE(pd::HandleRegistry::Revoke(h));
  EXPECT_FALSE(pd::HandleRegistry::Resolve(h).valid());
  EXPECT_FALSE(pd::HandleRegistry::Revoke(h));
  EXPECT_FALSE(pd::HandleRegistry::Update(h, bigger, sizeof bigger));
}

TEST(HandleRegistry, NeverHandsOutZeroOrSmallNumbersAndIgnoresUnknownOnes) {
  // A null pointer with a nonzero length is refused with 0.
  EXPECT_EQ(pd::HandleRegistry::Lend(nullptr, 10), 0u);
  // An empty span is a span: the host may lend an empty buffer.
  const uint32_t empty = pd::HandleRegistry::Lend(nullptr, 0);
  EXPECT_NE(empty, 0u);
  EXPECT_TRUE(pd::HandleRegistry::Resolve(empty).valid());
  EXPECT_EQ(pd::HandleRegistry::Resolve(empty).bytes, 0u);
  pd::HandleRegistry::Revoke(empty);
  // None of these was lent here, and none resolves.
  for (uint32_t unknown : {0u, 1u, 100u, 0xFFFFFFFFu}) EXPECT_FALSE(pd::HandleRegistry::Resolve(unknown).valid());
  char byte = 0;
  pd::LentMemory lent(&byte, 1);
  EXPECT_GE(lent.handle(), 0x10000u);
}

TEST(HandleRegistry, LentMemoryReturnsItsHandleWhenItGoes) {
  char buffer[16] = {};
  uint32_t h = 0;
  {
    pd::LentMemory lent(buffer, sizeof buffer);
    h = lent.handle();
    EXPECT_TRUE(pd::HandleRegistry::Resolve(h).valid());
    // The move hands the handle over and leaves the source at 0, so only one destructor revokes
    // it.
    pd::LentMemory moved = std::move(lent);
    EXPECT_EQ(moved.handle(), h);
    EXPECT_EQ(lent.handle(), 0u);
  }
  EXPECT_FALSE(pd::HandleRegistry::Resolve(h).valid());
}

TEST(HandleRegistry, HandlesStayDistinctAcrossThreads) {
  // Four threads lend 500 handles each; sorting and then adjacent_find finds any number handed out
  // twice.
  constexpr int kThreads = 4, kEach = 500;
  std::vector<std::vector<uint32_t>> handles(kThreads);
  std::vector<std::thread> threads;
  static char target[kThreads];
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t, &handles] {
      for (int i = 0; i < kEach; ++i) handles[t].push_back(pd::HandleRegistry::Lend(&target[t], 1));
    });
  for (auto& th : threads) th.join();
  std::vector<uint32_t> all;
  for (int t = 0; t < kThreads; ++t) {
    for (uint32_t h : handles[t]) {
      EXPECT_EQ(pd::HandleRegistry::Resolve(h).data, &target[t]);
      all.push_back(h);
    }
  }
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
  // Revoked so that later tests in the same process do not meet these entries.
  for (uint32_t h : all) pd::HandleRegistry::Revoke(h);
}

}  // namespace
