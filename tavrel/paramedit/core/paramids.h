// Ids and fixed numbers of the parameter-editing window: its sheet, view,
// documents and data set. Windowed and window-free code share this header.
#pragma once

#include <cstdint>

namespace paramedit {

// Sheet and sheet view.
inline constexpr int kMaxPages = 20;            // page slots of a sheet view
inline constexpr int kDefaultPageSlots = 6;     // slots in use after construction
inline constexpr int kMaxButtonSlots = 16;      // command-button slots of a sheet
inline constexpr int kViewButtonSlots = 6;      // slots the sheet view asks for
inline constexpr int kSheetFontTenths = 90;     // 9-point sheet font
inline constexpr int kButtonRowGrowth = 27;     // the sheet grows by it for the row
inline constexpr int kButtonHeight = 20;
inline constexpr int kButtonTextMargin = 7;     // text extent + this = button width
inline constexpr int kButtonFallbackWidth = 120;
inline constexpr int kButtonGap = 10;           // between controls added to the row
inline constexpr int kStationComboWidth = 130;
inline constexpr int kStationComboDropHeight = 520;
inline constexpr int kMinViewWidth = 300;
inline constexpr int kMinViewHeight = 150;
inline constexpr int kSheetHeaderLines = 8;     // heading lines of the first printed page

// Commands and controls.
inline constexpr int kCmdStationCombo = 32885;
inline constexpr int kIdStationLabel = 32886;
inline constexpr int kCmdFillChart = 11000;     // posted to page 0 after the first placement
inline constexpr int kCmdCloseDocument = 0xE102;
inline constexpr int kCmdPrint = 57607;
inline constexpr int kCmdPrintPreview = 57609;

// Save-modified dialog.
inline constexpr int kDlgSaveModified = 10276;
inline constexpr int kIdSaveToFile = 11901;
inline constexpr int kIdWriteToDrive = 11902;
inline constexpr int kIdSaveModifiedName = 11010;
inline constexpr int kIdSaveModifiedDriveText = 11895;
inline constexpr int kIdSaveModifiedFileText = 11896;
inline constexpr int kIdSaveModifiedIcon = 11894;
inline constexpr int kIdSaveModifiedNo = 7;

// Search dialog and read confirmation of the edit view.
inline constexpr int kDlgSearch = 321;
inline constexpr int kIdSearchText = 2376;
inline constexpr int kDlgReadConfirm = 363;

// The function-code table page.
inline constexpr int kDlgChartPage = 10242;
inline constexpr int kIdChartTree = 2011;
inline constexpr int kIdChartGrid = 2369;
inline constexpr int kIdChartName = 2188;
inline constexpr int kIdChartFactory = 2187;
inline constexpr int kIdChartEditValue = 2383;
inline constexpr int kIdChartInfo = 2353;
inline constexpr int kIdChartRead = 2594;
inline constexpr int kIdChartWrite = 2595;
inline constexpr int kIdChartInitMode = 2596;
inline constexpr int kIdChartPrint = 11023;
inline constexpr int kIdChartOptions = 2603;
inline constexpr int kChartFixedColumns = 17;       // columns 0 to 16 before the extra definition columns
inline constexpr int kChartTitleColumn = 3;       // a double click here also shows the information window
inline constexpr int kChartValueColumn = 4;
inline constexpr int kChartFactoryColumn = 6;
inline constexpr uint32_t kColorChanged = 0x0000FF;  // red: a changed value
inline constexpr uint32_t kColorUnchanged = 0xFF0000; // blue
inline constexpr uint32_t kColorStatus = 0xFF00FF;    // magenta: the drive refused the code
inline constexpr uint32_t kTxtChartCaption = 27498;  // our own: the page's tab
inline constexpr uint32_t kTxtChartHeadings = 27500;
inline constexpr uint32_t kTxtTreeAll = 28000;
inline constexpr uint32_t kTxtTreeGroups = 28001;
inline constexpr uint32_t kTxtTreeDiffers = 28046;
inline constexpr uint32_t kTxtTreeChanged = 28073;
inline constexpr uint32_t kTxtTreeUserLists = 28070;
inline constexpr uint32_t kTxtUserList1 = 28043;
inline constexpr uint32_t kTxtUserList2 = 28044;
inline constexpr uint32_t kTxtUserList3 = 28045;
inline constexpr uint32_t kTxtTreeSpecial = 28047;
inline constexpr uint32_t kTxtTreeSpecialS = 28048;
inline constexpr uint32_t kTxtTreeSpecialM = 28049;
inline constexpr uint32_t kTxtTreeSpecialW = 28066;
inline constexpr uint32_t kTxtTreeSpecialX = 28067;
inline constexpr uint32_t kTxtTreeSpecialZ = 28068;
inline constexpr uint32_t kTxtTreeSearch = 28065;
inline constexpr uint32_t kTxtGroupSuffix = 32885;
inline constexpr uint32_t kTxtLeadingBlock = 32886;
inline constexpr uint32_t kTxtRunLockOff = 14812;
inline constexpr uint32_t kTxtRunLockOn = 14813;
inline constexpr uint32_t kTxtProtectOff = 14815;
inline constexpr uint32_t kTxtValueRefused = 14190;
// Our own: a value refused where a message names it with other things:
// "%s" = the value typed, "%s" = the code.
inline constexpr uint32_t kTxtValueRefusedNamed = 19966;
inline constexpr uint32_t kTxtNoCurrentCode = 14191;
inline constexpr uint32_t kTxtNoRowForFactory = 15489;
inline constexpr uint32_t kTxtNotSetChoice = 43337;

inline constexpr int kCmdAddToList1 = 2008;
inline constexpr int kCmdAddToList2 = 2009;
inline constexpr int kCmdAddToList3 = 2012;
inline constexpr int kCmdRemoveFromList = 2010;
inline constexpr uint32_t kTxtMenuFactory = 28017;
inline constexpr uint32_t kTxtMenuRemoveFromList = 28019;

// The shown-columns dialog.
inline constexpr int kDlgColumns = 320;
inline constexpr int kIdColumnList = 2374;
inline constexpr const char* kColumnSection = "FuncList";
inline constexpr const char* kColumnKey = "ItemList";
inline constexpr uint32_t kTxtValueHeading = 14820;
// The check-list texts of the table columns 5 to 16.
inline constexpr uint32_t kColumnItemTexts[] = {14821, 14822, 14828, 14829, 14825, 14824,
                                                14826, 14846, 14847, 14850, 14849, 14830};

// The options dialog of the table: its buttons send the page the
// shown-columns and print-option commands and leave the dialog open.
inline constexpr int kDlgChartOptions = 331;
inline constexpr int kIdOptionsColumns = 2601;
inline constexpr int kCmdChartColumns = 2371;
inline constexpr int kCmdChartPrintOption = 2037;  // the dialog's button and the page's command alike

// The print option: non-zero prints the short listing in columns.
inline constexpr int kDlgPrintOption = 322;
inline constexpr int kIdPrintOptionField = 2378;

// The write choice: which codes go to the drive, and the read-back flag
// the view hands to every write.
inline constexpr int kDlgWriteChoice = 330;
inline constexpr int kIdWriteChoiceChanged = 2597;
inline constexpr int kIdWriteChoiceDiffer = 2598;
inline constexpr int kIdWriteChoiceAll = 2599;
inline constexpr int kIdWriteChoiceReadBack = 2600;

// The page's keys for the concealed levels ('F' level 1, 'L' level 2),
// pressed with Ctrl and Shift so that typing in the table never opens one.
inline constexpr int kConcealKeyLevel1 = 'F';
inline constexpr int kConcealKeyLevel2 = 'L';

// The value dialog.
inline constexpr int kDlgValue = 30724;
inline constexpr int kIdValueText = 2380;
inline constexpr int kIdValueSpin = 2381;
inline constexpr int kIdValueName = 2382;
inline constexpr uint32_t kTxtDialogValueRefused = 19763;  // our own: 14128 is the station-number message, 14192 the option programs'

// Texts.
inline constexpr uint32_t kTxtSheetFontFace = 14468;
inline constexpr uint32_t kTxtCloseButton = 15443;
inline constexpr uint32_t kTxtStationLabel = 15488;
inline constexpr uint32_t kTxtStationBusy = 10807;
inline constexpr uint32_t kTxtTuningRunning = 28042;
inline constexpr uint32_t kTxtEmptyField = 15487;      // fills the texts of a cleared set
inline constexpr uint32_t kTxtFlagSet = 14814;          // a set flag in a field
inline constexpr uint32_t kTxtEntryStatus = 14817;      // "%d" and the status text
inline constexpr uint32_t kTxtProtected = 23041;
inline constexpr uint32_t kTxtNotChangeable = 23042;
inline constexpr uint32_t kTxtCsvFilter = 14946;
inline constexpr uint32_t kTxtReadIncomplete = 14963;   // status -78 on a new document (a text the trace window shares)
inline constexpr uint32_t kTxtUntitledName = 15421;
inline constexpr uint32_t kTxtSaveModifiedQuestion = 15422;
inline constexpr uint32_t kTxtWillWriteDrive = 15423;
inline constexpr uint32_t kTxtWillNotWriteDrive = 15424;
inline constexpr uint32_t kTxtWillSaveFile = 15425;
inline constexpr uint32_t kTxtWillNotSaveFile = 15426;
inline constexpr uint32_t kTxtDiscardConfirm = 15427;
inline constexpr uint32_t kTxtNoConnectionToWrite = 19760;  // our own: a close that should write has no connection
inline constexpr uint32_t kTxtTransferRunning = 19761;      // our own: the set is still in a transfer
inline constexpr uint32_t kTxtFileCutShort = 19870;         // our own: the code list breaks off after a code (%s, line %d)
inline constexpr uint32_t kTxtFileCutShortAtStart = 19886;  // our own: ... before its first code (after line %d)
inline constexpr uint32_t kTxtFileOddValues = 19883;        // our own: values no code can hold, named
inline constexpr uint32_t kTxtFileLacksCodes = 19889;       // our own: codes of the definition an old file has no line for, named
inline constexpr uint32_t kTxtFileLacksBeforeBreak = 19977;  // our own: ... those before a break, added to its message
inline constexpr uint32_t kTxtOldNameNotSaved = 19884;      // our own: a save to a ".FNC" name

// Statuses the editing window treats apart.
inline constexpr int kStatusReadIncomplete = -78;

// Transfer animations: settings of "Kemrin.INI" [Animation], with these
// file names of the program folder as their defaults.
inline constexpr const char kAnimationSection[] = "Animation";
inline constexpr const char kAnimationDriveReadKey[] = "DriveRead";
inline constexpr const char kAnimationDriveWriteKey[] = "DriveWrite";
inline constexpr const char kAnimationDriveRead[] = "amp2pc.avi";
inline constexpr const char kAnimationDriveWrite[] = "pc2amp.avi";

// Compare page (template 10149), its source dialog (10147) and the compare
// list (10153).
inline constexpr int kSlotComparePage = 3;          // the page's slot in the edit view
inline constexpr int kTplComparePage = 10149;
inline constexpr int kTplCompareSource = 10147;
inline constexpr int kTplCompareList = 10153;
inline constexpr int kIdCompareTabs = 11004;
inline constexpr int kIdCompareSourcePrompt = 11010;
inline constexpr int kIdCompareSourceIcon = 11452;
inline constexpr int kIdCompareSourceRun = 11011;
inline constexpr int kIdCompareSourceBrowse = 2377;
inline constexpr int kIdCompareSourcePath = 11017;
inline constexpr int kIdCompareListRows = 11029;
inline constexpr int kIdCompareListSides = 11019;
inline constexpr int kIdCompareListStatus = 11010;
inline constexpr int kIdCompareListAgain = 10004;
inline constexpr int kIdCompareListExport = 10006;
inline constexpr int kCompareColumnCodeWidth = 200;
inline constexpr int kCompareColumnValueWidth = 100;
inline constexpr int kComparePaneTop = 25;          // the panes' place in the tab control
inline constexpr int kComparePaneInset = 14;
inline constexpr uint32_t kTxtCompareTabFile = 19004;
inline constexpr uint32_t kTxtCompareTabDrive = 19005;
inline constexpr uint32_t kTxtCompareSourcePrompt = 19011;
inline constexpr uint32_t kTxtCompareStripCaption = 19013;
inline constexpr uint32_t kTxtCompareWrongExtension = 14188;
inline constexpr uint32_t kTxtCompareNoSuchFile = 14189;
inline constexpr uint32_t kTxtCompareNotAvailable = 15394;
inline constexpr uint32_t kTxtCompareUntitled = 14208;
inline constexpr uint32_t kTxtCompareColumnCode = 14819;
inline constexpr uint32_t kTxtCompareColumnSource = 15391;
inline constexpr uint32_t kTxtCompareColumnDest = 15392;
inline constexpr uint32_t kTxtCompareWindowTitle = 15383;
inline constexpr uint32_t kTxtCompareRunning = 15384;
inline constexpr uint32_t kTxtCompareFileFailed = 15387;
inline constexpr uint32_t kTxtCompareDriveFailed = 15388;
inline constexpr uint32_t kTxtCompareSides = 15390;
inline constexpr uint32_t kTxtCompareResult = 15469;
inline constexpr uint32_t kTxtCompareNoMemory = 19101;
inline constexpr uint32_t kTxtCompareReportHeading = 59396;
inline constexpr uint32_t kTxtCompareReportLine = 59397;
inline constexpr uint32_t kTxtCompareExportFilter = 59398;
inline constexpr uint32_t kTxtCompareCsvHeading = 59400;
inline constexpr uint32_t kTxtCompareCsvLine = 59401;
inline constexpr uint32_t kTxtCompareReportSet = 59402;
inline constexpr uint32_t kTxtCompareReportOther = 59403;
inline constexpr uint32_t kTxtCompareReportSetModel = 59404;
inline constexpr uint32_t kTxtCompareReportOtherModel = 59405;
inline constexpr uint32_t kTxtCompareDriveSide = 59406;
inline constexpr uint32_t kTxtCompareNotRead = 19795;  // our own: the drive refused the code
inline constexpr uint32_t kTxtComparePageCaption = 19796;  // our own: the page's tab
inline constexpr uint32_t kTxtCompareExportFailed = 19797;  // our own: the export could not be written
// New function-code data dialog.
inline constexpr int kDlgNewFncData = 10167;
inline constexpr int kIdNewDataIcon = 11068;
inline constexpr int kIdSourceInitialData = 11069;   // the sources' radios, in the order of m_source
inline constexpr int kIdSourceFile = 11070;
inline constexpr int kIdSourceDrive = 11071;
inline constexpr int kIdRegionList = 2342;
inline constexpr int kIdNewDataStations = 2343;
inline constexpr int kIdBrowseInitialData = 2561;
inline constexpr int kIdInitialDataName = 2562;      // our own: the initial-data file that will be used
inline constexpr int kIdSearchBelow50 = 2781;        // search mode 0: versions below 50
inline constexpr int kIdSearchFrom50 = 2783;         // search mode 1: versions from 50 up
inline constexpr int kSourceInitialData = 0;
inline constexpr int kSourceFile = 1;
inline constexpr int kSourceDrive = 2;
inline constexpr uint32_t kTxtNoSourceChosen = 14186;
inline constexpr uint32_t kTxtDefinitionUnreadable = 14194;
inline constexpr uint32_t kTxtDriveTypeUnreadable = 14199;  // "%d": the connection
// The description before an open-file filter of definition and initial-data
// files (the new-data dialog's and the information page's).
inline constexpr uint32_t kTxtCsvDefinitionFilter = 14962;

// Function-code information window.
inline constexpr int kDlgPrmInfo = 10260;
inline constexpr int kIdInfoText = 2392;             // our own: the painted text area
inline constexpr int kIdInfoScroll = 2393;           // our own: its vertical scroll bar
inline constexpr uint32_t kTxtInfoLongText = 14842;  // "%s": the code's long text

// Information page (template 10241).
inline constexpr int kTplInfoPage = 10241;
inline constexpr uint32_t kTxtInfoPageCaption = 19765;  // our own: the template carries no tab text
inline constexpr int kIdInfoFileName = 2400;
inline constexpr int kIdInfoStamp = 2401;
inline constexpr int kIdInfoDriveType = 2415;
inline constexpr int kIdInfoDefinitionFile = 2703;
inline constexpr int kIdInfoDefinitionName = 2704;
inline constexpr int kIdInfoComment = 11427;
inline constexpr int kIdInfoRegion = 11032;
inline constexpr int kIdInfoVoltage = 11031;
inline constexpr int kIdInfoCapacity = 11030;
inline constexpr int kIdInfoReadCsv = 2745;

// Auto-tuning page (template 12293).
inline constexpr int kTplAutoTuning = 12293;
inline constexpr int kIdTuningModeCaption = 2163;
inline constexpr int kIdTuningModeList = 2164;
inline constexpr int kIdTuningMotorList = 2165;
inline constexpr int kIdTuningMotorLabel = 2167;
inline constexpr int kIdTuningModeLabel = 2180;
inline constexpr int kIdTuningStatus = 2169;
inline constexpr int kIdTuningGrid = 2079;
inline constexpr int kIdTuningFrequency = 2611;
inline constexpr int kIdTuningItemValue = 2747;  // to 2750
inline constexpr int kIdTuningItemName = 2751;   // to 2754
inline constexpr int kIdTuningItemUnit = 2755;   // to 2758
inline constexpr int kIdTuningParamCaption = 2759;
inline constexpr int kIdTuningRadioNormal = 2605;
inline constexpr int kIdTuningRadioLink1 = 2606;
inline constexpr int kIdTuningRadioLink2 = 2607;
inline constexpr int kIdTuningStart = 11054;
inline constexpr int kIdTuningStop = 11055;
inline constexpr int kIdTuningWriteFrequency = 11000;
inline constexpr int kTimerTuning = 3;
inline constexpr int kTuningGridCols = 4;
inline constexpr int kTwipsPerGridPixel = 14;

// Page slots of the edit view.
inline constexpr int kSlotChart = 0;
inline constexpr int kSlotTuning1 = 1;
inline constexpr int kSlotTuning2 = 2;
inline constexpr int kSlotModel = 4;
inline constexpr int kTabCompare = 3;

}  // namespace paramedit
