// The trace setting store: the settings files with their defaults, round
// trips, damaged files, index tables and digital lanes.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "paths.h"
#include "textfile.h"
#include "trace/core/traceids.h"
#include "trace/core/traceparamblock.h"
#include "trace/core/tracestore.h"
#include "tracetest.h"

namespace {

using namespace trace;
using tracetest::TraceFixture;

const char* kOneTypeIni =
    "[Trace]\r\nTraceEnableNum=5\r\nTraceEnable_Inverter0=0\r\nTraceEnable_Inverter1=0\r\n"
    "TraceEnable_Inverter2=0\r\nTraceEnable_Inverter3=0\r\nTraceEnable_Inverter4=1\r\n";

// An unreadable or missing file gives an empty string, so it compares unequal to any non-empty
// expected image.
std::string FileBytes(const std::string& path) { return platform::ReadWholeFile(path).value_or(""); }

// Reading with no settings file on disk writes a file of exactly kWaveSettingBytes, zero except
// for the listed fields, and shows no message.
TEST(TraceStore, MissingSettingsFilesAreCreatedWithTheDefaultsByteForByte) {
  TraceFixture f(kOneTypeIni);
  struct Bytes {
    size_t offset;
    std::vector<uint8_t> bytes;
  };
  // Each entry patches an all-zero image at a byte offset; two-byte fields are stored low byte
  // first, as {3, 0, 0, 0} for 3 analog and 0 digital shows.
  const std::vector<Bytes> expected = {
      {0, {3, 0, 0, 0}},                          // 3 analog, 0 digital
      {4, {1, 0, 1, 0, 1, 0}},                    // slots 0-2 analog
      {20, {0, 6, 8}},                            // signals at list positions 0, 6, 8
      {108, {2, 0, 0, 0, 0, 0, 2, 0}},            // sampling 2, pre-trigger 0, record mode 0, span 2
      {116, {1, 0, 1, 0, 1, 0}},                  // zoom of graphs 1-3
      {132, {20, 0, 203, 0, 0x8C, 1}},            // positions 20, 203, 396
      {1226, {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0}},  // connection 1
      {1370, {4, 0, 4, 0, 4, 0, 4, 0, 4, 0, 4, 0, 4, 0, 4, 0}},  // first trace-enabled type
  };
  // Both modes get the same file image but differ in file name, parameter block byte and span
  // default.
  for (int mode : {kModeRealTime, kModeHistorical}) {
    SCOPED_TRACE(mode);
    ReadWaveSetting(mode);
    std::string want(kWaveSettingBytes, '\0');
    for (const Bytes& b : expected) std::memcpy(want.data() + b.offset, b.bytes.data(), b.bytes.size());
    const std::string path = GetWaveSettingPath(mode);
    EXPECT_EQ(platform::FileNameOf(path), IsRealTime(mode) ? "MNTWAVE.SET" : "HIMWAVE.SET");
    EXPECT_EQ(FileBytes(path), want);
    // The in-memory setting must equal the bytes written, so memory and file agree after the first
    // read.
    EXPECT_EQ(std::memcmp(GetWaveSetting(mode), want.data(), kWaveSettingBytes), 0);
    EXPECT_EQ(GetTraceParamBlock(mode)->b[1], IsRealTime(mode) ? 0xE5 : 0x65);
    // Sampling index 2 gives 5 ms in both modes, while span index 2 gives 5000 ms real-time and
    // 500 ms historical, so the span table differs by mode.
    EXPECT_EQ(GetSamplingMs(mode), 5);
    EXPECT_EQ(GetTraceSpanMs(mode), IsRealTime(mode) ? 5000 : 500);
  }
  // Creating a missing file is the normal path and raises no message box.
  EXPECT_TRUE(f.services.shown.empty());
}

// Defaults take the inverter type from the TraceEnable keys; with Inverter1 and Inverter2 absent
// among three, every slot gets 3.
TEST(TraceStore, DefaultInverterTypeFollowsTraceEnableKeys) {
  {
    TraceFixture f("[Trace]\r\nTraceEnableNum=3\r\nTraceEnable_Inverter0=0\r\n");
    stWaveSetting s{};
    SetDefaultWaveSetting(&s);
    EXPECT_EQ(s.nInvType[7], 3);
  }
  {
    // An empty settings text gives type 0, and SetDefaultWaveSetting leaves fields it does not set
    // untouched.
    TraceFixture f("");
    stWaveSetting s{};
    s.szChName[0][0] = 'x';
    SetDefaultWaveSetting(&s);
    EXPECT_EQ(s.nInvType[0], 0);
    EXPECT_EQ(s.szChName[0][0], 'x');  // fields the defaults do not name stay
  }
}

TEST(TraceStore, ChangedSettingsSurviveWriteAndRead) {
  TraceFixture f(kOneTypeIni);
  ReadWaveSetting(kModeRealTime);
  stWaveSetting& s = *GetWaveSetting(kModeRealTime);
  s.nAnalogCh = 2;
  s.nDigitalCh = 3;
  s.nChKind[2] = kSlotDigital;
  s.byFileNo[2] = 3;
  s.nTrgOn[2] = 1;
  s.fTrgLevelValue[1] = 12.5f;
  std::strcpy(s.szChName[1], "Torque");
  std::strcpy(s.szStationText[0], "No. 1[SIM] Simulator");
  s.nConnKindKnown[31] = 1;
  s.byBitPos[7] = 9;
  // The copy is taken before writing so the final comparison does not depend on the store's own
  // memory.
  const stWaveSetting written = s;
  WriteWaveSetting(kModeRealTime);
  // ClearTraceInfo zeroes the in-memory setting, so the next read must really come from the file.
  ClearTraceInfo(kModeRealTime);
  EXPECT_EQ(GetWaveSetting(kModeRealTime)->nAnalogCh, 0);
  ReadWaveSetting(kModeRealTime);
  EXPECT_EQ(std::memcmp(GetWaveSetting(kModeRealTime), &written, sizeof written), 0);
  EXPECT_TRUE(f.services.shown.empty());

  // After the backup, edits to the channel table leave the wave setting alone until
  // RestoreWaveSetting copies them back.
  BackupWaveSetting(kModeRealTime);
  GetTraceChTable(kModeRealTime)->nSpanIdx = 9;
  EXPECT_EQ(GetWaveSetting(kModeRealTime)->nSpanIdx, 2);
  RestoreWaveSetting(kModeRealTime);
  EXPECT_EQ(GetWaveSetting(kModeRealTime)->nSpanIdx, 9);
  // Code that reaches the wave setting through the trace info block relies on this 156-byte
  // offset.
  EXPECT_EQ(reinterpret_cast<char*>(GetWaveSetting(kModeRealTime)) - reinterpret_cast<char*>(GetTraceInfo(kModeRealTime)),
            156);
}

// A file of the wrong length is not read: one damaged-settings message, defaults in memory, and
// the short file stays until WriteWaveSetting replaces it with a full image.
TEST(TraceStore, FileOfAnotherSizeIsNotReadAndIsReportedOnce) {
  TraceFixture f(kOneTypeIni);
  const std::string path = GetWaveSettingPath(kModeHistorical);
  testsupport::WriteFile(path, std::string("\x04\x00\x00\x00\x01\x00\x01\x00\x01\x00", 10));
  ReadWaveSetting(kModeHistorical);
  EXPECT_EQ(f.services.shown, std::vector<uint32_t>{kTextSettingsDamaged});
  EXPECT_EQ(GetWaveSetting(kModeHistorical)->nAnalogCh, 3);
  EXPECT_EQ(GetWaveSetting(kModeHistorical)->nInvType[0], 4);
  EXPECT_EQ(FileBytes(path).size(), 10u);  // replaced when the window writes its settings
  WriteWaveSetting(kModeHistorical);
  EXPECT_EQ(FileBytes(path).size(), kWaveSettingBytes);
}

// Rejected counts are replaced by the defaults while other fields from the file, such as names and
// triggers, are kept, and the repaired image is written back at once without waiting for
// WriteWaveSetting.
TEST(TraceStore, ImpossibleCountsGiveDefaultsOverTheFileAndAreWrittenBack) {
  TraceFixture f(kOneTypeIni);
  stWaveSetting s{};
  s.nAnalogCh = 4;
  s.nDigitalCh = 5;
  std::strcpy(s.szChName[5], "Brake");
  s.nTrgOn[6] = 1;
  const std::string path = GetWaveSettingPath(kModeRealTime);
  testsupport::WriteFile(path, std::string(reinterpret_cast<char*>(&s), sizeof s));
  ReadWaveSetting(kModeRealTime);
  EXPECT_EQ(f.services.shown, std::vector<uint32_t>{kTextSettingsDamaged});
  const stWaveSetting& read = *GetWaveSetting(kModeRealTime);
  EXPECT_EQ(read.nAnalogCh, 3);
  EXPECT_EQ(read.nDigitalCh, 0);
  EXPECT_STREQ(read.szChName[5], "Brake");
  EXPECT_EQ(read.nTrgOn[6], 1);
  EXPECT_EQ(std::memcmp(FileBytes(path).data(), &read, sizeof read), 0);
}

// Out-of-range values are reset without any message: kind 7 becomes empty, connections 40 and -3
// become 1, y-reduce 5000 becomes 999, a NaN level becomes 0, and strings filled to the end get a
// terminator in their last byte.
TEST(TraceStore, IndexesReadFromAFileAreKeptWithinTheirTables) {
  TraceFixture f(kOneTypeIni);
  stWaveSetting s{};
  s.nAnalogCh = 1;
  s.nDigitalCh = 1;
  s.nChKind[0] = 7;
  s.nChKind[1] = kSlotDigital;
  s.bySignalSel[0] = 200;
  s.bySignalSel[1] = 40;
  s.nConnNo[2] = 40;
  s.nConnNo[3] = -3;
  s.nInvType[4] = 12;
  s.nFilter[0] = 9;
  s.nZoom[1] = -300;
  s.nYReduce[2] = 5000;
  s.nSpanIdx = 300;
  s.nSamplingIdx = 99;
  s.nTrgLevel[0] = 300;
  s.fTrgLevelValue[1] = std::numeric_limits<float>::quiet_NaN();
  std::memset(s.szChName[0], 'A', sizeof s.szChName[0]);
  std::memset(s.szStationText[7], 'B', sizeof s.szStationText[7]);
  std::memset(s.szTrgLevelUnit, 'C', sizeof s.szTrgLevelUnit);
  testsupport::WriteFile(GetWaveSettingPath(kModeRealTime), std::string(reinterpret_cast<char*>(&s), sizeof s));
  ReadWaveSetting(kModeRealTime);
  const stWaveSetting& read = *GetWaveSetting(kModeRealTime);
  EXPECT_EQ(read.nChKind[0], kSlotEmpty);
  EXPECT_EQ(read.bySignalSel[0], 0);
  EXPECT_EQ(read.bySignalSel[1], 0);
  EXPECT_EQ(read.nConnNo[2], 1);
  EXPECT_EQ(read.nConnNo[3], 1);
  EXPECT_EQ(read.nInvType[4], 0);
  EXPECT_EQ(read.nFilter[0], 0);
  // Unary plus promotes the int16_t fields so gtest prints them as numbers on failure.
  EXPECT_EQ(+read.nZoom[1], 0);
  EXPECT_EQ(+read.nYReduce[2], 999);
  EXPECT_EQ(+read.nSpanIdx, 0);
  EXPECT_EQ(+read.nSamplingIdx, 5) << "50 ms, as the real-time table's replacement";
  EXPECT_EQ(+read.nTrgLevel[0], 100);
  EXPECT_EQ(+read.fTrgLevelValue[1], 0.0f);
  EXPECT_TRUE(f.services.shown.empty());
  EXPECT_EQ(std::strlen(read.szChName[0]), sizeof read.szChName[0] - 1);
  EXPECT_EQ(std::strlen(read.szStationText[7]), sizeof read.szStationText[7] - 1);
  EXPECT_EQ(std::strlen(read.szTrgLevelUnit), sizeof read.szTrgLevelUnit - 1);
}

// The registry variable points to a file that does not exist, so there is no settings folder:
// reading reports kTextSettingsFolder and leaves the setting zeroed, and writing reports
// kTextSettingsNotWritten.
TEST(TraceStore, WithoutASettingsFolderTheSettingsStayEmpty) {
  TraceFixture f(kOneTypeIni);
  testsupport::TempDir empty;
  testsupport::ScopedEnv registry("TAVREL_REGISTRY", empty.file("none.ini"));
  ReadWaveSetting(kModeRealTime);
  EXPECT_EQ(f.services.shown, std::vector<uint32_t>{kTextSettingsFolder});
  EXPECT_EQ(GetWaveSetting(kModeRealTime)->nAnalogCh, 0);
  WriteWaveSetting(kModeRealTime);
  EXPECT_EQ(f.services.shown.back(), kTextSettingsNotWritten);
}

// The lookups check the stored indexes against their mode's tables and store any replacement index
// in the wave setting; for example, real-time sampling 9 becomes index 5 (50 ms) while span 14
// stays valid, and historical span 14 falls back to index 0 (100 ms).
TEST(TraceStore, SamplingAndSpanIndexesOutsideTheirTablesAreReplaced) {
  TraceFixture f(kOneTypeIni);
  struct Case {
    int mode, sampling, span, wantSampling, wantSamplingIdx, wantSpan, wantSpanIdx;
  };
  for (const Case& c : std::vector<Case>{{kModeRealTime, 9, 14, 50, 5, 3000000, 14},
                                         {kModeHistorical, 9, 14, 1, 0, 100, 0},
                                         {kModeHistorical, 7, 13, 200, 7, 600000, 13},
                                         {kModeRealTime, -1, 16, 50, 5, 1000, 0}}) {
    stWaveSetting& s = *GetWaveSetting(c.mode);
    s.nSamplingIdx = static_cast<int16_t>(c.sampling);
    s.nSpanIdx = static_cast<int16_t>(c.span);
    *GetTraceChTable(c.mode) = s;
    EXPECT_EQ(GetSamplingMs(c.mode), c.wantSampling);
    EXPECT_EQ(s.nSamplingIdx, c.wantSamplingIdx);
    EXPECT_EQ(GetTraceSpanMs(c.mode), c.wantSpan);
    EXPECT_EQ(s.nSpanIdx, c.wantSpanIdx);
    EXPECT_EQ(GetTraceChTable(c.mode)->nSamplingIdx, c.sampling);  // the working copy is left alone
  }
}

// The lanes point at the test's own arrays, so the returned pointers can be compared by address.
TEST(TraceStore, GraphChannelsShowTheirDigitalLanes) {
  uint8_t lanes1[8][4] = {};
  uint8_t lanes2[8][4] = {};
  stDigitalArea& d1 = *GetDigitalArea1(kModeHistorical);
  stDigitalArea& d2 = *GetDigitalArea2(kModeHistorical);
  for (int k = 0; k < 8; ++k) {
    d1.lane[k] = lanes1[k];
    d2.lane[k] = lanes2[k];
  }
  struct Case {
    int analog, graph, want;
  };
  // Each case is analog count, graph number and the expected 1-based lane, 0 meaning no lane and
  // null pointers; with 2 analog channels graph 3 gets lane 1 and graph 8 lane 6, while graph 0 or
  // 9 gets none.
  for (const Case& c : std::vector<Case>{{2, 3, 1}, {2, 8, 6}, {4, 5, 1}, {3, 3, 0}, {0, 1, 1}, {1, 2, 1}, {3, 2, 2},
                                         {5, 8, 0}, {0, 9, 0}, {0, 0, 0}}) {
    GetTraceInfo(kModeHistorical)->stWave.nAnalogCh = static_cast<int16_t>(c.analog);
    uint8_t* l1 = nullptr;
    uint8_t* l2 = nullptr;
    EXPECT_EQ(GetDigitalLanes(kModeHistorical, c.graph, &l1, &l2), c.want) << c.analog << " " << c.graph;
    EXPECT_EQ(l1, c.want ? lanes1[c.want - 1] : nullptr);
    EXPECT_EQ(l2, c.want ? lanes2[c.want - 1] : nullptr);
  }
  // Capacity bounds GetDigitalLaneByte: index 4 in a capacity-4 lane and lane 8, past the eight
  // lanes, both give 0xFF.
  d1.capacity = 4;
  lanes1[2][3] = 1;
  EXPECT_EQ(GetDigitalLaneByte(kModeHistorical, 2, 3), 1);
  EXPECT_EQ(GetDigitalLaneByte(kModeHistorical, 2, 4), 0xFF);  // past the lane
  EXPECT_EQ(GetDigitalLaneByte(kModeHistorical, 8, 0), 0xFF);
  // Passing null resets the area's capacity to 0, after which every lane byte read gives 0xFF.
  SetTraceAreaBuffers(kModeHistorical, nullptr);
  EXPECT_EQ(GetDigitalLaneByte(kModeHistorical, 2, 3), 0xFF);
  EXPECT_EQ(GetDigitalArea1(kModeHistorical)->capacity, 0);
}

}  // namespace
