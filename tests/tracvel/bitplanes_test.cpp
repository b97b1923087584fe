/*
 * Checks TrgDigitalMemSeparation, which splits each 16-bit sample of the chosen channel into eight
 * low-byte planes and eight high-byte planes, each holding one 0-or-1 byte per sample. The first
 * call allocates the planes at the area's capacity. Later calls reuse them, write only the window
 * from first to last, and copy that window into the plane records. Once the area's capacity
 * outgrows the planes, new ones are allocated.
 */
#include <gtest/gtest.h>

#include "areafixture.h"
#include "tracvel.h"

namespace {

// Fields of the packed records are compared as copies (+field): the
// comparisons take references, and one to a misaligned field is undefined.

using tracvel_test::OwnArea;

stDigitalArea FreshLanes() {
  stDigitalArea lanes{};
  return lanes;
}

TEST(BitPlaneTest, SplitsSixteenBitsIntoLanes) {
  OwnArea a("R5", 16);
  // Sample 3 is 0x8101: its low byte 0x01 sets only low plane 0, and its high byte 0x81 sets high
  // planes 0 and 7. The 0xFFFF at 9 sets every plane.
  a.Fill(4, {0, 1, 2, 0x8101, 4, 5, 6, 7, 8, 0xFFFF});
  stDigitalArea low = FreshLanes(), high = FreshLanes();
  ASSERT_TRUE(TrgDigitalMemSeparation(&a.area, 4, &low, &high));
  EXPECT_EQ(+low.capacity, 16);
  EXPECT_EQ(+high.capacity, 16);
  EXPECT_EQ(+low.first, 0);
  EXPECT_EQ(+low.last, 9);
  EXPECT_EQ(+high.count, 10);
  for (int bit = 0; bit < 8; ++bit) {
    ASSERT_NE(+low.lane[bit], nullptr);
    ASSERT_NE(+high.lane[bit], nullptr);
    EXPECT_EQ(low.lane[bit][3], bit == 0 ? 1 : 0) << bit;
    EXPECT_EQ(high.lane[bit][3], bit == 0 || bit == 7 ? 1 : 0) << bit;
    EXPECT_EQ(low.lane[bit][9], 1);
    EXPECT_EQ(high.lane[bit][9], 1);
    EXPECT_EQ(low.lane[bit][2], bit == 1 ? 1 : 0);
  }
}

TEST(BitPlaneTest, LaterCallsReuseThePlanesAndKeepWhatLiesOutsideTheWindow) {
  OwnArea a("S9", 12);
  a.Fill(2, {1, 1, 1, 1, 1, 1});
  stDigitalArea low = FreshLanes(), high = FreshLanes();
  ASSERT_TRUE(TrgDigitalMemSeparation(&a.area, 2, &low, &high));
  uint8_t* lane0 = low.lane[0];
  // Only positions 0 to 2 are rewritten, so bytes 3 to 5 of the reused planes still hold the first
  // call's ones.
  a.Fill(2, {0, 0, 0});  // a shorter window of other values
  ASSERT_TRUE(TrgDigitalMemSeparation(&a.area, 2, &low, &high));
  EXPECT_EQ(+low.lane[0], lane0);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(lane0[k], 0);
  for (int k = 3; k < 6; ++k) EXPECT_EQ(lane0[k], 1);
  EXPECT_EQ(+low.count, 3);
}

TEST(BitPlaneTest, ChannelOutsideOneToFourTakesChannelFour) {
  OwnArea a("R1", 4);
  a.Fill(4, {0x3});
  // Channel 1 holds 0 where channel 4 holds 3, so a 1 in low plane 1 can only have come from
  // channel 4.
  a.channels[0][0] = 0;
  stDigitalArea low = FreshLanes(), high = FreshLanes();
  a.area.last = 1;  // first 0 and last 0 would be an empty window
  a.area.count = 2;
  ASSERT_TRUE(TrgDigitalMemSeparation(&a.area, 7, &low, &high));
  EXPECT_EQ(low.lane[1][0], 1);
}

TEST(BitPlaneTest, RefusesBadTagsOnTheFirstCall) {
  // Every refused tag shares these two plane records, so a null plane after each call shows that a
  // refusal allocates nothing.
  stDigitalArea low = FreshLanes(), high = FreshLanes();
  for (const char* tag : {"X1", "R101", "Sx"}) {
    OwnArea a(tag, 4);
    a.Fill(4, {1, 2});
    EXPECT_FALSE(TrgDigitalMemSeparation(&a.area, 4, &low, &high)) << tag;
    EXPECT_EQ(+low.lane[0], nullptr);
  }
  OwnArea zero("R0", 4);
  zero.Fill(4, {1, 2});
  EXPECT_TRUE(TrgDigitalMemSeparation(&zero.area, 4, &low, &high));
}

TEST(BitPlaneTest, AnAreaThatOutgrewThePlanesGetsNewOnes) {
  OwnArea small("R2", 4);
  small.Fill(4, {1, 1});
  stDigitalArea low = FreshLanes(), high = FreshLanes();
  ASSERT_TRUE(TrgDigitalMemSeparation(&small.area, 4, &low, &high));
  OwnArea large("R2", 400);
  std::vector<int32_t>& samples = large.channels[3];
  // Odd positions hold 1, so position 399 reads 1 only if the new planes cover all 400 samples.
  for (int k = 0; k < 400; ++k) samples[k] = k & 1;
  large.area.last = 399;
  large.area.count = 400;
  ASSERT_TRUE(TrgDigitalMemSeparation(&large.area, 4, &low, &high));
  EXPECT_EQ(+low.capacity, 400);
  EXPECT_EQ(low.lane[0][399], 1);
}

}  // namespace
