// Copying the samples out of lent memory and raw sample files.
#include <gtest/gtest.h>

#include <cstring>

#include "grafeltest.h"
#include "paths.h"
#include "testsupport.h"

namespace {

using grafel::Family;
using grafeltest::Control;
using grafeltest::Host;

// samples holds one vector type at a time; this copies it out when it holds T and returns an empty
// vector otherwise, so a wrong element type shows up as empty instead of throwing.
template <class T>
std::vector<T> Samples(const grafel::stChannelSlot& slot) {
  const auto* v = std::get_if<std::vector<T>>(&slot.samples);
  return v ? *v : std::vector<T>{};
}

// With no count set, each lent channel is copied with no samples and a channel never lent is
// marked absent. The extremes become 0 even where they held 7 and -7. Channel 4's digital use is
// switched off, so no lanes are needed.
TEST(TraceData, NoCountMeansEmptyArraysAndZeroExtremes) {
  Control c;
  c.p().Ch1DataMax = 7;
  c.p().Ch2DataMin = -7;
  c.p().DChCh4Enable = 0;
  Host host(c.model);
  std::vector<int16_t> none;
  host.SetChannel(1, none, grafel::kInt16);
  host.SetChannel(2, none, grafel::kInt16);
  EXPECT_EQ(c.model.LoadTraceData(), 0);
  EXPECT_EQ(c.model.traceData().count, 0);
  EXPECT_TRUE(c.model.traceData().channels[0].exists());
  EXPECT_TRUE(Samples<int16_t>(c.model.traceData().channels[0]).empty());
  EXPECT_FALSE(c.model.traceData().channels[2].exists());
  EXPECT_EQ(c.p().Ch1DataMax, 0.0f);
  EXPECT_EQ(c.p().Ch2DataMin, 0.0f);
}

// An element type code, the raw sample bytes and the extremes channel 1 must report.
struct ExtremeCase {
  int32_t type;
  std::vector<uint8_t> bytes;  // little-endian samples
  float max, min;
};

template <class T>
std::vector<uint8_t> Bytes(std::initializer_list<T> values) {
  // memcpy copies the values in the host's byte order.
  std::vector<uint8_t> out(values.size() * sizeof(T));
  std::memcpy(out.data(), values.begin(), out.size());
  return out;
}

// Each type's bytes are read with that type's sign: 255 as uint8 is the maximum, not -1, and
// -32768 as int16 is the minimum. 4000000000 as uint32 still becomes the float maximum.
TEST(TraceData, ExtremesCompareEachTypeWithItsOwnSign) {
  const ExtremeCase cases[] = {
      {grafel::kInt8, Bytes<int8_t>({-1, 5, 3}), 5.0f, -1.0f},
      {grafel::kUInt8, Bytes<uint8_t>({255, 0}), 255.0f, 0.0f},
      {grafel::kInt16, Bytes<int16_t>({-300, 2, -32768}), 2.0f, -32768.0f},
      {grafel::kUInt16, Bytes<uint16_t>({65535, 1}), 65535.0f, 1.0f},
      {grafel::kInt32, Bytes<int32_t>({-5, 100000, 7}), 100000.0f, -5.0f},
      {grafel::kUInt32, Bytes<uint32_t>({1, 2, 4000000000u}), 4000000000.0f, 1.0f},
  };
  for (const ExtremeCase& e : cases) {
    Control c;
    Host host(c.model);
    // Element size from the type code: 1 for 8-bit, 2 for 16-bit and 4 otherwise, so six int16
    // bytes give a count of 3.
    const size_t size = e.type == grafel::kInt8 || e.type == grafel::kUInt8 ? 1 : e.type == grafel::kInt16 || e.type == grafel::kUInt16 ? 2 : 4;
    host.SetCount(static_cast<int32_t>(e.bytes.size() / size));
    host.SetChannel(1, e.bytes, e.type);
    // Channel 2 is off, so its maximum stays 0.
    c.p().Ch2Enable = 0;
    c.p().DChCh4Enable = 0;
    ASSERT_EQ(c.model.LoadTraceData(), 0) << e.type;
    EXPECT_EQ(c.p().Ch1DataMax, e.max) << e.type;
    EXPECT_EQ(c.p().Ch1DataMin, e.min) << e.type;
    EXPECT_EQ(c.p().Ch2DataMax, 0.0f);
  }
}

// An unaccepted type code for channel 2 makes the load return 1 after channel 1 was copied.
// Channel 2 is left absent, and the extremes are not recomputed, so 99 stays. A memory number
// never lent, and 0, also return 1.
TEST(TraceData, BadTypeOrMissingMemoryStopsTheLoadAndKeepsTheExtremes) {
  Control c;
  Host host(c.model);
  std::vector<int16_t> ch1{1, 2, 3};
  host.SetCount(3);
  host.SetChannel(1, ch1, grafel::kInt16);
  host.SetChannel(2, ch1, grafel::kInt16);
  c.p().TraceMem2Dcl = 6;
  c.p().Ch1DataMax = 99.0f;
  EXPECT_EQ(c.model.LoadTraceData(), 1);
  EXPECT_EQ(Samples<int16_t>(c.model.traceData().channels[0]), ch1);
  EXPECT_FALSE(c.model.traceData().channels[1].exists());
  EXPECT_EQ(c.p().Ch1DataMax, 99.0f);

  c.p().TraceMem2Dcl = grafel::kInt16;
  c.p().TraceMemCh2 = 12345;  // a number that was never lent
  EXPECT_EQ(c.model.LoadTraceData(), 1);
  c.p().TraceMemCh2 = 0;
  EXPECT_EQ(c.model.LoadTraceData(), 1);
}

TEST(TraceData, DigitalLanesFollowTheCarrierChannel) {
  Control c;
  Host host(c.model);
  std::vector<int16_t> ch{1, 2};
  host.SetCount(2);
  host.SetChannel(1, ch, grafel::kInt16);
  host.SetChannel(2, ch, grafel::kInt16);
  host.SetAllLanes(2);
  // Channel 4 carries the signals by default.
  ASSERT_EQ(c.model.LoadTraceData(), 0);
  // With default settings all eight dg and grg lanes are present.
  for (int m = 0; m < 8; ++m) {
    EXPECT_TRUE(c.model.traceData().dg[m].exists);
    EXPECT_TRUE(c.model.traceData().grg[m].exists);
  }
  // Channel 3 digital but also enabled as analog: the analog channel wins.
  c.p().DChCh4Enable = 0;
  c.p().DChCh3Enable = 1;
  c.p().Ch3Enable = 1;
  host.SetChannel(3, ch, grafel::kInt16);
  ASSERT_EQ(c.model.LoadTraceData(), 0);
  EXPECT_FALSE(c.model.traceData().dg[0].exists);
  // A lane the host did not lend.
  c.p().DChCh4Enable = 1;
  // A single unlent lane, Grg7, is enough to make the load return 1.
  c.p().TraceMemGrg7 = 0;
  EXPECT_EQ(c.model.LoadTraceData(), 1);
}

TEST(TraceData, RealTimeDataCopiesTheStatusWords) {
  Control c;
  Host host(c.model);
  std::vector<int16_t> ch{1, 2, 3, 4};
  std::vector<uint16_t> status{0, 1, 0, 0, 9};
  // With SetCount's second argument true the status words are copied, but only as many as the
  // count: four of the five lent.
  host.SetCount(4, true);
  host.SetChannel(1, ch, grafel::kInt16);
  c.p().Ch2Enable = 0;
  c.p().DChCh4Enable = 0;
  host.SetStatus(status);
  ASSERT_EQ(c.model.LoadTraceData(), 0);
  EXPECT_TRUE(c.model.traceData().hasStatus);
  EXPECT_EQ(c.model.traceData().status, std::vector<uint16_t>({0, 1, 0, 0}));
}

// The count is cut to the shortest lent channel, so six int32 and four int8 samples give 4, and
// channel 1 keeps only its first four. A negative count becomes 0, and so does an unknown history
// handle, though both loads still return 0.
TEST(TraceData, CountsShrinkToTheLentSpansAndNeverGoNegative) {
  Control c;
  Host host(c.model);
  std::vector<int32_t> ch1{10, 20, 30, 40, 50, 60};
  std::vector<int8_t> ch2{1, 2, 3, 4};
  host.SetCount(1000000);
  host.SetChannel(1, ch1, grafel::kInt32);
  host.SetChannel(2, ch2, grafel::kInt8);
  c.p().DChCh4Enable = 0;
  ASSERT_EQ(c.model.LoadTraceData(), 0);
  EXPECT_EQ(c.model.traceData().count, 4);
  EXPECT_EQ(Samples<int32_t>(c.model.traceData().channels[0]), std::vector<int32_t>({10, 20, 30, 40}));

  Host negative(c.model);
  negative.SetCount(-5);
  ASSERT_EQ(c.model.LoadTraceData(), 0);
  EXPECT_EQ(c.model.traceData().count, 0);

  c.p().TraceHistCont = 424242;  // unknown handle: no samples
  ASSERT_EQ(c.model.LoadTraceData(), 0);
  EXPECT_EQ(c.model.traceData().count, 0);
}

// In read mode each file path is TracePathBase followed directly by the name. A file shorter than
// the count is padded with zeros, so four bytes of int32 give 5, 0, 0. A missing channel or lane
// file makes the load return 2.
TEST(TraceData, SampleFilesAreReadFromThePlainConcatenationOfBaseAndName) {
  testsupport::TempDir dir;
  std::string base = dir.path();
  base.back() = '\\';  // the host's folder ends in a backslash
  testsupport::WriteFile(dir.file("ch1.bin"), std::string("\x01\x00\xff\xff\x10\x27", 6));  // 1, -1, 10000
  testsupport::WriteFile(dir.file("ch2.bin"), std::string("\x05\x00\x00\x00", 4));           // one int32, short file
  testsupport::WriteFile(dir.file("dg.bin"), std::string("\x01\x00\x01", 3));

  Control c;
  Host host(c.model);
  host.SetCount(3);
  c.p().TraceRead = 1;
  c.p().TracePathBase = base;
  c.p().TraceFileCh1 = "ch1.bin";
  c.p().TraceMem1Dcl = grafel::kInt16;
  c.p().TraceFileCh2 = "ch2.bin";
  c.p().TraceMem2Dcl = grafel::kInt32;
  for (int m = 1; m <= 8; ++m) {
    c.p().S(Family::TraceFileDg, m) = "dg.bin";
    c.p().S(Family::TraceFileGrg, m) = "dg.bin";
  }
  ASSERT_EQ(c.model.LoadTraceData(), 0);
  EXPECT_EQ(Samples<int16_t>(c.model.traceData().channels[0]), std::vector<int16_t>({1, -1, 10000}));
  EXPECT_EQ(Samples<int32_t>(c.model.traceData().channels[1]), std::vector<int32_t>({5, 0, 0}));
  EXPECT_EQ(c.model.traceData().dg[4].bytes, std::vector<uint8_t>({1, 0, 1}));
  // The maximum is taken from the file's samples 1, -1 and 10000.
  EXPECT_EQ(c.p().Ch1DataMax, 10000.0f);

  c.p().TraceFileCh1 = "missing.bin";
  EXPECT_EQ(c.model.LoadTraceData(), 2);
  c.p().TraceFileCh1 = "ch1.bin";
  c.p().TraceFileGrg5 = "missing.bin";
  EXPECT_EQ(c.model.LoadTraceData(), 2);
}

}  // namespace
