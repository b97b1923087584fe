// Numbers of the trace windows: language texts, controls, templates and
// the limits of the trace records.
#pragma once

#include <cstdint>

#include "shell/core/shellids.h"

namespace trace {

// Trace modes: 1 is the real-time trace, every other value the historical.
inline constexpr int kModeRealTime = 1;
inline constexpr int kModeHistorical = 0;
inline bool IsRealTime(int mode) { return mode == kModeRealTime; }

// Settings files of the two modes, in the settings folder.
inline constexpr const char* kRealWaveFile = "MNTWAVE.SET";
inline constexpr const char* kHistWaveFile = "HIMWAVE.SET";

// Trace file extensions: those of the two window kinds.
inline constexpr const char* kRealTraceExt = shell::kExtRealTrace;
inline constexpr const char* kHistTraceExt = shell::kExtHistTrace;

// Controls and document templates.
inline constexpr int kIdcGraph = 2698;            // graph control of a trace view's form
inline constexpr int kIdcPrintGraph = 100;        // the graph control of a printed page
inline constexpr int kIdrHistTemplate = 10134;    // CHtmDoc with CHtmView
inline constexpr int kIdrRealTemplate = 10135;    // CRtmDoc with CRtmView

// Area identifier and tags of the mode's trace and digital areas.
inline constexpr int kTraceAreaId = 1;
inline constexpr const char* kRealAreaTag = "R1";
inline constexpr const char* kHistAreaTag = "S1";

// "Kemrin.INI".
inline constexpr const char* kSectionTrace = "Trace";
inline constexpr const char* kKeyTraceEnableNum = "TraceEnableNum";
inline constexpr const char* kKeyTraceEnable = "TraceEnable_Inverter";
inline constexpr const char* kKeyRealTrgDataNum = "Real_Trg_TraceDataNum";
inline constexpr const char* kKeyRealMaxByteSize = "Real_Max_Trace_ByteSize";
inline constexpr const char* kKeyHistMaxData = "Hist_Max_Data_Inverter";
inline constexpr const char* kKeyHistEnable = "HistEnable_Inverter";
inline constexpr const char* kKeyMaxFreqFormat = "MaxFrequencyFormat";
inline constexpr const char* kKeyMaxFreqCode = "MaxFrequencyCode";
inline constexpr const char* kKeyMaxFreqNo = "MaxFrequencyNo";
inline constexpr const char* kSignalSection = "Trace_Signal";
inline constexpr const char* kSignalSectionType = "_Type";
inline constexpr int kDefaultRealTrgDataNum = 128;
inline constexpr int kDefaultRealMaxByteSize = 61440;
inline constexpr int kDefaultHistMaxData = 512;
inline constexpr int kDefaultMaxFreqFormat = 3;
inline constexpr int kDefaultMaxFreqCode = 0;
inline constexpr int kDefaultMaxFreqNo = 3;
inline constexpr const char* kBasicInfoTable = "\\IniFile\\BasicInfoTable.ini";

// "LoaderSetting.INI".
inline constexpr const char* kSectionTraceAuto = "Trace_Auto";
inline constexpr const char* kRealPrefix = "Real_";
inline constexpr const char* kHistPrefix = "Hist_";

// Language texts.
inline constexpr uint32_t kTextSettingsFolder = 14178;      // settings file cannot be created
inline constexpr uint32_t kTextSettingsDamaged = 14179;     // impossible counts or wrong size: defaults
inline constexpr uint32_t kTextSettingsNotWritten = 14180;
inline constexpr uint32_t kTextCloseRunning = 14136;
inline constexpr uint32_t kTextOtherExtension = 14137;
inline constexpr uint32_t kTextCsvNotCreated = 14138;
inline constexpr uint32_t kTextSaveRunning = 14139;
inline constexpr uint32_t kTextNothingToSave = 14140;
inline constexpr uint32_t kTextNoStatusArea = 14169;
inline constexpr uint32_t kTextRealTitle = 14270;
inline constexpr uint32_t kTextHistTitle = 14271;
inline constexpr uint32_t kTextHistTimeStamp = 14330;
inline constexpr uint32_t kTextRealTimeStamp = 14331;
inline constexpr uint32_t kTextSaveOneSpan = 14880;
inline constexpr uint32_t kTextNoTraceArea = 46030;
inline constexpr uint32_t kTextSaveQuestion = 46043;
inline constexpr uint32_t kTextFileDamaged = 14182;         // a trace file that does not hold what its header says
inline constexpr uint32_t kTextSaveFailed = 14183;          // a trace file could not be written
inline constexpr uint32_t kTextOtherInverterType = 10845;
inline constexpr uint32_t kTextDriveMaxRead = 14196;
inline constexpr uint32_t kTextStationKind = 14199;
inline constexpr uint32_t kTextDriveMaxRefused = 14963;

}  // namespace trace
