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

}  // namespace monitor
