// Numbers of the application shell: resources, commands, timers, language
// texts, and the seven window kinds of the application (their templates
// and filter extensions). Standard platform commands (57600 and up) map to
// stock ids through platform/ui/stockids.h.
#pragma once

#include <cstdint>

namespace shell {

// Resources of the language module.
inline constexpr int kIdrMainFrame = 10128;  // menu, tool bar, icon of the main window
inline constexpr int kIddAbout = 10100;
inline constexpr int kIddSplash = 10158;
inline constexpr int kIddProgress = 10248;
inline constexpr int kBmpSplash = 302;
inline constexpr int kIddConnectSet = 323;
inline constexpr int kIddInverterEntry = 325;
inline constexpr int kIddInitMode = 327;
inline constexpr int kIddCommSet = 10111;
inline constexpr int kIddAccessCode = 10277;
inline constexpr int kIddLauncherPanel = 10274;
inline constexpr int kBmpLauncherPictures = 10135;
inline constexpr int kIddOptionProgram = 326;

// Document templates (their document strings are the texts of the same id).
inline constexpr int kTplParameter = 10130;
inline constexpr int kTplHistTrace = 10134;
inline constexpr int kTplRealTrace = 10135;
inline constexpr int kTplDriveMonitor = 10136;
inline constexpr int kTplTrialRun = 10137;
inline constexpr int kTplMultiMonitor = 10138;
inline constexpr int kTplLauncher = 10139;

// Filter extensions by which the window kinds are found.
inline constexpr const char* kExtParameter = ".FNC2";
inline constexpr const char* kExtParameterOld = ".FNC";
inline constexpr const char* kExtRealTrace = ".RTM";
inline constexpr const char* kExtHistTrace = ".HIM";
inline constexpr const char* kExtDriveMonitor = ".MN2";
inline constexpr const char* kExtTrialRun = ".TRI";
inline constexpr const char* kExtMultiMonitor = ".MUL";
inline constexpr const char* kExtLauncher = ".MEN";

// The tool windows that use the drive link or its settings: parameter,
// trace, drive-monitor, trial-run and multi-monitor windows.
inline constexpr const char* kToolWindowKinds[] = {kExtParameterOld, kExtParameter,   kExtRealTrace,   kExtHistTrace,
                                                   kExtDriveMonitor, kExtTrialRun,    kExtMultiMonitor};
// The windows whose drive access a trace would meet (ConfirmLinkInUse).
inline constexpr const char* kLinkUserKinds[] = {kExtTrialRun, kExtDriveMonitor, kExtParameter, kExtParameterOld,
                                                 kExtHistTrace};

// Commands of the main frame.
inline constexpr int kCmdCommSettings = 18772;
inline constexpr int kCmdHistTrace = 18775;
inline constexpr int kCmdNewFncData = 18776;
inline constexpr int kCmdRealTraceAlways = 18782;
inline constexpr int kCmdRealTrace = 18815;
inline constexpr int kCmdDriveMonitor = 12291;
inline constexpr int kCmdMultiMonitor = 32928;
inline constexpr int kCmdTrialRun = 10852;
inline constexpr int kCmdLauncher = 18876;
inline constexpr int kCmdConnSettings = 32923;
inline constexpr int kCmdConnSettingsAlt = 32933;
inline constexpr int kCmdOptionProgram = 32924;
inline constexpr int kCmdToolBar = 18836;
inline constexpr int kCmdInfoWindow = 18869;
inline constexpr int kCmdConnectionCheck = 18877;
inline constexpr int kCmdConcealLevel1 = 18882;
inline constexpr int kCmdConcealLevel2 = 32883;

// Platform commands by their numbers (see stockids.h for the wx ids).
inline constexpr int kCmdFileNew = 57600;
inline constexpr int kCmdFileOpen = 57601;
inline constexpr int kCmdFileClose = 57602;
inline constexpr int kCmdAppAbout = 57664;
inline constexpr int kCmdDefaultHelp = 57671;

// Status bar panes of the main frame.
inline constexpr int kPaneMenuHelp = 0;
inline constexpr int kPaneAlarm = 1;
inline constexpr int kPaneStation = 2;
inline constexpr int kPaneWidth = 100;

// Station polling: the probe reads u96; the low byte of the reply's status
// word carries the alarm and busy bits.
inline constexpr unsigned char kProbeCode = 96;
inline constexpr unsigned char kProbeGroup = 250;
inline constexpr uint8_t kStatusAlarm = 0x01;
inline constexpr uint8_t kStatusBusy = 0x04;
// A station's polling state.
inline constexpr int kPollNotProbed = 0;
inline constexpr int kPollFailed = 1;
inline constexpr int kPollConnected = 2;
inline constexpr int kPollBusy = 3;
// Alarm pane codes: nothing, the text shown, blinked off.
inline constexpr int kAlarmPaneEmpty = 0;
inline constexpr int kAlarmPaneText = 1;
inline constexpr int kAlarmPaneBlank = 2;

// Timers.
inline constexpr int kTimerConnectionPoll = 218;
inline constexpr int kTimerAlarm = 219;
inline constexpr int kAlarmPeriodMs = 300;
inline constexpr int kTimerProgressQuery = 1001;
inline constexpr int kTimerProgressClose = 1002;
inline constexpr int kTimerProgressStop = 1004;
inline constexpr int kTimerSplash = 1;
inline constexpr int kSplashMs = 5000;
// A worker gets this long to stop when its window goes (periodic workers).
inline constexpr int kWorkerJoinLimitMs = 15000;
inline constexpr int kWorkerJoinStepMs = 10;

// Controls.
inline constexpr int kCtlProgressMessage = 11010;
inline constexpr int kCtlProgressIcon = 11428;
inline constexpr int kCtlProgressBar = 11429;
inline constexpr int kCtlProgressAnimation = 11619;
inline constexpr int kCtlAboutName = 11418;
inline constexpr int kCtlAboutCompany = 11419;
inline constexpr int kCtlAboutVersion = 11086;
// Connection list and its entry dialog.
inline constexpr int kCtlConnectGrid = 2388;
inline constexpr int kCtlConnectEdit = 2383;
inline constexpr int kCtlConnectDelete = 2398;
inline constexpr int kCtlConnectPoll = 2593;
inline constexpr int kCtlEntryRowLabel = 2392;
inline constexpr int kCtlEntryName = 2393;
inline constexpr int kCtlEntryStation = 2394;
inline constexpr int kCtlEntrySpin = 2396;
// Communication settings.
inline constexpr int kCtlCommUsb = 2762;
inline constexpr int kCtlCommSerial = 2763;
inline constexpr int kCtlCommConnections = 2766;
inline constexpr int kCtlCommPort = 11002;
inline constexpr int kCtlCommBaud = 11003;
inline constexpr int kCtlCommRetries = 11004;
inline constexpr int kCtlCommTimeout = 11005;
inline constexpr int kCtlCommFlow = 11011;
inline constexpr int kCtlCommCheck = 11922;
// Initialization mode and access code.
inline constexpr int kCtlInitModeList = 11030;
inline constexpr int kCtlAccessCode = 11904;

// Language texts.
inline constexpr uint32_t kTxtAppTitle = 57344;
inline constexpr uint32_t kTxtToolBarTitle = 10810;
// The program cannot end now: "%s" = a line for each window that keeps it
// ("%s" = the window, "%s" = why).
inline constexpr uint32_t kTxtEndRefused = 10853;
inline constexpr uint32_t kTxtEndRefusedWindow = 19968;  // our own
inline constexpr uint32_t kTxtConnListUnreadable = 10800;
inline constexpr uint32_t kTxtConnRecordRefused = 10801;
inline constexpr uint32_t kTxtConnListNotWritten = 10804;
inline constexpr uint32_t kTxtConnListDamaged = 19872;        // our own: "%s" = the list, no connection list
inline constexpr uint32_t kTxtConnListPartlyRead = 19875;     // our own: "%s" = the list, "%d" = the line it stops at
// Our own: connections read otherwise than written, or unusable as written.
// One or several: "%s" = the list, "%s" = a line per connection, each the
// connection named ("%d" = the connection, "%d" = the file's line) and its
// clauses joined.
inline constexpr uint32_t kTxtConnRowNotAsWritten = 19877;
inline constexpr uint32_t kTxtConnRowsNotAsWritten = 19921;
inline constexpr uint32_t kTxtConnRowNamed = 19961;
inline constexpr uint32_t kTxtConnRowStationDropped = 19962;    // "%s" = the station as written
inline constexpr uint32_t kTxtConnRowWithoutStation = 19963;
inline constexpr uint32_t kTxtConnRowUnusedUntilStation = 19969;  // a row in use whose station was dropped
inline constexpr uint32_t kTxtConnRowNameCut = 19964;           // "%d" = the characters kept
inline constexpr uint32_t kTxtConnRowUsedWithNameCut = 19965;
inline constexpr uint32_t kTxtConnRowsNotKept = 19874;        // our own: "%s" = the rows with a station and no name
inline constexpr uint32_t kTxtProgramSettingsNotWritten = 19873;
inline constexpr uint32_t kTxtOptionNotRemembered = 19876;  // our own: the option program list not written  // our own: "LoaderSetting.INI" could not be written
inline constexpr uint32_t kTxtCommSettingsNotWritten = 19584;  // our own: "INV.SET" could not be written
inline constexpr uint32_t kTxtConnDuplicateStation = 10806;
inline constexpr uint32_t kTxtConnFormerStationBusy = 10807;
inline constexpr uint32_t kTxtConnTraceOpenQuestion = 10808;
inline constexpr uint32_t kTxtConnTraceOpenRefused = 10809;
inline constexpr uint32_t kTxtConnDeleteQuestion = 10815;    // "%d" = the row
inline constexpr uint32_t kTxtAlarmMonitorOpen = 10817;      // "%d" = the connection
inline constexpr uint32_t kTxtConnectionCheckOff = 11800;
inline constexpr uint32_t kTxtFileNotFound = 14185;
inline constexpr uint32_t kTxtTraceWindowOpen = 14412;
inline constexpr uint32_t kTxtStateNotProbed = 14420;
inline constexpr uint32_t kTxtStateFailed = 14421;
inline constexpr uint32_t kTxtStateConnected = 14422;
inline constexpr uint32_t kTxtStateBusy = 14423;
inline constexpr uint32_t kTxtStateOther = 14424;
inline constexpr uint32_t kTxtStationPrefix = 14425;
inline constexpr uint32_t kTxtLinkInUse = 14430;
inline constexpr uint32_t kTxtEntryStationRange = 14128;
inline constexpr uint32_t kTxtEntryNameTooLong = 19922;  // our own: the name does not fit a connection
inline constexpr uint32_t kTxtConnToolWindowsOpen = 14210;
inline constexpr uint32_t kTxtAlarmQuestion = 14413;  // "%d" = the connection
inline constexpr uint32_t kTxtAlarmPane = 14452;      // "%d" = the connection
inline constexpr uint32_t kTxtAccessCodeWrong = 15436;
inline constexpr uint32_t kTxtAccessLevelWithheld = 15483;
inline constexpr uint32_t kTxtAccessLevelWithheldCode = 15484;
inline constexpr uint32_t kTxtConnHeaderAll = 27501;
inline constexpr uint32_t kTxtConnHeaderSingle = 27508;
inline constexpr uint32_t kTxtOpenFailed = 14939;
inline constexpr uint32_t kTxtCsvCaption = 14940;
inline constexpr uint32_t kTxtCsvQuestion = 14941;
inline constexpr uint32_t kTxtAlreadyRunning = 14942;
inline constexpr uint32_t kTxtOpenFilter = 14945;
inline constexpr uint32_t kTxtSaveFilterTail = 14946;
inline constexpr uint32_t kTxtAboutName = 14947;
inline constexpr uint32_t kTxtAboutCompany = 14948;
inline constexpr uint32_t kTxtOpenFilterFnc2 = 14965;
inline constexpr uint32_t kTxtProgressClose = 15437;
inline constexpr uint32_t kTxtProgressDone = 15438;
inline constexpr uint32_t kTxtProgressStopping = 15439;
// The launcher menu: ten picture buttons with labels beside them, a caption
// and the check box that keeps the menu from opening at start.
inline constexpr int kLauncherEntryCount = 10;
inline constexpr int kCtlLauncherButtons[kLauncherEntryCount] = {11005, 11012, 11013, 11014, 11015,
                                                                  11016, 11017, 11018, 11019, 11020};
inline constexpr int kCtlLauncherFirstLabel = 11921;  // 11921 to 11930 by entry
inline constexpr int kCtlLauncherCaption = 11010;
inline constexpr int kCtlLauncherNoStart = 11937;
inline constexpr int kLauncherPictureSize = 80;   // pixels of a cell of the picture sheet
inline constexpr int kLauncherPicturesPerRow = 5;
inline constexpr int kLauncherLabelFontPoints = 9;
inline constexpr int kLauncherLabelInsetX = 5;
inline constexpr int kLauncherLabelInsetY = 2;
inline constexpr int kLauncherOwnLabel = -1;  // a label that is the text of its command
inline constexpr uint32_t kTxtLauncherTitle = 15400;
inline constexpr uint32_t kTxtLauncherCaption = 19045;
inline constexpr uint32_t kTxtLauncherOptionLabel = 19046;
inline constexpr uint32_t kTxtTrialRunNotEnabled = 27504;
inline constexpr const char* kSectionLauncher = "Pelvok";
inline constexpr const char* kKeyInitialMenu = "InitialMenu";
inline constexpr int kCmdExit = 57665;

// The option program dialog and its list of programs started before.
inline constexpr int kCtlOptionList = 11030;
inline constexpr int kCtlOptionBrowse = 2414;
inline constexpr int kOptionLineChars = 260;
inline constexpr int kOptionListMax = 10;
inline constexpr const char* kSectionOptionFolder = "OptionFolder";
inline constexpr const char* kKeyOptionCount = "NumOfList";
inline constexpr const char* kKeyOptionPath = "Path%d";
inline constexpr const char* kKeyOptionArgs = "Args%d";
inline constexpr uint32_t kTxtOptionNotStarted = 14192;
inline constexpr uint32_t kTxtOptionFilter = 19711;  // the browse dialog's filter

// The shell's own texts.
inline constexpr uint32_t kTxtFunctionNotAvailable = 19701;
inline constexpr uint32_t kTxtInfoWindowFailed = 14161;  // the information window could not be made
inline constexpr uint32_t kTxtTransferStillStopping = 19702;  // after the stop time-out
inline constexpr uint32_t kTxtTransferBlocked = 19703;        // a new transfer while one still stops
inline constexpr uint32_t kTxtErrorCode = 19704;              // "%d" = a status code without a text
inline constexpr uint32_t kTxtWindowNotLoaded = 19705;        // "%d" = the window's template
inline constexpr uint32_t kTxtControlNotLoaded = 19706;       // "%d" the template, "%d" the control
inline constexpr uint32_t kTxtDispatchFailed = 19707;         // "%d" the member, "%08X" the result
inline constexpr uint32_t kTxtAccessCodeNotSet = 19710;       // the installation has no code for the level
inline constexpr uint32_t kTxtSettingsFileTooLarge = 19871;   // "%s" = the file, larger than a settings file may be

// The all-files entry that ends every open filter.
inline constexpr uint32_t kTxtAllFilesFilter = 19991;

// Settings.
inline constexpr const char* kAppIniFile = "Kemrin.INI";
inline constexpr const char* kSettingFile = "LoaderSetting.INI";

inline constexpr int kWorkBufferBytes = 10'500'000;
inline constexpr int kMaxInverterTypes = 10;
inline constexpr int kInverterNameChars = 20;
inline constexpr int kRecentFiles = 6;

inline constexpr const char* kInstanceMutex = "MarvaneTavrel";

// Status codes of the application.
inline constexpr int kErrInternal = -6;
inline constexpr int kErrNoMemory = -4;
inline constexpr int kErrNoTemplate = -20;
inline constexpr int kErrNoModuleState = -5;
inline constexpr int kStatusStoppedByUser = -31;

}  // namespace shell
