// Numbers of the drive-monitor area: resources, controls, commands, timers
// and language texts.
#pragma once

#include <cstdint>

#include "wintypes.h"

namespace monitor {

// Page templates of the drive-monitor sheet.
inline constexpr int kIddIoPage = 12288;
inline constexpr int kIddSystemPage = 12289;
inline constexpr int kIddAlarmPage = 12290;

// The I/O page: lamp pictures and the controls of each terminal (lamp,
// caption, function, contact), X1 to X13 and Y1 to Y11.
inline constexpr int kBmpLampLit = 10386;
inline constexpr int kBmpLampDark = 10384;
inline constexpr int kBmpLampNone = 10430;
inline constexpr uint32_t kIoEditText = 0x000000;       // black
inline constexpr uint32_t kIoEditBackground = 0xA6D2D2;  // red 210, green 210, blue 166
struct IoItemIds {
  int lamp, caption, function, contact;
};
inline constexpr IoItemIds kIoItemIdsX[] = {
    {12101, 12121, 12141, 12161}, {12102, 12122, 12142, 12162}, {12103, 12123, 12143, 12163},
    {12104, 12124, 12144, 12164}, {12105, 12125, 12145, 12165}, {12106, 12126, 12146, 12166},
    {12107, 12127, 12147, 12167}, {12108, 12128, 12148, 12168}, {12109, 12129, 12149, 12169},
    {12110, 12130, 12150, 12172}, {12113, 12133, 12153, 12173}, {12111, 12131, 12151, 12170},
    {12112, 12132, 12152, 12171}};
inline constexpr IoItemIds kIoItemIdsY[] = {
    {12181, 12201, 12221, 12241}, {12182, 12202, 12222, 12242}, {12183, 12203, 12223, 12243},
    {12184, 12204, 12224, 12244}, {12185, 12205, 12225, 12245}, {12186, 12206, 12226, 12247},
    {12187, 12207, 12227, 12248}, {12188, 12208, 12228, 12249}, {12189, 12209, 12229, 12250},
    {12190, 12210, 12230, 12251}, {12191, 12211, 12231, 12246}};

// The alarm page.
inline constexpr int kCtlAlarmCount = 2449;
inline constexpr int kCtlCurrentLabelFirst = 2450;  // rows 0 to 4
inline constexpr int kCtlCurrentValueFirst = 13400;
inline constexpr int kCtlHistoryLabelFirst = 2455;  // rows 0 to 9
inline constexpr int kCtlHistoryValueFirst = 13410;
inline constexpr int kCtlPositionList = 11030;
inline constexpr int kCtlItemTable = 11029;
inline constexpr int kCmdResetAlarm = 13450;
inline constexpr int kCmdInitHistory = 13451;
inline constexpr int kCmdPrintAlarms = 13452;
inline constexpr int kCmdSaveCsv = 2592;
inline constexpr uint32_t kAlarmText = 0x0000FF;  // red on black
inline constexpr uint32_t kAlarmBackground = 0x000000;
inline constexpr int kItemTableColumns = 4;
inline constexpr int kItemTableWidthUnits[kItemTableColumns] = {15, 330, 60, 60};
inline constexpr int kTwipsPerWidthUnit = 14;
inline constexpr WORD kResetRefusedBits = 0xE004;
inline constexpr int kPrintHeadingChars = 128;
// The printout's columns: a name's and a value's width at least, and the
// headings over them.
inline constexpr int kPrintNameChars = 40;
inline constexpr int kPrintValueChars = 20;
inline constexpr const char* kHeadingCurrent = "Alarm";
inline constexpr const char* kHeadingHistory = "Alarm History";
inline constexpr const char* kHeadingCode = "Code";
inline constexpr const char* kHeadingItemName = "Data Name";
inline constexpr const char* kHeadingItemValue = "Data";
inline constexpr const char* kHeadingItemUnit = "Unit";

// The sheet's strip under the pages.
inline constexpr int kCtlCloseButton = 12303;
inline constexpr int kCtlStatusText = 12305;
inline constexpr int kCtlStationList = 32885;   // ids from 32768 up are carried by platform::ui::ToWxId
inline constexpr int kCtlStationLabel = 32886;
inline constexpr int kStripExtraHeight = 30;     // the sheet grows by it for the strip
inline constexpr int kCloseButtonWidth = 120;
inline constexpr int kCloseButtonHeight = 20;
inline constexpr int kCloseButtonRightInset = 8;
inline constexpr int kCloseButtonBottomInset = 10;
inline constexpr int kStatusTextLeft = 8;
inline constexpr int kStatusTextRight = 200;
inline constexpr int kStationListWidth = 130;
inline constexpr int kStationListGap = 10;       // between list and close button
inline constexpr int kStationListTopGap = 7;     // below the tab row
inline constexpr int kStationLabelTopOffset = 4;
inline constexpr int kControlFontTenths = 90;    // 9 points

// Pages by their index on the sheet (tab order).
inline constexpr int kPageIo = 0;
inline constexpr int kPageSystem = 1;
inline constexpr int kPageAlarm = 2;
inline constexpr int kPageMeter = 3;
inline constexpr int kPageCount = 4;

// The update cycle.
inline constexpr int kTimerUpdate = 100;
inline constexpr int kUpdatePeriodMs = 1000;

// Results of a page's update from the drive.
inline constexpr int kUpdateRead = 0;        // read and shown
inline constexpr int kUpdateFailed = 1;      // not connected, or the read failed
inline constexpr int kUpdateOtherState = 2;  // the station is in any other state
inline constexpr int kUpdatePageGone = -1;   // the page window no longer exists (ends the cycle)

// Language texts.
inline constexpr uint32_t kTxtSheetCaption = 12292;
inline constexpr uint32_t kTxtCloseButton = 12304;
inline constexpr uint32_t kTxtStatusOtherState = 14420;
inline constexpr uint32_t kTxtStatusFailed = 14421;
inline constexpr uint32_t kTxtStatusRead = 14422;
inline constexpr uint32_t kTxtFontFace = 14468;
inline constexpr uint32_t kTxtStationLabel = 15488;
inline constexpr uint32_t kTxtStationBusy = 10807;
inline constexpr uint32_t kTxtReadFailedRetry = 43332;
inline constexpr uint32_t kTxtShortReply = 10816;
inline constexpr uint32_t kTxtDriveSilent = 19585;  // our own: what a failed read met when nothing came back
inline constexpr uint32_t kTxtDriveOtherReply = 19587;  // our own: a failed read the drive answered
inline constexpr uint32_t kTxtCsvFilter = 10818;
inline constexpr uint32_t kTxtCsvItemsHeading = 10819;
inline constexpr uint32_t kTxtCsvHistoryHeading = 10832;
inline constexpr uint32_t kTxtCsvCurrentHeading = 10833;
inline constexpr uint32_t kTxtResetQuestion = 13455;
inline constexpr uint32_t kTxtClearHistoryQuestion = 13456;
inline constexpr uint32_t kTxtItemColumnFirst = 13470;  // four column headers
inline constexpr uint32_t kTxtResetRefused = 19402;
inline constexpr uint32_t kTxtCsvFileName = 19408;
inline constexpr uint32_t kTxtNothingToPrint = 44021;
inline constexpr uint32_t kTxtNothingToSave = 44022;  // our own: Save as CSV with no values read
inline constexpr uint32_t kTxtCsvNotWritten = 19790;  // "%s" = the file

// The meter page (page 3) and its settings dialog.
inline constexpr int kIddMeterPage = 303;
inline constexpr int kIddMeterSettings = 318;
inline constexpr int kTimerMeter = 1234;
inline constexpr int kBmpMeterStopped = 10384;
inline constexpr int kBmpMeterRunning = 10386;
inline constexpr int kCtlMeterLeftItem = 2327;
inline constexpr int kCtlMeterRightItem = 2333;
inline constexpr int kCtlMeterStartStop = 2339;
inline constexpr int kCtlMeterState = 2341;
inline constexpr int kCtlMeterSettings = 2366;
inline constexpr int kCtlMeterRightFrame = 2368;
inline constexpr int kCtlMeterLeftFrame = 2367;
inline constexpr int kMeterFrameInset = 20;  // the meter's square inside its frame
// The settings dialog, left and right side.
inline constexpr int kCtlSetLeftMin = 2328;
inline constexpr int kCtlSetLeftMinSpin = 2331;
inline constexpr int kCtlSetRightMin = 2333;
inline constexpr int kCtlSetRightMinSpin = 2334;
inline constexpr int kCtlSetLeftMax = 2329;
inline constexpr int kCtlSetLeftMaxSpin = 11059;
inline constexpr int kCtlSetRightMax = 2335;
inline constexpr int kCtlSetRightMaxSpin = 11060;
inline constexpr int kCtlSetLeftValueDecimals = 2330;
inline constexpr int kCtlSetLeftValueDecimalsSpin = 2332;  // the template's own number for it
inline constexpr int kCtlSetRightValueDecimals = 2336;
inline constexpr int kCtlSetRightValueDecimalsSpin = 2337;
inline constexpr int kCtlSetLeftScaleDecimals = 2342;
inline constexpr int kCtlSetLeftScaleDecimalsSpin = 2343;
inline constexpr int kCtlSetRightScaleDecimals = 2344;
inline constexpr int kCtlSetRightScaleDecimalsSpin = 2345;
inline constexpr int kCtlSetLeftAlert = 2354;
inline constexpr int kCtlSetRightAlert = 2355;
inline constexpr int kCtlSetLeftPeak = 2356;
inline constexpr int kCtlSetRightPeak = 2357;
inline constexpr int kDecimalsEditChars = 1;
inline constexpr int kAlertEditChars = 3;
inline constexpr uint32_t kTxtMeterReadFailedRetry = 10997;
inline constexpr uint32_t kTxtEnterNumber = 61716;
inline constexpr uint32_t kTxtEnterNumberBetween = 61715;
inline constexpr uint32_t kTxtEnterIntegerBetween = 61714;
inline constexpr uint32_t kTxtMeterMinBelowMax = 2380;
inline constexpr uint32_t kTxtMeterSettingsNotWritten = 19591;  // our own: the meter choices not written at close

// The multi-monitor (".MUL") and its item dialog.
inline constexpr int kIddMultiMonitor = 12100;
inline constexpr int kIddMultiMonitorItems = 30725;
inline constexpr int kCtlMultiGrid = 11029;
inline constexpr int kCtlMultiSelectItems = 2415;
inline constexpr int kCtlMultiClose = 11035;
inline constexpr int kCtlMultiItemList = 2374;
inline constexpr int kTimerMultiMonitor = 100;
inline constexpr int kMultiPeriodMs = 1000;
inline constexpr uint32_t kTxtMultiReadFailedRetry = 10997;

// The trial-run window (".TRI").
inline constexpr int kIddTrialRun = 30726;
inline constexpr int kTimerTrial = 200;
inline constexpr int kTrialFirstCycleMs = 10;
inline constexpr int kCtlTrialStation = 2513;
inline constexpr int kCtlTrialStatusText = 10942;
inline constexpr int kCtlTrialDriveStatus = 2516;
inline constexpr int kCtlTrialOperationMonitor = 11030;
inline constexpr int kCtlTrialSevenSeg = 2487;
inline constexpr int kCtlTrialOperationUnit = 2502;
inline constexpr int kCtlTrialMonitorList[3] = {2472, 2473, 2474};
inline constexpr int kCtlTrialMonitorValue[3] = {2509, 2510, 2511};
inline constexpr int kCtlTrialSpeed = 2467;
inline constexpr int kCtlTrialAcceleration = 2468;
inline constexpr int kCtlTrialDeceleration = 2469;
inline constexpr int kCtlTrialSpeedSpin = 2549;
inline constexpr int kCtlTrialAccelerationSpin = 2550;
inline constexpr int kCtlTrialDecelerationSpin = 2551;
inline constexpr int kCtlTrialSpeedUnit = 2744;
inline constexpr int kCtlTrialWrite = 10916;
inline constexpr int kCtlTrialSwitchList = 2470;
inline constexpr int kCtlTrialSwitch = 10917;
inline constexpr int kCtlTrialForward = 10901;
inline constexpr int kCtlTrialReverse = 10902;
inline constexpr int kCtlTrialStop = 10903;
inline constexpr int kCtlTrialReset = 10913;
inline constexpr int kCtlTrialReconnect = 2733;
inline constexpr int kCtlTrialClose = 2564;
inline constexpr int kTrialItemToggles = 13;
inline constexpr int kCtlTrialItemToggle[kTrialItemToggles] = {10904, 10905, 10906, 10907, 10908, 10909, 10910,
                                                               10911, 10912, 10914, 10915, 2776,  2775};
inline constexpr int kCtlTrialItemFunction[kTrialItemToggles] = {2517, 2518, 2519, 2520, 2521, 2522, 2523,
                                                                 2524, 2525, 2526, 2527, 2778, 2777};
inline constexpr int kCtlTrialItemContact[kTrialItemToggles] = {2528, 2529, 2530, 2531, 2532, 2533, 2534,
                                                                2535, 2536, 2537, 2538, 2779, 2780};
inline constexpr int kTrialIcon = 328;
inline constexpr uint32_t kTxtTrialCodeMissing = 43335;
inline constexpr uint32_t kTxtTrialValueOutOfRange = 10998;  // "%s" the value's name, "%s" as typed, "%s" the highest
// Our own: the names of the values of the speed instruction's write.
inline constexpr uint32_t kTxtTrialSpeedName = 19581;
inline constexpr uint32_t kTxtTrialAccelerationName = 19582;
inline constexpr uint32_t kTxtTrialDecelerationName = 19583;
inline constexpr uint32_t kTxtTrialReadFailedRetry = 10997;
inline constexpr uint32_t kTxtTrialStopNotDelivered = 19580;  // our own: the stop did not reach the drive
inline constexpr uint32_t kTxtTrialStopOnly = 19586;  // our own: status while only STOP may still be sent
inline constexpr uint32_t kTrialColorBlack = 0x000000;
inline constexpr uint32_t kTrialColorPending = 0xFF0000;  // 0x00BBGGRR: blue, a write not yet confirmed
inline constexpr uint32_t kTrialColorStatus = 0x645A5A;
inline constexpr double kTrialTimeMax = 99.99;
inline constexpr int kTrialSpinMaxHz = 6554;
inline constexpr int kTrialSpinMaxPerUnit = 20000;
inline constexpr int kTrialSpinMaxTime = 99;

}  // namespace monitor
