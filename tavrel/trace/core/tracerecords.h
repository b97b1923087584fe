// The records every trace window works on. stWaveSetting is the whole
// content of "MNTWAVE.SET" and "HIMWAVE.SET"; stTraceInfo, which embeds it,
// is the head of every ".RTM" and ".HIM" file. Both are file layouts: packed,
// little-endian, every offset fixed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace trace {

inline constexpr int kSlotCount = 8;        // channel slots of a trace
inline constexpr int kAnalogCount = 4;      // slots 0 to 3 may be analog
inline constexpr int kConnectionSlots = 32;
inline constexpr int kChannelNameChars = 60;
inline constexpr int kStationTextChars = 65;

// nChKind of a slot.
inline constexpr int16_t kSlotEmpty = 0;
inline constexpr int16_t kSlotAnalog = 1;
inline constexpr int16_t kSlotDigital = 2;

#pragma pack(push, 1)

struct stWaveSetting {
  int16_t nAnalogCh;                 // 0 to 4
  int16_t nDigitalCh;                // 0 to 8, nAnalogCh + nDigitalCh <= 8
  int16_t nChKind[kSlotCount];       // kSlotEmpty, kSlotAnalog, kSlotDigital
  uint8_t bySignalSel[kSlotCount];   // analog: list position of the signal; digital: its bit position
  uint8_t byFileNo[kSlotCount];      // digital: file number of the signal
  int32_t nTrgOn[kSlotCount];        // non-zero: the slot takes part in the trigger
  int16_t nChFunc[kAnalogCount];     // channel function 0 to 3
  int16_t nFilter[kAnalogCount];     // filter index 0 to 6 (1 ms to 100 ms)
  int16_t nTrgLevel[kAnalogCount];   // trigger level in percent of the signal's range
  int16_t nTrgCond[kSlotCount];      // analog 1/2 edges; digital 0 none, 1/2 edges, 3/4 levels
  int16_t nSamplingIdx;              // 0 to 7
  int16_t nPreTrigger;               // samples before the trigger (10 bits sent)
  int16_t nRecMode;                  // real-time: 1 saves one span from the shown sample
  int16_t nSpanIdx;                  // real-time 0 to 15, historical 0 to 13
  int16_t nZoom[kSlotCount];         // vertical zoom minus 1, 0 to 19
  int16_t nYPos[kSlotCount];         // vertical offset 0 to 800
  int16_t nReserved148;
  int16_t nTrgLevelDisp;             // trigger level in display units (printed line)
  char szTrgLevelUnit[20];
  char szChName[kSlotCount][kChannelNameChars];
  int16_t nYReduce[kSlotCount];      // per mille, 0 to 999
  int16_t nDriveMax;
  int16_t nHistOption;
  int16_t nStationVer;               // W87 of the selected station, stored only
  uint8_t byReserved674[8];
  char szStationText[kSlotCount][kStationTextChars];
  float fTrgLevelValue[kAnalogCount];
  int16_t nRangeSel[kAnalogCount];
  int16_t nConnNo[kSlotCount];       // connection 1 to 32 per slot
  int32_t nConnKindKnown[kConnectionSlots];
  int16_t nInvType[kSlotCount];      // inverter-type index per slot
  int32_t nRealMethod;               // non-zero: drive trace buffer; 0 monitor polling
  uint8_t byFncKind[kSlotCount];
  uint8_t byFncNo[kSlotCount];
  uint8_t byBitPos[kSlotCount];
};

struct stTraceInfo {
  int16_t nValid;
  int16_t nTraceKind;        // 1 real-time, 0 historical
  int16_t nReserved4;
  int32_t nTrgFound;
  uint32_t nTrgPos;
  int16_t nTrgAnCh;
  char szMachineType[40];
  int16_t nTimeUnit;         // always 1 (ms)
  int16_t nSampleMs;
  int16_t nSpanMs;
  int16_t nSubDivMs;
  uint32_t nViewStartMs;
  uint32_t nSampleCount;
  float fGain[kAnalogCount];
  float fOffset[kAnalogCount];
  uint16_t nFormat[kAnalogCount];  // bits 0-14 decimals, bit 15 signed
  int32_t nCapacity;
  int16_t nHistAux[kAnalogCount];
  double dHistMax[kAnalogCount];
  stWaveSetting stWave;
};

#pragma pack(pop)

inline constexpr size_t kWaveSettingBytes = 1414;
inline constexpr size_t kTraceInfoBytes = 1570;
inline constexpr size_t kTraceInfoWaveOffset = 156;

static_assert(sizeof(stWaveSetting) == kWaveSettingBytes);
static_assert(offsetof(stWaveSetting, nChKind) == 4);
static_assert(offsetof(stWaveSetting, bySignalSel) == 20);
static_assert(offsetof(stWaveSetting, byFileNo) == 28);
static_assert(offsetof(stWaveSetting, nTrgOn) == 36);
static_assert(offsetof(stWaveSetting, nChFunc) == 68);
static_assert(offsetof(stWaveSetting, nFilter) == 76);
static_assert(offsetof(stWaveSetting, nTrgLevel) == 84);
static_assert(offsetof(stWaveSetting, nTrgCond) == 92);
static_assert(offsetof(stWaveSetting, nSamplingIdx) == 108);
static_assert(offsetof(stWaveSetting, nPreTrigger) == 110);
static_assert(offsetof(stWaveSetting, nRecMode) == 112);
static_assert(offsetof(stWaveSetting, nSpanIdx) == 114);
static_assert(offsetof(stWaveSetting, nZoom) == 116);
static_assert(offsetof(stWaveSetting, nYPos) == 132);
static_assert(offsetof(stWaveSetting, nReserved148) == 148);
static_assert(offsetof(stWaveSetting, nTrgLevelDisp) == 150);
static_assert(offsetof(stWaveSetting, szTrgLevelUnit) == 152);
static_assert(offsetof(stWaveSetting, szChName) == 172);
static_assert(offsetof(stWaveSetting, nYReduce) == 652);
static_assert(offsetof(stWaveSetting, nDriveMax) == 668);
static_assert(offsetof(stWaveSetting, nHistOption) == 670);
static_assert(offsetof(stWaveSetting, nStationVer) == 672);
static_assert(offsetof(stWaveSetting, byReserved674) == 674);
static_assert(offsetof(stWaveSetting, szStationText) == 682);
static_assert(offsetof(stWaveSetting, fTrgLevelValue) == 1202);
static_assert(offsetof(stWaveSetting, nRangeSel) == 1218);
static_assert(offsetof(stWaveSetting, nConnNo) == 1226);
static_assert(offsetof(stWaveSetting, nConnKindKnown) == 1242);
static_assert(offsetof(stWaveSetting, nInvType) == 1370);
static_assert(offsetof(stWaveSetting, nRealMethod) == 1386);
static_assert(offsetof(stWaveSetting, byFncKind) == 1390);
static_assert(offsetof(stWaveSetting, byFncNo) == 1398);
static_assert(offsetof(stWaveSetting, byBitPos) == 1406);

static_assert(sizeof(stTraceInfo) == kTraceInfoBytes);
static_assert(offsetof(stTraceInfo, nTrgFound) == 6);
static_assert(offsetof(stTraceInfo, nTrgPos) == 10);
static_assert(offsetof(stTraceInfo, nTrgAnCh) == 14);
static_assert(offsetof(stTraceInfo, szMachineType) == 16);
static_assert(offsetof(stTraceInfo, nTimeUnit) == 56);
static_assert(offsetof(stTraceInfo, nSampleMs) == 58);
static_assert(offsetof(stTraceInfo, nViewStartMs) == 64);
static_assert(offsetof(stTraceInfo, nSampleCount) == 68);
static_assert(offsetof(stTraceInfo, fGain) == 72);
static_assert(offsetof(stTraceInfo, fOffset) == 88);
static_assert(offsetof(stTraceInfo, nFormat) == 104);
static_assert(offsetof(stTraceInfo, nCapacity) == 112);
static_assert(offsetof(stTraceInfo, nHistAux) == 116);
static_assert(offsetof(stTraceInfo, dHistMax) == 124);
static_assert(offsetof(stTraceInfo, stWave) == kTraceInfoWaveOffset);

// The 30-byte trace parameter block and the areas the trace library fills
// are Tracvel's records (tracvel.h).

}  // namespace trace
