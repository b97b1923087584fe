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
inline constexpr uint32_t kTextFileDamaged = 14182;         // %s: file name, %s: what is wrong with it
inline constexpr uint32_t kTextSaveFailed = 14183;          // a trace file could not be written
inline constexpr uint32_t kTextOtherInverterType = 10845;
inline constexpr uint32_t kTextDriveMaxRead = 14196;
inline constexpr uint32_t kTextStationKind = 14199;
inline constexpr uint32_t kTextDriveMaxRefused = 14963;

// The ranges of the records' fields that a file may hold.
inline constexpr int kSamplingIndexes = 8;
inline constexpr int kRealSpanCount = 16;
inline constexpr int kHistSpanCount = 14;
// What an index outside its table is replaced with: 50 ms real-time, 1 ms
// historical; the first span.
inline int FallbackSamplingIndex(int mode) { return IsRealTime(mode) ? 5 : 0; }
inline constexpr int kFallbackSpanIndex = 0;
inline constexpr int kSignalPositions = 50;         // analog list positions a slot may name
inline constexpr int kHighestBitPosition = 15;      // digital signals: file numbers and bit positions
inline constexpr int kHighestCondition = 4;
inline constexpr int kHighestFunction = 3;
inline constexpr int kHighestFilter = 6;
inline constexpr int kPercentRange = 100;           // trigger level: -100 to 100 % of the range
inline constexpr int kRangeChoices = 21;            // the full-scale list: 100 % to -100 % in tens
inline constexpr uint16_t kFormatDecimalsMask = 0x7FFF;
inline constexpr uint16_t kFormatSigned = 0x8000;
inline constexpr int kMostDecimals = 15;
inline constexpr double kMostDriveMax = 65535;
// Gains, offsets and trigger levels: far beyond what any signal shows, so
// that only a number no conversion gives is refused.
inline constexpr double kMostFigure = 1e9;
// Texts: a trace file whose fields lie outside their ranges, each field
// named by its text and, with a channel, "%s of channel %d (%s)".
inline constexpr uint32_t kTextFieldsRefused = 19851;  // %s: file name, %s: the fields
inline constexpr uint32_t kTextFieldsHeld = 19852;     // %s: file name, %s: the fields
inline constexpr uint32_t kTextFieldOfChannel = 19853;
inline constexpr uint32_t kTextFieldOfTrace = 19854;
inline constexpr uint32_t kTextFieldSamplingIndex = 19855;
inline constexpr uint32_t kTextFieldSamplingPeriod = 19856;
inline constexpr uint32_t kTextFieldGain = 19857;
inline constexpr uint32_t kTextFieldOffset = 19858;
inline constexpr uint32_t kTextFieldDecimals = 19859;
inline constexpr uint32_t kTextFieldDriveMax = 19860;
inline constexpr uint32_t kTextFieldLevel = 19861;
inline constexpr uint32_t kTextFieldLevelPercent = 19862;
inline constexpr uint32_t kTextFieldSpanIndex = 19863;
inline constexpr uint32_t kTextFieldZoom = 19864;
inline constexpr uint32_t kTextFieldPosition = 19865;
inline constexpr uint32_t kTextFieldReduction = 19866;
inline constexpr uint32_t kTextFieldKind = 19867;
inline constexpr uint32_t kTextFieldConnection = 19868;
inline constexpr uint32_t kTextFieldInverterType = 19869;
inline constexpr uint32_t kTextFieldCondition = 19891;
inline constexpr uint32_t kTextFieldSignal = 19892;
inline constexpr uint32_t kTextFieldFileNumber = 19893;
inline constexpr uint32_t kTextFieldBitPosition = 19894;
inline constexpr uint32_t kTextFieldFunction = 19895;
inline constexpr uint32_t kTextFieldFilter = 19896;
inline constexpr uint32_t kTextFieldPreTrigger = 19947;
inline constexpr uint32_t kTextFieldTraceOption = 19948;
inline constexpr uint32_t kTextFieldRangeSelection = 19949;
inline constexpr uint32_t kTextFieldLevelDisplay = 19950;
inline constexpr uint32_t kTextFieldCapacity = 19951;
inline constexpr uint32_t kTextFieldTriggerPosition = 19952;
inline constexpr uint32_t kTextFieldRecordMode = 19953;
inline constexpr uint32_t kTextFieldViewStart = 19954;
inline constexpr uint32_t kTextFieldTriggerChannel = 19955;
// A refusal said while a trace window of the file's kind stays open.
inline constexpr uint32_t kTextOpenTraceKept = 19940;
inline constexpr uint32_t kTextFileUnreadable = 19941;  // %s: file name
// What makes a file damaged besides its fields, the second %s of
// kTextFileDamaged: what the file holds, and what it should.
inline constexpr uint32_t kTextDamageShortHeader = 19942;     // %s bytes, %s of a header
inline constexpr uint32_t kTextDamageChannelCounts = 19943;   // %s analog, %s digital
inline constexpr uint32_t kTextDamageOpenText = 19944;
inline constexpr uint32_t kTextDamageTooManySamples = 19945;  // %s samples, %s the trace holds
inline constexpr uint32_t kTextDamageSize = 19946;            // %s bytes, %s described

// ---- The trace settings sheet, its pages and the line attribute dialog.
// Templates.
inline constexpr int kIddTraceLine = 333;
inline constexpr int kIddRtmOthers = 10395;
inline constexpr int kIddHtmOthers = 10401;
inline constexpr int kIddChComposition = 30728;
inline constexpr int kIddChAnalog = 30730;
inline constexpr int kIddChDigital = 30731;
inline constexpr int kIddChSetCnf = 30733;

// Line attribute dialog.
inline constexpr int kCtlLineColor = 2665;
inline constexpr int kCtlLineStyleList = 11031;
inline constexpr int kCtlLineWidthList = 11032;
inline constexpr int kCtlLineWidthLabel = 2639;
inline constexpr int kCtlLineMeasured = 2634;
inline constexpr int kLineWidths = 6;
inline constexpr int kLinePenKinds = 5;

// Others pages: controls both pages have.
inline constexpr int kCtlMaxPreTrigger = 2673;
inline constexpr int kCtlAutoTrace = 2629;
inline constexpr int kCtlAutoSave = 2630;
inline constexpr int kCtlAutoDate = 2650;
inline constexpr int kCtlAutoTime = 2651;
inline constexpr int kCtlAutoDateLabel = 2652;
inline constexpr int kCtlAutoTimeLabel = 2653;
inline constexpr int kCtlSaveFile = 2663;
inline constexpr int kCtlBrowse = 2664;
inline constexpr int kCtlSaveFileLabel = 2400;
inline constexpr int kCtlGridAxis = 2647;
inline constexpr int kCtlGridAux = 2648;   // the other option of the pair
inline constexpr int kCtlGridLineStyle = 2633;
// Historical page.
inline constexpr int kCtlHistSampling = 17347;
inline constexpr int kCtlHistPreSlider = 17348;
inline constexpr int kCtlHistPreEdit = 17349;
inline constexpr int kCtlHistOption0 = 2631;
inline constexpr int kCtlHistOption1 = 2632;
// Real-time page.
inline constexpr int kCtlRealSampling = 11616;
inline constexpr int kCtlRealPreSlider = 13205;
inline constexpr int kCtlRealPreEdit = 13206;
inline constexpr int kCtlRecMode0 = 11910;
inline constexpr int kCtlRecMode1 = 11911;
inline constexpr int kCtlTriggerMethod = 2739;
inline constexpr int kCtlTriggerFrame1 = 2734;
inline constexpr int kCtlTriggerFrame2 = 2735;
inline constexpr int kCtlTriggerFrame3 = 2736;
inline constexpr int kCtlTriggerFrame4 = 2738;
inline constexpr int kCtlSaveGroupLabel = 2737;
inline constexpr int kSaveFileChars = 256;
inline constexpr int kRealSamplingMonitor = 3;  // the sampling index of monitor polling
inline constexpr int kGridRecordAxis = 8;
inline constexpr int kGridRecordAux = 9;

// Analog channel page.
inline constexpr int kCtlAnKindText = 11828;
inline constexpr int kCtlAnSignalLabel = 11436;
inline constexpr int kCtlAnSignalList = 13147;
inline constexpr int kCtlBlockLabel = 11437;
inline constexpr int kCtlBlockList = 13149;
inline constexpr int kCtlFunction0 = 16510;          // 16510..16513
inline constexpr int kCtlFilter = 16070;
inline constexpr int kCtlFilterLabel = 11492;
inline constexpr int kCtlNoTrigger = 16006;
inline constexpr int kCtlTriggerCh1 = 16007;         // 16007..16010
inline constexpr int kCtlEdgeRising = 16053;
inline constexpr int kCtlEdgeFalling = 16054;
inline constexpr int kCtlLevelBottom = 11476;
inline constexpr int kCtlLevelSlider = 13140;
inline constexpr int kCtlLevelPercent = 13148;
inline constexpr int kCtlLevelValue = 11866;
inline constexpr int kCtlLevelSpin = 11059;
inline constexpr int kCtlLevelUnit = 11867;
inline constexpr int kCtlScaleMax = 11868;
inline constexpr int kCtlScaleMin = 11869;
inline constexpr int kCtlFullScale = 2672;
inline constexpr int kCtlAnLineStyle = 2632;
inline constexpr int kCtlAnDigTrigger0 = 16011;      // none, then conditions 3, 4, 1, 2
// Labels: analog settings, level group, digital trigger group.
inline constexpr int kAnalogLabels[] = {16061, 16062, 16063, 16064, 16065, 11913};
inline constexpr int kLevelLabels[] = {16067, 16066, 11480, 11882};
inline constexpr int kAnDigitalLabels[] = {16068, 16069};
inline constexpr int kRealFirstFilter = 5;
inline constexpr int kHistFirstFilter = 2;

// Digital channel page.
inline constexpr int kCtlDgKindText = 11835;
inline constexpr int kCtlDgSignalLabel = 11471;
inline constexpr int kCtlDgSignalList = 11472;
inline constexpr int kDgTriggerLabels[] = {16507, 16508};
inline constexpr int kCtlDgTriggerNone = 11583;
inline constexpr int kCtlDgTriggerLow = 11584;       // nTrgCond 3
inline constexpr int kCtlDgTriggerHigh = 11585;      // nTrgCond 4
inline constexpr int kCtlDgTriggerRise = 11586;      // nTrgCond 1
inline constexpr int kCtlDgTriggerFall = 11587;      // nTrgCond 2
inline constexpr int kCtlDgLineStyle = 2646;

// Channel composition page: analog counts 4..0, then the digital groups.
inline constexpr int kCtlAnalog4 = 16100;            // 16100..16104: 4, 3, 2, 1, 0 analog channels
inline constexpr int kCompositionLabels[] = {11440, 11441, 11442, 11443, 11444};  // by 4 - analog count
inline constexpr int kCompositionFirstDigital[] = {0, 16105, 16120, 16127, 16135};  // by 4 - analog count

// Summary page, per slot.
inline constexpr int kCtlSumConn[] = {2654, 2655, 2656, 2657, 2658, 2659, 2660, 2661};
inline constexpr int kCtlSumKind[] = {13171, 11588, 11592, 11596, 11600, 11604, 11608, 11612};
inline constexpr int kCtlSumSignal[] = {13172, 11589, 11593, 11597, 11601, 11605, 11609, 11613};
inline constexpr int kCtlSumFunction[] = {13173, 11590, 11594, 11598, 11602, 11606, 11610, 11614};
inline constexpr int kCtlSumTrigger[] = {13174, 11591, 11595, 11599, 11603, 11607, 11611, 11615};
inline constexpr int kCtlSumLine[] = {2671, 2672, 2673, 2674, 2675, 2676, 2677, 2678};

// Texts of the sheet and its pages.
inline constexpr uint32_t kTextHistSheet = 14390;
inline constexpr uint32_t kTextRealSheet = 14391;
inline constexpr uint32_t kTextApplyDiscards = 14202;   // samples held: apply the settings?
inline constexpr uint32_t kTextStartPassed = 14198;
inline constexpr uint32_t kTextValueOutside = 14211;    // %s minimum, %s maximum
inline constexpr uint32_t kTextRealSaveFilter = 14958;
inline constexpr uint32_t kTextHistSaveFilter = 14959;
inline constexpr uint32_t kTextStartDate = 27505;
inline constexpr uint32_t kTextSlotAnalogPage = 27514;  // 27514..27517: channels 1 to 4
inline constexpr uint32_t kTextSlotDigitalPage = 27518; // 27518..27521: channels 5 to 8
inline constexpr uint32_t kTextKindEmptySummary = 14320;
inline constexpr uint32_t kTextKindAnalogSummary = 15446;
inline constexpr uint32_t kTextKindDigitalSummary = 15447;
inline constexpr uint32_t kTextFunction0 = 15448;       // 15448..15451: functions 0 to 3
inline constexpr uint32_t kTextCondition0 = 15452;      // 15452..15456: conditions 0 to 4
inline constexpr uint32_t kTextKindEmpty = 15460;
inline constexpr uint32_t kTextKindAnalog = 15461;
inline constexpr uint32_t kTextKindDigital = 15462;
// The checks of a page's entries (the exchange's own messages).
inline constexpr uint32_t kTextWholeNumberRange = 19780;  // %d lowest, %d highest
inline constexpr uint32_t kTextNameTooLong = 19781;       // %d characters
// Tab texts of the pages whose template names them.
inline constexpr uint32_t kTextCompositionTab = 19782;
inline constexpr uint32_t kTextSummaryTab = 19783;
inline constexpr uint32_t kTextOthersTab = 19784;
// Graph display dialog (a page of the trace views' tab control).
inline constexpr int kIddTraceGraph = 30729;
inline constexpr int kCtlGraphScaleEdit = 2624;
inline constexpr int kCtlGraphZoomEdit = 11848;
inline constexpr int kCtlGraphOffsetEdit = 11024;
inline constexpr int kCtlGraphScaleSpin = 2740;
inline constexpr int kCtlGraphSpanList = 11845;
inline constexpr int kCtlGraphOffsetSpin = 11851;
inline constexpr int kCtlGraphZoomSpin = 11849;
inline constexpr int kCtlGraphChannelList = 11846;
inline constexpr int kCtlGraphResetPosition = 11854;
inline constexpr int kCtlGraphScaleUp = 2045;
inline constexpr int kCtlGraphScaleDown = 2046;
inline constexpr int kCtlGraphLineAttributes = 2702;
inline constexpr int kCtlGraphBackColor = 2741;
inline constexpr int kCtlGraphLineSample1 = 2671;  // 2670 + n shows channel n
// Channel labels of the graph display dialog, channel 1 first; the views
// write the channel names into them.
inline constexpr int kCtlGraphChannelLabels[8] = {13090, 13052, 13053, 11618, 13059, 13060, 13061, 13062};

// Cursor measurement dialog (a page of the trace views' tab control).
inline constexpr int kIddTraceMeasure = 30732;
inline constexpr int kCtlMeasureRadioA = 2790;
inline constexpr int kCtlMeasureRadioB = 2791;
inline constexpr int kCtlMeasureRadioBoth = 2792;
inline constexpr int kCtlMeasureTimeA = 2784;      // then time B, time both, level A, level B, level both
inline constexpr int kCtlMeasureLevelBoth = 2789;
inline constexpr int kCtlMeasureLineSample1 = 2776;  // 2775 + n shows channel n
inline constexpr int kCtlMeasurePositionA = 2800;
inline constexpr int kCtlMeasurePositionB = 2801;
inline constexpr int kCtlMeasureDistance = 2802;
inline constexpr int kCtlMeasureName[8] = {17000, 17002, 17004, 17006, 17008, 17020, 17022, 17024};
inline constexpr int kCtlMeasureUnit[8] = {17001, 17003, 17005, 17007, 17019, 17021, 17023, 17025};
inline constexpr int kCtlMeasureValueA[8] = {17358, 17352, 17353, 17179, 17354, 17355, 17356, 17357};
inline constexpr int kCtlMeasureValueB[8] = {17359, 17360, 17361, 17180, 17362, 17363, 17364, 17365};
inline constexpr int kCtlMeasureDiff[8] = {17366, 17367, 17368, 17181, 17369, 17370, 17371, 17372};

// Texts of the graph dialogs and of graph printing.
inline constexpr uint32_t kTextPrintTrigger = 14260;     // legend: before a channel's trigger condition
inline constexpr uint32_t kTextPrintSpan = 14261;        // before the span
inline constexpr uint32_t kTextPrintSampling = 14262;    // before the sampling period
inline constexpr uint32_t kTextPrintFileName = 14272;    // format, one text: the file name
inline constexpr uint32_t kTextPrintTimeStamp = 14273;   // format, one text: the time stamp
inline constexpr uint32_t kTextPrintMachine = 14274;     // format, one text: the machine type
inline constexpr uint32_t kTextValueRange = 14263;       // format, two numbers: a typed value outside its range
inline constexpr uint32_t kTextNothingToPrint = 14264;   // a trace without samples is printed
inline constexpr uint32_t kTextPrintRunning = 14265;     // Print or Print Preview while the trace records

// ---- The real-time trace window (form 10373); the historical window
// shares the station list, copy command, automatic-trace timer and the
// graph's fixed sizes.
inline constexpr int kIddRtmView = 10373;
inline constexpr int kCtlLevelBar = 2774;
inline constexpr int kCtlStationList = 11030;
// The Station box grows with its names up to this width (pixels), so that
// with the buttons beside it it stays within the window at 800 x 600.
inline constexpr int kStationBoxMostWidth = 320;
inline constexpr int kCtlRecordLamp = 11844;
inline constexpr int kCtlCursorBar = 11815;
inline constexpr int kCtlViewBar = 11446;
inline constexpr int kCtlTabs = 13087;
inline constexpr int kCtlStartStop = 13088;
inline constexpr int kCtlTraceStatus = 13089;
inline constexpr int kCtlSettings = 13092;
inline constexpr int kCtlCursorPosition = 11814;  // also the anchor the graph is laid out from
inline constexpr int kCtlViewStartMs = 11912;
inline constexpr int kCtlViewRange = 2648;
inline constexpr uint32_t kBmpLampIdle = 10266;
inline constexpr uint32_t kBmpLampLit = 10390;
// Commands of the trace views.
inline constexpr int kCmdTraceSettings = 13092;
inline constexpr int kCmdTraceStartStop = 13088;
inline constexpr int kCmdTraceSaveAs = 11908;
inline constexpr int kCmdYAdjust = 2810;
inline constexpr int kCmdCopyGraph = 2344;
// Timers: the acquisition poll and the automatic-trace check.
inline constexpr int kTimerPoll = 1;
inline constexpr int kTimerAutoTrace = 33;
inline constexpr int kPollPeriodMs = 50;
inline constexpr int kAutoTracePeriodMs = 500;
inline constexpr int kLampTicks = 10;             // poll ticks per lamp change
inline constexpr int kBufferPeriod = 100;         // period argument of the trace-buffer start
inline constexpr int kWorkerStopLimitMs = 3000;   // wait for the worker to leave the areas
inline constexpr int kTabCount = 2;
inline constexpr int kTabMeasure = 0;
inline constexpr int kTabDisplay = 1;
inline constexpr int kInitialDriveMax = 1500;
inline constexpr int kGraphFontSize = 90;         // tenths of a point
inline constexpr int32_t kGraphTextBack = 0xE0E0E0;
inline constexpr int kMinGraphWidth = 610;
inline constexpr int kMinGraphHeight = 503;
// Texts of the real-time trace window; the historical window shares those
// of its states, refusals, automatic trace and graph.
inline constexpr uint32_t kTextNoFolder = 14171;
inline constexpr uint32_t kTextChannelCounts = 14920;
inline constexpr uint32_t kTextNoConnection = 32934;     // after "Ch %d : "
inline constexpr uint32_t kTextTriggerMixed = 14142;
inline constexpr uint32_t kTextParamWriteFailed = 14173;
inline constexpr uint32_t kTextArmed = 14394;            // %s: the start time
inline constexpr uint32_t kTextArmFailed = 14395;
inline constexpr uint32_t kTextDriveStartFailed = 14145;
inline constexpr uint32_t kTextStopFailed = 14174;
inline constexpr uint32_t kTextTracing = 15457;
inline constexpr uint32_t kTextStopped = 15458;
inline constexpr uint32_t kTextFromFile = 15459;
inline constexpr uint32_t kTextStartWaitTrigger = 15496;
inline constexpr uint32_t kTextWaitTrigger = 15497;
inline constexpr uint32_t kTextPrintNoFile = 14921;     // the print record's file name of a recorded trace
inline constexpr uint32_t kTextTraceError0 = 46028;     // 46028..46032: library codes 100..104
inline constexpr uint32_t kTextDriveEnded = 46042;
inline constexpr uint32_t kTextTraceBroken = 14148;
inline constexpr uint32_t kTextDriveStopFailed = 14151;
inline constexpr uint32_t kTextSeparationFailed = 14150;
inline constexpr uint32_t kTextBufferLimit = 14176;
inline constexpr uint32_t kTextCsvAutoSave = 14960;
inline constexpr uint32_t kTextCsvWarning = 14941;
inline constexpr uint32_t kTextAutoCancelled = 14961;
inline constexpr uint32_t kTextTab0 = 14912;            // 14912, 14913: the tab pages
inline constexpr uint32_t kTextGraphFont = 14400;
inline constexpr uint32_t kTextDigitalOn = 15463;
inline constexpr uint32_t kTextDigitalOff = 15464;
inline constexpr uint32_t kTextDrawFailed = 14147;      // %d: the graph's result
inline constexpr uint32_t kTextNoLanes = 14181;
inline constexpr uint32_t kTextWithoutStations = 10834;
inline constexpr uint32_t kTextWorkerBusy = 19785;      // the worker did not end in time
inline constexpr const char* kAutoTimeFormat = "%Y/%m/%d %H:%M:%S";

// ---- The historical trace window (form 10396).
inline constexpr int kIddHtmView = 10396;
inline constexpr int kCtlHtmLevelBar = 2775;
inline constexpr int kCtlHtmLamp = 11863;
inline constexpr int kCtlHtmTabs = 11856;
inline constexpr int kCtlHtmStatus = 17028;
inline constexpr int kCtlHtmCursorBar = 11791;
inline constexpr int kCtlHtmViewBar = 17038;
inline constexpr int kCtlHtmCursorValue = 11792;  // also the anchor the graph is laid out from
// Commands of the historical window.
inline constexpr int kCmdHtmSettings = 17037;
inline constexpr int kCmdHtmRead = 17026;
inline constexpr int kCmdHtmSave = 11909;
inline constexpr int kCmdHtmVerticalFit = 17039;
// Timers: the read's status and lamp, the automatic-trace check.
inline constexpr int kTimerHtmRead = 2;
inline constexpr int kHtmTimerPeriodMs = 500;
inline constexpr int kHtmEmptyReadWaitMs = 5;
inline constexpr int kHtmStopJoinLimitMs = 15000;
// Lamp bitmaps: idle and lit.
inline constexpr uint32_t kBmpHtmLampIdle = 10389;
inline constexpr uint32_t kBmpHtmLampLit = 10391;
inline constexpr int kHtmSimulatorStation = 256;
// Texts of the historical window.
inline constexpr uint32_t kTextHtmNoTrigger = 14141;
inline constexpr uint32_t kTextHtmNotKept = 10836;         // %s: the program folder
inline constexpr uint32_t kTextHtmStopFailed = 14146;
inline constexpr uint32_t kTextHtmTab0 = 14936;            // 14936, 14937: the tab pages
inline constexpr uint32_t kTextHtmReadStopped = 19810;     // status: a read stopped, nothing kept

}  // namespace trace
