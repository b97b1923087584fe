/*
 * Keeps one static set of trace records per mode and hands out pointers into it. It reads and
 * writes the wave setting as the raw bytes of stWaveSetting, and turns sampling and span indexes
 * into milliseconds. The saved setting lives in info.stWave, and the working copy is a separate
 * record that BackupWaveSetting and RestoreWaveSetting copy to and from. Sample counts are read
 * under AreaReadLock.
 */
#include "trace/core/tracestore.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "parvio/fileservices.h"
#include "paths.h"
#include "textfile.h"
#include "trace/core/livetrace.h"
#include "trace/core/traceheader.h"
#include "trace/core/traceids.h"
#include "trace/core/traceparamblock.h"
#include "trace/core/traceservices.h"

static_assert(std::endian::native == std::endian::little, "the trace records are stored as they lie in memory");

namespace trace {
namespace {

struct ModeRecords {
  stTraceInfo info{};
  stWaveSetting working{};
  stTraceParam param{};
  stTraceArea area{};
  stDigitalArea digital1{};
  stDigitalArea digital2{};
};

// Function-local statics, so every pointer the getters below return stays valid for the life of
// the process; any mode that is not real time shares the historical set.
ModeRecords& Records(int mode) {
  static ModeRecords real;
  static ModeRecords hist;
  return IsRealTime(mode) ? real : hist;
}

// nSamplingIdx and nSpanIdx are positions in these tables: sampling index 2 gives 5 ms, and
// real-time span index 2 gives 5000 ms.
constexpr int kSamplingMs[] = {1, 2, 5, 10, 20, 50, 100, 200};
constexpr int kRealSpanMs[] = {1000,   2000,   5000,    10000,   20000,   30000,   40000,   50000,
                               60000,  300000, 600000,  1200000, 1800000, 2400000, 3000000, 3600000};
constexpr int kHistSpanMs[] = {100, 200, 500, 1000, 2000, 5000, 10000, 20000, 30000, 40000, 50000, 60000, 300000, 600000};

// The first trace-enabled inverter type of "Kemrin.INI"; the count when
// none is (0 without a count).
int FirstTraceEnabledType() {
  TraceServices& s = Services();
  const int count = s.AppIniInt(kSectionTrace, kKeyTraceEnableNum, -1);
  int j = 0;
  for (; j < count; ++j) {
    const std::string key = kKeyTraceEnable + std::to_string(j);
    if (s.AppIniInt(kSectionTrace, key.c_str(), -1) > 0) break;
  }
  return j;
}

bool WriteSettingFile(const std::string& path, const stWaveSetting& setting) {
  if (path.empty()) return false;
  return platform::WriteFileAtomic(path, std::string(reinterpret_cast<const char*>(&setting), sizeof setting));
}

}  // namespace

stTraceInfo* GetTraceInfo(int mode) { return &Records(mode).info; }
stWaveSetting* GetWaveSetting(int mode) { return &Records(mode).info.stWave; }
stWaveSetting* GetTraceChTable(int mode) { return &Records(mode).working; }
stTraceParam* GetTraceParamBlock(int mode) { return &Records(mode).param; }
stTraceArea* GetModeTraceArea(int mode) { return &Records(mode).area; }
stDigitalArea* GetDigitalArea1(int mode) { return &Records(mode).digital1; }
stDigitalArea* GetDigitalArea2(int mode) { return &Records(mode).digital2; }

void ClearTraceInfo(int mode) {
  ModeRecords& r = Records(mode);
  r.info = stTraceInfo{};
  r.area = stTraceArea{};
}

std::string GetWaveSettingPath(int mode) {
  char folder[MAX_PATH] = "";
  if (srvPrd_GetSettingFilePath(folder) != 1) return {};
  return std::string(folder) + (IsRealTime(mode) ? kRealWaveFile : kHistWaveFile);
}

bool ChannelCountsValid(const stWaveSetting& s) {
  return s.nAnalogCh >= 0 && s.nAnalogCh <= kAnalogCount && s.nDigitalCh >= 0 && s.nDigitalCh <= kSlotCount &&
         s.nAnalogCh + s.nDigitalCh <= kSlotCount;
}

// Three analog channels showing list positions 0, 6 and 8, stacked at y 20, 203 and 396, zoom 1
// for those three and 0 for the fourth; every slot gets connection 1 and the first trace-enabled
// type.
void SetDefaultWaveSetting(stWaveSetting* s) {
  s->nAnalogCh = 3;
  s->nDigitalCh = 0;
  for (int i = 0; i < 3; ++i) s->nChKind[i] = kSlotAnalog;
  s->bySignalSel[0] = 0;
  s->bySignalSel[1] = 6;
  s->bySignalSel[2] = 8;
  s->nYPos[0] = 20;
  s->nYPos[1] = 203;
  s->nYPos[2] = 396;
  s->nSamplingIdx = 2;
  s->nPreTrigger = 0;
  s->nSpanIdx = 2;
  for (int i = 0; i < 4; ++i) s->nZoom[i] = 0;
  for (int i = 0; i < 3; ++i) s->nZoom[i] = 1;
  const int16_t type = static_cast<int16_t>(FirstTraceEnabledType());
  for (int i = 0; i < kSlotCount; ++i) {
    s->nConnNo[i] = 1;
    s->nInvType[i] = type;
  }
}

void ReadWaveSetting(int mode) {
  stWaveSetting& setting = *GetWaveSetting(mode);
  setting = stWaveSetting{};
  const std::string path = GetWaveSettingPath(mode);

  // When there is no file yet, the defaults are written at once. If that write fails, the record
  // goes back to all zero, a message is shown and the trace parameters are left untouched.
  if (path.empty() || !platform::FileExists(path)) {
    SetDefaultWaveSetting(&setting);
    if (!WriteSettingFile(path, setting)) {
      setting = stWaveSetting{};
      Services().InfoId(kTextSettingsFolder);
      return;
    }
    SetDefaultTraceParam(mode);
    return;
  }

  // A file of any other size is not this record: the defaults stay and the
  // file is replaced when the window closes.
  const std::optional<std::string> bytes = platform::ReadWholeFile(path);
  if (!bytes || bytes->size() != sizeof setting) {
    SetDefaultWaveSetting(&setting);
    Services().InfoId(kTextSettingsDamaged);
    return;
  }
  std::memcpy(&setting, bytes->data(), sizeof setting);
  HoldToRanges(mode, setting);
  // Counts that still fail after HoldToRanges are replaced by the defaults, and the file is
  // rewritten at once, unlike the size mismatch above.
  if (!ChannelCountsValid(setting)) {
    Services().InfoId(kTextSettingsDamaged);
    SetDefaultWaveSetting(&setting);
    WriteSettingFile(path, setting);
  }
}

void WriteWaveSetting(int mode) {
  if (!WriteSettingFile(GetWaveSettingPath(mode), *GetWaveSetting(mode))) Services().InfoId(kTextSettingsNotWritten);
}

void BackupWaveSetting(int mode) { *GetTraceChTable(mode) = *GetWaveSetting(mode); }
void RestoreWaveSetting(int mode) { *GetWaveSetting(mode) = *GetTraceChTable(mode); }

int SamplingMsOfIndex(int index) {
  return index >= 0 && index < static_cast<int>(std::size(kSamplingMs)) ? kSamplingMs[index] : -1;
}

int SpanMsOfIndex(int mode, int index) {
  if (IsRealTime(mode)) return index >= 0 && index < static_cast<int>(std::size(kRealSpanMs)) ? kRealSpanMs[index] : -1;
  return index >= 0 && index < static_cast<int>(std::size(kHistSpanMs)) ? kHistSpanMs[index] : -1;
}

int GetSamplingMs(int mode) {
  const stTraceInfo& info = *GetTraceInfo(mode);
  // A real-time trace with nRealMethod 0 uses its own reported period once it has one; otherwise
  // an index outside the table is first overwritten in the stored setting with the mode's
  // fallback.
  if (IsRealTime(mode) && info.stWave.nRealMethod == 0 && info.nSampleMs > 0) return info.nSampleMs;
  stWaveSetting& s = *GetWaveSetting(mode);
  if (SamplingMsOfIndex(s.nSamplingIdx) < 0) s.nSamplingIdx = static_cast<int16_t>(FallbackSamplingIndex(mode));
  return SamplingMsOfIndex(s.nSamplingIdx);
}

int PolledTracePeriodMs() {
  const stTraceInfo& info = *GetTraceInfo(kModeRealTime);
  // Zero when the real-time method is not 0 or no samples are held; a negative period also gives
  // 0.
  if (info.stWave.nRealMethod != 0 || GetTraceSampleCount(kModeRealTime) == 0) return 0;
  return std::max<int>(info.nSampleMs, 0);
}

int GetTraceSpanMs(int mode) {
  stWaveSetting& s = *GetWaveSetting(mode);
  // The stored index is corrected in place: historical index 14 or 15 (14 entries) becomes
  // kFallbackSpanIndex.
  if (SpanMsOfIndex(mode, s.nSpanIdx) < 0) s.nSpanIdx = kFallbackSpanIndex;
  return SpanMsOfIndex(mode, s.nSpanIdx);
}

uint32_t GetTraceSampleCount(int mode) {
  const ModeRecords& r = Records(mode);
  AreaReadLock lock;
  // With any digital channel, the count comes from the first digital area; otherwise it comes from
  // the analog area.
  const int32_t count = r.info.stWave.nDigitalCh >= 1 ? r.digital1.count : r.area.count;
  return static_cast<uint32_t>(count);
}

void SetTraceAreaBuffers(int mode, void* p) {
  ModeRecords& r = Records(mode);
  // Clearing also zeroes the digital count and capacity; then every analog buffer and every lane
  // of both digital areas points at the one block p.
  r.digital1 = stDigitalArea{};
  r.digital2 = stDigitalArea{};
  // By index: the area record is packed, so its pointers may lie unaligned.
  for (int k = 0; k < kAnalogCount; ++k) r.area.data[k] = static_cast<int32_t*>(p);
  for (int k = 0; k < 8; ++k) {
    r.digital1.lane[k] = static_cast<uint8_t*>(p);
    r.digital2.lane[k] = static_cast<uint8_t*>(p);
  }
}

void DeleteModeTraceArea(int mode) {
  if (GetModeTraceArea(mode)->data[0] != nullptr) DeleteIDTraceArea(kTraceAreaId, static_cast<short>(mode));
}

int GetDigitalLanes(int mode, int c, uint8_t** lane1, uint8_t** lane2) {
  // The lane is the digital channel's position after the analog ones: with a=2, c=3 gives lane 0
  // and c=5 gives lane 2, and c=2 uses lane 0 only when a is 1. The result is lane+1, or 0 with
  // the outputs untouched.
  const int a = Records(mode).info.stWave.nAnalogCh;
  int lane = -1;
  if (c == 1) {
    lane = 0;
  } else if (c == 2) {
    lane = a == 1 ? 0 : 1;
  } else if (c >= 3 && c <= 8 && a >= 0 && a <= std::min(c - 1, 4)) {
    lane = c - 1 - a;
  }
  if (lane < 0 || lane > 7) return 0;
  *lane1 = Records(mode).digital1.lane[lane];
  *lane2 = Records(mode).digital2.lane[lane];
  return lane + 1;
}

uint8_t GetDigitalLaneByte(int mode, int lane, int index) {
  // Gives 0xFF for a bad lane, a missing buffer, or an index outside digital1's capacity; only
  // digital1 is read.
  if (lane < 0 || lane > 7) return 0xFF;
  const stDigitalArea& d = Records(mode).digital1;
  if (d.lane[lane] == nullptr || index < 0 || index >= d.capacity) return 0xFF;
  return d.lane[lane][index];
}

}  // namespace trace
