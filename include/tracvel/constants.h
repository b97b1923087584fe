// Numbers that the trace library and its callers share: state words, flag
// bits, record sizes, language text ids.
#pragma once

#include <cstdint>

namespace tracvel {

// Trace modes: 1 is the real-time trace, any other value the historical one.
constexpr int kModeRealTime = 1;
constexpr int kModeHistorical = 0;

// Area identifiers usable in the area tables.
constexpr int kFirstAreaId = 1;
constexpr int kLastAreaId = 100;

// Area state (stTraceArea::state).
constexpr int32_t kAreaSetUp = 0;
constexpr int32_t kAreaRunning = 1;
constexpr int32_t kAreaEnded = 2;
constexpr int32_t kAreaStopped = 3;

// Stop states of the two modes.
constexpr int16_t kStopStarted = 0;
constexpr int16_t kStopSetUp = 1;
constexpr int16_t kStopRequested = 2;

// Trigger flags (getTrgStatus).
constexpr uint16_t kTrgFound = 0x0001;
constexpr uint16_t kTrgFinished = 0x0002;
constexpr uint16_t kTrgPreparing = 0x0004;
constexpr uint16_t kTrgShifting = 0x1000;
constexpr uint16_t kTrgShifted = 0x2000;
constexpr uint16_t kTrgDigital = 0x8000;

// Bits ORed into the status word (getStatus) when a worker ends.
constexpr uint16_t kStatusDriveEnd = 0x2000;
constexpr uint16_t kStatusLinkFailure = 0xC000;
constexpr uint16_t kStatusMonitorFailure = 0x8000;

// Error code (getErrStatus) of a failed allocation.
constexpr int16_t kErrAllocation = 102;

// Bank status entries.
constexpr uint16_t kBankGap = 0x0001;

// Commands of stMultiInvTraceCommand::nCommand.
constexpr int32_t kCmdStop = 0;
constexpr int32_t kCmdWriteParameters = 1;
constexpr int32_t kCmdNothing = 2;
constexpr int32_t kCmdStart = 3;
constexpr int32_t kCmdStopControl = 4;

// Settings files of the two modes.
constexpr const char* kRealTimeSettingsFile = "LTRS.INI";
constexpr const char* kHistoricalSettingsFile = "HTRS.INI";

// Language texts of the wave-print record.
constexpr uint32_t kTextTriggerLineFormat = 14393;
constexpr uint32_t kTextSampling = 15449;
constexpr uint32_t kTextChannelFunction2 = 15450;
constexpr uint32_t kTextChannelFunction3 = 15451;
constexpr uint32_t kTextCondition1 = 15453;  // 15453 to 15456: conditions 1 to 4

}  // namespace tracvel
