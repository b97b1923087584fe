// Trace files on disk: sizes, save and load of every field and sample,
// damaged files refused with the open trace intact, the trigger-save mode,
// and the CSV export line for line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "paths.h"
#include "textfile.h"
#include "trace/core/cursormeasure.h"
#include "trace/core/tracecsv.h"
#include "trace/core/tracefile.h"
#include "trace/core/traceids.h"
#include "trace/core/tracestate.h"
#include "trace/core/tracestore.h"
#include "tracetest.h"

namespace {

// Fields of the packed records are compared as copies (+field): the
// comparisons take references, and one to a misaligned field is undefined.

using namespace trace;
using tracetest::TraceFixture;

using tracetest::kChannelBytes;
using tracetest::RecordTrace;

std::string Bytes(const std::string& path) { return platform::ReadWholeFile(path).value_or(""); }

TEST(TraceFiles, SizesFollowTheHeader) {
  struct Case {
    int mode, analog, digital;
    uint32_t samples;
    uint64_t bytes;
  };
  for (const Case& c : std::vector<Case>{{kModeHistorical, 3, 0, 100, 2770},
                                         {kModeRealTime, 3, 0, 100, 2970},
                                         {kModeHistorical, 2, 3, 10, 1570 + 120},
                                         {kModeRealTime, 0, 0, 10, 1570 + 20},
                                         {kModeHistorical, 4, 0, 1, 1586},
                                         {kModeRealTime, 1, 1, 0, 1570}}) {
    stTraceInfo info{};
    info.nSampleCount = c.samples;
    info.stWave.nAnalogCh = static_cast<int16_t>(c.analog);
    info.stWave.nDigitalCh = static_cast<int16_t>(c.digital);
    EXPECT_EQ(TraceFileBytes(info, IsRealTime(c.mode)), c.bytes) << c.analog << "/" << c.digital;
  }
}

TEST(TraceFiles, SaveAndLoadKeepEveryFieldAndSample) {
  TraceFixture f("");
  testsupport::TempDir dir;
  for (int mode : {kModeHistorical, kModeRealTime}) {
    SCOPED_TRACE(mode);
    RecordTrace(mode, 2, 3, 100);
    uint16_t* status = nullptr;
    if (IsRealTime(mode)) {
      ASSERT_TRUE(GetBnkStsArea(kChannelBytes));
      pBankStatus = status = getBankBuff();
      status[5] = 1;
    }
    const stTraceInfo saved = *GetTraceInfo(mode);
    const std::string path = dir.file(IsRealTime(mode) ? "t.RTM" : "t.HIM");
    int32_t acquired = 0;
    ASSERT_EQ(SaveTraceFile(mode, path, &acquired), SaveOutcome::Saved);
    EXPECT_EQ(TraceUnsaved(mode), 0);
    EXPECT_EQ(platform::FileSize(path), static_cast<long long>(TraceFileBytes(saved, IsRealTime(mode))));
    if (IsRealTime(mode)) {
      EXPECT_EQ(acquired, 100);  // the digital area's count
    }

    RecordTrace(mode, 1, 0, 3);  // something else open
    TraceUnsaved(mode) = 1;
    ASSERT_EQ(LoadTraceFile(mode, path, kChannelBytes), LoadOutcome::Loaded);
    EXPECT_EQ(std::memcmp(GetTraceInfo(mode), &saved, sizeof saved), 0);
    EXPECT_EQ(TraceUnsaved(mode), 0);
    const stTraceArea& area = *GetModeTraceArea(mode);
    EXPECT_EQ(+area.count, 100);
    EXPECT_EQ(+area.state, 2);
    EXPECT_EQ(+area.capacity, IsRealTime(mode) ? kChannelBytes / 4 : 512);
    EXPECT_STREQ(area.tag, IsRealTime(mode) ? "R1" : "S1");
    EXPECT_EQ(area.data[0][99], 1099);
    EXPECT_EQ(area.data[1][42], -2042);
    EXPECT_EQ(area.data[2][0], 0);  // slot 3 is not stored with 2 analog channels
    // The digital lanes are rebuilt from the fourth channel.
    EXPECT_EQ(GetDigitalArea1(mode)->count, 100);
    EXPECT_EQ(GetDigitalLaneByte(mode, 0, 1), 1);
    EXPECT_EQ(GetDigitalLaneByte(mode, 1, 1), 0);
    EXPECT_EQ(GetDigitalLaneByte(mode, 1, 2), 1);
    if (IsRealTime(mode)) {
      EXPECT_EQ(pBankStatus.load()[5], 1);
      EXPECT_EQ(pBankStatus.load()[6], 0);
    }
    stWaveInfForPrint print{};
    getWaveInfForPrint(static_cast<short>(mode), &print);
    EXPECT_STREQ(print.fileName, IsRealTime(mode) ? "t.RTM" : "t.HIM");
    EXPECT_STREQ(print.machineType, "ZVR18.5LM-4C");
    EXPECT_STREQ(print.graphTitle2, "10[ms]");
    EXPECT_EQ(std::strlen(print.timeStamp), 19u);
    DeleteModeTraceArea(mode);
  }
  pBankStatus = nullptr;
}

TEST(TraceFiles, ASaveWritesTheStatusArrayTakenSinceTheViewFetchedIt) {
  // A second start frees the status array and takes a new one while the
  // address fetched at the first is still kept.
  TraceFixture f("");
  testsupport::TempDir dir;
  RecordTrace(kModeRealTime, 1, 0, 10);
  ASSERT_TRUE(GetBnkStsArea(kChannelBytes));
  pBankStatus = getBankBuff();
  pBankStatus.load()[3] = 7;
  ASSERT_TRUE(GetBnkStsArea(kChannelBytes * 2));
  getBankBuff()[3] = 9;
  const std::string path = dir.file("t.RTM");
  ASSERT_EQ(SaveTraceFile(kModeRealTime, path), SaveOutcome::Saved);
  uint16_t status = 0;
  std::memcpy(&status, Bytes(path).data() + 1570 + 10 * 4 + 3 * 2, 2);
  EXPECT_EQ(status, 9);
  EXPECT_EQ(pBankStatus.load(), getBankBuff());
  DeleteModeTraceArea(kModeRealTime);
  DeleteBnkStsArea();
  pBankStatus = nullptr;
}

TEST(TraceFiles, DamagedFilesAreRefusedAndTheOpenTraceStays) {
  TraceFixture f("");
  testsupport::TempDir dir;
  RecordTrace(kModeHistorical, 3, 0, 20);
  const std::string good = dir.file("good.HIM");
  ASSERT_EQ(SaveTraceFile(kModeHistorical, good), SaveOutcome::Saved);
  const std::string image = Bytes(good);
  RecordTrace(kModeHistorical, 1, 1, 5);
  const stTraceInfo open = *GetTraceInfo(kModeHistorical);
  const int32_t* openData = GetModeTraceArea(kModeHistorical)->data[0];

  auto with = [&](size_t offset, const void* bytes, size_t n) {
    std::string copy = image;
    std::memcpy(copy.data() + offset, bytes, n);
    return copy;
  };
  const uint32_t huge = 0x7FFFFFFF;
  const uint32_t more = 21;
  const int16_t five = 5;
  const int32_t hugeCapacity = 1 << 30;
  std::string unterminated = image;
  std::memset(unterminated.data() + kTraceInfoWaveOffset + offsetof(stWaveSetting, szChName), 'A', 60);
  // Each told with the file's name and what is wrong with it; a refusal
  // says the open trace stays only while a window keeps one.
  struct Damaged {
    const char* what;
    std::string bytes;
    TraceDamage::Kind kind;
    const char* told;
  };
  const Damaged damaged[] = {
      {"empty", "", TraceDamage::ShortHeader, "it holds 0 bytes, fewer than the 1570 of a trace file's header"},
      {"header cut short", image.substr(0, 1000), TraceDamage::ShortHeader, "it holds 1000 bytes, fewer than the 1570"},
      {"samples cut short", image.substr(0, image.size() - 4), TraceDamage::SizeMismatch,
       "it holds 1806 bytes where its header describes 1810"},
      {"trailing bytes", image + "xx", TraceDamage::SizeMismatch, "it holds 1812 bytes where its header describes 1810"},
      {"more samples than stored", with(offsetof(stTraceInfo, nSampleCount), &more, 4), TraceDamage::SizeMismatch,
       "it holds 1810 bytes where its header describes 1822"},
      {"huge sample count", with(offsetof(stTraceInfo, nSampleCount), &huge, 4), TraceDamage::TooManySamples,
       "it says it holds 2147483647 samples, more than the 512 a trace holds"},
      {"huge capacity", with(offsetof(stTraceInfo, nCapacity), &hugeCapacity, 4), TraceDamage::None,
       "capacity (1073741824)"},
      {"impossible channel count", with(kTraceInfoWaveOffset, &five, 2), TraceDamage::ChannelCounts,
       "its header names 5 analog and 0 digital channels"},
      {"unterminated channel name", unterminated, TraceDamage::OpenText, "a text of its header has no end"},
  };
  for (const Damaged& c : damaged) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.file("bad.HIM");
    testsupport::WriteFile(path, c.bytes);
    std::vector<HeaderField> fields;
    TraceDamage damage;
    const LoadOutcome outcome = LoadTraceFile(kModeHistorical, path, kChannelBytes, &fields, &damage);
    EXPECT_EQ(outcome, LoadOutcome::Damaged);
    EXPECT_EQ(damage.kind, c.kind);
    EXPECT_EQ(std::memcmp(GetTraceInfo(kModeHistorical), &open, sizeof open), 0);
    EXPECT_EQ(+GetModeTraceArea(kModeHistorical)->data[0], openData);
    EXPECT_EQ(+GetModeTraceArea(kModeHistorical)->count, 5);
    for (const bool kept : {true, false}) {
      f.services.askedTexts.clear();
      TellLoadOutcome(path, outcome, fields, damage, kept);
      ASSERT_EQ(f.services.askedTexts.size(), 1u);
      const std::string& told = f.services.askedTexts[0];
      EXPECT_NE(told.find("bad.HIM"), std::string::npos) << told;
      EXPECT_NE(told.find(c.told), std::string::npos) << told;
      EXPECT_EQ(told.ends_with(" The open trace is kept."), kept) << told;
    }
  }
  // A real-time trace longer than its area is refused too.
  std::string real = image;
  EXPECT_EQ(LoadTraceImage(kModeRealTime, real, 40), LoadOutcome::Damaged);
  // A historical header with capacity 0 is read into 512 samples.
  const int32_t zero = 0;
  ASSERT_EQ(LoadTraceImage(kModeHistorical, with(offsetof(stTraceInfo, nCapacity), &zero, 4), kChannelBytes),
            LoadOutcome::Loaded);
  EXPECT_EQ(+GetModeTraceArea(kModeHistorical)->capacity, 512);
  DeleteModeTraceArea(kModeHistorical);
}

// Each field of a header outside its range, in either kind of file: a
// field that says what the samples mean refuses the file (the open trace
// stays), one that says how they are shown is held to its range; each is
// named with its channel and the value the file holds.
TEST(TraceFiles, FieldsOutsideTheirRangesRefuseTheFileOrAreHeld) {
  TraceFixture f("");
  testsupport::TempDir dir;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    size_t offset;  // in the header
    std::vector<uint8_t> bytes;
    uint32_t name;
    int channel;
    std::string value;
    double held;  // the value kept; NAN: the file is refused
  };
  auto i16 = [](int16_t v) { return std::vector<uint8_t>{static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>(v >> 8 & 0xFF)}; };
  auto f32 = [](float v) {
    std::vector<uint8_t> b(4);
    std::memcpy(b.data(), &v, 4);
    return b;
  };
  auto f64 = [](double v) {
    std::vector<uint8_t> b(8);
    std::memcpy(b.data(), &v, 8);
    return b;
  };
  auto u32 = [](uint32_t v) {
    std::vector<uint8_t> b(4);
    std::memcpy(b.data(), &v, 4);
    return b;
  };
  auto wave = [](size_t offset) { return kTraceInfoWaveOffset + offset; };
  const double refused = std::nan("");
  for (int mode : {kModeHistorical, kModeRealTime}) {
    const bool real = IsRealTime(mode);
    std::vector<Case> cases = {
        {"zoom", wave(offsetof(stWaveSetting, nZoom)) + 2, i16(-300), kTextFieldZoom, 2, "-300", 0},
        {"position", wave(offsetof(stWaveSetting, nYPos)), i16(32000), kTextFieldPosition, 1, "32000", 4000},
        {"reduction", wave(offsetof(stWaveSetting, nYReduce)) + 4, i16(5000), kTextFieldReduction, 3, "5000", 999},
        {"connection", wave(offsetof(stWaveSetting, nConnNo)), i16(999), kTextFieldConnection, 1, "999", 1},
        {"inverter type", wave(offsetof(stWaveSetting, nInvType)) + 14, i16(-32000), kTextFieldInverterType, 8,
         "-32000", 0},
        {"span index -7", wave(offsetof(stWaveSetting, nSpanIdx)), i16(-7), kTextFieldSpanIndex, 0, "-7", 0},
        // Three analog channels: none of them fired it.
        {"trigger channel 4", offsetof(stTraceInfo, nTrgAnCh), i16(4), kTextFieldTriggerChannel, 0, "4", 0},
        {"trigger channel -1", offsetof(stTraceInfo, nTrgAnCh), i16(-1), kTextFieldTriggerChannel, 0, "-1", 0},
        {"span index 300", wave(offsetof(stWaveSetting, nSpanIdx)), i16(300), kTextFieldSpanIndex, 0, "300", 0},
        {"gain nan", offsetof(stTraceInfo, fGain), f32(nan), kTextFieldGain, 1, "nan", refused},
        {"gain inf", offsetof(stTraceInfo, fGain) + 4, f32(inf), kTextFieldGain, 2, "inf", refused},
        {"gain 1e38", offsetof(stTraceInfo, fGain), f32(1e38f), kTextFieldGain, 1, "1e+38", refused},
        {"decimals", offsetof(stTraceInfo, nFormat) + 2, i16(0x7FFF), kTextFieldDecimals, 2, "32767", refused},
        {"drive maximum", offsetof(stTraceInfo, dHistMax), f64(std::nan("")), kTextFieldDriveMax, 1, "nan", refused},
        {"trigger level", wave(offsetof(stWaveSetting, fTrgLevelValue)), f32(nan), kTextFieldLevel, 1, "nan",
         refused},
        {"trigger percent", wave(offsetof(stWaveSetting, nTrgLevel)), i16(300), kTextFieldLevelPercent, 1, "300",
         refused},
        {"sampling index", wave(offsetof(stWaveSetting, nSamplingIdx)), i16(99), kTextFieldSamplingIndex, 0, "99",
         refused},
        {"gain -2", offsetof(stTraceInfo, fGain) + 4, f32(-2), kTextFieldGain, 2, "-2", refused},
        // No more before the trigger than the trace's 512 samples.
        {"pre-trigger", wave(offsetof(stWaveSetting, nPreTrigger)), i16(30000), kTextFieldPreTrigger, 0, "30000",
         511},
        {"pre-trigger -1", wave(offsetof(stWaveSetting, nPreTrigger)), i16(-1), kTextFieldPreTrigger, 0, "-1", 0},
        {"range selection", wave(offsetof(stWaveSetting, nRangeSel)) + 2, i16(99), kTextFieldRangeSelection, 2, "99",
         20},
        // No channel triggers the trace: no level.
        {"level in units", wave(offsetof(stWaveSetting, nTrgLevelDisp)), i16(30000), kTextFieldLevelDisplay, 0,
         "30000", 0},
    };
    const std::vector<Case> ofTheKind =
        real ? std::vector<Case>{
                   {"record mode", wave(offsetof(stWaveSetting, nRecMode)), i16(5), kTextFieldRecordMode, 0, "5", 0},
                   // Past the samples, as earlier versions could save it
                   // from the shown span: the trace holds no trigger.
                   {"trigger position", offsetof(stTraceInfo, nTrgPos), u32(99999), kTextFieldTriggerPosition, 0,
                    "99999", 0},
                   // 20 samples of 10 ms: the last begins at 190 ms.
                   {"view start", offsetof(stTraceInfo, nViewStartMs), u32(4000000000u), kTextFieldViewStart, 0,
                    "4000000000", 190},
               }
             : std::vector<Case>{
                   {"trace option", wave(offsetof(stWaveSetting, nHistOption)), i16(5), kTextFieldTraceOption, 0,
                    "5", 0},
                   {"capacity", offsetof(stTraceInfo, nCapacity), u32(5000000), kTextFieldCapacity, 0, "5000000",
                    refused},
                   {"trigger position", offsetof(stTraceInfo, nTrgPos), u32(4000000000u), kTextFieldTriggerPosition,
                    0, "4000000000", refused},
                   {"trigger position 20", offsetof(stTraceInfo, nTrgPos), u32(20), kTextFieldTriggerPosition, 0,
                    "20", refused},
               };
    cases.insert(cases.end(), ofTheKind.begin(), ofTheKind.end());
    RecordTrace(mode, 3, 1, 20);
    const std::string good = dir.file(real ? "good.RTM" : "good.HIM");
    ASSERT_EQ(SaveTraceFile(mode, good), SaveOutcome::Saved);
    const std::string image = Bytes(good);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(real ? "real-time " : "historical ") + c.what);
      RecordTrace(mode, 1, 0, 5);
      const stTraceInfo open = *GetTraceInfo(mode);
      std::string bytes = image;
      std::memcpy(bytes.data() + c.offset, c.bytes.data(), c.bytes.size());
      std::vector<HeaderField> fields;
      const LoadOutcome outcome = LoadTraceImage(mode, bytes, kChannelBytes, &fields);
      ASSERT_EQ(fields.size(), 1u);
      EXPECT_EQ(fields[0].name, c.name);
      EXPECT_EQ(fields[0].channel, c.channel);
      EXPECT_EQ(fields[0].value, c.value);
      if (std::isnan(c.held)) {
        EXPECT_EQ(outcome, LoadOutcome::Damaged);
        EXPECT_TRUE(fields[0].refuses);
        EXPECT_EQ(std::memcmp(GetTraceInfo(mode), &open, sizeof open), 0) << "the open trace stays";
      } else {
        ASSERT_EQ(outcome, LoadOutcome::Loaded);
        EXPECT_FALSE(fields[0].refuses);
        const char* at = reinterpret_cast<const char*>(GetTraceInfo(mode)) + c.offset;
        int16_t held16 = 0;
        uint32_t held32 = 0;
        std::memcpy(&held16, at, sizeof held16);
        std::memcpy(&held32, at, sizeof held32);
        EXPECT_EQ(c.bytes.size() == 4 ? static_cast<double>(held32) : held16, c.held);
        EXPECT_EQ(+GetTraceInfo(mode)->nSampleCount, 20u);
      }
      DeleteModeTraceArea(mode);
    }
  }
  // A polled real-time trace's period is its header's: none is no trace.
  RecordTrace(kModeRealTime, 1, 0, 5);
  stTraceInfo& info = *GetTraceInfo(kModeRealTime);
  info.stWave.nRealMethod = 0;
  info.nSampleMs = 0;
  const std::string polled = dir.file("polled.RTM");
  ASSERT_EQ(SaveTraceFile(kModeRealTime, polled), SaveOutcome::Saved);
  std::vector<HeaderField> fields;
  EXPECT_EQ(LoadTraceFile(kModeRealTime, polled, kChannelBytes, &fields), LoadOutcome::Damaged);
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0].name, kTextFieldSamplingPeriod);
  // Nor one shorter than the sampling it was asked for (10 ms).
  info.nSampleMs = 9;
  ASSERT_EQ(SaveTraceFile(kModeRealTime, polled), SaveOutcome::Saved);
  EXPECT_EQ(LoadTraceFile(kModeRealTime, polled, kChannelBytes, &fields), LoadOutcome::Damaged);
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0].value, "9");
  info.nSampleMs = 10;
  ASSERT_EQ(SaveTraceFile(kModeRealTime, polled), SaveOutcome::Saved);
  EXPECT_EQ(LoadTraceFile(kModeRealTime, polled, kChannelBytes, &fields), LoadOutcome::Loaded);
  EXPECT_TRUE(fields.empty());
  // A trigger past the samples saved is not saved: the file holds none,
  // while the window keeps its own.
  RecordTrace(kModeRealTime, 1, 0, 5);
  GetTraceInfo(kModeRealTime)->nTrgPos = 900;
  ASSERT_EQ(SaveTraceFile(kModeRealTime, polled), SaveOutcome::Saved);
  EXPECT_EQ(+GetTraceInfo(kModeRealTime)->nTrgPos, 900u);
  EXPECT_EQ(LoadTraceFile(kModeRealTime, polled, kChannelBytes, &fields), LoadOutcome::Loaded);
  EXPECT_TRUE(fields.empty());
  EXPECT_EQ(+GetTraceInfo(kModeRealTime)->nTrgFound, 0);
  // Without samples there is nothing to time.
  EXPECT_EQ(LoadTraceImage(kModeRealTime, std::string(kTraceInfoBytes, '\0'), kChannelBytes, &fields),
            LoadOutcome::Loaded);
  EXPECT_TRUE(fields.empty());
  // A historical trace's period follows its sampling index.
  RecordTrace(kModeHistorical, 1, 0, 5);
  GetTraceInfo(kModeHistorical)->nSampleMs = 0;
  const std::string read = dir.file("read.HIM");
  ASSERT_EQ(SaveTraceFile(kModeHistorical, read), SaveOutcome::Saved);
  EXPECT_EQ(LoadTraceFile(kModeHistorical, read, kChannelBytes, &fields), LoadOutcome::Loaded);
  EXPECT_TRUE(fields.empty());
  DeleteModeTraceArea(kModeHistorical);
  DeleteModeTraceArea(kModeRealTime);

  // Told by name: the refusing fields alone, else the held ones.
  f.services.shown.clear();
  TellLoadOutcome("x.HIM", LoadOutcome::Damaged,
                  {{kTextFieldGain, 2, "nan", true}, {kTextFieldZoom, 1, "-300", false}});
  TellLoadOutcome("x.HIM", LoadOutcome::Loaded, {{kTextFieldZoom, 1, "-300", false}});
  TellLoadOutcome("x.HIM", LoadOutcome::Damaged, {});
  TellLoadOutcome("x.HIM", LoadOutcome::Unreadable, {}, {}, false);
  EXPECT_EQ(f.services.shown,
            (std::vector<uint32_t>{kTextFieldsRefused, kTextFieldsHeld, kTextFileDamaged, kTextFileUnreadable}));
  EXPECT_EQ(f.services.askedTexts.back(), "The trace file x.HIM cannot be read and was not opened.");
  EXPECT_EQ(FieldListText({{kTextFieldGain, 2, "nan", true}, {kTextFieldSpanIndex, 0, "300", false}}),
            "gain of channel 2 (nan), span index (300)");
}

// A trace taken now: its header keeps the level it was taken with in the
// signal's units, a whole number rounded as the sheet rounds its percent,
// and none when no analog channel triggered it; the legend of the
// real-time page names that level, the historical page the percent.
TEST(TraceFiles, TheHeaderKeepsTheLevelTheTraceWasTakenWith) {
  TraceFixture f("");
  struct Case {
    float level;
    int16_t percent;
    int decimals;
    const char* unit;
    int16_t whole;
    const char* legend;  // after "level "
  };
  for (int mode : {kModeHistorical, kModeRealTime}) {
    SCOPED_TRACE(mode);
    const bool real = IsRealTime(mode);
    RecordTrace(mode, 2, 1, 10);
    stWaveSetting& w = GetTraceInfo(mode)->stWave;
    // The unit field of the file holds the unit and zeros: nothing of a
    // longer unit before it.
    std::memset(w.szTrgLevelUnit, 'x', sizeof w.szTrgLevelUnit - 1);
    const auto unitField = [&](const char* unit) {
      return std::string(unit) + std::string(sizeof w.szTrgLevelUnit - std::strlen(unit), '\0');
    };
    for (const Case& c : {Case{333, 22, 0, "[r/min]", 333, real ? "333 (333 [r/min])" : "22 (333 [r/min])"},
                          Case{-37.5f, -38, 1, "[%]", -38, "-38 (-37.5 [%])"}}) {
      w.nTrgOn[0] = 1;
      w.nTrgCond[0] = 1;
      w.nTrgLevel[0] = c.percent;
      w.fTrgLevelValue[0] = c.level;
      SetPrintTriggerInfo(mode, [&](int, TriggerSignal* signal) {
        signal->decimals = c.decimals;
        signal->unit = c.unit;
        return true;
      });
      EXPECT_EQ(+w.nTrgLevelDisp, c.whole);
      EXPECT_EQ(std::string(w.szTrgLevelUnit, sizeof w.szTrgLevelUnit), unitField(c.unit));
      stWaveInfForPrint print{};
      getWaveInfForPrint(static_cast<short>(mode), &print);
      EXPECT_NE(std::string(print.triggerLines[0]).find(std::string("level ") + c.legend), std::string::npos)
          << print.triggerLines[0];
    }
    // Only a digital bit triggers the next trace.
    w.nTrgOn[0] = 0;
    w.nTrgOn[2] = 1;
    w.nTrgCond[2] = 1;
    SetPrintTriggerInfo(mode, [](int, TriggerSignal*) { return true; });
    EXPECT_EQ(+w.nTrgLevelDisp, 0);
    EXPECT_EQ(std::string(w.szTrgLevelUnit, sizeof w.szTrgLevelUnit), unitField(""));
    DeleteModeTraceArea(mode);
  }
}

// An analog channel's trigger level lies where the settings sheet can put
// it for the channel's signal (the sample drive's speed reference, -1500 to
// 1500 r/min; its output frequency, 0 to 100 Hz): one beyond is refused by
// name, as one that is no number. A signal the installation does not
// define takes any level a conversion gives.
TEST(TraceFiles, ATriggerLevelBeyondItsSignalsRangeRefusesTheFile) {
  TraceFixture f(tracetest::SampleKemrin());
  testsupport::TempDir dir;
  struct Case {
    const char* what;
    int slot;
    float level;
    const char* refusedAs;  // the value named, or null: taken
    int16_t percent = 0;    // a taken level's percent, which follows it
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Case> cases = {
      {"speed, no number", 0, nan, "nan"},       {"speed 0", 0, 0, nullptr},
      {"speed -1500", 0, -1500, nullptr, -100},  {"speed 1500", 0, 1500, nullptr, 100},
      {"speed 99999", 0, 99999, "99999"},        {"speed -1501", 0, -1501, "-1501"},
      {"frequency 0", 1, 0, nullptr},            {"frequency 100", 1, 100, nullptr, 100},
      {"frequency -1", 1, -1, "-1"},             {"frequency 100.5", 1, 100.5f, "100.5"},
      {"no definition 99999", 2, 99999, nullptr},
  };
  constexpr int kSimulatorType = 4;
  const uint8_t signals[] = {0, 2, 40};
  for (int mode : {kModeHistorical, kModeRealTime}) {
    RecordTrace(mode, 3, 0, 20);
    stWaveSetting& w = GetTraceInfo(mode)->stWave;
    for (int s = 0; s < 3; ++s) {
      w.nConnNo[s] = 1;
      w.nInvType[s] = kSimulatorType;
      w.bySignalSel[s] = signals[s];
    }
    const stWaveSetting settings = w;
    const std::string good = dir.file(IsRealTime(mode) ? "good.RTM" : "good.HIM");
    ASSERT_EQ(SaveTraceFile(mode, good), SaveOutcome::Saved);
    const std::string image = Bytes(good);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(IsRealTime(mode) ? "real-time " : "historical ") + c.what);
      RecordTrace(mode, 1, 0, 5);
      std::string bytes = image;
      std::memcpy(bytes.data() + kTraceInfoWaveOffset + offsetof(stWaveSetting, fTrgLevelValue) + 4 * c.slot,
                  &c.level, sizeof c.level);
      std::vector<HeaderField> fields;
      const LoadOutcome outcome = LoadTraceImage(mode, bytes, kChannelBytes, &fields);
      if (c.refusedAs == nullptr) {
        EXPECT_EQ(outcome, LoadOutcome::Loaded);
        // The file's percent (0) follows the level, told where it differs.
        if (c.percent == 0) {
          EXPECT_TRUE(fields.empty());
        } else {
          ASSERT_EQ(fields.size(), 1u);
          EXPECT_EQ(fields[0].name, kTextFieldLevelPercent);
          EXPECT_EQ(fields[0].channel, c.slot + 1);
          EXPECT_EQ(fields[0].value, "0");
          EXPECT_FALSE(fields[0].refuses);
        }
        EXPECT_EQ(+GetTraceInfo(mode)->stWave.fTrgLevelValue[c.slot], c.level);
        EXPECT_EQ(GetTraceInfo(mode)->stWave.nTrgLevel[c.slot], c.percent);
      } else {
        EXPECT_EQ(outcome, LoadOutcome::Damaged);
        ASSERT_EQ(fields.size(), 1u);
        EXPECT_EQ(fields[0].name, kTextFieldLevel);
        EXPECT_EQ(fields[0].channel, c.slot + 1);
        EXPECT_EQ(fields[0].value, c.refusedAs);
        EXPECT_EQ(+GetTraceInfo(mode)->nSampleCount, 5u) << "the open trace stays";
      }
      DeleteModeTraceArea(mode);
    }
    // A settings file's level is held to its signal's range.
    stWaveSetting held = settings;
    held.fTrgLevelValue[0] = 99999;
    held.fTrgLevelValue[1] = -1;
    HoldToRanges(mode, held);
    EXPECT_EQ(+held.fTrgLevelValue[0], 1500.0f);
    EXPECT_EQ(+held.fTrgLevelValue[1], 0.0f);
  }
}

TEST(TraceFiles, TriggerSaveModeWritesOneSpanFromTheShownSample) {
  TraceFixture f("");
  testsupport::TempDir dir;
  RecordTrace(kModeRealTime, 1, 0, 1000);
  ASSERT_TRUE(GetBnkStsArea(kChannelBytes));
  pBankStatus = getBankBuff();
  for (int i = 0; i < 1000; ++i) pBankStatus.load()[i] = static_cast<uint16_t>(i);
  stTraceInfo& info = *GetTraceInfo(kModeRealTime);
  info.stWave.nRecMode = 1;
  info.stWave.nSamplingIdx = 5;  // 50 ms
  info.stWave.nSpanIdx = 4;      // 20,000 ms: 400 samples
  info.nViewStartMs = 300 * 50;
  info.nTrgPos = 350;
  const std::string path = dir.file("span.RTM");

  f.services.answers = {kAnswerCancel};
  EXPECT_EQ(SaveTraceFile(kModeRealTime, path), SaveOutcome::Cancelled);
  EXPECT_FALSE(platform::FileExists(path));

  ASSERT_EQ(SaveTraceFile(kModeRealTime, path), SaveOutcome::Saved);
  EXPECT_EQ(f.services.shown, (std::vector<uint32_t>{kTextSaveOneSpan, kTextSaveOneSpan}));
  const std::string bytes = Bytes(path);
  ASSERT_EQ(bytes.size(), 1570u + 400 * 4 + 400 * 2);
  stTraceInfo head;
  std::memcpy(&head, bytes.data(), sizeof head);
  EXPECT_EQ(+head.nSampleCount, 400u);
  EXPECT_EQ(+head.nTrgPos, 50u);
  EXPECT_EQ(+info.nTrgPos, 50u);  // the live header keeps the reduced position
  EXPECT_EQ(+info.nSampleCount, 1000u);
  int32_t first = 0;
  std::memcpy(&first, bytes.data() + 1570, 4);
  EXPECT_EQ(first, 1300);
  uint16_t status = 0;
  std::memcpy(&status, bytes.data() + 1570 + 1600, 2);
  EXPECT_EQ(status, 300);

  info.nViewStartMs = 900 * 50;  // near the end: fewer than one span
  ASSERT_EQ(SaveTraceFile(kModeRealTime, path), SaveOutcome::Saved);
  EXPECT_EQ(Bytes(path).size(), 1570u + 100 * 6);
  // The trigger lies before the span: the file holds none.
  std::memcpy(&head, Bytes(path).data(), sizeof head);
  EXPECT_EQ(+head.nTrgFound, 0);
  EXPECT_EQ(+info.nTrgFound, 1);

  info.nSampleCount = 0;
  EXPECT_EQ(SaveTraceFile(kModeRealTime, path), SaveOutcome::NothingToSave);
  EXPECT_EQ(f.services.shown.back(), kTextNothingToSave);
  DeleteModeTraceArea(kModeRealTime);
  DeleteBnkStsArea();
  pBankStatus = nullptr;
}

TEST(TraceCsv, ExportLineForLine) {
  TraceFixture f("");
  RecordTrace(kModeHistorical, 3, 5, 3);
  stTraceInfo& info = *GetTraceInfo(kModeHistorical);
  info.nFormat[0] = 2;
  info.fGain[0] = 0.1f;
  info.fOffset[0] = 0.5f;
  info.fGain[1] = 0.5f;
  info.fGain[2] = 1.0f;
  GetModeTraceArea(kModeHistorical)->data[0][0] = 123;
  GetModeTraceArea(kModeHistorical)->data[1][0] = -7;
  const std::string text = TraceCsvText(kModeHistorical);
  const std::vector<std::string> lines = platform::SplitLines(text);
  const std::vector<std::string> want = {
      "Historical trace", "Status,0", "Trigger found,1", "Trigger position,2", "Trigger channel,0", "",
      "[Settings]", "Time unit,0", "Sampling [ms],10", "Span [ms],0", "Grid [ms],0", "", "[Channels]",
      "Analog channels,3", "Digital channels,5", "Channel kind,1,1,1,2,2,2,2,2", "Signal,0,0,0,0,0,0,0,0",
      "File number,0,0,0,0,0,0,0,0", "Trigger on,0,0,0,0,0,0,0,0", "Channel function,0,0,0,0", "Filter,0,0,0,0",
      "Trigger level,0,0,0,0", "Trigger condition,0,0,0,0,0,0,0,0", "Sampling index,3", "Pre-trigger samples,0",
      "Record mode,0", "Span index,2", "Zoom,0,0,0,0,0,0,0,0", "Position,0,0,0,0,0,0,0,0", "", "[Data]",
      "Samples,3",
      "Stations,CH1 No. 1[SIM] Sim,CH2 No. 1[SIM] Sim,CH3 No. 1[SIM] Sim,CH4 No. 1[SIM] Sim,,CH5 No. 1[SIM] Sim,,"
      "CH6 No. 1[SIM] Sim,,CH7 No. 1[SIM] Sim,,CH8 No. 1[SIM] Sim,",  // a digital entry ends in ","
      "Kind,Analog,Analog,Analog,Digital,Digital,Digital,Digital,Digital",
      "Time [ms],Ch1,Ch2,Ch3,Ch4,Ch5,Ch6,Ch7,Ch8",
      "0,12.80,-3,3000,0,0,0,0,0", "10,100.60,-1000,3001,1,0,0,0,0", "20,100.70,-1001,3002,0,1,0,0,0"};
  EXPECT_EQ(lines, want);
  EXPECT_NE(text.find("Samples,3\r\n"), std::string::npos);
  EXPECT_EQ(text.find("\n\n"), std::string::npos);  // every line end is CR LF

  testsupport::TempDir dir;
  EXPECT_EQ(WriteTraceCsv(kModeHistorical, dir.file("t.csv")), 1);
  EXPECT_EQ(Bytes(dir.file("t.csv")), text);
  EXPECT_EQ(WriteTraceCsv(kModeHistorical, dir.file("missing/t.csv")), 0);
  EXPECT_EQ(f.services.shown, std::vector<uint32_t>{kTextCsvNotCreated});

  info.nSampleCount = 0;
  EXPECT_EQ(platform::SplitLines(TraceCsvText(kModeHistorical)).back(), "Time [ms],Ch1,Ch2,Ch3,Ch4,Ch5,Ch6,Ch7,Ch8");
  DeleteModeTraceArea(kModeHistorical);
}

// A speed's gain is its drive's maximum speed over 3000, kept in the trace
// as a float, which for most maxima is a hair off (1700/3000 a little
// short): the export's whole values are still those the window shows with
// the conversion itself, on and beside every whole number of r/min.
TEST(TraceCsv, WholeValuesAreTheWindowsAtEveryMaximumSpeed) {
  TraceFixture f("");
  for (const int f03 : {1500, 1700, 1800, 1450, 960}) {
    SCOPED_TRACE(f03);
    RecordTrace(kModeHistorical, 1, 0, 512);
    stTraceInfo& info = *GetTraceInfo(kModeHistorical);
    const Conversion shown = ParseConversion(std::to_string(f03) + "/3000:0");
    info.nFormat[0] = 0x8000;  // signed, no decimals
    info.fGain[0] = static_cast<float>(shown.factor);
    int32_t* raw = GetModeTraceArea(kModeHistorical)->data[0];
    for (int i = 0; i < 512; ++i) raw[i] = (i - 256) * 15 + i % 3 - 1;
    const std::vector<std::string> lines = platform::SplitLines(TraceCsvText(kModeHistorical));
    ASSERT_GE(lines.size(), 512u);
    const size_t first = lines.size() - 512;
    std::vector<std::string> differing;
    for (int i = 0; i < 512; ++i) {
      const std::string& row = lines[first + static_cast<size_t>(i)];
      const std::string csv = row.substr(row.find(',') + 1);
      const std::string window = ConvertedText(shown, true, raw[i]);
      if (csv != window) differing.push_back(std::to_string(raw[i]) + ": " + csv + " for " + window);
    }
    EXPECT_EQ(differing, std::vector<std::string>{});
    DeleteModeTraceArea(kModeHistorical);
  }
}

}  // namespace
