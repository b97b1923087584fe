// Tracvel: trace acquisition. The trace views own the area and request
// records below and hand their addresses to the library; the library fills
// them, runs its own acquisition threads and lends out the bank status
// array and the wave-print records.
//
// Records are packed and little-endian. Records that carry addresses only
// live in memory: they keep their field order, and their address fields
// grow to 8 bytes on 64 bits (the offsets after the first address grow with
// them). The trace parameter block and the wave-print record are exact.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tracvel/constants.h"
#include "wintypes.h"

#pragma pack(push, 1)

// The 30-byte block a drive records its trace by. Byte pairs of the
// per-channel fields are swapped (channel 2 before channel 1, source number
// before source code, bit source 1 before 0): the block goes to the drive
// byte for byte.
struct stTraceParam {
  uint8_t b[30];
};
static_assert(sizeof(stTraceParam) == 30);

// A trace area: four channels of signed 32-bit samples in a ring.
struct stTraceArea {
  char tag[10];           // kind letter 'R' or 'S', then the identifier 1-100 as decimal text
  int32_t capacity;       // samples per channel
  int32_t count;          // samples held
  int32_t first;          // position of the oldest sample
  int32_t last;           // position of the newest sample
  uint8_t callerData1[14];
  int32_t state;          // tracvel::kAreaSetUp ... kAreaStopped
  uint8_t callerData2[12];
  int32_t ch4Source;      // ch4src of the mode's parameter block at set-up
  int32_t* data[4];       // channels 1 to 4
};
static_assert(offsetof(stTraceArea, capacity) == 10);
static_assert(offsetof(stTraceArea, state) == 40);
static_assert(offsetof(stTraceArea, ch4Source) == 56);
static_assert(offsetof(stTraceArea, data) == 60);
static_assert(sizeof(stTraceArea) == 60 + 4 * sizeof(void*));  // 76 with 4-byte addresses

// Byte lanes of eight digital signals, one byte (0 or 1) per sample.
struct stDigitalArea {
  char tag[10];
  int32_t capacity;
  int32_t count;
  int32_t first;
  int32_t last;
  uint8_t* lane[8];
};
static_assert(offsetof(stDigitalArea, lane) == 26);
static_assert(sizeof(stDigitalArea) == 26 + 8 * sizeof(void*));  // 58 with 4-byte addresses

// The request of a trace view for up to eight drives at once.
struct stMultiInvTraceCommand {
  int32_t nCommand;          // tracvel::kCmdStop ... kCmdStopControl
  int32_t hLink[8];          // link handle per entry
  int32_t nStationNo[8];     // station per entry
  int32_t nSelInvType;
  int32_t nBufferSize;       // bytes per channel array of a real-time trace
  int32_t nCurrent;          // entry whose drive the historical read uses
  int32_t nTrgSamples;       // historical sample count (read as 16 bits)
  int32_t nAnalogCount;      // main entries: entry j serves channel j + 1
  int32_t nDigitalCount;     // extra entries after them, all serving channel 4
  int32_t nDistinct;         // written by the workers
  int32_t nServing;          // written by the workers
  int32_t nKind;             // 1 real-time, else historical
  const char* pszFolder;     // folder of the settings file, with its trailing separator
  stTraceParam* pParam;
  int32_t bStopWhenFull;     // changed under TrgLockArea while a worker runs
  int32_t bFull;             // written by the library; read under TrgLockArea
  int16_t nStatus;           // written by the library
  double dDriveMax[4];       // F03 value each channel is converted with
  int16_t nMaxFreqFormat;
  uint8_t byMaxFreqCode;
  uint8_t byMaxFreqNo;
  int16_t nChDataFormat[4];  // attribute word of each channel's signal
  int16_t nSlotKind[8];      // monitor polling: 1 analog item, else digital
  uint8_t bySlotFncKind[8];  // monitor polling: function-code group
  uint8_t bySlotFncNo[8];    // monitor polling: function-code number
  uint8_t bySlotBitPos[8];   // monitor polling: bit of a digital item
};
static_assert(offsetof(stMultiInvTraceCommand, nBufferSize) == 72);
static_assert(offsetof(stMultiInvTraceCommand, nKind) == 100);
static_assert(offsetof(stMultiInvTraceCommand, pszFolder) == 104);
static_assert(offsetof(stMultiInvTraceCommand, bStopWhenFull) == 104 + 2 * sizeof(void*));
static_assert(sizeof(stMultiInvTraceCommand) == 198 + 2 * sizeof(void*));  // 206 with 4-byte addresses

// Header texts of a printed trace graph, one record per mode.
struct stWaveInfForPrint {
  char fileName[256];
  char timeStamp[24];
  char machineType[40];
  char graphTitle1[30];
  char graphTitle2[24];
  int32_t graphRecord1[4];
  char triggerLines[8][80];
  int32_t graphRecord2[4];
  char samplingLines[8][80];
  uint8_t flag;
};
static_assert(offsetof(stWaveInfForPrint, graphRecord1) == 374);
static_assert(offsetof(stWaveInfForPrint, triggerLines) == 390);
static_assert(offsetof(stWaveInfForPrint, graphRecord2) == 1030);
static_assert(offsetof(stWaveInfForPrint, samplingLines) == 1046);
static_assert(sizeof(stWaveInfForPrint) == 1687);

#pragma pack(pop)

extern "C" {

// Trace object, areas and state.
TAVREL_EXPORT int TrgInit();
TAVREL_EXPORT short TrgTraceLock(int* ownerKind);
TAVREL_EXPORT BOOL TrgTraceUnlock();
TAVREL_EXPORT short TrgNetOpen(short station, int* handle);
TAVREL_EXPORT BOOL TrgNetClose(int handle);
TAVREL_EXPORT unsigned short getStatus();
TAVREL_EXPORT short getErrStatus();
TAVREL_EXPORT unsigned short getTrgStatus(short* channel, short* position);
// The state of the area the trace of kind (1 real-time, else historical)
// fills, and its count, first and last (null pointers are skipped), as the
// trace last published them. The worker writes the area record while it
// runs; a caller reads the record's words through this, and the samples up
// to the last it gave, or the record itself once the state is no longer
// running.
TAVREL_EXPORT int getAreaStatus(short kind, int* count, int* first, int* last);
// The real-time worker changes its area (the record's words, the samples,
// the status words and the digital records' windows) only while it holds
// this lock. A caller that reads them while a trace runs, beyond what
// getAreaStatus gives (a graph that draws the samples, a separation),
// holds it too, briefly: the worker waits meanwhile. The lock may be taken
// again by the thread that holds it.
TAVREL_EXPORT void TrgLockArea();
TAVREL_EXPORT void TrgUnlockArea();
// The time in ms between the samples of the last monitor-polling trace
// (TrgRealTimeTrace1): the period it was given, or, when its first pass
// over the stations took longer, a longer one chosen after that pass, which
// the passes then keep (sample k is the pass that starts k periods after
// the first; periods a slow answer let pass without one hold gap samples).
// It is known before the trace's first sample is.
TAVREL_EXPORT int getPollingPeriod();
TAVREL_EXPORT unsigned short ResetOffRingBuffSts();
TAVREL_EXPORT void setTraceStopFlg(short kind);
TAVREL_EXPORT short setMonitorKind(short kind);
TAVREL_EXPORT void SetMonitor(int* id, short value);
TAVREL_EXPORT void setDigitalFlg();
TAVREL_EXPORT BOOL GetBnkStsArea(unsigned size);
TAVREL_EXPORT void DeleteBnkStsArea();
TAVREL_EXPORT uint16_t* getBankBuff();
TAVREL_EXPORT BOOL GetTraceDataArea(int id, stTraceArea* area, unsigned size);
TAVREL_EXPORT BOOL GetHstTraceDataArea(int id, stTraceArea* area, unsigned size);
TAVREL_EXPORT BOOL DeleteIDTraceArea(int id, short kind);

// Parameter block and settings files.
TAVREL_EXPORT BOOL CreTrsMem(short mode, const char* folder, stTraceParam* block);
TAVREL_EXPORT BOOL WriteLtrsTriggInf(short mode, const char* folder, const stTraceParam* block, const short codes[8]);
TAVREL_EXPORT BOOL PutTrsData(const char* section, const char* key, int value);

// Trace commands and trigger settings.
TAVREL_EXPORT BOOL MultiInvTraceCommand(stMultiInvTraceCommand* cmd);
TAVREL_EXPORT BOOL WriteTraceParameter(int handle, int station, short mode, const char* folder,
                                       const stTraceParam* block);
TAVREL_EXPORT BOOL TraceStop(int handle, int station);
TAVREL_EXPORT int TrgTraceCtrl(int handle, int station, int on, short mode, short* status);
TAVREL_EXPORT void WriteSourceInf(short analogChannel, short kept1, short kept2, short kept3, float level, short edge,
                                  short preTrigger, short digitalChannel, const short enables[8],
                                  const short codes[8]);

// Acquisition.
TAVREL_EXPORT BOOL TrgRealTimeTrace(stMultiInvTraceCommand* cmd, int kept1, int kept2, stTraceArea* area,
                                    stDigitalArea* digital1, stDigitalArea* digital2, const void* kept3, int period,
                                    int kept4, int kept5, const int* kept6, int kept7, int kept8, short kept9);
TAVREL_EXPORT BOOL TrgRealTimeTrace1(stMultiInvTraceCommand* cmd, int kept1, int kept2, stTraceArea* area,
                                     stDigitalArea* digital1, stDigitalArea* digital2, const void* kept3,
                                     int period, int kept4, int kept5, const int* kept6, int kept7, int kept8, short kept9);
TAVREL_EXPORT BOOL TrgHistoricalTrace(stMultiInvTraceCommand* cmd, int kept1, stTraceArea* area,
                                      stDigitalArea* digital1, stDigitalArea* digital2, short kept2);

// Trigger detection.
TAVREL_EXPORT BOOL TrgAnalogueEdgeDetection(const stMultiInvTraceCommand* cmd, const stTraceArea* area,
                                            int mustBeZero, int kept1, int channel, int fromFirst, short kept2,
                                            short kept3, int edge, int* found, short* position, int* value,
                                            int kept4, float level);
TAVREL_EXPORT BOOL TrgDigitalEdgeDetection(const stTraceArea* area, int mustBeZero, int kept, int channel,
                                           int signal, int fromFirst, int type, int* found, short* position,
                                           char* state);
TAVREL_EXPORT BOOL TrgDigitalDetection(const stTraceArea* area, int mustBeZero, int kept, int channel, int code1,
                                       int code2, int code3, int code4, int code5, int code6, int code7, int code8,
                                       int fromFirst, char* found, unsigned* position, short* condition);

// Digital bit planes.
TAVREL_EXPORT BOOL TrgDigitalMemSeparation(const stTraceArea* area, int channel, stDigitalArea* low,
                                           stDigitalArea* high);

// Wave-print information.
TAVREL_EXPORT short getWaveInfForPrint(short mode, stWaveInfForPrint* out);
TAVREL_EXPORT void setWaveInfForPrintFileName(short mode, const char* text);
TAVREL_EXPORT void setWaveInfForPrintTimeStamp(short mode, const char* text);
TAVREL_EXPORT void setWaveInfForPrintMcnType(short mode, const char* text);
TAVREL_EXPORT void setWaveInfForPrintGraph(short mode, const char* title1, const char* title2, const int record1[4],
                                           const int record2[4]);
// An analog trigger's line shows the level in percent (level), the same
// level in the signal's units (levelText) and the unit's text (unitText).
TAVREL_EXPORT void setWaveInfForPrintTrgInf(short mode, short line, short kind, int conditionOn, short source,
                                            short sampling, short period, int flag, short level, const char* levelText,
                                            const char* unitText);
}
