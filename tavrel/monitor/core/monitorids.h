// Numbers of the drive-monitor area: resources, controls, commands, timers
// and language texts.
#pragma once

#include <cstdint>

namespace monitor {

// Page templates of the drive-monitor sheet.
inline constexpr int kIddIoPage = 12288;
inline constexpr int kIddSystemPage = 12289;
inline constexpr int kIddAlarmPage = 12290;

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

}  // namespace monitor
