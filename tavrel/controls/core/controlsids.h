// Numbers of the shared controls and the list printer: resources, control
// ids, fixed sizes and defaults.
#pragma once

#include <cstdint>

namespace controls {

// Resources of the language module.
inline constexpr int kIddOkCancelPage = 10151;
inline constexpr const char* kIddAbort = "IDD_ABORT";  // the list printer's abort dialog

// Controls.
inline constexpr int kCtlOkCancelCaption = 11010;
inline constexpr int kCtlOkCancelButton = 11011;

// List printer. Lengths are in 0.1 mm.
inline constexpr const char* kSpoolDocumentName = "KEMRIN";
inline constexpr int kPrintMargin = 100;
inline constexpr int kPrintFontPoints = 10;    // the body font
// A listing too wide for the paper is printed smaller, down to this size,
// and wraps where it still does not fit: smaller would not be read.
inline constexpr int kMinPrintFontPoints = 7;
// Characters a wrapped line's continuation rows are indented by.
inline constexpr int kContinuationIndent = 2;
inline constexpr int kHeaderFontPoints = 10;
inline constexpr int kHeaderFontWeight = 700;
inline constexpr int kNormalFontWeight = 400;
inline constexpr int kTitleChars = 63;
inline constexpr int kSubTitleChars = 255;
inline constexpr int kSubTitleCount = 3;
inline constexpr int kHeadingChars = 128;
inline constexpr int kMaxSections = 4;
inline constexpr int kLineBufferChars = 1000;
inline constexpr int kThickRuleWidth = 4;
inline constexpr int kThinRuleWidth = 1;
inline constexpr int kHeaderBlockExtra = 4;   // below the sub-titles
inline constexpr int kHeadingBandExtra = 6;   // heading text offset and lower rule
inline constexpr int kHeadingTextOffset = 4;
inline constexpr int kFooterRows = 2;         // lines kept free above the bottom margin
inline constexpr int kSpareRows = 2;          // lines a page keeps unused
inline constexpr int kFirstRow = 2;
inline constexpr int kRowsAfterSection = 2;
inline constexpr int kTabStopChars = 8;
// A derived printer that never ends a section gives at most this many lines.
inline constexpr int kMaxSectionLines = 100'000;

// Numeric spin control.
inline constexpr double kSpinDefaultMinimum = 0.0;
inline constexpr double kSpinDefaultMaximum = 100.0;
inline constexpr double kSpinDefaultStep = 1.0;
inline constexpr int kSpinDefaultPositionRange = 100;
inline constexpr int kSpinMaxPositionRange = 0x7FFF;
inline constexpr int kSpinGeneralFormat = -1;  // decimals: "%g"
// Held arrows repeat and speed up as the platform's up-down control does.
inline constexpr int kSpinFirstRepeatMs = 400;
inline constexpr int kSpinRepeatMs = 60;
inline constexpr int kSpinAccel1Ms = 2000;
inline constexpr int kSpinAccel1Delta = 5;
inline constexpr int kSpinAccel2Ms = 5000;
inline constexpr int kSpinAccel2Delta = 20;
inline constexpr int kSpinWidth = 17;

// Seven-segment display.
inline constexpr int kSevenSegCells = 8;
inline constexpr uint16_t kSegA = 0x80;  // top
inline constexpr uint16_t kSegB = 0x40;  // upper right
inline constexpr uint16_t kSegC = 0x20;  // lower right
inline constexpr uint16_t kSegD = 0x10;  // bottom
inline constexpr uint16_t kSegE = 0x08;  // lower left
inline constexpr uint16_t kSegF = 0x04;  // upper left
inline constexpr uint16_t kSegG = 0x02;  // middle
inline constexpr uint16_t kSegPoint = 0x100;
inline constexpr uint16_t kSegAll = 0x1FE;  // the unlit pattern: seven segments and the point
inline constexpr double kSegThicknessRatio = 0.07;
inline constexpr double kSegLengthRatio = 0.35;
inline constexpr uint32_t kSevenSegBackground = 0x000000;
inline constexpr uint32_t kSevenSegColor = 0x0000FF;
inline constexpr int kUnlitDivisor = 3;

// Colour and line controls (colours 0x00BBGGRR).
inline constexpr uint32_t kColorButtonDefault = 0xFF0000;
inline constexpr uint32_t kBlack = 0x000000;
inline constexpr uint32_t kWhite = 0xFFFFFF;
inline constexpr uint32_t kEdgeShadow = 0x808080;
inline constexpr uint32_t kEdgeDarkShadow = 0x404040;
inline constexpr uint32_t kEdgeLight = 0xE0E0E0;
inline constexpr int kLineSampleInset = 4;      // colour static, line form
inline constexpr int kComboLineInset = 8;       // line combo box items
inline constexpr int kComboTextTop = 4;
inline constexpr int kStaticTextInset = 2;
// Read-only field: the text's distance from the field's edges, in pixels.
inline constexpr int kReadoutPaddingX = 8;
inline constexpr int kReadoutPaddingY = 6;
// The text of its context menu's one command.
inline constexpr uint32_t kTextReadoutCopy = 19720;

// Pen styles of the platform, and the style form's table by item.
enum PenStyle : int { kPenSolid = 0, kPenDash = 1, kPenDot = 2, kPenDashDot = 3, kPenDashDotDot = 4 };
inline constexpr int kStyleFormItems = 5;

// Modes of the line combo box.
enum LineComboMode : int { kComboTextOnly = 0, kComboWidths = 1, kComboStyles = 2 };

}  // namespace controls
