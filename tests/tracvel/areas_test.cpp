#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "tracvel.h"

namespace {

// The record's four array addresses, copied: the record is packed, and a
// reference into it would be misaligned.
std::array<int32_t*, 4> Channels(const stTraceArea& area) {
  return {area.data[0], area.data[1], area.data[2], area.data[3]};
}

stTraceArea NamedArea(const char* tag) {
  stTraceArea area{};
  std::strncpy(area.tag, tag, sizeof area.tag - 1);
  return area;
}

TEST(TraceAreaTest, IdentifiersOutsideTheTablesAreRefused) {
  stTraceArea area = NamedArea("R1");
  for (int id : {0, -1, 101, 1000}) {
    EXPECT_FALSE(GetTraceDataArea(id, &area, 400)) << id;
    EXPECT_FALSE(GetHstTraceDataArea(id, &area, 400)) << id;
    EXPECT_FALSE(DeleteIDTraceArea(id, 1)) << id;
    EXPECT_FALSE(DeleteIDTraceArea(id, 0)) << id;
  }
  for (int32_t* channel : Channels(area)) EXPECT_EQ(channel, nullptr);
}

TEST(TraceAreaTest, AllocatesZeroedArraysAndReleasesThemByIdentifier) {
  stTraceArea real = NamedArea("R7");
  stTraceArea hist = NamedArea("S7");
  ASSERT_TRUE(GetTraceDataArea(7, &real, 400));
  ASSERT_TRUE(GetHstTraceDataArea(7, &hist, 40));
  for (int32_t* channel : Channels(real)) {
    ASSERT_NE(channel, nullptr);
    for (int k = 0; k < 100; ++k) ASSERT_EQ(channel[k], 0);
    channel[99] = 5;  // the whole size is usable
  }
  for (int32_t* channel : Channels(hist)) ASSERT_NE(channel, nullptr);

  // The kind picks the table: releasing the real-time area leaves the
  // historical one alone.
  EXPECT_TRUE(DeleteIDTraceArea(7, 1));
  for (int32_t* channel : Channels(real)) EXPECT_EQ(channel, nullptr);
  for (int32_t* channel : Channels(hist)) EXPECT_NE(channel, nullptr);
  EXPECT_TRUE(DeleteIDTraceArea(7, 0));
  for (int32_t* channel : Channels(hist)) EXPECT_EQ(channel, nullptr);

  // Releasing again, or an identifier nobody registered, does nothing.
  EXPECT_TRUE(DeleteIDTraceArea(7, 1));
  EXPECT_TRUE(DeleteIDTraceArea(55, 1));
}

TEST(TraceAreaTest, ReleaseFreesOnlyArraysOfTheLibrary) {
  stTraceArea area = NamedArea("R3");
  ASSERT_TRUE(GetTraceDataArea(3, &area, 40));
  int32_t own[10] = {1, 2, 3};
  area.data[2] = own;  // the caller put an array of its own into the record
  EXPECT_TRUE(DeleteIDTraceArea(3, 1));  // would abort if it freed own
  EXPECT_EQ(own[2], 3);
  for (int32_t* channel : Channels(area)) EXPECT_EQ(channel, nullptr);
}

TEST(BankStatusTest, SizeIsRoundedToWholeEntriesAndZeroed) {
  DeleteBnkStsArea();
  EXPECT_EQ(getBankBuff(), nullptr);
  ASSERT_TRUE(GetBnkStsArea(7));
  uint16_t* bank = getBankBuff();
  ASSERT_NE(bank, nullptr);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(bank[k], 0);
  ASSERT_TRUE(GetBnkStsArea(4000));  // replaces the previous array
  for (int k = 0; k < 2000; ++k) ASSERT_EQ(getBankBuff()[k], 0);
  DeleteBnkStsArea();
  EXPECT_EQ(getBankBuff(), nullptr);
}

TEST(TraceStateTest, GettersSettersAndStopFlags) {
  EXPECT_EQ(TrgInit(), 1);
  EXPECT_EQ(setMonitorKind(5), 5);
  int id = 4;
  SetMonitor(&id, 2);
  setDigitalFlg();
  short channel = -1, position = -1;
  // Storing trigger settings clears the trigger result.
  const short enables[8] = {};
  const short codes[8] = {10, 10, 10, 10, 10, 10, 10, 10};
  WriteSourceInf(1, 0, 0, 0, 1.5f, 1, 20, 4, enables, codes);
  EXPECT_EQ(getTrgStatus(&channel, &position), 0);
  EXPECT_EQ(channel, 0);
  EXPECT_EQ(position, 0);
  EXPECT_EQ(ResetOffRingBuffSts(), 0);
}

}  // namespace
